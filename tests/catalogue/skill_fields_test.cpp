// The table of field elements is what the reader stores by: each row must
// name its own element and fill its own member, and the reader must store
// every kind of row where the row says.
#include "catalogue/skill_fields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "catalogue/elements.h"
#include "catalogue/japanese_text.h"
#include "catalogue_fixture.h"
#include "catalogue_test_support.h"

namespace {

using SkillFields = CatalogueTest;

// The byte offset of the member a row fills, to tell rows apart.
size_t memberOffset(const SkillField& field) {
  // Only addresses inside this object are taken and no value is read from it, so its contents do
  // not matter.
  static const SkillDef probe{};
  const char* base = reinterpret_cast<const char*>(&probe);
  // The first pointer that is set decides the offset, so the result identifies a row only when the
  // row sets one member. The test below counts the set pointers for that reason.
  if (field.integer) return reinterpret_cast<const char*>(&(probe.*field.integer)) - base;
  if (field.flag) return reinterpret_cast<const char*>(&(probe.*field.flag)) - base;
  if (field.text) return reinterpret_cast<const char*>(&(probe.*field.text)) - base;
  if (field.costs) return reinterpret_cast<const char*>(&(probe.*field.costs)) - base;
  if (field.flags) return reinterpret_cast<const char*>(&(probe.*field.flags)) - base;
  return reinterpret_cast<const char*>(&(probe.*field.options)) - base;
}

TEST_F(SkillFields, EveryRowNamesItsOwnElementAndFillsItsOwnMember) {
  std::set<std::string> names;
  std::set<size_t> members;
  // Codes start at 1, and the table is walked by code here so that the lookup by name further down
  // can be checked against the same number.
  for (int32_t code = 1; code <= kSkillFieldCount; ++code) {
    const SkillField& field = skillField(code);
    SCOPED_TRACE(field.name);
    // Each comparison adds 0 or 1, so the sum is the number of members the row fills.
    const int set = (field.integer != nullptr) + (field.flag != nullptr) + (field.text != nullptr) +
                    (field.costs != nullptr) + (field.flags != nullptr) +
                    (field.options != nullptr);
    EXPECT_EQ(set, 1) << "exactly one member per row";
    // The second part of the result of insert is false when the value was already there, so a name
    // used by two rows fails here, and a shared member fails on the next line.
    EXPECT_TRUE(names.insert(field.name).second);
    EXPECT_TRUE(members.insert(memberOffset(field)).second);
    EXPECT_EQ(skillFieldCode(field.name), code);
  }
  // The loop follows the constant, so the literal is what notices a row added or removed.
  EXPECT_EQ(kSkillFieldCount, 20);
  // Near misses show that the lookup compares the whole name and its case: "nam" is too short,
  // "names" too long.
  for (const char* other : {"skill", "Name", "nam", "names", "", "option_elements", "\x8C\x95"}) {
    EXPECT_EQ(skillFieldCode(other), kNoFieldCode) << other;
  }
}

TEST_F(SkillFields, TheReaderStoresEachRowIntoItsMember) {
  const std::string fire = jp::kFireName.sjis;
  for (const SkillField& field : kSkillFields) {
    SCOPED_TRACE(field.name);
    const std::string element = field.name;
    // Fire's name is a text, an element name and a cost; 7 an integer.
    std::string value = field.kind == FieldKind::Integer || field.kind == FieldKind::Option ? "7"
                        : field.kind == FieldKind::Flag                                     ? "1"
                                                                                            : "火";
    std::string fields = "<" + element + ">" + value + "</" + element + ">";
    // The reader rejects an option that comes before the first special of its skill, so a special
    // has to precede it.
    if (field.kind == FieldKind::Option) fields = "<special>雨</special>" + fields;
    std::string error;
    // Every skill needs exactly one shortname. The shortname row supplies it itself, since a 剣
    // beside it would be rejected as a second one; 火 fits because it is 2 bytes in Shift_JIS.
    ASSERT_TRUE(loadText(cat,
                         catalogue(field.kind == FieldKind::Shortname
                                       ? "<skill>" + fields + "</skill>"
                                       : "<skill><shortname>剣</shortname>" + fields + "</skill>"),
                         error))
        << error;
    const SkillDef& record = SkillTable[0];
    switch (field.kind) {
      case FieldKind::Integer:
        EXPECT_EQ(record.*field.integer, 7);
        break;
      case FieldKind::Flag:
        EXPECT_EQ(record.*field.flag, 1);
        break;
      case FieldKind::Text:
      case FieldKind::Special:
      case FieldKind::Shortname:
        EXPECT_EQ(std::string(record.*field.text), fire);
        break;
      case FieldKind::Cost:
        EXPECT_EQ(std::string((record.*field.costs)[0]), fire);
        break;
      case FieldKind::Protection:
        // The text is not stored for this kind: 火 is matched to an element, and the flag at the
        // index of that element is set.
        EXPECT_EQ((record.*field.flags)[Fire], 1);
        break;
      case FieldKind::Option:
        EXPECT_EQ((record.*field.options)[0], 7);
        break;
    }
  }
}

}  // namespace
