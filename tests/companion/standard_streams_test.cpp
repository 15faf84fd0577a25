// "-" as standard output where a file is written (--json -, --csv -, --html
// -, --out -) and as standard input where one is read (view -, seed -,
// report -, a shard of merge); /dev/stdout into a pipe written in place;
// and the CSV table of the tournament and the merge, RFC 4180 quoted.

#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "companion/output/csv_table.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::ProgramRun;
using companion_support::runLab;
using test_support::placeExamples;
using test_support::readFile;
using test_support::TempDir;

TEST(CsvTable, QuotesOnlyWhatMustBeQuoted) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"火炎剣士レン", "火炎剣士レン"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {" spaced ", " spaced "},
  };
  for (const auto& [field, written] : cases) EXPECT_EQ(csvField(field), written) << field;
}

TEST(CsvTable, EveryRecordHasTheHeadersFieldsAndEndsWithCrLf) {
  CsvTable table({"entry", "name", "rate"});
  table.addRow({"1", "a,b", csvFraction(0.8066666)});
  table.addRow({"2"});
  EXPECT_EQ(table.text(), "entry,name,rate\r\n1,\"a,b\",0.806667\r\n2,,\r\n");
}

// A folder with the examples and a log; the whole tournament in t.json.
class StandardStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    placeExamples(folder);
    ASSERT_EQ(run("replay --seed 5 --out log.txt").status, 0);
    ASSERT_EQ(run(kTournament + " --json t.json --csv t.csv").status, 0);
  }
  ProgramRun run(const std::string& arguments) { return runLab(arguments, folder.path().string()); }
  std::string file(const char* name) const { return readFile(folder.file(name)); }

  const std::string kTournament = "tournament --seed 11 --matches 6 --quiet";
  TempDir folder;
};

// With the JSON or the CSV on standard output the table stays away, so
// that the file can go down a pipe whole.
TEST_F(StandardStreams, AnOutputOfMinusIsStandardOutput) {
  struct Case {
    std::string arguments;
    const char* same;  // the file standard output must equal
  };
  const Case cases[] = {
      {kTournament + " --json -", "t.json"},
      {kTournament + " --csv -", "t.csv"},
      {kTournament + " --json - --csv elsewhere.csv", "t.json"},
      {"replay --seed 5 --out -", "log.txt"},
      {"view log.txt --html -", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun piped = run(c.arguments);
    EXPECT_EQ(piped.status, 0) << piped.err;
    if (c.same != nullptr) {
      EXPECT_TRUE(piped.out == file(c.same)) << piped.out.substr(0, 200);
    } else {
      ASSERT_EQ(run("view log.txt --html page.html").status, 0);
      EXPECT_TRUE(piped.out == file("page.html")) << piped.out.substr(0, 200);
    }
  }
  EXPECT_EQ(file("elsewhere.csv"), file("t.csv"));
}

// /dev/stdout is a link the system resolves to the pipe itself; it is
// written in place as a device is.
TEST_F(StandardStreams, DevStdoutIntoAPipeIsWrittenInPlace) {
  const ProgramRun json = run(kTournament + " --json /dev/stdout");
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.rfind(file("t.json"), 0), 0u);  // then the table
  const ProgramRun page = run("view log.txt --html /dev/stdout");
  EXPECT_EQ(page.status, 0) << page.err;
  ASSERT_EQ(run("view log.txt --html page.html").status, 0);
  EXPECT_TRUE(page.out == file("page.html")) << page.out.substr(0, 200);
}

