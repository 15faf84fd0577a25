#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "battle/run_battle.h"

// The folder of Skills.xml and chara.txt that a subcommand plays or checks:
// given as -f,--folder DIR or as the positional DIR alike, "." when neither
// is given, and looked at before any work so that a folder that is not
// there is said once, by the path as given.

// Adds -f,--folder DIR and the positional DIR (only one of the two may be
// given), both setting folder.
void addFolderOptions(CLI::App& command, std::string& folder);

// Throws std::runtime_error when folder is not there or is no folder:
// "/no/such: cannot open the folder: No such file or directory".
void requireFolder(const std::string& folder);

// Reads the two files of folder as skill-battle reads them, with its
// messages but naming each file by its path as given ("runs/Skills.xml";
// "Skills.xml" in "."); a file that cannot be opened is "PATH: cannot
// open: REASON". Throws std::runtime_error with that one line.
RunFiles loadFolderFiles(const std::string& folder);
