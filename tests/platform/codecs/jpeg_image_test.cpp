// The JPEG decoder: messages and the stage that raises them, the suite
// files, and pixels checked against pictures that the test encodes itself
// with libjpeg from known samples.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>
//
#include <jerror.h>

#include "corpus/jpeg_encoder.h"
#include "platform/codecs/jpeg_decoder.h"
#include "platform/error.h"
#include "support/jpeg_messages.h"
#include "support/messages.h"
#include "support/test_support.h"
#include "support/whole_decode.h"

namespace pp {
namespace {

using test::JpegError;
using test::MessageOf;

using Encoding = corpus::JpegEncoding;

// Encodes samples (interleaved, top row first) at quality 100 without
// chroma subsampling, so the decoded picture stays close to them.
std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& samples,
                            Encoding e) {
  e.width = width;
  e.height = height;
  e.quality = 100;
  e.h_sampling = e.v_sampling = 1;
  return corpus::EncodeJpeg(e, samples);
}

// A smooth picture that JPEG keeps well: gradients in every channel.
std::vector<Rgb> Gradient(int width, int height) {
  std::vector<Rgb> px;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      px.push_back({uint8_t(x * 255 / (width - 1)), uint8_t(y * 255 / (height - 1)),
                    uint8_t((x + y) * 255 / (width + height - 2))});
  return px;
}

std::vector<uint8_t> RgbSamples(const std::vector<Rgb>& px) {
  std::vector<uint8_t> s;
  for (Rgb c : px) s.insert(s.end(), {c.r, c.g, c.b});
  return s;
}

int MaxDifference(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  EXPECT_EQ(a.size(), b.size());
  int worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    worst = std::max(
        {worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
  return worst;
}

TBitmap Decode(const std::vector<uint8_t>& bytes) { return test::DecodeWhole<JpegDecoder>(bytes); }

// Overwrites the picture size in the first SOF segment.
std::vector<uint8_t> WithSize(std::vector<uint8_t> jpeg, int width, int height) {
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no SOF marker";
  return jpeg;
}

std::vector<uint8_t> SmallColourJpeg(const Encoding& e = {}) {
  return Encode(16, 16, RgbSamples(Gradient(16, 16)), e);
}

struct MessageCase {
  const char* what;
  std::function<std::vector<uint8_t>()> bytes;
  std::string message;
};

std::function<std::vector<uint8_t>()> Suite(const std::string& file) {
  return [file] { return test::ReadBytes(test::TestData("jpeg/" + file)); };
}

TEST(JpegImage, FatalErrorsRaiseTheLibraryCode) {
  // The codes the user sees, by the library's names for them.
  const std::pair<J_MESSAGE_CODE, const char*> shown[] = {
      {JERR_NO_SOI, "JPEG error #53"},
      {JERR_INPUT_EMPTY, "JPEG error #42"},
      {JERR_ARITH_NOTIMPL, "JPEG error #1"},
      {JERR_SOF_UNSUPPORTED, "JPEG error #60"},
  };
  for (const auto& [code, text] : shown) EXPECT_EQ(JpegError(code), text);
  const MessageCase cases[] = {
      {"text",
       [] {
         return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
       },
       JpegError(JERR_NO_SOI)},
      {"empty", [] { return std::vector<uint8_t>{}; }, JpegError(JERR_INPUT_EMPTY)},
      {"arithmetic, encoded here", [] { return SmallColourJpeg({.arithmetic = true}); },
       JpegError(JERR_ARITH_NOTIMPL)},
      {"arithmetic", Suite("libjpeg-turbo/testimgari.jpg"), JpegError(JERR_ARITH_NOTIMPL)},
      {"progressive arithmetic",
       Suite("jpegsuite/progressive_arithmetic/32x32x8_ycbcr_interleaved.jpg"),
       JpegError(JERR_ARITH_NOTIMPL)},
      {"lossless", Suite("libjpeg-turbo/testimgl.jpg"), JpegError(JERR_SOF_UNSUPPORTED)},
      {"lossless arithmetic", Suite("jpegsuite/lossless_arithmetic/32x32x8_grayscale.jpg"),
       JpegError(JERR_SOF_UNSUPPORTED)},
      {"12-bit", Suite("libjpeg-turbo/testorig12.jpg"), JpegError(JERR_BAD_PRECISION)},
      {"12-bit monkey", Suite("libjpeg-turbo/monkey12.jpg"), JpegError(JERR_BAD_PRECISION)},
      {"height in a DNL marker", Suite("jpegsuite/baseline/32x32x8_dnl.jpg"),
       JpegError(JERR_EMPTY_IMAGE)},
      {"65535 wide", [] { return WithSize(SmallColourJpeg(), 65535, 16); },
       JpegError(JERR_IMAGE_TOO_BIG)},
      {"over the pixel cap", [] { return WithSize(SmallColourJpeg(), 65500, 65500); },
       test::TooLarge(65500, 65500)},
      {"progressive at the pixel cap with the usual ten scans: over the scan budget",
       [] { return WithSize(SmallColourJpeg({.progressive = true}), 16384, 16384); },
       JpegError(JERR_BAD_PROGRESSION)},
      {"progressive, over the pixel cap",
       [] { return WithSize(SmallColourJpeg({.progressive = true}), 65500, 65500); },
       test::TooLarge(65500, 65500)},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = c.bytes();
    EXPECT_EQ(MessageOf([&] { Decode(bytes); }), c.message);
  }
}

struct SuiteCase {
  std::string file;
  int width, height, bpp;
};

TEST(JpegImage, SuiteFilesDecodeToTheirSizeAndDepth) {
  const SuiteCase cases[] = {
      {"libjpeg-turbo/testorig.jpg", 227, 149, 24},
      {"libjpeg-turbo/testimgint.jpg", 227, 149, 24},
      {"libjpeg-turbo/testimgp.jpg", 227, 149, 24},
      {"libjpeg-turbo/testimggray.jpg", 227, 149, 8},
      {"pillow/hopper_gray.jpg", 128, 128, 8},
      {"pillow/pil_sample_cmyk.jpg", 100, 100, 24},
      {"pillow/truncated_jpeg.jpg", 100, 100, 24},
      {"jpegsuite/baseline/1x1x8_grayscale.jpg", 1, 1, 8},
      {"jpegsuite/baseline/9x9x8_grayscale.jpg", 9, 9, 8},
      {"jpegsuite/baseline/8x8x8_grayscale_zero_coefficients.jpg", 8, 8, 8},
      {"jpegsuite/baseline/32x32x8_restarts.jpg", 32, 32, 8},
      {"jpegsuite/baseline/32x32x8_rgb_interleaved.jpg", 32, 32, 24},
      {"jpegsuite/baseline/32x32x8_ycbcr.jpg", 32, 32, 24},
      {"jpegsuite/baseline/32x32x8_ycbcr_2x2_2x1_1x2_interleaved.jpg", 32, 32, 24},
      {"jpegsuite/baseline/32x32x8_cmyk_interleaved.jpg", 32, 32, 24},
      {"jpegsuite/progressive_huffman/32x32x8_cmyk_interleaved.jpg", 32, 32, 24},
      {"jpegsuite/progressive_huffman/32x32x8_grayscale_spectral_all.jpg", 32, 32, 8},
      {"jpegsuite/progressive_huffman/32x32x8_grayscale_successive.jpg", 32, 32, 8},
  };
  for (const SuiteCase& c : cases) {
    SCOPED_TRACE(c.file);
    TBitmap b = Decode(test::ReadBytes(test::TestData("jpeg/" + c.file)));
    EXPECT_EQ(b.Width(), c.width);
    EXPECT_EQ(b.Height(), c.height);
    EXPECT_EQ(b.Bpp(), c.bpp);
    EXPECT_EQ(b.Palette().size(), c.bpp == 8 ? 236u : 0u);
  }
}

// The same picture in baseline, progressive and interleaved-per-component
// forms must decode to the same gradient.
TEST(JpegImage, ColourPicturesDecodeToTheirPixels) {
  const int w = 40, h = 24;
  std::vector<Rgb> px = Gradient(w, h);
  const Encoding encodings[] = {{}, {.progressive = true}};
  for (const Encoding& e : encodings) {
    SCOPED_TRACE(e.progressive ? "progressive" : "baseline");
    TBitmap b = Decode(Encode(w, h, RgbSamples(px), e));
    ASSERT_EQ(b.Bpp(), 24);
    EXPECT_LE(MaxDifference(test::Pixels(b), px), 3);
  }
}

TEST(JpegImage, GrayPicturesGiveAn8BitBitmapWith236Grays) {
  const int w = 64, h = 8;
  std::vector<uint8_t> samples;
  std::vector<Rgb> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t v = uint8_t(x * 4 + y);
      samples.push_back(v);
      px.push_back({v, v, v});
    }
  TBitmap b = Decode(Encode(w, h, samples, {.space = JCS_GRAYSCALE, .components = 1}));
  ASSERT_EQ(b.Bpp(), 8);
  ASSERT_EQ(b.Palette().size(), 236u);
  for (size_t i = 1; i < b.Palette().size(); ++i) {
    Rgb c = b.Palette()[i];
    EXPECT_TRUE(c.r == c.g && c.g == c.b);
    EXPECT_GT(c.r, b.Palette()[i - 1].r);
  }
  EXPECT_EQ(b.Palette().front(), (Rgb{0, 0, 0}));
  EXPECT_EQ(b.Palette().back(), (Rgb{255, 255, 255}));
  EXPECT_LE(MaxDifference(test::Pixels(b), px), 3);
}

// CMYK is stored as ink amounts; Adobe applications store it inverted and
// say so with their marker.
TEST(JpegImage, CmykBecomesRgb) {
  const int w = 16, h = 16;
  std::vector<Rgb> px = Gradient(w, h);
  for (bool adobe : {true, false}) {
    SCOPED_TRACE(adobe ? "Adobe, inverted" : "plain");
    std::vector<uint8_t> samples;
    for (Rgb c : px) {
      uint8_t cmyk[4] = {uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b), 0};
      for (uint8_t v : cmyk) samples.push_back(adobe ? uint8_t(255 - v) : v);
    }
    TBitmap b =
        Decode(Encode(w, h, samples, {.space = JCS_CMYK, .components = 4, .adobe_marker = adobe}));
    ASSERT_EQ(b.Bpp(), 24);
    EXPECT_LE(MaxDifference(test::Pixels(b), px), 3);
  }
}

TEST(JpegImage, CmykBlackChannelDarkens) {
  std::vector<uint8_t> samples;
  for (int i = 0; i < 64; ++i)
    samples.insert(samples.end(), {0, 255, 255, 128});  // plain red, half black
  TBitmap b =
      Decode(Encode(8, 8, samples, {.space = JCS_CMYK, .components = 4, .adobe_marker = false}));
  Rgb c = b.PixelAt(3, 3);
  EXPECT_NEAR(c.r, 127, 3);
  EXPECT_LE(c.g, 3);
  EXPECT_LE(c.b, 3);
}

// A file cut short decodes, silently, to a full-size picture whose rows up
// to the cut are right.
TEST(JpegImage, TruncatedDataDecodesWithoutMessage) {
  const int w = 32, h = 64;
  std::vector<Rgb> px = Gradient(w, h);
  std::vector<uint8_t> bytes = Encode(w, h, RgbSamples(px), {});
  bytes.resize(bytes.size() * 2 / 3);
  testing::internal::CaptureStderr();
  TBitmap b;
  EXPECT_NO_THROW(b = Decode(bytes));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(b.Width(), w);
  ASSERT_EQ(b.Height(), h);
  std::vector<Rgb> got = test::Pixels(b);
  std::vector<Rgb> top_got(got.begin(), got.begin() + w * 16),
      top_px(px.begin(), px.begin() + w * 16);
  EXPECT_LE(MaxDifference(top_got, top_px), 3);
}

// The picture is decoded straight into the bitmap, so a failed decode
// leaves no picture rather than part of one.
TEST(JpegImage, FailedDecodeLeavesAnEmptyBitmap) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2, 24);
  bitmap.SetTransparent({5, 6, 7});
  std::vector<uint8_t> arith = SmallColourJpeg({.arithmetic = true});
  JpegDecoder jpeg;
  EXPECT_THROW(test::DecodeWhole(jpeg, arith, bitmap), Error);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_FALSE(bitmap.Transparent());
}

