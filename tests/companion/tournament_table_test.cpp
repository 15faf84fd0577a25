// The tournament's table and its CSV for the hand-written fixture, byte for
// byte: the ranking with its intervals, the matrix over both orders of each
// pair, the holders' figures (a name that looks like markup and a skill
// never used among them), and the CSV's quoting and record ends.

#include "companion/tournament/tournament_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/commands/tournament_csv.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/tournament/tournament_summary.h"

namespace {

const std::string kFixture = std::string(COMPANION_FIXTURES_DIR) + "/tournament.json";

// Entry 1 won 31 of its 40 matches: 16 of 20 as first side, 15 of 20 as
// second; against 3 it won 6 of 10 as first and 5 of 10 as second.
const char* kRankingAndMatrix =
    R"(seed 4294967290, 10 matches per pair, 60 played, 1 stopped by a bound

rank  entry    wins  losses  double KO  undecided  win rate  95 % interval   as first  as second  name
   1      1      31       8          1          0    77.5 %   62.5 -  87.7 %    80.0 %     75.0 %  火炎剣士レン
   2      3      19      17          1          3    47.5 %   32.9 -  62.5 %    60.0 %     35.0 %  <b>Tom & "Jerry"</b>
   3      2       6      31          0          3    15.0 %    7.1 -  29.1 %    20.0 %     10.0 %  水術師ミズハ

win rate of the row against the column (%, both orders)
           1      2      3
    1      -  100.0   55.0
    2    0.0      -   30.0
    3   40.0   55.0      -

skills by holder (uses per match of the entry, damage and cure per use)
)";

const char* kHolders =
    R"(entry  uses/match  damage/use  cure/use  win rate when used  skill
    1        1.75       12.00      0.00    80.0 % 64.1- 90.0  炎 火炎斬り
    2        0.75        0.00     10.00    25.0 % 11.2- 46.9  癒 癒しの祈り
    3        1.25       12.00      0.00    48.0 % 30.0- 66.5  炎 火炎斬り
    3        0.00        0.00      0.00     0.0 %  0.0-100.0  < a<b>&c (never used)
)";

TEST(TournamentTable, IsTheFixturesFiguresInTheirColumns) {
  EXPECT_EQ(tournamentTable(readTournament(kFixture)),
            std::string(kRankingAndMatrix) + kWinRateWhenUsedMeaning + "\n" + kHolders);
}

TEST(TournamentCsv, IsTheFixturesRankingAsFractionsWithItsFieldsQuoted) {
  const std::vector<std::string> records = {
      "rank,entry,name,matches,wins,losses,double_knockouts,undecided,win_rate,win_rate_low,"
      "win_rate_high,as_first,as_second,against 1,against 2,against 3",
      "1,1,火炎剣士レン,40,31,8,1,0,0.775000,0.624969,0.876839,0.800000,0.750000,"
      ",1.000000,0.550000",
      "2,3,\"<b>Tom & \"\"Jerry\"\"</b>\",40,19,17,1,3,0.475000,0.329355,0.625026,"
      "0.600000,0.350000,0.400000,0.550000,",
      "3,2,水術師ミズハ,40,6,31,0,3,0.150000,0.070612,0.290723,0.200000,0.100000,"
      "0.000000,,0.300000",
  };
  std::string expected;
  for (const std::string& record : records) expected += record + "\r\n";
  EXPECT_EQ(tournamentCsv(readTournament(kFixture)), expected);
}

}  // namespace
