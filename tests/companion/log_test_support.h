#pragma once

// Helpers of the log reader's tests: Shift_JIS bytes of a UTF-8 text, as the
// catalogue reader encodes it, and matches played in memory.

#include <memory>
#include <string>
#include <xercesc/util/TransService.hpp>

#include "battle/match.h"
#include "catalogue/shift_jis.h"
#include "combatants/battle_log.h"

namespace log_test_support {

// The catalogue reader's Shift_JIS form of a UTF-8 text (the XML library
// started, as the test program does).
inline std::string sjis(const std::string& utf8) {
  std::unique_ptr<xercesc::XMLTranscoder> transcoder(makeShiftJisTranscoder());
  xercesc::TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(utf8.data()), utf8.size(),
                                 "UTF-8");
  std::unique_ptr<char[]> bytes(toShiftJis(transcoder.get(), wide.str()));
  return bytes.get();
}

// One match of catalogue between two entries, its log kept in memory.
struct PlayedMatch {
  MatchResult result;
  std::string log;
};

inline PlayedMatch playInMemory(const Catalogue& catalogue, const RosterEntry& first,
                                const RosterEntry& second, uint32_t seed) {
  BattleLog log;
  openMemoryLog(log);
  PlayedMatch played;
  played.result = playMatch(catalogue, first, second, seed, log);
  closeBattleLog(log);
  played.log = std::move(log.memory);
  return played;
}

}  // namespace log_test_support
