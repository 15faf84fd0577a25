#pragma once

#include <string>

#include "catalogue/catalogue.h"
#include "companion/checks/check_problem.h"
#include "companion/text/shift_jis_decoder.h"

// Checks the chara.txt at path, naming it file in the report: every fault
// skill-battle would reject it for (a count that is no number or a file that
// ends early ends the check of it), and the warnings about what it accepts.
// A roster in UTF-8 (see judgeRosterEncoding) is one error, with the
// commands that convert it, and its tokens are not judged; so is each
// double-byte character whose second byte is missing at a field's end.
// Its tokens are judged against the catalogue only when that was read
// without an error (otherwise every token might name no skill).
void checkRoster(const std::string& path, const std::string& file, const Catalogue& catalogue,
                 bool catalogueFaultless, ShiftJisDecoder& decoder, CheckReport& report);
