// The preview's decode against the one it replaces: every file decoded
// whole, placed in the panel and stretched into the device pixels of its
// placement. The preview keeps only what that stretch reads; stretched into
// the same pixels, it must paint the same picture to the pixel, and a file
// must fail with the same message.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalogue/image_file_list.h"
#include "catalogue/picture_decoders.h"
#include "corpus/picture_corpus.h"
#include "platform/graphics/canvas.h"
#include "support/messages.h"
#include "support/preview_placements.h"
#include "support/test_support.h"
#include "thumbs/last_picture_blocks.h"
#include "thumbs/preview_placement.h"

namespace pp {
namespace {

// A side's device pixels at ratio r, rounded to the nearest as the window
// system rounds a control's size.
Size Device(int width, int height, double r) {
  return {int(width * r + 0.5), int(height * r + 0.5)};
}

// What the control paints: the picture (whole or sampled) stretched into
// the device pixels of its placement, opaque.
struct Painted {
  std::string message;
  Size device;
  std::vector<Rgb> pixels;
};

Painted Paint(TBitmap& picture, Size upright, double r) {
  const PreviewPlacement placed =
      PlacePreview(upright.width, upright.height, test::kPanelWidth, test::kPanelHeight);
  const Size device = placed.fits ? Device(upright.width, upright.height, r)
                                  : Device(placed.width, placed.height, r);
  picture.ClearTransparent();
  TBitmap shown;
  shown.SetSize(device.width, device.height, 24);
  TCanvas(shown).StretchDraw({0, 0, device.width, device.height}, picture);
  return {"", device, test::Pixels(shown)};
}

struct Whole {
  std::string message;
  TBitmap picture;
};

Whole DecodeWhole(const std::string& path) {
  Whole whole;
  PictureTarget target(whole.picture);
  whole.message = test::MessageOf([&] { TPictureDecoders().Decode(path, target); });
  return whole;
}

// The preview's road: one set of decoders for every file, and the bitmap and
// the buffers of the picture before as storage, as the window has them.
class PreviewDecode {
 public:
  Painted Run(const std::string& path, double r) {
    std::swap(shown_, spare_);
    PictureTarget target(shown_, PreviewStretch(test::kPanelWidth, test::kPanelHeight,
                                                [r](int w, int h) { return Device(w, h, r); }));
    const std::string message =
        test::MessageOf([&] { DecodeForPreview(decoders_, path, target, blocks_); });
    if (message != test::kNoError) return {message, {}, {}};
    const Size upright{target.Width(), target.Height()};
    const PreviewPlacement placed =
        PlacePreview(upright.width, upright.height, test::kPanelWidth, test::kPanelHeight);
    // Just the pixels painted: one to one when sampled.
    const Size held{shown_.Width(), shown_.Height()};
    Size want = placed.fits ? upright : Device(placed.width, placed.height, r);
    if (want.width == 0 || want.height == 0) want = {};
    EXPECT_EQ(held, want) << path << " at " << r;
    return Paint(shown_, upright, r);
  }

