#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "catalogue/catalogue.h"

// A field of one catalogue skill set to a value given as text, read as the
// catalogue reader reads the text of that element in Skills.xml: the same
// conversion to Shift_JIS, trimming, limits and clamping, and the reader's
// message for a text it would refuse. A value of several texts (two costs,
// several protections, the options) separates them with commas, as the
// file would hold several elements.

// A value or a text of the command line that cannot be what it names; what()
// says why, without the option that gave it.
class VariantError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The Shift_JIS form of UTF-8 text, trimmed as the reader trims a text.
// Throws VariantError for text that is not UTF-8 or holds a character
// without a Shift_JIS form.
std::string shiftJisText(const std::string& utf8);

// Sets field (an element name of kSkillFields, or option1 .. option5 for one
// option) of catalogue skill to value, then readies the catalogue again
// (compileCosts). The whole field is replaced: "cost" gives the skill the
// costs listed and no other, "protection" the elements listed, "option"
// the options listed (the rest 0). Throws VariantError for a field that is
// no field or is the shortname (which the roster's lists name the skill by),
// and for a value the reader would refuse, with the reader's message.
void setSkillField(Catalogue& catalogue, int32_t skill, const std::string& field,
                   const std::string& value);
