/*
 * Turns a run's catalogue and roster into the inputs of a changed run. applyVariant starts from a
 * copy of the base's inputs, or of another folder's with the entries matched by name, and applies
 * the edits in order, each to what the earlier ones left. The roster is copied whole, but the
 * catalogue stays shared until a field setting needs a copy of its own. Shortnames given as UTF-8
 * become Shift-JIS first, and lookups and list comparisons work on those bytes; an edit that does
 * not fit the catalogue or roster throws.
 */
#include "companion/variants/variant.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "companion/text/shift_jis_decoder.h"
#include "companion/tournament/file_digest.h"
#include "companion/variants/skill_setting.h"

namespace {

// For messages only: names and lists are compared as Shift-JIS bytes.
std::string utf8Of(const std::string& shiftJis) {
  ShiftJisDecoder decoder;
  return decoder.decode(shiftJis);
}

// Entries count from 1, so 0 is refused before entry - 1 could wrap. The reference lets the edits
// below change the roster in place.
RosterEntry& entryOf(Roster& roster, size_t entry) {
  if (entry < 1 || entry > roster.size()) {
    throw VariantError("entry " + std::to_string(entry) + " is not in the roster (" +
                       std::to_string(roster.size()) + " entries)");
  }
  return roster[entry - 1];
}

std::string listOf(const RosterEntry& entry) { return utf8Of(entry.shortnames); }

// The copy takes in the terminating zero, which cuts off what is left of a longer old list.
void setList(RosterEntry& entry, const std::string& shortnames) {
  // Within the field: the list only shrinks or keeps its length.
  std::memcpy(entry.shortnames, shortnames.c_str(), shortnames.size() + 1);
}

// The first setting copies the catalogue; the others edit that copy.
void apply(PlayInputs& inputs, std::shared_ptr<Catalogue>& edited, const FieldSetting& setting) {
  const int32_t skill = skillOfShortname(*inputs.catalogue, setting.shortname);
  // edited and inputs.catalogue then share one object, so later settings show through the const
  // pointer, and the base's catalogue stays as it was.
  if (!edited) {
    edited = std::make_shared<Catalogue>(*inputs.catalogue);
    inputs.catalogue = edited;
  }
  setSkillField(*edited, skill, setting.field, setting.value);
}

void apply(PlayInputs& inputs, const SkillRemoval& removal) {
  const std::string token = shiftJisText(removal.shortname);
  // Checked before the list, so that a shortname unknown to the catalogue gets a message other
  // than that of a skill the entry lacks.
  if (skillsOfShortname(*inputs.catalogue, token).empty()) {
    throw VariantError("no skill of the catalogue has the shortname " + removal.shortname);
  }
  RosterEntry& entry = entryOf(inputs.roster, removal.entry);
  std::string kept;
  bool found = false;
  // Whole tokens are compared, not the text searched: the last byte of one token and the first of
  // the next could look like the shortname. Removing A from A B A leaves B.
  for (const std::string& each : listTokens(entry)) {
    if (each == token) {
      found = true;
    } else {
      kept += each;
    }
  }
  if (!found) {
    throw VariantError(removal.shortname + " is not in entry " + std::to_string(removal.entry) +
                       "'s list (" + listOf(entry) + ")");
  }
  setList(entry, kept);
}

void apply(PlayInputs& inputs, const ListOrder& order) {
  RosterEntry& entry = entryOf(inputs.roster, order.entry);
  const std::string wanted = shiftJisText(order.shortnames);
  std::vector<std::string> before = listTokens(entry);
  // The order is tried on a copy, so a refused one leaves the entry untouched. It is written only
  // when the length is equal, which keeps the copy within the field.
  RosterEntry reordered = entry;
  if (wanted.size() == std::strlen(entry.shortnames)) setList(reordered, wanted);
  std::vector<std::string> after = listTokens(reordered);
  // Sorting compares the tokens with their counts: for the list A B A, the order A A B passes and
  // A B B does not.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  if (wanted.size() != std::strlen(entry.shortnames) || before != after) {
    throw VariantError(order.shortnames + " is not an order of entry " +
                       std::to_string(order.entry) + "'s list (" + listOf(entry) +
                       "): the same skills, as many of each");
  }
  setList(entry, wanted);
}

}  // namespace

PlayInputs playInputsOf(RunFiles&& files) {
  PlayInputs inputs;
  // The digests are of the bytes as read. Edits do not renew them, so a variant's digests still
  // name the files it came from.
  inputs.catalogueSha256 = sha256Hex(files.catalogueBytes);
  inputs.rosterSha256 = sha256Hex(files.rosterBytes);
  inputs.catalogue = std::shared_ptr<const Catalogue>(std::move(files.catalogue));
  inputs.roster = std::move(files.roster);
  return inputs;
}

