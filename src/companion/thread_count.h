#pragma once

// The most threads a subcommand starts (the tournament's and the seed
// search's --jobs): far above the cores of any machine this runs on, and
// low enough that their stacks fit in memory.
inline constexpr unsigned kMaxJobs = 1024;
