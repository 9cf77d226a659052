#pragma once

#include "thumbs/preview_placement.h"

namespace pp::test {

// The preview panel as the window has it.
inline constexpr int kPanelWidth = 197, kPanelHeight = 185;

// A picture of width x height in that panel, and where it goes.
struct PlacementCase {
  int width, height;
  PreviewPlacement placed;
};

inline constexpr PlacementCase kPreviewPlacements[] = {
    {120, 90, {true, 38, 47, 120, 90}},    {197, 185, {true, 0, 0, 197, 185}},  // exactly the panel
    {800, 600, {false, 6, 23, 185, 138}},                                       // landscape
    {600, 800, {false, 29, 0, 138, 185}},                                       // portrait
    {1000, 1000, {false, 6, 0, 185, 185}},                                      // square
    {198, 185, {false, 6, 6, 185, 172}},  // one pixel too wide
    {197, 186, {false, 6, 5, 185, 174}},  // one pixel too high, still wider than high
    {185, 186, {false, 6, 0, 184, 185}},  // one pixel too high
    {1, 1, {true, 98, 92, 1, 1}},          {0, 0, {true, 98, 92, 0, 0}},  // empty picture
    {100000, 1, {false, 6, 92, 185, 0}},  // scaled side rounds to nothing
};

}  // namespace pp::test