 private:
  TPictureDecoders decoders_;
  LastPictureBlocks blocks_;
  TBitmap shown_, spare_;
};

void ExpectSameAsWholeDecode(const std::vector<std::string>& paths,
                             const std::vector<double>& ratios) {
  PreviewDecode preview;
  for (const std::string& path : paths) {
    Whole whole = DecodeWhole(path);
    const Size upright{whole.picture.Width(), whole.picture.Height()};
    for (double r : ratios) {
      SCOPED_TRACE(testing::Message() << path << " at " << r);
      const Painted got = preview.Run(path, r);
      if (whole.message != test::kNoError) {
        EXPECT_EQ(got.message, whole.message);
        continue;
      }
      ASSERT_EQ(got.message, "");
      TBitmap copy = whole.picture;
      const Painted want = Paint(copy, upright, r);
      EXPECT_EQ(got.device, want.device);
      EXPECT_TRUE(got.pixels == want.pixels) << "painted pixels differ";
    }
  }
}

TEST(PreviewSample, EverySuiteFilePaintsAsItsWholeDecodeStretched) {
  std::set<std::string> folders;
  for (const auto& e : std::filesystem::recursive_directory_iterator(test::TestData("")))
    if (e.is_directory()) folders.insert(e.path().string());
  int files = 0;
  for (const std::string& folder : folders) {
    TImageFileList list;
    list.ScanFolder(folder);
    files += list.Count();
    ExpectSameAsWholeDecode(list.Paths(), {1, 1.5, 2});
  }
  EXPECT_GT(files, 500);
}

// Photos at their usual size and the shapes that place differently: portrait,
// square, one pixel wide, exactly the panel and one pixel more, a side that
// rounds to nothing; every Exif turn; and the ways through the decoders:
// progressive, gray, CMYK, interlaced PNG and GIF, a GIF frame smaller than
// its screen, bitmap files.
TEST(PreviewSample, GeneratedPicturesPaintAsTheirWholeDecodeStretched) {
  using namespace corpus;
  test::TempDir dir;
  std::vector<std::pair<std::string, Bytes>> files = {
      {"baseline.jpg", PhotoJpeg({})},
      {"progressive.jpg", PhotoJpeg({.width = 3000, .height = 4000, .progressive = true})},
      {"portrait-422.jpg", PhotoJpeg({.width = 777, .height = 1001, .v_sampling = 1, .seed = 2})},
      {"square-444.jpg",
       PhotoJpeg({.width = 640, .height = 640, .h_sampling = 1, .v_sampling = 1})},
      {"gray.jpg", PhotoJpeg({.width = 1200, .height = 900, .gray = true})},
      {"cmyk.jpg",
       PhotoJpeg({.width = 500, .height = 300, .h_sampling = 1, .v_sampling = 1, .cmyk = true})},
      {"column.jpg", PhotoJpeg({.width = 1, .height = 3000})},
      {"row.jpg", PhotoJpeg({.width = 3000, .height = 1, .progressive = true})},
      {"fits.jpg", PhotoJpeg({.width = 197, .height = 185})},
      {"wider.jpg", PhotoJpeg({.width = 198, .height = 185})},
      {"higher.png", PhotoPng({.width = 185, .height = 186})},
      {"rgb-adam7.png", PhotoPng({.width = 1001, .height = 733, .interlaced = true})},
      {"palette-adam7.png",
       PhotoPng({.width = 333, .height = 970, .interlaced = true, .palette = true})},
      {"rgba.png", PhotoPng({.width = 800, .height = 600, .channels = 4})},
      {"column.png", PhotoPng({.width = 1, .height = 1000, .channels = 1})},
      {"plain.gif", PhotoGif({})},
      {"inset.gif", PhotoGif({.width = 640, .height = 480, .inset_frame = true})},
      {"inset-interlaced.gif",
       PhotoGif({.width = 333, .height = 501, .interlaced = true, .inset_frame = true})},
      {"photo.bmp", PhotoBmp(1920, 1080, 3)},
      {"small.bmp", PhotoBmp(13, 7, 4)},
      {"fits.bmp", PhotoBmp(197, 185, 5)},
      {"thread.bmp", PhotoBmp(5000, 1, 6)},
      {"portrait.jpg", PhotoJpeg({.orientation = 6})},
  };
  for (int orientation = 2; orientation <= 8; ++orientation)
    files.push_back({"turned" + std::to_string(orientation) + ".jpg",
                     PhotoJpeg({.width = 1001,
                                .height = 333,
                                .progressive = orientation == 5,
                                .gray = orientation == 4,
                                .orientation = orientation,
                                .seed = orientation})});
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : files) {
    WriteFile(dir / name, bytes);
    paths.push_back(dir / name);
  }
  ExpectSameAsWholeDecode(paths, {1, 1.25, 1.5, 2});
  for (const std::string& path : paths) EXPECT_EQ(DecodeWhole(path).message, test::kNoError);
}

// The stretch decides from the picture's size alone: whole when it fits
// (painted at its natural size), else the device pixels of its placement.
TEST(PreviewSample, WhatIsKeptFollowsThePlacementAndTheRatio) {
  const DeviceSize twice = [](int w, int h) { return Device(w, h, 2); };
  const StretchSize stretch = PreviewStretch(test::kPanelWidth, test::kPanelHeight, twice);
  for (const test::PlacementCase& c : test::kPreviewPlacements) {
    if (c.width == 0) continue;  // a decoder never asks for an empty picture
    const Size want =
        c.placed.fits ? Size{c.width, c.height} : Size{2 * c.placed.width, 2 * c.placed.height};
    EXPECT_EQ(stretch(c.width, c.height), want) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace pp
