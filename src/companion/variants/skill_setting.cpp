#include "companion/variants/skill_setting.h"

#include <cstring>
#include <memory>
#include <vector>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include "catalogue/catalogue_fault.h"
#include "catalogue/cost_compiler.h"
#include "catalogue/shift_jis.h"
#include "catalogue/skill_fields.h"
#include "catalogue/xml_skill.h"

namespace {

// The texts of a value, one per element the file would hold.
std::vector<std::string> piecesOf(const std::string& value) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    pieces.push_back(value.substr(start, comma == std::string::npos ? comma : comma - start));
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

// The option fields one at a time: option1 is the first option.
constexpr const char* kOptionPrefix = "option";

int optionNumber(const std::string& field) {
  const size_t prefix = std::strlen(kOptionPrefix);
  if (field.size() != prefix + 1 || field.compare(0, prefix, kOptionPrefix) != 0) return 0;
  const char digit = field[prefix];
  return digit >= '1' && digit <= '0' + kOptions ? digit - '0' : 0;
}

// Feeds the texts to the reader as the elements of field inside skill of
// catalogue, after specials special elements.
void readInto(Catalogue& catalogue, int32_t skill, const char* field,
              const std::vector<std::string>& texts, int32_t specials) {
  XML_Skill reader(catalogue.SkillTable, catalogue.ShortnameIndex);
  reader.skillIndex = skill;
  reader.specialIndex = specials - 1;
  for (const std::string& text : texts) {
    reader.onStart(field);
    reader.onText(text.c_str());
    reader.onEnd();
  }
}

}  // namespace

std::string shiftJisText(const std::string& utf8) {
  std::vector<XMLCh> units;
  try {
    xercesc::TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(),
                                   "UTF-8");
    units.assign(wide.str(), wide.str() + wide.length());
  } catch (...) {
    throw VariantError("\"" + utf8 + "\" is not UTF-8");
  }
  units.push_back(0);
  xercesc::XMLString::trim(units.data());
  std::unique_ptr<xercesc::XMLTranscoder> transcoder(makeShiftJisTranscoder());
  try {
    std::unique_ptr<char[]> bytes(toShiftJis(transcoder.get(), units.data()));
    return bytes.get();
  } catch (const CatalogueFault& fault) {
    throw VariantError(fault.what);
  }
}

void setSkillField(Catalogue& catalogue, int32_t skill, const std::string& field,
                   const std::string& value) {
  const int option = optionNumber(field);
  const int32_t code = option > 0 ? skillFieldCode(kOptionPrefix) : skillFieldCode(field.c_str());
  if (code == kNoFieldCode) throw VariantError("'" + field + "' is no field of a skill");
  const SkillField& row = skillField(code);
  if (row.kind == FieldKind::Shortname) {
    throw VariantError(
        "the shortname cannot be set: the roster's lists name the skill by it (give the skill "
        "another shortname in the files instead)");
  }
  std::vector<std::string> texts;
  for (const std::string& piece : piecesOf(value)) texts.push_back(shiftJisText(piece));
  SkillDef& record = catalogue.SkillTable[skill];
  const bool hasSpecial = record.special[0] != '\0';
  try {
    switch (row.kind) {
      case FieldKind::Cost:
        std::memset(record.cost, 0, sizeof record.cost);
        readInto(catalogue, skill, row.name, texts, 0);
        break;
      case FieldKind::Protection:
        std::memset(record.protection, 0, sizeof record.protection);
        readInto(catalogue, skill, row.name, texts, 0);
        break;
      case FieldKind::Option:
        if (option == 0) {
          std::memset(record.option, 0, sizeof record.option);
          readInto(catalogue, skill, row.name, texts, hasSpecial ? 1 : 0);
        } else {
          if (texts.size() != 1) throw VariantError(field + " takes one number");
          // The options before it are given again as they are, so that the
          // reader places the value where the file's option element would.
          const auto scratch = std::make_unique<Catalogue>(catalogue);
          std::vector<std::string> options;
          for (int k = 1; k < option; ++k) options.push_back(std::to_string(record.option[k - 1]));
          options.push_back(texts[0]);
          readInto(*scratch, skill, row.name, options, hasSpecial ? 1 : 0);
          record.option[option - 1] = scratch->SkillTable[skill].option[option - 1];
        }
        break;
      default:
        if (texts.size() != 1) {
          throw VariantError("'" + field + "' holds one text (a comma separates several only " +
                             "for cost, protection and option)");
        }
        readInto(catalogue, skill, row.name, texts, 0);
        break;
    }
  } catch (const CatalogueFault& fault) {
    throw VariantError(fault.what);
  }
  // The codes of a cost are written only for the tokens that are elements,
  // over the zeros the record starts with: start this record's afresh.
  std::memset(record.costCodes, 0, sizeof record.costCodes);
  compileCosts(catalogue);
}
