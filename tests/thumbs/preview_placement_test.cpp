#include "thumbs/preview_placement.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

TEST(PreviewPlacement, FitsOrScalesIntoTheShorterSide) {
  struct Case {
    int gw, gh, pw, ph;
    PreviewPlacement expected;
  };
  const Case cases[] = {
      {120, 90, 197, 185, {true, 38, 47, 120, 90}},
      {197, 185, 197, 185, {true, 0, 0, 197, 185}},     // exactly the panel
      {800, 600, 197, 185, {false, 6, 23, 185, 138}},   // landscape
      {600, 800, 197, 185, {false, 29, 0, 138, 185}},   // portrait
      {1000, 1000, 197, 185, {false, 6, 0, 185, 185}},  // square
      {198, 185, 197, 185, {false, 6, 6, 185, 172}},    // one pixel too wide
      {185, 186, 197, 185, {false, 6, 0, 184, 185}},    // one pixel too high
      {0, 0, 197, 185, {true, 98, 92, 0, 0}},           // empty picture
      {300, 100, 150, 150, {false, 0, 50, 150, 50}},    // square panel uses its width
      {100000, 1, 197, 185, {false, 6, 92, 185, 0}},    // scaled side rounds to nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlacePreview(c.gw, c.gh, c.pw, c.ph), c.expected) << c.gw << "x" << c.gh;
}

}  // namespace
}  // namespace pp
