// A clock that stands still, for a program started with LD_PRELOAD: time()
// returns the number in BATTLE_FIXED_CLOCK (0 when it is not set). The
// programs seed their panels from time(), so a test can run them on a seed of
// its choice.

#include <cstdlib>
#include <ctime>

extern "C" time_t time(time_t* out) {
  const char* value = std::getenv("BATTLE_FIXED_CLOCK");
  const time_t now = value != nullptr ? static_cast<time_t>(std::strtoll(value, nullptr, 10)) : 0;
  if (out != nullptr) *out = now;
  return now;
}