// One decoder and one bitmap are reused for every file: each decode
// replaces what came before, and a picture leaves nothing of the previous one.
TEST(JpegImage, ReuseReplacesEverything) {
  JpegDecoder jpeg;
  TBitmap bitmap;
  bitmap.SetSize(3, 3, 24);
  bitmap.SetTransparent({1, 2, 3});
  std::vector<uint8_t> gray = test::ReadBytes(test::TestData("jpeg/pillow/hopper_gray.jpg"));
  std::vector<uint8_t> colour = SmallColourJpeg();
  test::DecodeWhole(jpeg, colour, bitmap);
  EXPECT_EQ(bitmap.Width(), 16);
  EXPECT_EQ(bitmap.Bpp(), 24);
  EXPECT_FALSE(bitmap.Transparent());
  test::DecodeWhole(jpeg, gray, bitmap);
  EXPECT_EQ(bitmap.Width(), 128);
  EXPECT_EQ(bitmap.Bpp(), 8);
  // A decode that fails leaves no picture behind.
  EXPECT_THROW(test::DecodeWhole(jpeg, {'n', 'o'}, bitmap), Error);
  EXPECT_TRUE(bitmap.Empty());
}

// Many progressive scans over a large picture would keep the decoder busy
// for minutes; such files are refused once the work passes its bound.
TEST(JpegImage, ManyScansOverALargePictureAreRefused) {
  std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
  for (int al = 2; al >= 0; --al)
    for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, al == 2 ? 0 : al + 1, al});
  std::vector<uint8_t> samples(16 * 16);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
  std::vector<uint8_t> bytes = Encode(16, 16, samples,
                                      {.space = JCS_GRAYSCALE,
                                       .components = 1,
                                       .progressive = true,
                                       .scans = scans.data(),
                                       .scan_count = int(scans.size())});
  // Every scan decodes on the small picture...
  EXPECT_EQ(Decode(bytes).Width(), 16);
  // ...but not over 8192 x 8192 pixels.
  EXPECT_EQ(MessageOf([&] { Decode(WithSize(bytes, 8192, 8192)); }),
            JpegError(JERR_BAD_PROGRESSION));
}

}  // namespace
}  // namespace pp

