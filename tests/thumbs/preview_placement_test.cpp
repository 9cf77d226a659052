/*
 * Checks PlacePreview against a shared table on one panel size, then on a square panel, where
 * 300x100 shrinks to 150x50 and sits (150 - 50) / 2 = 50 down.
 */
#include "thumbs/preview_placement.h"

#include <gtest/gtest.h>

#include "support/preview_placements.h"

namespace pp {
namespace {

TEST(PreviewPlacement, FitsOrScalesIntoTheShorterSide) {
  for (const test::PlacementCase& c : test::kPreviewPlacements)
    EXPECT_EQ(PlacePreview(c.width, c.height, test::kPanelWidth, test::kPanelHeight), c.placed)
        << c.width << "x" << c.height;
  // A square panel uses its width.
  EXPECT_EQ(PlacePreview(300, 100, 150, 150), (PreviewPlacement{false, 0, 50, 150, 50}));
}

}  // namespace
}  // namespace pp
