// battle-lab ablate and compare as users run them: the table and the JSON
// (read back by the reader report uses), figures that are the tournament's
// on the same seeds and the same for any --jobs, and one line with status
// 1 and nothing written for every faulty use, unreadable file and output
// that is an input or cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "companion/tournament/file_digest.h"
#include "companion/tournament/tournament_reader.h"
#include "companion/variants/skill_setting.h"
#include "companion/variants/variants_reader.h"
#include "companion_support.h"
#include "test_support.h"

namespace {

using companion_support::ProgramRun;
using companion_support::runLab;
using test_support::placeExamples;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// Looks for the entry's number and not its position, as the entries need not stand in roster
// order. The reference points into the tournament passed in and is good only while that lives.
const EntryTotals& entryOf(const Tournament& t, uint64_t entry) {
  for (const EntryTotals& e : t.entries) {
    if (e.entry == entry) return e;
  }
  throw std::runtime_error("no entry " + std::to_string(entry));
}

// A workshop: the examples in base/, and in new/ the same with 爆 weaker
// and the roster's first entry last.
class VariantsCommand : public ::testing::Test {
 protected:
  // Every test works on its own copies, so the example files are never written to and one test's
  // outputs cannot meet another's.
  void SetUp() override {
    std::filesystem::create_directory(folder.file("base"));
    std::filesystem::create_directory(folder.file("new"));
    for (const char* name : {"Skills.xml", "chara.txt"}) {
      writeFile(folder.file(std::string("base/") + name),
                readFile(std::string(EXAMPLES_DIR) + "/" + name));
    }
    std::string catalogue = readFile(folder.file("base/Skills.xml"));
    // The search for the damage starts at the shortname of 爆, so the first <damage> behind it is
    // taken. This relies on the file giving 爆 its damage after its shortname.
    const size_t skill = catalogue.find("<shortname>爆</shortname>");
    const size_t damage = catalogue.find("<damage>", skill);
    // The replaced stretch runs from <damage> up to, but not including, </damage>, so the closing
    // tag stays and the element remains well formed.
    catalogue.replace(damage, catalogue.find("</damage>", damage) - damage, "<damage>10");
    writeFile(folder.file("new/Skills.xml"), catalogue);
    const std::string roster = readFile(folder.file("base/chara.txt"));
    std::vector<std::string> lines;
    // Splits the roster into lines without their newlines. It relies on every line ending in one,
    // the last included, since the next start is taken from the newline found.
    for (size_t start = 0; start < roster.size();) {
      const size_t end = roster.find('\n', start);
      lines.push_back(roster.substr(start, end - start));
      start = end + 1;
    }
    writeFile(folder.file("new/chara.txt"), lines[0] + "\n" + lines[2] + "\n" + lines[3] + "\n" +
                                                lines[4] + "\n" + lines[1] + "\n");
  }
  // Given to runLab, so that the relative names in the commands, such as base or a.json, mean
  // files inside this test's folder.
  std::string path() const { return folder.path().string(); }
  TempDir folder;
};

TEST_F(VariantsCommand, AblatePrintsEachSkillsWorthAndWritesItsFigures) {
  const ProgramRun run =
      runLab("ablate --folder base --entry 1 --seed 7 --matches 20 --jobs 3 --json a.json", path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Entry 1 meets 3 others on both sides, which is 6 pairs of 20 matches, or 120. That is played
  // with the whole list and once without each of its 8 skills: 9 times 120 is 1080.
  EXPECT_EQ(run.out.rfind("seed 7, 20 matches per pair, 1080 played\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("entry 1 火炎剣士レン against every other entry, both sides: win rate "),
            std::string::npos);
  for (const char* name : {"火炎斬り", "関所の通行税", "正拳突き"}) {
    EXPECT_NE(run.out.find(name), std::string::npos) << name;
  }

  const FiguresFile read = readFiguresFile(folder.file("a.json"));
  // Fatal, because std::get below throws when the file was read as the other kind of run. The size
  // is asserted for the same reason before the first element is used.
  ASSERT_TRUE(std::holds_alternative<AblationRun>(read));
  const AblationRun& ablation = std::get<AblationRun>(read);
  ASSERT_EQ(ablation.ablations.size(), 1u);
  EXPECT_EQ(ablation.ablations[0].skills.size(), 8u);
  EXPECT_EQ(ablation.catalogueSha256, sha256Hex(readFile(folder.file("base/Skills.xml"))));

  // The entry plays all its pairs: its totals are the tournament's, with its
  // whole list and without 税 (the roster edited by hand).
  ASSERT_EQ(runLab("tournament --folder base --seed 7 --matches 20 --json t.json", path()).status,
            0);
  // Only entry 1 is compared: in the full tournament the other entries also meet one another,
  // which ablate does not play. The tournament read here is a temporary, but it lives until the
  // comparison is done, so the reference from entryOf holds.
  EXPECT_EQ(entryOf(ablation.ablations[0].base, 1),
            entryOf(readTournament(folder.file("t.json")), 1));
  std::filesystem::create_directory(folder.file("edited"));
  writeFile(folder.file("edited/Skills.xml"), readFile(folder.file("base/Skills.xml")));
  std::string roster = readFile(folder.file("base/chara.txt"));
  const std::string tax = shiftJisText("税");
  // Removes the first 税 in the whole roster. That is the one in entry 1's list, because entry 1
  // comes first in the file.
  roster.erase(roster.find(tax), tax.size());
  writeFile(folder.file("edited/chara.txt"), roster);
  ASSERT_EQ(runLab("tournament --folder edited --seed 7 --matches 20 --json e.json", path()).status,
            0);
  // The skills follow the order of the entry's list, 炎税爆召斬解錬拳, so index 1 is 税. The check of the
  // shortname guards that before the figures are compared.
  const SkillAblation& withoutTax = ablation.ablations[0].skills[1];
  EXPECT_EQ(withoutTax.shortname, "税");
  EXPECT_EQ(entryOf(withoutTax.without.tournament, 1),
            entryOf(readTournament(folder.file("e.json")), 1));
}

TEST_F(VariantsCommand, ComparePrintsTheChangesAndWritesBothVersionsFigures) {
  // The seed lies 6 below 2^32, nearer than the 15 matches of each pair, and has to come through
  // to the output and the figures unchanged.
  const ProgramRun run =
      runLab("compare base new --seed 4294967290 --matches 15 --json c.json", path());
  ASSERT_EQ(run.status, 0) << run.err;
  // Four entries give 12 pairs when both sides count, and 12 times 15 matches is 180 on each
  // version.
  EXPECT_EQ(run.out.rfind("seed 4294967290, 15 matches per pair, 180 played on each version\n", 0),
            0u)
      << run.out;
  const std::string newCatalogue = sha256Hex(readFile(folder.file("new/Skills.xml")));
  EXPECT_NE(run.out.find("new  new: catalogue " + newCatalogue), std::string::npos);
  EXPECT_NE(run.out.find("moved most:\n  entry 1 火炎剣士レン"), std::string::npos) << run.out;

  const FiguresFile read = readFiguresFile(folder.file("c.json"));
  ASSERT_TRUE(std::holds_alternative<ComparisonRun>(read));
  const ComparisonRun& comparison = std::get<ComparisonRun>(read);
  // The new roster is the old one in another order, so every name finds its partner and neither
  // list has anything left over.
  EXPECT_TRUE(comparison.onlyInBase.empty());
  EXPECT_TRUE(comparison.onlyInNew.empty());
  EXPECT_EQ(comparison.base.catalogueSha256, sha256Hex(readFile(folder.file("base/Skills.xml"))));
  EXPECT_EQ(comparison.changed.tournament.catalogueSha256, newCatalogue);
  EXPECT_EQ(comparison.changed.tournament.rosterSha256,
            sha256Hex(readFile(folder.file("new/chara.txt"))));
  // Both versions are their folders' tournaments on the same seeds.
  for (const char* version : {"base", "new"}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(runLab(std::string("tournament --folder ") + version +
                         " --seed 4294967290 --matches 15 --json " + version + ".json",
                     path())
                  .status,
              0);
    // The whole tournaments are compared, digests included, not single figures. The base is held
    // as a plain tournament, while the new version's lies inside a record that also carries the
    // pairing with the base.
    EXPECT_EQ(std::string(version) == "base" ? comparison.base : comparison.changed.tournament,
              readTournament(folder.file(std::string(version) + ".json")));
  }
  // Entry 1 of the base is entry 4 of the new roster.
  EXPECT_EQ(comparison.changed.pairedEntries[0].variantEntry, 4u);
}

TEST_F(VariantsCommand, GiveTheSameFiguresForEveryNumberOfJobs) {
  // Both commands end in a blank because the job count and the output name are appended to them in
  // the loop.
  const std::string ablate = "ablate --folder base --all --seed 3 --matches 9 --quiet ";
  const std::string compare = "compare base new --seed 3 --matches 9 --quiet ";
  for (const std::string& command : {ablate, compare}) {
    SCOPED_TRACE(command);
    const ProgramRun one = runLab(command + "--jobs 1 --json one.json", path());
    const ProgramRun seven = runLab(command + "--jobs 7 --json seven.json", path());
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(seven.status, 0) << seven.err;
    EXPECT_EQ(one.out, seven.out);
    // The files must agree byte for byte, so the figures may hold nothing that depends on the
    // number of jobs or on the time a run took.
    EXPECT_EQ(readFile(folder.file("one.json")), readFile(folder.file("seven.json")));
  }
  // Both commands write one.json and compare runs last, so the file left here is a comparison.
  const FiguresFile all = readFiguresFile(folder.file("one.json"));
  ASSERT_TRUE(std::holds_alternative<ComparisonRun>(all));
}

TEST_F(VariantsCommand, ListsTheEntriesOnlyOneVersionHas) {
  std::filesystem::create_directory(folder.file("fewer"));
  writeFile(folder.file("fewer/Skills.xml"), readFile(folder.file("base/Skills.xml")));
  // The base's first three entries, the third renamed.
  const std::string roster = readFile(folder.file("base/chara.txt"));
  // Finds the third newline, the one that ends entry 2, since the first belongs to the count line.
  const size_t third = roster.find('\n', roster.find('\n', roster.find('\n') + 1) + 1);
  // The leading digit of the count is replaced by 3. The stretch copied from index 1 has a length
  // of third, so it ends with the newline at third itself, and the new entry starts on a line of
  // its own.
  writeFile(folder.file("fewer/chara.txt"),
            "3" + roster.substr(1, third) + "140 4 6 " + shiftJisText("疾旋") + " Newcomer\n");
  // Two names remain in both rosters, the fewest a comparison accepts. Entry 3 of each side has no
  // partner and is reported but not played.
  const ProgramRun run = runLab("compare base fewer --seed 1 --matches 3", path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("only in the base: entry 3 風の忍者ハヤテ (not played)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("only in the new version: entry 3 Newcomer (not played)\n"),
            std::string::npos)
      << run.out;
}

TEST_F(VariantsCommand, RefuseEveryFaultyUseWithOneLineAndWriteNothing) {
  std::filesystem::create_directory(folder.file("twice"));
  writeFile(folder.file("twice/Skills.xml"), readFile(folder.file("base/Skills.xml")));
  writeFile(folder.file("twice/chara.txt"), "2\n100 1 1 " + shiftJisText("炎") + " Same\n100 1 1 " +
                                                shiftJisText("炎") + " Same\n");
  std::filesystem::create_directory(folder.file("alone"));
  writeFile(folder.file("alone/Skills.xml"), readFile(folder.file("base/Skills.xml")));
  // Skips the two bytes of the count line and takes 40 bytes, enough for the base's first entry
  // with its name. Together with Other that makes a roster sharing exactly one name with the base,
  // one short of the two needed.
  writeFile(folder.file("alone/chara.txt"),
            "2\n100 1 1 " + shiftJisText("炎") + " Other\n" +
                readFile(folder.file("base/chara.txt")).substr(2, 40) + "\n");
  std::filesystem::create_directory(folder.file("broken"));
  writeFile(folder.file("broken/Skills.xml"), "<skills><skill>\n<level>1</lev></skill>");
  writeFile(folder.file("broken/chara.txt"), readFile(folder.file("base/chara.txt")));
  // This folder gets a catalogue but no chara.txt. The two commands report that differently:
  // ablate on standard output, compare as one line on standard error.
  std::filesystem::create_directory(folder.file("norost"));
  writeFile(folder.file("norost/Skills.xml"), readFile(folder.file("base/Skills.xml")));
  struct Case {
    std::string arguments;
    std::string message;  // the start of the one line
  };
  const Case cases[] = {
      {"ablate --folder base", "battle-lab: ablate: give either --entry LIST or --all"},
      {"ablate --folder base --entry 1 --all",
       "battle-lab: ablate: give either --entry LIST or --all"},
      {"ablate --folder base --entry 9", "--entry: entry 9 is not in the roster (4 entries)"},
      {"ablate --folder base --entry 2,2", "--entry: entry 2 is chosen twice"},
      {"ablate --folder base --entry 0",
       "battle-lab: --entry: '0' is no roster entry (entries are counted from 1)"},
      {"ablate --folder base --entry 1 --skill 龍",
       "--skill: no skill of the catalogue has the shortname 龍"},
      {"ablate --folder base --entry 1 --skill 炎,祈",
       "--skill: 祈 is not in entry 1's list (炎税爆召斬解錬拳)"},
      {"ablate --folder base --entry 1 --matches 0",
       "battle-lab: --matches: '0' is no match count (a whole number from 1 to 4294967296)"},
      {"ablate --folder broken --entry 1", "Skills.xml: line 2, column "},
      {"ablate --folder norost --entry 1", ""},
      {"compare base new --matches 0", "battle-lab: --matches: '0' is no match count"},
      {"compare base", "battle-lab: NEW_FOLDER is required"},
      {"compare base twice",
       "cannot compare base with twice: the name Same stands at entries 1 and 2 of "
       "twice/chara.txt: entries are matched by name"},
      {"compare base alone",
       "cannot compare base with alone: 1 entries have the same name in both rosters, and a "
       "comparison needs two (entries are matched by name)"},
      {"compare base broken", "broken/Skills.xml: line 2, column "},
      {"compare norost base", "norost/chara.txt: cannot be opened"},
      {"compare base nowhere", "nowhere/Skills.xml: cannot open: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Every case asks for out.json, so the check at the end of the loop can show that a refused
    // run leaves no output behind.
    const ProgramRun run = runLab(c.arguments + " --seed 1 --json out.json", path());
    EXPECT_EQ(run.status, 1);
    if (c.message.empty()) {
      // A roster that is not there: skill-battle's own words, on standard output.
      EXPECT_EQ(run.out, "File not found.\n");
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
      // The first newline must be the last character, which holds the error to a single finished
      // line.
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.json")));
  }
}

TEST_F(VariantsCommand, AnOutputThatIsAnInputOrCannotBeWrittenIsRefusedBeforeAnyWork) {
  std::filesystem::create_directory(folder.file("adir"));
  struct Case {
    std::string arguments;
    std::string message;
  };
  // The inputs are tried as outputs for both commands, and for compare the file is in the second
  // folder, so the check has to cover both versions. The last two cases are a target that is a
  // folder and a target whose folder does not exist.
  const Case cases[] = {
      {"ablate --folder base --entry 1 --json base/Skills.xml",
       "--json base/Skills.xml: is the same file as the input base/Skills.xml (the output would "
       "replace it)"},
      {"compare base new --json new/chara.txt",
       "--json new/chara.txt: is the same file as the input new/chara.txt (the output would "
       "replace it)"},
      {"ablate --folder base --entry 1 --json adir",
       "--json adir: cannot be written: it is a folder"},
      {"compare base new --json /no/such/c.json",
       "--json /no/such/c.json: cannot be written: its folder /no/such: No such file or directory"},
  };
  // Kept to show after all the cases that the roster named as an output still has its old
  // contents.
  const std::string before = readFile(folder.file("new/chara.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    // No --seed: a run that had started would have said the seed it took.
    const ProgramRun run = runLab(c.arguments, path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The whole error is compared here, not just its start, so any further line, such as one about
    // a seed, fails the case.
    EXPECT_EQ(run.err, c.message + "\n");
  }
  EXPECT_EQ(readFile(folder.file("new/chara.txt")), before);
}

TEST(VariantsCommandHelp, SaysWhatEachCommandDoes) {
  for (const char* command : {"ablate --help", "compare --help"}) {
    SCOPED_TRACE(command);
    // Help needs no files, so this runs outside the fixture and without a folder.
    const ProgramRun run = runLab(command);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage"), std::string::npos);
    EXPECT_NE(run.out.find("paired difference"), std::string::npos);
  }
}

}  // namespace
