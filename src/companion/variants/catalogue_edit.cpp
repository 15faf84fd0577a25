/*
 * Changes numeric fields in the text of Skills.xml without parsing and rewriting the document.
 * skillsOf scans the bytes once and notes where each skill's elements lie; editCatalogueText turns
 * the edits into replacements at those offsets and applies them from the back of the file to the
 * front. Offsets refer to the original bytes throughout, so nothing may be changed before all the
 * edits have been looked up.
 */
#include "companion/variants/catalogue_edit.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "companion/variants/skill_setting.h"

namespace {

constexpr const char* kSkillTag = "skill";
constexpr const char* kOptionPrefix = "option";

// An element of a skill: the byte range of its text (between the start
// tag's '>' and the end tag's '<'), or of the whole tag when it is empty
// (<damage/>).
struct ElementText {
  std::string name;
  size_t begin = 0;
  size_t end = 0;
  bool selfClosed = false;
};

// closeTag stays npos for an empty <skill/> or one that is never closed, and a field such a skill
// lacks can't be inserted.
struct SkillSpan {
  size_t closeTag = std::string::npos;  // where "</skill" starts
  std::vector<ElementText> fields;      // its children, in order
};

// The cast matters: bytes of multi-byte characters may be negative as char, and isalnum is
// undefined for those.
bool isNameByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' ||
         c == '.';
}

// Every skill element of the file, its child elements' texts found.
std::vector<SkillSpan> skillsOf(const std::string& bytes) {
  std::vector<SkillSpan> skills;
  SkillSpan* open = nullptr;
  size_t at = 0;
  std::string pendingName;
  size_t pendingText = std::string::npos;
  while ((at = bytes.find('<', at)) != std::string::npos) {
    // Comments are skipped whole, before any tag is looked for, so a skill that is commented out
    // takes no index. An unclosed one ends the scan.
    if (bytes.compare(at, 4, "<!--") == 0) {
      const size_t close = bytes.find("-->", at + 4);
      at = close == std::string::npos ? bytes.size() : close + 3;
      continue;
    }
    // Tags inside CDATA are not markup. The element around it stays pending and is still recorded,
    // and editCatalogueText then refuses to edit it because its text holds a '<'.
    if (bytes.compare(at, 9, "<![CDATA[") == 0) {
      const size_t close = bytes.find("]]>", at);
      at = close == std::string::npos ? bytes.size() : close + 3;
      continue;
    }
    const size_t close = bytes.find('>', at);
    if (close == std::string::npos) break;
    // The XML declaration, processing instructions and a doctype are no elements.
    if (bytes[at + 1] == '?' || bytes[at + 1] == '!') {
      at = close + 1;
      continue;
    }
    const bool isEnd = bytes[at + 1] == '/';
    size_t nameEnd = at + (isEnd ? 2 : 1);
    const size_t nameBegin = nameEnd;
    while (nameEnd < close && isNameByte(bytes[nameEnd])) ++nameEnd;
    const std::string name = bytes.substr(nameBegin, nameEnd - nameBegin);
    const bool selfClosed = !isEnd && bytes[close - 1] == '/';
    if (name == kSkillTag) {
      if (isEnd) {
        if (open) open->closeTag = at;
        open = nullptr;
      } else if (!selfClosed) {
        skills.emplace_back();
        // Taken again for every skill, since emplace_back may move the spans stored earlier.
        open = &skills.back();
      } else {
        // An empty skill still takes its place in the list, or the index of every later skill
        // would be off by one.
        skills.emplace_back();
      }
    } else if (open) {
      // An end tag completes a field only when it matches the latest start tag; the text runs from
      // that tag's '>' up to this '<'.
      if (isEnd && name == pendingName && pendingText != std::string::npos) {
        open->fields.push_back({name, pendingText, at, false});
        pendingText = std::string::npos;
      } else if (selfClosed) {
        open->fields.push_back({name, at, close + 1, true});
      } else if (!isEnd) {
        // A new start tag replaces the pending one, so of <a><b>5</b></a> only b is recorded: by
        // the time </a> comes, nothing is pending.
        pendingName = name;
        pendingText = close + 1;
      } else {
        pendingText = std::string::npos;
      }
    }
    at = close + 1;
  }
  return skills;
}

// A half-open byte range of the original text; begin equal to end inserts without removing
// anything.
struct Replacement {
  size_t begin = 0;
  size_t end = 0;
  std::string text;
};

