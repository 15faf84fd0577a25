#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "companion/tournament/tournament.h"
#include "companion/tournament/tournament_play.h"
#include "companion/variants/paired_difference.h"
#include "companion/variants/variant.h"
#include "companion/variants/variant_play.h"

// A sweep of one skill's field: the round robin played once on the
// catalogue as it is and once for each value of the field, every version on
// the same matches, so that each value's win rates differ from the
// catalogue's own by a paired difference. Every value is set as the
// catalogue reader reads that text in that field, and all of them are set
// before any match is played, so a sweep either refuses a value at once or
// plays only catalogues the reader would have read. A value that reads as
// the catalogue's own leaves the catalogue as it is: its round robin is the
// base's, match for match, and is not played again.

// The most values one sweep plays: each is a whole round robin.
inline constexpr size_t kMaxSweepValues = 64;

// The values of a LIST: comma-separated texts ("6,12,18") or a range
// FROM..TO/STEP of whole numbers ("6..24/6", TO included when the steps
// reach it). Throws VariantError for an empty list, an empty value, a
// range that is not whole numbers with a STEP of 1 or more and FROM <= TO,
// or more than kMaxSweepValues values (the message gives the bound).
std::vector<std::string> sweepValues(const std::string& list);

struct SweepPlan {
  std::string shortname;  // UTF-8
  std::string field;
  std::vector<std::string> values;
  std::vector<size_t> entries;  // from 1; empty: every entry
  uint32_t seed = 0;
  uint64_t matches = kDefaultMatchesPerPair;
  unsigned jobs = 1;
  uint64_t chunkMatches = kDefaultChunkMatches;
};

// One value of the sweep: the text given, what the skill's field holds once
// the reader has read it (for a numeric field; the reader may clamp), and
// the figures of its round robin.
struct SweepPoint {
  std::string value;
  std::optional<int64_t> read;
  VariantFigures figures;
};

struct Sweep {
  std::string shortname;
  std::string field;
  std::optional<int64_t> ownValue;  // the catalogue's, for a numeric field
  std::vector<size_t> entries;      // played, from 1
  std::vector<size_t> holders;      // entries whose list holds the skill
  Tournament base;                  // the catalogue's own value
  std::vector<SweepPoint> points;   // in the order given
  // The matches runSweep played, the base's and every value's of its own;
  // 0 for a sweep read back.
  uint64_t matchesPlayed = 0;
};

// What a numeric field of a skill holds (integers, flags, option1 ..
// option5), or nothing for a field of another kind or no field.
std::optional<int64_t> numericField(const Catalogue& catalogue, int32_t skill,
                                    const std::string& field);

// The entries whose list holds the skill of shortname (UTF-8), ascending.
std::vector<size_t> holdersOf(const PlayInputs& inputs, const std::string& shortname);

// The variants of a sweep, one per value, applied. Throws VariantError for
// an unknown shortname or field or a value the reader refuses, naming the
// value.
std::vector<AppliedVariant> sweepVariants(const PlayInputs& base, const SweepPlan& plan);

// Plays the sweep. The base's figures and each value's are what
// `battle-lab tournament` gives with the same seed and matches on the files
// (the value written into Skills.xml by hand) for the plan's entries. A
// value whose catalogue is the base's, record for record, takes the base's
// figures (no match went otherwise) and plays nothing: progress counts
// only the matches played.
Sweep runSweep(const PlayInputs& base, const SweepPlan& plan,
               const TournamentProgress& progress = {});

// An entry's figures at one point: its win rate with the 95 % Wilson
// interval and the paired difference to the catalogue's own value.
struct SweepEntryFigures {
  size_t entry = 0;
  std::string name;
  bool holds = false;
  uint64_t matches = 0;
  uint64_t wins = 0;
  RateInterval rate;
  PairedDifference difference;
};

std::vector<SweepEntryFigures> sweepEntryFigures(const Sweep& sweep, const SweepPoint& point);
