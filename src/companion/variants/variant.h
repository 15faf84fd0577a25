#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "battle/run_battle.h"
#include "catalogue/catalogue.h"
#include "combatants/roster.h"

// A variant of the inputs: the catalogue and roster a run read, with edits
// applied in memory (the user's files are never written), or another
// folder's files. Files are read and checked once per run; a variant only
// copies what it changes. The commands that weigh a change (ablate, compare)
// describe each change as a Variant and play it on the base's matches.

// What matches are played on: a readied catalogue (costs compiled), a
// roster, and the digests of the files they were read from.
struct PlayInputs {
  std::shared_ptr<const Catalogue> catalogue;
  Roster roster;
  std::string catalogueSha256;
  std::string rosterSha256;
};

// The inputs of a run's files, with the digests of the bytes read.
PlayInputs playInputsOf(RunFiles&& files);

// One skill's field set to a value, as the file's element would set it
// (see setSkillField). shortname and value are UTF-8.
struct FieldSetting {
  std::string shortname;
  std::string field;
  std::string value;
};

// A skill taken out of an entry's list: every token of its shortname (and
// so every skill of that shortname); the rest keep their order.
struct SkillRemoval {
  size_t entry = 0;  // from 1
  std::string shortname;
};

// An entry's list in another order: the same tokens, as many of each.
struct ListOrder {
  size_t entry = 0;
  std::string shortnames;  // the whole list, UTF-8
};

using VariantEdit = std::variant<FieldSetting, SkillRemoval, ListOrder>;

struct Variant {
  std::string label;  // what it is, for tables and the JSON
  // Another folder's files in place of the base's, its entries matched to
  // the base's by name; null: the base's own.
  std::shared_ptr<const PlayInputs> files;
  std::vector<VariantEdit> edits;  // applied in order, after files
};

// A variant ready to play: its inputs, and for each base entry (index
// entry - 1) its own entry, from 1, or 0 when it has none.
struct AppliedVariant {
  PlayInputs inputs;
  std::vector<size_t> entryOf;
};

// How the entries of two rosters correspond by name.
struct EntryMatching {
  std::vector<size_t> otherOf;      // for each entry of the first (index entry - 1): 0 or its entry
  std::vector<size_t> onlyInFirst;  // from 1, ascending
  std::vector<size_t> onlyInOther;
};

// Matches the entries of two rosters by their names, byte for byte. Throws
// VariantError when a name stands twice in one of them (which of the two
// would be the other's is a guess): "the name NAME stands at entries 2 and
// 5 of ROSTER_NAME".
EntryMatching matchEntriesByName(const Roster& first, const std::string& firstName,
                                 const Roster& other, const std::string& otherName);

// The catalogue skills whose shortname is shiftJis, in catalogue order.
std::vector<int32_t> skillsOfShortname(const Catalogue& catalogue, const std::string& shiftJis);

// The catalogue skill whose shortname is shortname (UTF-8). Throws
// VariantError for no such skill, or two skills of that shortname.
int32_t skillOfShortname(const Catalogue& catalogue, const std::string& shortname);

// The two-byte tokens of an entry's list, in order.
std::vector<std::string> listTokens(const RosterEntry& entry);

// Applies variant to base. Throws VariantError, naming the edit, for an
// entry beyond the roster, a shortname no skill has, a skill not in the
// entry's list, an order that is not the list's tokens, and a field or
// value setSkillField refuses.
AppliedVariant applyVariant(const PlayInputs& base, const Variant& variant);