TEST_F(StandardStreams, AnInputOfMinusIsStandardInput) {
  ASSERT_EQ(run(kTournament + " --shard 1/2 --json s1.json").status, 0);
  ASSERT_EQ(run(kTournament + " --shard 2/2 --json s2.json").status, 0);
  // A log of a seed from the clock, which the seed search finds at once
  // from the log's time.
  ASSERT_EQ(run("replay --out now.txt").status, 0);
  struct Case {
    std::string piped;
    std::string named;
  };
  const Case cases[] = {
      {"view - < log.txt", "view log.txt"},
      {"view - --turn 2 --html - < log.txt", "view log.txt --turn 2 --html -"},
      {"seed - --quiet < now.txt", "seed now.txt --quiet"},
      {"report - --html - < t.json", "report t.json --html -"},
      {"merge s1.json - --json - < s2.json", "merge s1.json s2.json --json -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piped);
    const ProgramRun piped = run(c.piped);
    EXPECT_EQ(piped.status, 0) << piped.err;
    // The pages name their source: standard input.
    std::string named = run(c.named).out;
    for (const char* source : {"log.txt", "t.json"}) {
      for (size_t at = named.find(source); at != std::string::npos; at = named.find(source, at)) {
        named.replace(at, std::strlen(source), "standard input");
      }
    }
    EXPECT_TRUE(piped.out == named) << piped.out.substr(0, 200);
  }
  EXPECT_NE(run("view - < t.json").err.find("standard input: line 1: not a battle log"),
            std::string::npos);
  EXPECT_EQ(run("merge - - < s1.json").err, "-: standard input can be one shard only\n");
}

TEST_F(StandardStreams, OnlyOneFileCanTakeStandardOutput) {
  const ProgramRun both = run(kTournament + " --json - --csv -");
  EXPECT_EQ(both.status, 1);
  EXPECT_EQ(both.out, "");
  EXPECT_EQ(both.err, "--json - and --csv -: only one of them can go to standard output\n");
}

// A seed taken from the clock is said on standard error when standard
// output carries the JSON, which then parses whole.
TEST_F(StandardStreams, TheClocksSeedStaysOutOfAFileOnStandardOutput) {
  const ProgramRun piped = run("tournament --matches 2 --quiet --json -");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err.rfind("seed ", 0), 0u) << piped.err;
  const nlohmann::json document = nlohmann::json::parse(piped.out);
  EXPECT_EQ(piped.err, "seed " + std::to_string(document["seed"].get<uint64_t>()) + "\n");
}

// The CSV holds the table's figures, one row per entry in ranking order,
// and a merge of shards writes the whole run's CSV.
TEST_F(StandardStreams, TheCsvHoldsTheRankingAndTheMergesIsTheWholeRuns) {
  const std::string csv = file("t.csv");
  const nlohmann::json json = nlohmann::json::parse(file("t.json"));
  std::vector<std::string> records;
  for (size_t start = 0; start < csv.size();) {
    const size_t end = csv.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    records.push_back(csv.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(records.size(), 1 + json["entries"].size());
  EXPECT_EQ(records[0],
            "rank,entry,name,matches,wins,losses,double_knockouts,undecided,win_rate,"
            "win_rate_low,win_rate_high,as_first,as_second,against 1,against 2,against 3,"
            "against 4");
  const std::string table = run(kTournament).out;
  for (size_t r = 1; r < records.size(); ++r) {
    std::vector<std::string> fields;
    std::stringstream split(records[r]);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (records[r].back() == ',') fields.push_back("");
    ASSERT_EQ(fields.size(), 17u) << records[r];
    EXPECT_EQ(fields[0], std::to_string(r));
    const nlohmann::json& entry = json["entries"][std::stoul(fields[1]) - 1];
    EXPECT_EQ(fields[2], entry["name"].get<std::string>());
    EXPECT_EQ(fields[4], std::to_string(entry["wins"].get<uint64_t>()));
    EXPECT_EQ(fields[12 + std::stoul(fields[1])], "");  // against itself
    // The table ranks the same entry in the same place.
    EXPECT_NE(table.find("\n" + std::string(4 - fields[0].size(), ' ') + fields[0] + "  " +
                         std::string(5 - fields[1].size(), ' ') + fields[1] + " "),
              std::string::npos)
        << records[r];
  }
  ASSERT_EQ(run(kTournament + " --shard 1/2 --json s1.json").status, 0);
  ASSERT_EQ(run(kTournament + " --shard 2/2 --json s2.json").status, 0);
  ASSERT_EQ(run("merge s2.json s1.json --csv merged.csv").status, 0);
  EXPECT_EQ(file("merged.csv"), csv);
}

}  // namespace
