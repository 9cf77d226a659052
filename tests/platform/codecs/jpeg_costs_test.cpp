// What one JPEG decode may hold and do: the coefficients of a multi-scan
// picture in one block from the decoder's store, within what a picture at
// the pixel cap with the same sampling needs; the estimate that the pass's
// memory bound is built on; the scan budget, counted before any scan is
// decoded and in rows of blocks walked, not pixels shown; the work told from
// a file's first bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "corpus/picture_corpus.h"
#include "platform/codecs/jpeg_decoder.h"
#include "support/hostile_files.h"
#include "support/jpeg_messages.h"
#include "support/messages.h"

namespace pp {
namespace {

using Bytes = std::vector<uint8_t>;
using Sampling = std::vector<std::pair<int, int>>;

const Sampling kGray = {{1, 1}}, k420 = {{2, 2}, {1, 1}, {1, 1}}, k422 = {{2, 1}, {1, 1}, {1, 1}},
               k444 = {{1, 1}, {1, 1}, {1, 1}}, kCmyk = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};

// Pages from the system, with every block handed out remembered until it
// comes back.
class WatchedBlocks final : public BlockStore {
 public:
  ~WatchedBlocks() override {
    for (auto [block, bytes] : out) UnmapPages(block, bytes);
  }
  void* Take(size_t bytes) override {
    taken.push_back(bytes);
    void* block = MapPages(bytes);
    out[block] = bytes;
    return block;
  }
  void Give(void* block, size_t bytes) override {
    EXPECT_EQ(out.count(block), 1u) << "a block that was not handed out";
    EXPECT_EQ(out[block], bytes);
    out.erase(block);
    UnmapPages(block, bytes);
  }
  std::vector<size_t> taken;
  std::map<void*, size_t> out;
};

std::string DecodeWith(JpegDecoder& decoder, const Bytes& jpeg, TBitmap& bitmap) {
  PictureTarget target(bitmap);
  return test::MessageOf([&] { decoder.Decode(jpeg.data(), jpeg.size(), target); });
}

TEST(JpegCosts, AMultiScanPictureHoldsItsCoefficientsInOneBlockThatGoesBack) {
  WatchedBlocks blocks;
  JpegDecoder decoder;
  decoder.SetBlockStore(blocks);
  TBitmap bitmap;
  // 100 x 60 at 4:2:0: luma 14 x 8 blocks (whole MCUs), each chroma 7 x 4.
  EXPECT_EQ(DecodeWith(decoder, test::ProgressiveJpegOfEmptyScans(100, 60, k420, 3), bitmap),
            test::kNoError);
  EXPECT_EQ(bitmap.Width(), 100);
  EXPECT_EQ(blocks.taken, (std::vector<size_t>{(14 * 8 + 2 * 7 * 4) * 128}));
  EXPECT_TRUE(blocks.out.empty());
  // A baseline picture is decoded row by row and holds no coefficients.
  EXPECT_EQ(DecodeWith(decoder, corpus::PhotoJpeg({.width = 64, .height = 48}), bitmap),
            test::kNoError);
  EXPECT_EQ(blocks.taken.size(), 1u);
  // A picture refused once its block is taken gives it back all the same:
  // two scans' worth (each walks 128 x 64 pixels) for four scans.
  DecodeLimits few_scans;
  few_scans.max_scan_pixels = 128 * 64 * 2;
  decoder.SetLimits(few_scans);
  EXPECT_EQ(DecodeWith(decoder, test::ProgressiveJpegOfEmptyScans(100, 60, k420, 3), bitmap),
            test::JpegError(JERR_BAD_PROGRESSION));
  EXPECT_EQ(blocks.taken.size(), 2u);
  EXPECT_TRUE(blocks.out.empty());
}

// A store with no room for the coefficients refuses the picture as libjpeg
// refuses what it cannot allocate, and the decoder is fit for the next one.
TEST(JpegCosts, AStoreWithNoRoomRefusesAMultiScanPicture) {
  class NoRoom final : public BlockStore {
   public:
    void* Take(size_t) override { return nullptr; }
    void Give(void*, size_t) override { ADD_FAILURE() << "a block that was not handed out"; }
  } no_room;
  JpegDecoder decoder;
  decoder.SetBlockStore(no_room);
  TBitmap bitmap;
  EXPECT_EQ(DecodeWith(decoder, test::ProgressiveJpegOfEmptyScans(100, 60, k420, 3), bitmap),
            test::JpegError(JERR_OUT_OF_MEMORY));
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(DecodeWith(decoder, corpus::PhotoJpeg({.width = 64, .height = 48}), bitmap),
            test::kNoError);
  EXPECT_EQ(bitmap.Width(), 64);
}

// The work told from a file's first bytes: the pixels of a single scan, a
// third more for each scan of a multi-scan file, and at least ten scans'
// worth when the bytes at hand end before the file does.
TEST(JpegCosts, TheWorkCountsTheScansOfWhatIsAtHand) {
  const Bytes baseline = corpus::PhotoJpeg({.width = 64, .height = 48});
  const Bytes progressive = test::ProgressiveJpegOfEmptyScans(96, 60, kGray, 2);
  const int64_t pixels = 96 * 60;
  JpegDecoder decoder;
  EXPECT_EQ(decoder.Work(baseline.data(), baseline.size(), baseline.size()), 64 * 48);
  EXPECT_EQ(decoder.Work(progressive.data(), progressive.size(), progressive.size()),
            pixels + pixels * 3 / 3);
  EXPECT_EQ(decoder.Work(progressive.data(), progressive.size(), 100 * progressive.size()),
            pixels + pixels * 10 / 3);
  EXPECT_EQ(decoder.Work(progressive.data(), 1, progressive.size()), 0);
}

// A picture at the pixel cap decodes, however it is sampled (four full-size
// components take 8 bytes a pixel); a thin one whose padding to whole blocks
// would take far more than its pixels is refused as libjpeg refuses what
// exceeds its memory limit. (At the program's own cap no picture is that
// thin: a side is at most 65500 pixels.)
TEST(JpegCosts, TheCoefficientLimitFollowsTheSampling) {
  DecodeLimits limits;
  limits.max_pixels = int64_t{1} << 16;
  struct Case {
    const char* what;
    Sampling sampling;
    int width, height;
    std::string message;
  };
  const Case cases[] = {
      {"gray at the cap", kGray, 256, 256, test::kNoError},
      {"4:2:0 at the cap", k420, 256, 256, test::kNoError},
      {"4:2:2 at the cap", k422, 256, 256, test::kNoError},
      {"4:4:4 at the cap", k444, 256, 256, test::kNoError},
      {"CMYK at the cap", kCmyk, 256, 256, test::kNoError},
      {"gray, one pixel wide", kGray, 1, 65500, test::JpegError(JERR_NO_BACKING_STORE)},
      {"4:2:0, one pixel wide", k420, 1, 65500, test::JpegError(JERR_NO_BACKING_STORE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JpegDecoder decoder;
    decoder.SetLimits(limits);
    TBitmap bitmap;
    const Bytes jpeg = test::ProgressiveJpegOfEmptyScans(c.width, c.height, c.sampling, 0);
    EXPECT_EQ(DecodeWith(decoder, jpeg, bitmap), c.message);
    if (c.message == test::kNoError) {
      EXPECT_EQ(bitmap.Height(), c.height);
    }
  }
}

// The pass's memory bound is twice the largest picture: a picture counts
// what it takes while decoded, its coefficients where those are larger.
TEST(JpegCosts, TheEstimateCountsWhatThePictureTakesInTheDecoder) {
  struct Case {
    const char* what;
    Bytes jpeg;
    WorkingMemory want;
  };
  const int64_t pixels = 64 * 64;
  const Case cases[] = {
      {"progressive 4:2:0",
       test::ProgressiveJpegOfEmptyScans(64, 64, k420, 0),
       {3 * pixels, 3 * pixels}},
      {"progressive 4:4:4",
       test::ProgressiveJpegOfEmptyScans(64, 64, k444, 0),
       {6 * pixels, 6 * pixels}},
      {"progressive CMYK",
       test::ProgressiveJpegOfEmptyScans(64, 64, kCmyk, 0),
       {8 * pixels, 8 * pixels}},
      {"progressive gray",
       test::ProgressiveJpegOfEmptyScans(64, 64, kGray, 0),
       {2 * pixels, 2 * pixels}},
      {"baseline CMYK",
       corpus::PhotoJpeg({.width = 64, .height = 64, .cmyk = true}),
       {3 * pixels, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySource in(c.jpeg.data(), c.jpeg.size());
    const WorkingMemory got = JpegDecoder().Estimate(in);
    EXPECT_EQ(got.picture_bytes, c.want.picture_bytes);
    EXPECT_EQ(got.working_bytes, c.want.working_bytes);
  }
}

// Each scan walks every block of the picture, so a scan counts the pixels
// of its blocks, each row of them at least 128 wide: a 1 x 65500 picture
// may have 256 scans. One more is refused before any is decoded.
TEST(JpegCosts, TheScanBudgetCountsTheBlocksEachScanWalks) {
  for (int scans : {256, 257, 32785}) {
    SCOPED_TRACE(scans);
    JpegDecoder decoder;
    TBitmap bitmap;
    const Bytes jpeg = test::ProgressiveJpegOfEmptyScans(1, 65500, kGray, scans - 1);
    const std::string message = DecodeWith(decoder, jpeg, bitmap);
    if (scans == 256) {
      EXPECT_EQ(message, test::kNoError);
      EXPECT_EQ(bitmap.Height(), 65500);
      // A step at each scan's start and each of its 8188 rows of blocks,
      // then one a row of pixels.
      EXPECT_LE(decoder.StepsTaken(), uint64_t(256) * (1 + 8188) + 65500 + 1);
    } else {
      EXPECT_EQ(message, test::JpegError(JERR_BAD_PROGRESSION));
      EXPECT_LE(decoder.StepsTaken(), 1u);
    }
  }
}

}  // namespace
}  // namespace pp