std::vector<std::string> listTokens(const RosterEntry& entry) {
  std::vector<std::string> tokens;
  const size_t length = std::strlen(entry.shortnames);
  // The last byte of a list of odd length is a token of its own, as the
  // match reads it.
  for (size_t p = 0; p < length; p += 2) {
    // A list of 5 bytes gives tokens of 2, 2 and 1 bytes.
    tokens.emplace_back(entry.shortnames + p, std::min<size_t>(2, length - p));
  }
  return tokens;
}

std::vector<int32_t> skillsOfShortname(const Catalogue& catalogue, const std::string& shiftJis) {
  std::vector<int32_t> skills;
  // The indices returned count from 0, unlike the skill numbers in messages, which count from 1.
  for (int32_t k = 0; k < catalogue.skillCount; ++k) {
    if (shiftJis == catalogue.SkillTable[k].shortname) skills.push_back(k);
  }
  return skills;
}

int32_t skillOfShortname(const Catalogue& catalogue, const std::string& shortname) {
  const std::string wanted = shiftJisText(shortname);
  int32_t found = -1;
  for (int32_t k = 0; k < catalogue.skillCount; ++k) {
    if (wanted != catalogue.SkillTable[k].shortname) continue;
    // The scan goes on after a match, since only the whole table shows that the shortname is not
    // shared.
    if (found >= 0) {
      throw VariantError("the shortname " + shortname + " names skills " +
                         std::to_string(found + 1) + " and " + std::to_string(k + 1) +
                         " of the catalogue");
    }
    found = k;
  }
  if (found < 0) throw VariantError("no skill of the catalogue has the shortname " + shortname);
  return found;
}

EntryMatching matchEntriesByName(const Roster& first, const std::string& firstName,
                                 const Roster& other, const std::string& otherName) {
  const auto byName = [](const Roster& roster, const std::string& rosterName) {
    std::map<std::string, size_t> entries;
    for (size_t i = 0; i < roster.size(); ++i) {
      // emplace leaves a name already present alone and returns its place, which gives the message
      // the earlier entry.
      const auto [at, added] = entries.emplace(roster[i].name, i + 1);
      if (!added) {
        throw VariantError("the name " + utf8Of(roster[i].name) + " stands at entries " +
                           std::to_string(at->second) + " and " + std::to_string(i + 1) + " of " +
                           rosterName + ": entries are matched by name");
      }
    }
    return entries;
  };
  const std::map<std::string, size_t> firstEntries = byName(first, firstName);
  const std::map<std::string, size_t> otherEntries = byName(other, otherName);
  EntryMatching matching;
  matching.otherOf.assign(first.size(), 0);
  // With first A, B, C and other C, A, otherOf becomes 2, 0, 1 and onlyInFirst holds 2.
  for (size_t i = 0; i < first.size(); ++i) {
    const auto found = otherEntries.find(first[i].name);
    if (found == otherEntries.end()) {
      matching.onlyInFirst.push_back(i + 1);
    } else {
      matching.otherOf[i] = found->second;
    }
  }
  for (size_t j = 0; j < other.size(); ++j) {
    if (!firstEntries.count(other[j].name)) matching.onlyInOther.push_back(j + 1);
  }
  return matching;
}

AppliedVariant applyVariant(const PlayInputs& base, const Variant& variant) {
  AppliedVariant applied;
  // Edits number entries by the roster copied here, so with another folder's files they mean that
  // folder's entries, not the base's.
  applied.inputs = variant.files ? *variant.files : base;
  if (variant.files) {
    applied.entryOf = matchEntriesByName(base.roster, "the base roster", variant.files->roster,
                                         "the other roster")
                          .otherOf;
  } else {
    for (size_t i = 1; i <= base.roster.size(); ++i) applied.entryOf.push_back(i);
  }
  std::shared_ptr<Catalogue> edited;
  // The order counts: after a removal, a ListOrder must name just the tokens that remain.
  for (const VariantEdit& edit : variant.edits) {
    if (const auto* setting = std::get_if<FieldSetting>(&edit)) {
      apply(applied.inputs, edited, *setting);
    } else if (const auto* removal = std::get_if<SkillRemoval>(&edit)) {
      apply(applied.inputs, *removal);
    } else {
      apply(applied.inputs, std::get<ListOrder>(edit));
    }
  }
  return applied;
}
