#pragma once

#include <cstdint>
#include <string>

// The files of a run, opened by bare name in the folder it plays in.
inline constexpr const char* kCatalogueFile = "Skills.xml";
inline constexpr const char* kRosterFile = "chara.txt";
inline constexpr const char* kLogFile = "resultia.txt";

// The whole program run in folder: reads Skills.xml and chara.txt there,
// plays one match with the panels drawn from seed and writes resultia.txt.
// Messages go to standard output and standard error; returns the exit
// status. A run that fails leaves an earlier resultia.txt as it was, also
// when memory runs out. The XML library must be started (XmlLibrary).
int runBattle(uint32_t seed, const std::string& folder);
