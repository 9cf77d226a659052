#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "thumbs/tile.h"

namespace pp::test {

// A frame as a one-pixel outline is given: its lines stand at left and
// left + width, so it covers (width + 1) x (height + 1) pixels.
struct Outline {
  int left, top, width, height;
};

// The rectangle such an outline covers, as a tile's layout gives it.
inline Rect Covered(const Outline& o) {
  return {o.left, o.top, o.left + o.width + 1, o.top + o.height + 1};
}

// Worked tiles: a picture's size, the sunken frame round it (inclusive) and
// where the picture goes (half-open), as the layout rules give them.
struct WorkedTile {
  int width, height;
  Outline frame;
  Rect picture;
};

inline constexpr WorkedTile kWorkedTiles[] = {
    {100, 50, {7, 23, 64, 33}, {8, 24, 71, 56}},  {50, 100, {23, 7, 33, 64}, {24, 8, 56, 71}},
    {640, 480, {7, 15, 64, 49}, {8, 16, 71, 64}}, {480, 640, {15, 7, 49, 64}, {16, 8, 64, 71}},
    {300, 300, {7, 7, 65, 64}, {8, 8, 72, 71}},   {1, 1, {7, 7, 65, 64}, {8, 8, 72, 71}},
    {1000, 10, {7, 39, 64, 1}, {8, 40, 71, 40}},
};

// The 80 x 80 tile the drawing rules give, row-major: face everywhere, the
// raised ring round the edge, the sunken frame with its corner rules, and
// the picture rectangle in one colour.
inline std::vector<Rgb> ExpectedTile(const Outline& frame, const Rect& picture, Rgb face,
                                     Rgb colour) {
  const Rgb white{255, 255, 255}, gray{128, 128, 128};
  std::vector<Rgb> tile(80 * 80, face);
  auto set = [&](int x, int y, Rgb c) { tile[size_t(y * 80 + x)] = c; };
  // first: the top and left lines; second: the bottom and right ones
  auto outline = [&](int l, int t, int w, int h, Rgb first, Rgb second) {
    for (int x = l; x <= l + w; ++x) set(x, t, first);
    for (int y = t; y < t + h; ++y) set(l, y, first);
    for (int x = l; x <= l + w; ++x) set(x, t + h, second);
    for (int y = t + 1; y <= t + h; ++y) set(l + w, y, second);
  };
  outline(0, 0, 79, 79, white, gray);
  outline(frame.left, frame.top, frame.width, frame.height, gray, white);
  for (int y = picture.top; y < picture.bottom; ++y)
    for (int x = picture.left; x < picture.right; ++x) set(x, y, colour);
  return tile;
}

// A tile with every pixel made a 2 x 2 block: what the drawing rules give at
// twice the resolution for a picture whose layout doubles exactly (an even
// scaled side at 96 dpi, which the finer resolution doubles).
inline std::vector<Rgb> Doubled(const std::vector<Rgb>& tile, int side) {
  std::vector<Rgb> doubled(tile.size() * 4);
  for (int y = 0; y < 2 * side; ++y)
    for (int x = 0; x < 2 * side; ++x)
      doubled[size_t(y * 2 * side + x)] = tile[size_t(y / 2 * side + x / 2)];
  return doubled;
}

// "" when two tiles are the same to the pixel, else where they
// first differ.
inline std::string FirstDifference(const std::vector<Rgb>& got, const std::vector<Rgb>& want,
                                   int side = 80) {
  if (got.size() != want.size())
    return "sizes differ: " + std::to_string(got.size()) + " pixels, not " +
           std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (!(got[i] == want[i]))
      return "differs at " + std::to_string(i % size_t(side)) + "," +
             std::to_string(i / size_t(side));
  return "";
}

}  // namespace pp::test
