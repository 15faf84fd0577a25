#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "companion/check_problem.h"
#include "companion/shift_jis_decoder.h"

// Checks the chara.txt at path, naming it file in the report: every fault
// skill-battle would reject it for (a count that is no number or a file that
// ends early ends the check of it), and the warnings about what it accepts,
// judged against the catalogue that was read.
void checkRoster(const std::string& path, const std::string& file, const Catalogue& catalogue,
                 ShiftJisDecoder& decoder, CheckReport& report);
