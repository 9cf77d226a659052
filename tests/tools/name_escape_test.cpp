// Names as photopick-thumbs prints them: one line each, whatever bytes the
// file system allows in a name.
#include "tools/name_escape.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

TEST(NameEscape, ControlsBackslashesAndBrokenUtf8AreEscaped) {
  const struct {
    std::string name, printed;
  } cases[] = {
      {"plain name.png", "plain name.png"},
      {"x.png\n1 fake.png 0 0", "x.png\\n1 fake.png 0 0"},
      {"a\tb", "a\\tb"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0cr\r", 7), "nul\\x00cr\\x0D"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {"caf\xc3\xa9 \xe5\x9c\x96 \xf0\x9f\x93\xb7", "caf\xc3\xa9 \xe5\x9c\x96 \xf0\x9f\x93\xb7"},
      {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9"},
      {"cut \xe5\x9c", "cut \\xE5\\x9C"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {"too high \xf4\x90\x80\x80", "too high \\xF4\\x90\\x80\\x80"},
      {"del \x7f", "del \x7f"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeName(c.name), c.printed) << c.printed;
}

}  // namespace
}  // namespace pp
