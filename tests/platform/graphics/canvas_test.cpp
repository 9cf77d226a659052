#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pp {
namespace {

constexpr Rgb kBack{0, 0, 0};
constexpr Rgb kInk{255, 0, 0};

TBitmap Blank(int w, int h) {
  TBitmap b;
  b.SetSize(w, h, 24);
  return b;
}

// The bitmap as text, '#' for ink and '.' for anything else, rows by '|'.
std::string Picture(const TBitmap& b) {
  std::string s;
  for (int y = 0; y < b.Height(); ++y) {
    if (y) s += '|';
    for (int x = 0; x < b.Width(); ++x) s += b.PixelAt(x, y) == kInk ? '#' : '.';
  }
  return s;
}

TEST(Canvas, LinesPaintTheirStartAndStopShortOfTheirEnd) {
  struct Case {
    int x0, y0, x1, y1;
    const char* expected;
  };
  const Case cases[] = {
      {0, 1, 4, 1, ".....|####.|....."},   // rightwards
      {4, 1, 0, 1, ".....|.####|....."},   // leftwards
      {2, 0, 2, 3, "..#..|..#..|..#.."},   // down, end below the bitmap
      {1, 2, 1, 0, ".....|.#...|.#..."},   // up
      {3, 1, 3, 1, ".....|.....|....."},   // zero length paints nothing
      {-2, 0, 2, 0, "##...|.....|....."},  // clipped at the left
  };
  for (const Case& c : cases) {
    TBitmap b = Blank(5, 3);
    TCanvas canvas(b);
    canvas.pen_color = kInk;
    canvas.MoveTo(c.x0, c.y0);
    canvas.LineTo(c.x1, c.y1);
    EXPECT_EQ(Picture(b), c.expected) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST(Canvas, FillRectExcludesRightAndBottomAndClips) {
  TBitmap b = Blank(4, 3);
  TCanvas canvas(b);
  canvas.brush_color = kInk;
  canvas.FillRect({1, 1, 3, 3});
  EXPECT_EQ(Picture(b), "....|.##.|.##.");
  canvas.FillRect({-5, -5, 1, 1});
  EXPECT_EQ(Picture(b), "#...|.##.|.##.");
}

// Source columns (or rows) that a destination span reads.
std::vector<int> Sampled(int dest_len, int source_len) {
  TBitmap source;
  source.SetSize(source_len, 1, 8);
  source.Palette().resize(256);
  for (int i = 0; i < source_len; ++i) {
    source.Palette()[size_t(i)] = Rgb{uint8_t(i), 0, 0};
    source.SetIndex(i, 0, i);
  }
  TBitmap dest = Blank(dest_len, 1);
  TCanvas(dest).StretchDraw({0, 0, dest_len, 1}, source);
  std::vector<int> out;
  for (int x = 0; x < dest_len; ++x) out.push_back(dest.PixelAt(x, 0).r);
  return out;
}

TEST(Canvas, StretchDropsOrRepeatsColumnsNearestFirst) {
  struct Case {
    int dest, source;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {4, 2, {0, 0, 1, 1}},        // upscale by two
      {5, 2, {0, 0, 0, 1, 1}},     // uneven upscale
      {2, 4, {0, 2}},              // downscale by two
      {3, 7, {0, 2, 4}},           // uneven downscale
      {3, 1, {0, 0, 0}},           // one-pixel source fills the span
      {1, 9, {0}},                 // one-pixel destination takes the first
      {6, 6, {0, 1, 2, 3, 4, 5}},  // same size copies
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sampled(c.dest, c.source), c.expected) << c.dest << "<-" << c.source;
}

TEST(Canvas, StretchOfEmptyRectanglesOrSourcesDrawsNothing) {
  TBitmap source = Blank(2, 2);
  TCanvas(source).FillRect({0, 0, 2, 2});  // white brush
  TBitmap dest = Blank(3, 3);
  TCanvas canvas(dest);
  canvas.StretchDraw({1, 1, 1, 3}, source);  // zero width
  canvas.StretchDraw({2, 2, 0, 0}, source);  // inverted
  canvas.StretchDraw({0, 0, 3, 3}, TBitmap());
  EXPECT_EQ(Picture(dest), "...|...|...");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dest.PixelAt(x, y), kBack);
}

TEST(Canvas, StretchLeavesTheMarkedColourOutAndClips) {
  TBitmap source;
  source.SetSize(2, 1, 24);
  source.SetPixel24(0, 0, kInk);
  source.SetPixel24(1, 0, {1, 2, 3});
  source.SetTransparent({1, 2, 3});
  TBitmap dest = Blank(3, 2);
  TCanvas canvas(dest);
  canvas.brush_color = {9, 9, 9};
  canvas.FillRect({0, 0, 3, 2});
  canvas.StretchDraw({-2, 0, 4, 2}, source);  // columns -2..0 ink, 1..3 keyed
  EXPECT_EQ(Picture(dest), "#..|#..");
  EXPECT_EQ(dest.PixelAt(2, 1), (Rgb{9, 9, 9}));
}

}  // namespace
}  // namespace pp
