#pragma once

#include <string>

#include "companion/checks/check_problem.h"

// battle-lab check's work: Skills.xml and chara.txt of a folder read as
// skill-battle reads them, every problem of both in one report. The files
// are named as the folder and their name give them ("Skills.xml" in ".").
// Needs the XML library started.
CheckReport checkFolder(const std::string& folder);
