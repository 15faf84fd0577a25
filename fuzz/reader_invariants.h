#pragma once

// What the rest of the program relies on after a reader accepted its input.
// Shared by the fuzz targets and the tests that replay their inputs, so that
// both check the same: "" when all holds, else what does not.

#include <cstring>
#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/reading_observer.h"
#include "catalogue/skill_fields.h"
#include "catalogue/skill_reader.h"
#include "combatants/roster.h"

namespace reader_invariants {

inline bool terminated(const char* text) { return std::memchr(text, '\0', kTextSize) != nullptr; }

// After a catalogue load: a count within the table, every text field of
// kSkillFields ending inside its field, and one two-byte shortname per
// skill in the index, so that skill j's shortname lies at bytes 2j, 2j + 1.
inline std::string catalogueFault(const Catalogue& catalogue) {
  const int32_t skillCount = catalogue.skillCount;
  const char* const ShortnameIndex = catalogue.ShortnameIndex;
  if (skillCount < 0 || skillCount > kMaxSkills) return "skillCount " + std::to_string(skillCount);
  if (std::strlen(ShortnameIndex) != static_cast<size_t>(skillCount) * kShortnameBytes) {
    return "ShortnameIndex holds " + std::to_string(std::strlen(ShortnameIndex)) + " bytes for " +
           std::to_string(skillCount) + " skills";
  }
  for (int i = 0; i < skillCount; ++i) {
    const SkillDef& skill = catalogue.SkillTable[i];
    for (const SkillField& field : kSkillFields) {
      bool holds = true;
      if (field.text != nullptr) holds = terminated(skill.*field.text);
      if (field.costs != nullptr) {
        for (const char* cost : skill.*field.costs) holds = holds && terminated(cost);
      }
      if (!holds) return "skill " + std::to_string(i) + ": unterminated " + field.name;
    }
    if (std::memcmp(skill.shortname, ShortnameIndex + i * kShortnameBytes, kShortnameBytes) != 0) {
      return "skill " + std::to_string(i) + ": shortname not at its place in the index";
    }
  }
  return "";
}

// After a roster load: two entries at least, texts of 1 to 99 bytes, and a
// sense within kMaxSense.
inline std::string rosterFault(const Roster& roster) {
  if (roster.size() < static_cast<size_t>(kMinRosterCount)) {
    return std::to_string(roster.size()) + " entries";
  }
  for (size_t k = 0; k < roster.size(); ++k) {
    const RosterEntry& entry = roster[k];
    for (const char* text : {entry.shortnames, entry.name}) {
      if (!terminated(text) || text[0] == '\0') {
        return "entry " + std::to_string(k + 1) + ": a text empty or unterminated";
      }
    }
    if (entry.sense > kMaxSense) return "entry " + std::to_string(k + 1) + ": sense too large";
  }
  return "";
}

// The checking read of the same bytes finds first the fault that the plain
// read gave (error, when it did not load them), and no fault when it loaded
// them; it goes on past the first one without harm.
inline std::string checkingReadFault(const char* data, size_t size, bool loaded,
                                     const std::string& error) {
  struct FirstFault final : ReadingObserver {
    size_t faults = 0;
    CatalogueFault first;
    void fault(const CatalogueFault& fault) override {
      if (faults == 0) first = fault;
      faults += 1;
    }
    void element(const ElementSeen&) override {}
    void attribute(const char*, uint64_t, uint64_t) override {}
    void text(const char*) override {}
  } found;
  auto catalogue = std::make_unique<Catalogue>();
  setSkillDefaults(*catalogue);
  inspectSkillsInMemory(data, size, "Skills.xml", *catalogue, found);
  if (loaded) return found.faults == 0 ? "" : std::to_string(found.faults) + " faults found";
  if (found.faults == 0) return "no fault found";
  const std::string first = describe("Skills.xml", found.first);
  return first == error ? "" : "first fault found: " + first;
}

// The checking read of a roster finds a fault exactly when the plain read
// does, and the same entries when there is none.
inline std::string checkingRosterFault(const char* data, size_t size, RosterStatus status,
                                       const Roster& roster) {
  RosterInspection inspection;
  inspectRosterText(data, size, inspection);
  if ((status == RosterStatus::Loaded) != inspection.faults.empty()) {
    return std::to_string(inspection.faults.size()) + " faults found";
  }
  if (status == RosterStatus::Loaded && inspection.entries.size() != roster.size()) {
    return std::to_string(inspection.entries.size()) + " entries found";
  }
  return "";
}

}  // namespace reader_invariants
