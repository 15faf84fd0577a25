#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Finding the seed a match was played with from the panels it drew before
// its first turn: the first side's rows, then the second side's, each row
// from the first column to the last, every panel one draw of the panel
// generator modulo the number of elements.
//
// A seed is tested without running the generator through its warm-up: every
// word it gives is a fixed linear combination (mod 2^32) of the 31 words it
// is seeded with, so the first draws cost one dot product each. Only a seed
// whose first draws all fit is played out in full.

// How a range of seeds is stepped through: several seeds side by side with
// the processor's vector instructions where it has them (AVX2, found out
// when the program runs), or one seed at a time. Both find the same seeds.
enum class SeedScan { Fastest, OneByOne };

// True when Fastest steps through seeds side by side on this processor.
bool vectorSeedScan();

// True when the panels drawn from seed begin with codes.
bool seedFits(uint32_t seed, std::span<const int8_t> codes);

// The seeds from first to last (both included, no wrap) that fit codes, in
// ascending order.
std::vector<uint32_t> fittingSeedsIn(uint32_t first, uint32_t last, std::span<const int8_t> codes,
                                     SeedScan scan = SeedScan::Fastest);

// Reports how many seeds of the range have been tried so far.
using SearchProgress = std::function<void(uint64_t tried)>;

// Every seed from first to last (by default the whole 32-bit range) that
// fits codes, ascending, tried on threads threads (at least one, at most
// kMaxJobs), a chunk of seeds at a time. progress, when given, is called
// from the calling thread about once a second while the search runs. A
// thread that cannot start ends the search with ThreadsNotStarted.
std::vector<uint32_t> fittingSeeds(std::span<const int8_t> codes, unsigned threads,
                                   const SearchProgress& progress = {}, uint32_t first = 0,
                                   uint32_t last = UINT32_MAX, SeedScan scan = SeedScan::Fastest);
