#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of Skills.xml with a few numeric fields' texts changed and
// every other byte kept: comments, order, spacing and the encoding. The
// markup a catalogue needs is ASCII, and neither UTF-8 nor Shift_JIS puts a
// byte below 0x40 inside a character, so the scan finds '<', '>' and the
// element names byte by byte in either.

// One field of one skill (the skill's index, as the reader counts the
// skill elements) set to value: an integer or flag field, or option1 ..
// option5 (the first to fifth option element of the skill).
struct FieldEdit {
  int32_t skill = 0;
  std::string field;
  int64_t value = 0;
};

// The catalogue with each edit's element texts replaced by the value's
// digits. Every element of the field in the skill is set (the reader keeps
// the last). An integer or flag field the skill lacks is inserted as one
// element on a line of its own before the skill's end tag; an option the
// skill lacks is refused, as its place among the options says which it is.
// Throws VariantError naming the skill and field for that, for a file that
// is not ASCII-compatible (UTF-16) and for an element text holding markup.
std::string editCatalogueText(const std::string& bytes, const std::vector<FieldEdit>& edits);