namespace pp {
namespace {

// A 16 x 8 picture of four quadrants (red, green, blue, yellow from the top
// left, clockwise) with a white 2 x 2 marker in the top-left corner; encoded
// at full quality so each pixel comes back within a few levels.
std::vector<uint8_t> Quadrants() {
  std::vector<Rgb> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool right = x >= 8, bottom = y >= 4;
      Rgb c = !bottom ? (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0})
                      : (right ? Rgb{0, 0, 255} : Rgb{255, 255, 0});
      if (x < 2 && y < 2) c = {255, 255, 255};
      px.push_back(c);
    }
  return Encode(16, 8, RgbSamples(px), {});
}

// Where the upright pixel (x, y) lies in the stored w x h picture, written
// out for each orientation as the Exif standard draws it.
std::pair<int, int> StoredOf(int orientation, int x, int y, int w, int h) {
  switch (orientation) {
    case 2:
      return {w - 1 - x, y};  // mirrored left-right
    case 3:
      return {w - 1 - x, h - 1 - y};  // turned 180
    case 4:
      return {x, h - 1 - y};  // mirrored top-bottom
    case 5:
      return {y, x};  // transposed
    case 6:
      return {y, h - 1 - x};  // to be turned clockwise
    case 7:
      return {w - 1 - y, h - 1 - x};  // transverse
    case 8:
      return {w - 1 - y, x};  // to be turned counter-clockwise
    default:
      return {x, y};
  }
}

