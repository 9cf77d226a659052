// A sampled JPEG decode skips the rows its target does not keep; what it
// keeps must be, to the pixel, what the whole decode has there, for every
// sampling the library decodes. The library's own skipping goes wrong from
// inside a row group when rows are upsampled without context (a largest
// vertical factor of 3 or 4), so each sampling is held to the whole decode
// at stretches that land on every row of a group.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "corpus/jpeg_encoder.h"
#include "platform/codecs/jpeg_decoder.h"
#include "platform/graphics/canvas.h"
#include "support/jpeg_messages.h"
#include "support/messages.h"

namespace pp {
namespace {

using Bytes = std::vector<uint8_t>;

// Rows that differ from their neighbours in every channel, so that a row
// taken from the wrong place shows.
Bytes Striped(int width, int height, int components) {
  Bytes samples;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c)
        samples.push_back(uint8_t((y * (37 + 20 * c)) ^ (x * (3 + c)) ^ (y % 7 == 0 ? 0xFF : 0)));
  return samples;
}

struct Sampling {
  int h, v;                // of the first component
  int chroma_h, chroma_v;  // of the others (colour only)
  bool gray;
};

std::string Name(const Sampling& s) {
  std::string name = std::to_string(s.h) + "x" + std::to_string(s.v);
  if (s.gray) return name + " gray";
  return name + "," + std::to_string(s.chroma_h) + "x" + std::to_string(s.chroma_v);
}

Bytes Encode(const Sampling& s, int width, int height, bool progressive = false) {
  const int components = s.gray ? 1 : 3;
  corpus::JpegEncoding e{.width = width,
                         .height = height,
                         .space = s.gray ? JCS_GRAYSCALE : JCS_RGB,
                         .components = components,
                         .progressive = progressive,
                         .quality = 90,
                         .h_sampling = s.h,
                         .v_sampling = s.v,
                         .chroma_h_sampling = s.chroma_h,
                         .chroma_v_sampling = s.chroma_v};
  return corpus::EncodeJpeg(e, Striped(width, height, components));
}

// Every sampling the library takes: factors 1 to 4 each way, colour with
// at most ten blocks to a unit (its limit) and gray with any; then colour
// whose other components carry the larger vertical factor.
std::vector<Sampling> Samplings() {
  std::vector<Sampling> all;
  for (int h = 1; h <= 4; ++h)
    for (int v = 1; v <= 4; ++v) {
      all.push_back({h, v, 0, 0, true});
      if (h * v + 2 <= 10) all.push_back({h, v, 1, 1, false});
    }
  for (const Sampling& s :
       {Sampling{1, 1, 1, 3, false}, Sampling{1, 1, 1, 4, false}, Sampling{1, 2, 1, 4, false},
        Sampling{2, 1, 1, 3, false}, Sampling{1, 1, 2, 2, false}})
    all.push_back(s);
  return all;
}

// Stretch sizes: a tile's sample at 96 dpi and at twice that, rows far
// apart, every other row, and a prime count that lands at each offset in a
// row group.
std::vector<Size> Stretches(int width, int height) {
  return {{63, 63 * height / width},
          {126, 126 * height / width},
          {9, 6},
          {width / 2, height / 2},
          {width, 97},
          {17, height - 1}};
}

// How many pixels of the sample differ from the whole picture at the places
// the stretch reads.
int DifferingPixels(const TBitmap& whole, const TBitmap& sampled) {
  int differ = 0;
  for (int y = 0; y < sampled.Height(); ++y)
    for (int x = 0; x < sampled.Width(); ++x) {
      const int wx = StretchSource(x, sampled.Width(), whole.Width()),
                wy = StretchSource(y, sampled.Height(), whole.Height());
      if (!(sampled.PixelAt(x, y) == whole.PixelAt(wx, wy))) ++differ;
    }
  return differ;
}

// Baseline and progressive (whose rows come from coefficients held whole),
// at a size of whole row groups and at one that ends inside a group.
TEST(JpegSampled, EverySamplingKeepsThePixelsOfTheWholeDecode) {
  int compared = 0;
  for (const Sampling& s : Samplings()) {
    for (auto [width, height, progressive] :
         {std::tuple{300, 200, false}, {301, 203, false}, {301, 203, true}}) {
      SCOPED_TRACE(Name(s) + " " + std::to_string(width) + "x" + std::to_string(height) +
                   (progressive ? " progressive" : ""));
      const Bytes jpeg = Encode(s, width, height, progressive);
      JpegDecoder decoder;
      TBitmap whole;
      PictureTarget whole_target(whole);
      ASSERT_EQ(test::MessageOf([&] { decoder.Decode(jpeg.data(), jpeg.size(), whole_target); }),
                test::kNoError);
      ASSERT_EQ(whole.Height(), height);
      for (Size stretch : Stretches(width, height)) {
        TBitmap sampled;
        PictureTarget target(sampled, [stretch](int, int) { return stretch; });
        decoder.Decode(jpeg.data(), jpeg.size(), target);
        ASSERT_EQ(sampled.Width(), stretch.width);
        ASSERT_EQ(sampled.Height(), stretch.height);
        EXPECT_EQ(DifferingPixels(whole, sampled), 0)
            << "of " << stretch.width << "x" << stretch.height;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, int(Samplings().size()) * 3 * 6);
}

// More than ten blocks to a unit is refused, whole or sampled alike: the
// factors of a 2 x 2 file raised to 4 x 3.
TEST(JpegSampled, ASamplingTheLibraryRefusesIsRefusedSampledToo) {
  Bytes jpeg = Encode({2, 2, 1, 1, false}, 64, 48);
  bool patched = false;
  for (size_t i = 0; i + 11 < jpeg.size() && !patched; ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 11] = 0x43;  // the first component's factors
      patched = true;
    }
  ASSERT_TRUE(patched);
  JpegDecoder decoder;
  TBitmap whole, sampled;
  PictureTarget whole_target(whole), sampled_target(sampled, [](int, int) { return Size{63, 47}; });
  const std::string message =
      test::MessageOf([&] { decoder.Decode(jpeg.data(), jpeg.size(), whole_target); });
  EXPECT_EQ(message, test::JpegError(JERR_BAD_MCU_SIZE));
  EXPECT_EQ(test::MessageOf([&] { decoder.Decode(jpeg.data(), jpeg.size(), sampled_target); }),
            message);
  EXPECT_TRUE(sampled.Empty());
}

}  // namespace
}  // namespace pp
