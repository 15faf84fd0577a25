#pragma once

#include <string>
#include <string_view>

// A line of UTF-8 made safe to print on a terminal: a control character
// (C0, DEL, C1), which a name may hold and a terminal would obey, is shown
// as an escape, \x1B for ESC and \u0085 for a C1 control; a backslash is
// doubled, so an escape is never mistaken for a name's own text. Every
// other character, the Japanese text of the log among them, is kept as it
// is.
std::string terminalText(std::string_view utf8);
