#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "companion/checks/check_problem.h"
#include "companion/text/shift_jis_decoder.h"

// Checks the Skills.xml at path, naming it file in the report: every fault
// skill-battle would reject it for, and the warnings about what it accepts.
// Leaves catalogue holding what could be read (setSkillDefaults first), for
// the check of the roster. Needs the XML library started.
void checkCatalogue(const std::string& path, const std::string& file, Catalogue& catalogue,
                    ShiftJisDecoder& decoder, CheckReport& report);

// True when a token of a roster's shortname string or of getskill (two
// bytes, or one at the end) names the skill, as the engine matches them.
bool tokenNamesSkill(const char* token, const SkillDef& skill);
