#include <cstdint>
#include <ctime>

#include "battle/match.h"

// Plays one match in the current folder, its panels drawn from the clock.
int main() {
  const uint32_t seed = static_cast<uint32_t>(std::time(nullptr));
  return runBattle(seed, ".");
}
