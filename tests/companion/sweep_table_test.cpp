// The sweep's table on standard output: each entry's figures stand in the
// same columns whatever the width of its name, which ends the row.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "battle/run_battle.h"
#include "companion/variants/sweep.h"
#include "companion/variants/sweep_output.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using test_support::TempDir;
using test_support::writeFile;

TEST(SweepTable, FiguresLineUpWhateverTheNamesWidth) {
  // The wide name, 43 characters, stands between two short ones, so a column whose place hung on
  // the name's width would shift from one row to the next.
  const std::vector<std::string> names = {"A", "A-name-far-wider-than-any-column-of-figures",
                                          "Mid"};
  TempDir folder;
  writeFile(folder.file("Skills.xml"), companion_support::kCatalogue);
  std::string roster = "3\n";
  for (const std::string& name : names) {
    roster += std::string("100 1 1 ") + companion_support::kFireShortname + " " + name + "\n";
  }
  writeFile(folder.file("chara.txt"), roster);
  RunFiles files;
  ASSERT_TRUE(loadRunFiles(folder.path().string(), files));
  // The files are moved from here, so only base may be used below.
  const PlayInputs base = playInputsOf(std::move(files));
  SweepPlan plan;
  plan.shortname = "火";
  plan.field = "damage";
  plan.values = {"0", "9"};
  plan.seed = 3;
  plan.matches = 4;
  const std::string table = sweepTable(runSweep(base, plan));

  std::istringstream lines(table);
  std::string line;
  size_t rows = 0;
  size_t changeColumn = std::string::npos;
  while (std::getline(lines, line)) {
    const size_t change = line.find(" change ");
    // Only an entry's row both starts with two spaces and holds " change "; headings and other
    // lines are passed over uncounted.
    if (change == std::string::npos || line.rfind("  ", 0) != 0) continue;
    SCOPED_TRACE(line);
    // The first row sets the column that the later ones must match.
    if (changeColumn == std::string::npos) changeColumn = change;
    EXPECT_EQ(change, changeColumn);
    // Rows run in roster order within each value: row 4, counted from 0, is 4 % 3 = 1, the wide
    // name again.
    const std::string& name = names[rows % names.size()];
    EXPECT_EQ(line.substr(line.size() - name.size()), name);
    ++rows;
  }
  // Three names times two values make 6 rows; without this count a table with no matching line
  // would pass.
  EXPECT_EQ(rows, names.size() * plan.values.size());
}

}  // namespace
