#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "companion/tournament/json_fields.h"
#include "companion/tournament/tournament.h"
#include "companion/variants/ablation.h"
#include "companion/variants/balance_reader.h"
#include "companion/variants/comparison.h"
#include "companion/variants/sweep.h"

// The largest file of figures the reader takes: a tournament's, an
// ablation's, a comparison's, a sweep's or a balance search's.
inline constexpr uint64_t kMaxFiguresBytes = uint64_t{64} << 20;

// What `battle-lab report` draws: the JSON of a tournament (or a merge), of
// ablate, of compare or of balance, told apart by its "kind", or of sweep,
// by its "sweep" member.
using FiguresFile =
    std::variant<Tournament, AblationRun, ComparisonRun, BalanceFigures, Sweep>;

// Reads and checks a file of figures: nesting and size within bounds, every
// member present with its type, each tournament inside checked as a
// tournament's file is (see readTournament; the base and variants of an
// ablation play only the entry's own pairs), and the paired counts agreeing
// with the two tournaments they pair: the same pairs and matches, each
// version's wins less the other's the matches only it won less those only
// the other won, an entry's counts the sums of its pairs'. Throws
// TournamentError naming the file and the place.
FiguresFile readFiguresFile(const std::string& path);

// The same on text in memory; displayName names it in messages.
FiguresFile parseFiguresFile(std::string_view text, const std::string& displayName);
