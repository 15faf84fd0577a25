#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "combatants/roster.h"

// The files of a run, opened by bare name in the folder it plays in.
inline constexpr const char* kCatalogueFile = "Skills.xml";
inline constexpr const char* kRosterFile = "chara.txt";
inline constexpr const char* kLogFile = "resultia.txt";

// The catalogue (costs compiled) and the roster of a run, with the bytes
// of Skills.xml and chara.txt they were parsed from. Each file is read
// once: what a caller says of the files (their digests) is of the bytes
// that were played, even when a file changes or goes during the run.
struct RunFiles {
  std::unique_ptr<Catalogue> catalogue;
  Roster roster;
  std::string catalogueBytes;
  std::string rosterBytes;
};

// Reads Skills.xml and chara.txt in folder as the program does, with its
// messages, which name the files by their bare names wherever the folder
// is. On a fault the message is printed (standard output for a roster that
// is not there, standard error otherwise) and the result is false.
bool loadRunFiles(const std::string& folder, RunFiles& files);

// The path of a run's file name in folder ("." or "" is the current one).
std::string runFilePath(const std::string& folder, const char* name);

// What a run plays and where its log goes.
struct RunSetup {
  std::string folder = ".";
  std::string logPath;  // empty: resultia.txt in folder
  // Roster entries, from 1 in file order, the first playing side 0; none:
  // the first two.
  std::optional<std::array<size_t, 2>> pair;
};

// The whole program run in folder: reads Skills.xml and chara.txt there,
// plays one match with the panels drawn from seed and writes resultia.txt.
// Messages go to standard output and standard error; returns the exit
// status. A run that fails leaves an earlier resultia.txt as it was, also
// when memory runs out. The XML library must be started (XmlLibrary).
int runBattle(uint32_t seed, const std::string& folder);

// The same run with the log at setup.logPath and the pair of entries
// setup.pair; a pair beyond the roster ends the run with one message
// before any log is made.
int runBattle(uint32_t seed, const RunSetup& setup);
