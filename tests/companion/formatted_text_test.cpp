// The printf-style writing of the tables: a line is appended whole, however
// long (a name may take most of a line), after what out holds already.

#include "companion/output/formatted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormattedText, AppendsTheWholeLineAfterWhatIsThere) {
  // Lengths about the line buffer of the writing, and one far beyond it.
  for (const size_t length :
       {size_t{0}, size_t{1}, size_t{254}, size_t{255}, size_t{256}, size_t{257}, size_t{3000}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    std::string out = "head ";
    appendf(out, "%3d %s %5.1f %%\n", 7, name.c_str(), percent(0.806));
    EXPECT_EQ(out, "head   7 " + name + "  80.6 %\n");
    EXPECT_EQ(formatted("[%s]%+.1f", name.c_str(), percent(-0.25)), "[" + name + "]-25.0");
  }
}

}  // namespace
