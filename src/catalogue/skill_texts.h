#pragma once

#include "catalogue/catalogue.h"

// Reads once what a use would otherwise read from the texts of every loaded
// skill into the catalogue's compiled records: the special's kind, the
// elements of option_element, the keys of buff and debuff and the skills
// getskill names.
void compileSkillTexts(Catalogue& catalogue);