// Indexes count from 0 but messages from 1: index 0 reads as skill 1.
std::string skillLabel(int32_t skill, const std::string& field) {
  return "skill " + std::to_string(skill + 1) + "'s " + field;
}

}  // namespace

std::string editCatalogueText(const std::string& bytes, const std::vector<FieldEdit>& edits) {
  // UTF-16 stores each ASCII character with a zero byte beside it, so a zero byte shows that the
  // byte-by-byte scan would not work.
  if (bytes.find('\0') != std::string::npos) {
    throw VariantError("Skills.xml is not in an ASCII-compatible encoding (UTF-8 or Shift_JIS)");
  }
  const std::vector<SkillSpan> skills = skillsOf(bytes);
  std::vector<Replacement> replacements;
  for (const FieldEdit& edit : edits) {
    if (edit.skill < 0 || static_cast<size_t>(edit.skill) >= skills.size()) {
      throw VariantError("Skills.xml has no " + skillLabel(edit.skill, edit.field));
    }
    const SkillSpan& span = skills[static_cast<size_t>(edit.skill)];
    const std::string digits = std::to_string(edit.value);
    const size_t prefix = std::strlen(kOptionPrefix);
    const bool isOption =
        edit.field.size() == prefix + 1 && edit.field.compare(0, prefix, kOptionPrefix) == 0;
    // Options share one element name and are told apart by position: option3 means the third
    // option element of the skill.
    const std::string element = isOption ? kOptionPrefix : edit.field;
    const int wanted = isOption ? edit.field.back() - '0' : 0;
    int seen = 0;
    bool found = false;
    for (const ElementText& text : span.fields) {
      if (text.name != element) continue;
      ++seen;
      if (isOption && seen != wanted) continue;
      // In plain text the next '<' is that of the end tag, exactly at text.end; an earlier one
      // means a comment, CDATA or a nested element that the digits would wipe out. A self-closed
      // range begins with its own '<' and is exempt.
      if (!text.selfClosed && bytes.find('<', text.begin) < text.end) {
        throw VariantError(skillLabel(edit.skill, edit.field) + " holds markup in its text");
      }
      // A self-closed element has no text to replace, so <damage/> set to 12 becomes
      // <damage>12</damage>.
      replacements.push_back(
          {text.begin, text.end,
           text.selfClosed ? "<" + element + ">" + digits + "</" + element + ">" : digits});
      found = true;
    }
    if (found) continue;
    if (isOption || span.closeTag == std::string::npos) {
      throw VariantError(skillLabel(edit.skill, edit.field) +
                         " is not in Skills.xml, and its place among the options cannot be "
                         "guessed: write the option elements before it there");
    }
    // A line of its own before </skill>, indented as the skill's last field.
    const size_t lineStart = bytes.rfind('\n', span.closeTag);
    std::string indent = "  ";
    if (!span.fields.empty()) {
      // Copies the blanks that begin the last field's line, so tabs stay tabs; a skill without
      // fields gets two spaces.
      const size_t fieldLine = bytes.rfind('\n', span.fields.back().begin);
      if (fieldLine != std::string::npos) {
        size_t k = fieldLine + 1;
        while (k < bytes.size() && (bytes[k] == ' ' || bytes[k] == '\t')) ++k;
        indent = bytes.substr(fieldLine + 1, k - fieldLine - 1);
      }
    }
    // True when only blanks stand between the line break and the end tag. The new line then goes
    // in at the start of that line, leaving the end tag its own indentation; otherwise the element
    // is put directly before the end tag.
    const bool ownLine = lineStart != std::string::npos &&
                         bytes.find_first_not_of(" \t", lineStart + 1) == span.closeTag;
    const std::string newline = lineStart > 0 && bytes[lineStart - 1] == '\r' ? "\r\n" : "\n";
    const std::string inserted = "<" + element + ">" + digits + "</" + element + ">";
    if (ownLine) {
      replacements.push_back({lineStart + 1, lineStart + 1, indent + inserted + newline});
    } else {
      replacements.push_back({span.closeTag, span.closeTag, inserted});
    }
  }
  // Working from the back keeps the earlier offsets valid: turning 5 into 120 at byte 40 shifts
  // only what follows it. The ranges must not overlap, so edits may not name the same field of a
  // skill twice.
  std::sort(replacements.begin(), replacements.end(),
            [](const Replacement& a, const Replacement& b) { return a.begin > b.begin; });
  std::string out = bytes;
  for (const Replacement& r : replacements) out.replace(r.begin, r.end - r.begin, r.text);
  return out;
}
