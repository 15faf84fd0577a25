// The layout every file of figures shares: each member of an object on a
// line of its own, records one a line, objects inside arrays indented by
// their depth, empty arrays as [], and a tournament inside a larger file
// indented as a member. Files of equal figures are equal bytes by it.

#include "companion/tournament/json_object_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/output/program_version.h"

namespace {

struct Row {
  int number;
  std::string name;
};

OrderedJson rowJson(const Row& row) { return {{"n", row.number}, {"name", row.name}}; }

struct Group {
  std::string name;
  std::vector<Row> rows;
};

TEST(JsonObjectWriter, WritesMembersAndRecordsOneALine) {
  const std::vector<Group> groups = {{"a", {{1, "x"}, {2, "\"y\""}}}, {"b", {}}};
  std::string out;
  JsonObjectWriter top(out, "");
  top.value("kind", "test");
  top.records("rows", groups[0].rows, rowJson);
  top.records("none", std::vector<Row>(), rowJson);
  top.objects("groups", groups, [](JsonObjectWriter& group, const Group& g) {
    group.value("name", g.name);
    group.records("rows", g.rows, rowJson);
  });
  top.objects("no_groups", std::vector<Group>(), [](JsonObjectWriter&, const Group&) {});
  top.tournament("base", Tournament{});
  top.end();
  EXPECT_EQ(out, std::string(R"({
  "kind": "test",
  "rows": [
    {"n":1,"name":"x"},
    {"n":2,"name":"\"y\""}
  ],
  "none": [],
  "groups": [
    {
      "name": "a",
      "rows": [
        {"n":1,"name":"x"},
        {"n":2,"name":"\"y\""}
      ]
    },
    {
      "name": "b",
      "rows": []
    }
  ],
  "no_groups": [],
  "base": {
    "battle_lab_version": ")") +
                     kProgramVersion +
                     R"(",
    "seed": 0,
    "matches": 0,
    "catalogue_sha256": "",
    "roster_sha256": "",
    "entries": [],
    "pairs": [],
    "skills": [],
    "entry_skills": []
  }
})");
}

}  // namespace
