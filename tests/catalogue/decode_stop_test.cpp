// A decoder whose picture is no longer wanted gives up at its next row or
// chunk, whatever the format and wherever it is in the file: between rows
// of pixels, between the rows of blocks of a progressive JPEG's scans,
// between reads. It ends with Abandoned, which carries no message.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/picture_decoders.h"
#include "corpus/picture_corpus.h"
#include "support/test_support.h"
#include "thumbs/tile.h"

namespace pp {
namespace {

// Raised by its own probe at the row number `at`, and counting the rows
// begun after that: the decoder asks at each, and gives up at the first.
struct StopAt {
  explicit StopAt(int at) {
    signal.probe = [this, at](bool raised) {
      if (raised)
        ++after;
      else if (++before == at)
        this->raised = true;
    };
  }
  std::atomic<bool> raised{false};
  StopSignal signal{raised};
  int before = 0, after = 0;
};

TEST(DecodeStop, EveryDecoderGivesUpAtItsNextRowOrChunk) {
  using namespace corpus;
  test::TempDir dir;
  const std::pair<const char*, Bytes> files[] = {
      {"progressive.jpg", PhotoJpeg({.width = 640, .height = 480, .progressive = true})},
      {"baseline.jpg", PhotoJpeg({.width = 640, .height = 480})},
      {"gray.jpg", PhotoJpeg({.width = 640, .height = 480, .gray = true})},
      {"rgb.png", PhotoPng({.width = 640, .height = 480})},
      {"adam7.png", PhotoPng({.width = 640, .height = 480, .interlaced = true})},
      {"plain.gif", PhotoGif({})},
      {"interlaced.gif", PhotoGif({.interlaced = true})},
      {"photo.bmp", PhotoBmp(640, 480, 1)},
  };
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : files) {
    WriteFile(dir / name, bytes);
    paths.push_back(dir / name);
  }
  paths.push_back(test::TestData("bmp/bmpsuite/g/pal8rle.bmp"));
  for (const std::string& path : paths) {
    for (bool sampled : {false, true}) {
      for (int at : {1, 5, 30}) {
        SCOPED_TRACE(path + (sampled ? ", sampled" : ", whole") + ", at check " +
                     std::to_string(at));
        StopAt stop(at);
        TPictureDecoders decoders;
        TBitmap bitmap;
        PictureTarget target =
            sampled ? PictureTarget(bitmap, TileStretch(1)) : PictureTarget(bitmap);
        target.SetStop(stop.signal);
        EXPECT_THROW(decoders.Decode(path, target), Abandoned);
        EXPECT_EQ(stop.after, 1);
        EXPECT_TRUE(bitmap.Empty());
      }
    }
  }
}

// A signal never raised changes nothing: the same picture as without one.
TEST(DecodeStop, ASignalNeverRaisedChangesNothing) {
  test::TempDir dir;
  corpus::WriteFile(dir / "p.jpg",
                    corpus::PhotoJpeg({.width = 320, .height = 200, .progressive = true}));
  std::atomic<bool> never{false};
  StopSignal signal(never);
  int checks = 0;
  signal.probe = [&](bool) { ++checks; };
  TPictureDecoders decoders;
  TBitmap watched, plain;
  PictureTarget target(watched);
  target.SetStop(signal);
  decoders.Decode(dir / "p.jpg", target);
  PictureTarget unwatched(plain);
  decoders.Decode(dir / "p.jpg", unwatched);
  EXPECT_GT(checks, 200);
  EXPECT_TRUE(watched.Pixels() == plain.Pixels());
}

}  // namespace
}  // namespace pp