TEST(JpegImage, ExifOrientationTurnsThePictureUpright) {
  const std::vector<uint8_t> plain = Quadrants();
  const TBitmap stored = Decode(plain);
  ASSERT_EQ(stored.Width(), 16);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const std::vector<uint8_t> bytes = test::WithExifOrientation(plain, orientation);
    MemorySource header(bytes.data(), bytes.size());
    const Size size = ReadJpegSize(header);
    const bool quarter = orientation >= 5;
    EXPECT_EQ(size.width, quarter ? 8 : 16);
    EXPECT_EQ(size.height, quarter ? 16 : 8);
    const TBitmap upright = Decode(bytes);
    ASSERT_EQ(upright.Width(), size.width);
    ASSERT_EQ(upright.Height(), size.height);
    for (int y = 0; y < upright.Height(); ++y)
      for (int x = 0; x < upright.Width(); ++x) {
        auto [sx, sy] = StoredOf(orientation, x, y, 16, 8);
        ASSERT_EQ(upright.PixelAt(x, y), stored.PixelAt(sx, sy)) << x << "," << y;
      }
  }
  // Turned clockwise, the picture's left edge is at the top: the marker of
  // the stored top-left corner now sits top right, and yellow top left.
  TBitmap turned = Decode(test::WithExifOrientation(plain, 6));
  EXPECT_GT(turned.PixelAt(7, 0).b, 200);
  EXPECT_GT(turned.PixelAt(0, 0).g, 200);
  EXPECT_LT(turned.PixelAt(0, 0).b, 60);
}

// Exif that cannot be read leaves the picture as stored, without a message.
TEST(JpegImage, DamagedExifShowsThePictureAsStored) {
  const std::vector<uint8_t> plain = Quadrants();
  std::vector<uint8_t> truncated = test::WithExifOrientation(plain, 6);
  truncated[5] = 20;  // the segment ends inside IFD0
  std::vector<uint8_t> wrong_type = test::WithExifOrientation(plain, 6);
  wrong_type[4 + 2 + 18] = 4;  // LONG instead of SHORT
  for (const auto& bytes : {truncated, wrong_type}) {
    TBitmap b;
    ASSERT_NO_THROW(b = Decode(bytes));
    EXPECT_EQ(b.Width(), 16);
    EXPECT_EQ(test::Pixels(b), test::Pixels(Decode(plain)));
  }
}

}  // namespace
}  // namespace pp
