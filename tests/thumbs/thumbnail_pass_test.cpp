// The thumbnail pass against the plain loop it replaces: every file decoded
// whole and its tile drawn from that. The pass decodes only what the tile
// shows, on several threads and ahead of the hand-over, and must still give
// the same tiles to the pixel, in the same order, and end on the same file
// with the same message.
#include "thumbs/thumbnail_pass.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/image_file_list.h"
#include "catalogue/picture_decoders.h"
#include "corpus/picture_corpus.h"
#include "support/messages.h"
#include "support/pass_outcomes.h"
#include "support/test_support.h"
#include "thumbs/kept_pictures.h"
#include "thumbs/tile.h"

namespace pp {
namespace {

constexpr Rgb kFace{240, 240, 240};

TThumbnailPass::Options Crew(int threads, int ahead) {
  TThumbnailPass::Options options;
  options.threads = threads;
  options.ahead = ahead;
  return options;
}

// What the plain loop makes of one file: its tile, or the message that ends
// the pass there.
struct Outcome {
  std::string message;
  PixelBuffer tile;
};

Outcome WholeDecode(const std::string& path, double scale = 1, Rgb face = kFace) {
  TBitmap source, tile;
  PictureTarget whole(source);
  std::string message = test::MessageOf([&] { TPictureDecoders().Decode(path, whole); });
  if (message != test::kNoError) return {message, {}};
  DrawTile(tile, source, face, scale);
  return {"", tile.Pixels()};
}

void ExpectSameAsWholeDecode(const std::vector<std::string>& paths,
                             TThumbnailPass::Options options = {}) {
  std::vector<test::PassOutcome> got = test::PassOutcomes(paths, options, kFace);
  ASSERT_EQ(got.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    Outcome want = WholeDecode(paths[i], options.scale);
    EXPECT_EQ(got[i].message, want.message) << paths[i];
    EXPECT_TRUE(got[i].tile == want.tile) << paths[i] << ": tiles differ";
  }
}

std::vector<std::string> SuiteFolders() {
  std::set<std::string> folders;
  for (const auto& e : std::filesystem::recursive_directory_iterator(test::TestData("")))
    if (e.is_directory()) folders.insert(e.path().string());
  return {folders.begin(), folders.end()};
}

TThumbnailPass::Options AtScale(double scale) {
  TThumbnailPass::Options options;
  options.scale = scale;
  return options;
}

// At twice the resolution the pass samples four times the pixels, and
// must still give what the whole decode stretched twice as far gives.
constexpr double kScales[] = {1, 2};

TEST(ThumbnailPass, EverySuiteFileGivesTheTileOrMessageOfTheWholeDecode) {
  for (double scale : kScales) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    int files = 0;
    for (const std::string& folder : SuiteFolders()) {
      TImageFileList list;
      list.ScanFolder(folder);
      files += list.Count();
      ExpectSameAsWholeDecode(list.Paths(), AtScale(scale));
    }
    EXPECT_GT(files, 500);
  }
}

// The kinds of file the benchmarks time, at their sizes, and the shapes
// that take other ways through the decoders: odd sizes, every chroma
// sampling, gray (read without skipping), CMYK, interlacing, frames smaller
// than the screen, pictures too thin for a tile to show.
class GeneratedCorpus : public ::testing::Test {
 protected:
  std::vector<std::string> Write() {
    using namespace corpus;
    const std::pair<const char*, Bytes> files[] = {
        {"baseline.jpg", PhotoJpeg({})},
        {"progressive.jpg", PhotoJpeg({.width = 3000, .height = 4000, .progressive = true})},
        {"422-odd.jpg", PhotoJpeg({.width = 1001, .height = 777, .v_sampling = 1, .seed = 2})},
        {"444.jpg", PhotoJpeg({.width = 640, .height = 480, .h_sampling = 1, .v_sampling = 1})},
        {"gray.jpg", PhotoJpeg({.width = 1200, .height = 900, .gray = true})},
        {"cmyk.jpg",
         PhotoJpeg({.width = 500, .height = 300, .h_sampling = 1, .v_sampling = 1, .cmyk = true})},
        {"tiny.jpg", PhotoJpeg({.width = 7, .height = 5})},
        {"thin.jpg", PhotoJpeg({.width = 5000, .height = 40, .progressive = true})},
        {"tall.jpg", PhotoJpeg({.width = 40, .height = 5000})},
        {"turned2.jpg", PhotoJpeg({.width = 1001, .height = 333, .orientation = 2})},
        {"turned3.jpg", PhotoJpeg({.width = 333, .height = 1001, .orientation = 3, .seed = 3})},
        {"turned4.jpg", PhotoJpeg({.width = 1001, .height = 333, .gray = true, .orientation = 4})},
        {"turned5.jpg",
         PhotoJpeg({.width = 1001, .height = 333, .progressive = true, .orientation = 5})},
        {"turned6.jpg",
         PhotoJpeg({.width = 1001, .height = 333, .v_sampling = 1, .orientation = 6})},
        {"turned7.jpg", PhotoJpeg({.width = 333, .height = 1001, .cmyk = true, .orientation = 7})},
        {"turned8.jpg", PhotoJpeg({.width = 1001, .height = 333, .orientation = 8, .seed = 5})},
        {"rgb.png", PhotoPng({})},
        {"rgba.png", PhotoPng({.channels = 4})},
        {"rgb-adam7.png", PhotoPng({.width = 1001, .height = 733, .interlaced = true})},
        {"palette-adam7.png",
         PhotoPng({.width = 333, .height = 97, .interlaced = true, .palette = true})},
        {"gray-alpha.png", PhotoPng({.width = 301, .height = 199, .channels = 2})},
        {"column.png", PhotoPng({.width = 1, .height = 1000, .channels = 1})},
        {"plain.gif", PhotoGif({})},
        {"interlaced.gif", PhotoGif({.interlaced = true})},
        {"inset.gif", PhotoGif({.width = 640, .height = 480, .inset_frame = true})},
        {"inset-interlaced.gif",
         PhotoGif({.width = 333, .height = 501, .interlaced = true, .inset_frame = true})},
        {"photo.bmp", PhotoBmp(1920, 1080, 3)},
        {"small.bmp", PhotoBmp(13, 7, 4)},
    };
    for (const auto& [name, bytes] : files) corpus::WriteFile(dir_ / name, bytes);
    TImageFileList list;
    list.ScanFolder(dir_.path());
    EXPECT_EQ(list.Count(), int(std::size(files)));
    return list.Paths();
  }
  test::TempDir dir_;
};

// A camera's portrait photo is stored landscape with orientation 6: its tile
// is the portrait one of the upright picture.
TEST(ThumbnailPass, APhotoStoredTurnedGetsTheTileOfItsUprightPicture) {
  test::TempDir dir;
  corpus::WriteFile(dir / "portrait.jpg", corpus::PhotoJpeg({.orientation = 6}));
  std::vector<test::PassOutcome> got = test::PassOutcomes({dir / "portrait.jpg"});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].picture, (Size{3000, 4000}));
  EXPECT_TRUE(got[0].tile == WholeDecode(dir / "portrait.jpg").tile);
  // The sunken frame of a 3000 x 4000 picture: 49 wide from x = 15, 64 high.
  TBitmap tile;
  tile.SetSize(80, 80, 24);
  tile.Pixels().assign(got[0].tile.begin(), got[0].tile.end());
  const TileLayout layout = LayoutTile(3000, 4000);
  EXPECT_EQ(layout.frame.left, 15);
  EXPECT_EQ(tile.PixelAt(15, 7), (Rgb{128, 128, 128}));
  EXPECT_EQ(tile.PixelAt(14, 7), kFace);
  EXPECT_EQ(tile.PixelAt(64, 71), (Rgb{255, 255, 255}));
  EXPECT_EQ(tile.PixelAt(65, 71), kFace);
}

TEST_F(GeneratedCorpus, EveryFileGivesTheTileOfTheWholeDecode) {
  std::vector<std::string> paths = Write();
  for (double scale : kScales) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    ExpectSameAsWholeDecode(paths, AtScale(scale));
  }
  for (const std::string& path : paths) EXPECT_TRUE(WholeDecode(path).message.empty()) << path;
}

// Without a face to draw on, the pass draws no tile: the caller draws it
// from the thumbnail handed over, and gets the tile of the whole decode.
// What a thumbnail keeps is the pixels its tile shows, each once: a picture
// smaller than its place on the tile is kept whole along that side.
TEST_F(GeneratedCorpus, ThumbnailsHandedOverWithoutTilesDrawTheTilesOfTheWholeDecode) {
  std::vector<std::string> paths = Write();
  for (double scale : kScales) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    TThumbnailPass pass(AtScale(scale));
    int handed = 0;
    pass.Run(paths, {}, [&](const PassTile& done) {
      const std::string& path = paths[size_t(done.index)];
      EXPECT_TRUE(done.tile.Empty()) << path;
      EXPECT_EQ(done.tile_ms, 0) << path;
      const TThumbnail& thumbnail = *done.thumbnail;
      EXPECT_EQ(thumbnail.Picture(), done.picture) << path;
      EXPECT_EQ(thumbnail.Scale(), scale) << path;
      // A picture too thin to show keeps nothing at all.
      const Size shown = TilePictureSize(done.picture.width, done.picture.height, scale);
      const Size kept = shown.width == 0 || shown.height == 0
                            ? Size{}
                            : Size{std::min(shown.width, done.picture.width),
                                   std::min(shown.height, done.picture.height)};
      EXPECT_EQ(thumbnail.Sampled().Width(), kept.width) << path;
      EXPECT_EQ(thumbnail.Sampled().Height(), kept.height) << path;
      TBitmap tile;
      thumbnail.Draw(tile, kFace);
      EXPECT_TRUE(tile.Pixels() == WholeDecode(path, scale).tile) << path;
      ++handed;
      return true;
    });
    EXPECT_EQ(handed, int(paths.size()));
  }
}

// Fewer threads than files, more threads than files, no room to decode
// ahead: the order and the failure are the same.
TEST(ThumbnailPass, ThreadsAndLookAheadChangeNothing) {
  std::vector<std::string> paths;
  for (const char* folder : {"bmp/bmpsuite/g", "gif/image-gif/crashtest", "png/pngsuite"}) {
    TImageFileList list;
    list.ScanFolder(test::TestData(folder));
    paths.insert(paths.end(), list.Paths().begin(), list.Paths().end());
  }
  for (auto [threads, ahead] : {std::pair{1, 1}, {3, 1}, {8, 64}}) {
    TThumbnailPass::Options options = Crew(threads, ahead);
    SCOPED_TRACE(testing::Message() << threads << " threads, " << ahead << " ahead");
    ExpectSameAsWholeDecode(paths, options);
  }
}

// The files of the look-ahead window are decoded heaviest first, as their
// headers tell (a progressive photo costs several baseline ones of its
// size), so that none is left to the end for one thread alone; the tiles
// still come in the order of the files, each the tile of its whole decode.
TEST(ThumbnailPass, AHeavierFileIsDecodedBeforeLighterOnesOfTheWindow) {
  using corpus::PhotoJpeg;
  test::TempDir dir;
  const std::pair<const char*, corpus::Bytes> files[] = {
      {"0.jpg", PhotoJpeg({.width = 640, .height = 480, .seed = 1})},
      {"1.jpg", PhotoJpeg({.width = 64, .height = 48, .seed = 2})},
      {"2.jpg", PhotoJpeg({.width = 640, .height = 480, .progressive = true, .seed = 3})},
      {"3.jpg", PhotoJpeg({.width = 800, .height = 600, .seed = 4})},
  };
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : files) {
    corpus::WriteFile(dir / name, bytes);
    paths.push_back(dir / name);
  }
  // One thread, and all four files in its window.
  TThumbnailPass::Options options = Crew(1, 4);
  std::vector<int> begun;
  options.stop_probe = [&begun](int index, bool) {
    if (begun.empty() || begun.back() != index) begun.push_back(index);
  };
  ExpectSameAsWholeDecode(paths, options);
  EXPECT_EQ(begun, (std::vector<int>{2, 3, 0, 1}));
}

class PassRun : public ::testing::Test {
 protected:
  // Files 0..count-1, with a bad one at each index in `bad`.
  std::vector<std::string> Folder(int count, std::set<int> bad = {}) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      std::string path = dir_ / (std::to_string(i) + ".bmp");
      if (bad.count(i))
        test::WriteText(path, "not a bitmap");
      else
        test::WriteSolidBmp(path, 4 + i, 3, {uint8_t(i), 0, 0});
      paths.push_back(path);
    }
    return paths;
  }
  test::TempDir dir_;
};

TEST_F(PassRun, TheFirstFailureEndsThePassAfterTheTilesBeforeIt) {
  std::vector<std::string> paths = Folder(12, {3, 7});
  std::vector<int> seen;
  TThumbnailPass pass(Crew(4, 8));
  auto run = [&] {
    pass.Run(
        paths, [] { return kFace; },
        [&](const PassTile& done) {
          seen.push_back(done.index);
          return true;
        });
  };
  EXPECT_EQ(test::MessageOf(run), test::kBmpReadError);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(PassRun, AHandlerEndsThePassByReturningFalseOrThrowing) {
  std::vector<std::string> paths = Folder(20);
  TThumbnailPass pass;
  std::vector<int> seen;
  pass.Run(
      paths, [] { return kFace; },
      [&](const PassTile& done) {
        seen.push_back(done.index);
        return done.index < 4;
      });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_THROW(pass.Run(
                   paths, [] { return kFace; },
                   [](const PassTile& done) -> bool {
                     if (done.index == 2) throw std::runtime_error("handler");
                     return true;
                   }),
               std::runtime_error);
}

// Told to stop from another thread while a file is decoded, the pass hands
// over nothing more, not even the failure of a later file it had already
// met, and its decoder gives up at its next row; a stopped pass runs no
// more.
TEST_F(PassRun, AStopFromAnotherThreadEndsThePassAtOnceWithoutItsFailures) {
  std::vector<std::string> paths = Folder(4, {2});
  paths[1] = dir_ / "1.png";
  corpus::WriteFile(paths[1], corpus::PhotoPng({.width = 300, .height = 2000}));
  std::atomic<bool> zero_handed{false};
  std::atomic<int> rows_before{0}, rows_after{0};
  TThumbnailPass::Options options = Crew(2, 4);
  TThumbnailPass* stopped = nullptr;
  options.stop_probe = [&](int index, bool ended) {
    if (index != 1) return;
    if (ended) {
      ++rows_after;
      return;
    }
    if (++rows_before != 3) return;
    while (!zero_handed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::thread([&] { stopped->Stop(); }).join();
  };
  TThumbnailPass pass(options);
  stopped = &pass;
  std::vector<int> seen;
  auto run = [&] {
    pass.Run(
        paths, [] { return kFace; },
        [&](const PassTile& done) {
          seen.push_back(done.index);
          zero_handed = true;
          return true;
        });
  };
  EXPECT_EQ(test::MessageOf(run), test::kNoError);
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_EQ(rows_before, 3);
  EXPECT_EQ(rows_after, 1) << "rows of file 1 begun after the stop";
  EXPECT_EQ(test::MessageOf(run), test::kNoError);
  EXPECT_EQ(seen, std::vector<int>{0});
}

// The background is looked up as each tile is drawn, so a colour that
// changes during the pass shows from the next tile on.
TEST_F(PassRun, TheFaceColourIsAskedForEachTile) {
  std::vector<std::string> paths = Folder(3);
  TThumbnailPass pass;
  uint8_t shade = 100;
  std::vector<Rgb> backgrounds;
  pass.Run(
      paths,
      [&] {
        return Rgb{shade, shade, shade};
      },
      [&](const PassTile& done) {
        backgrounds.push_back(done.tile.PixelAt(3, 3));
        shade = uint8_t(shade + 10);
        return true;
      });
  EXPECT_EQ(backgrounds, (std::vector<Rgb>{{100, 100, 100}, {110, 110, 110}, {120, 120, 120}}));
}

// A pass that keeps what files gave, run again over the same files: every
// visit gives the tiles a decode gives, and only files that are new or
// changed are decoded.
struct Visit {
  std::vector<PixelBuffer> tiles;
  std::vector<bool> kept;
  std::vector<const TThumbnail*> thumbnails;
  std::string message;  // of the file that ended the visit
};

class KeptPass : public ::testing::Test {
 protected:
  Visit Run(const std::vector<std::string>& paths, Rgb face = kFace) {
    Visit visit;
    visit.message = test::MessageOf([&] {
      pass_.Run(
          paths, [face] { return face; },
          [&](const PassTile& done) {
            visit.tiles.push_back(done.tile.Pixels());
            visit.kept.push_back(done.kept);
            visit.thumbnails.push_back(done.thumbnail.get());
            return true;
          });
    });
    return visit;
  }

  static TThumbnailPass::Options Keeping(TKeptPictures& kept) {
    TThumbnailPass::Options options;
    options.kept = &kept;
    return options;
  }

  // Files count as left alone at once, so that the tests need not wait.
  TKeptPictures kept_{TKeptPictures::kBound, 0};
  TThumbnailPass pass_{Keeping(kept_)};
  test::TempDir dir_;
};

void ExpectTilesOfWholeDecode(const Visit& visit, const std::vector<std::string>& paths,
                              double scale, Rgb face) {
  ASSERT_EQ(visit.tiles.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    EXPECT_TRUE(visit.tiles[i] == WholeDecode(paths[i], scale, face).tile) << paths[i];
}

TEST_F(KeptPass, UnchangedFilesAreTakenFromMemoryAndGiveTheTilesOfTheirDecode) {
  using namespace corpus;
  std::vector<std::string> paths = {dir_ / "a.jpg", dir_ / "b.png", dir_ / "c.gif", dir_ / "d.bmp"};
  WriteFile(paths[0], PhotoJpeg({.width = 1001, .height = 667, .orientation = 6}));
  WriteFile(paths[1], PhotoPng({.width = 301, .height = 199, .channels = 4}));
  WriteFile(paths[2], PhotoGif({.width = 333, .height = 501, .inset_frame = true}));
  test::WriteSolidBmp(paths[3], 10, 6, {200, 0, 0});
  const Rgb other_face{1, 2, 3};
  const std::vector<bool> none(4, false), all(4, true);

  Visit first = Run(paths);
  EXPECT_EQ(first.kept, none);
  ExpectTilesOfWholeDecode(first, paths, 1, kFace);
  // The background is the one asked for now, not the first visit's.
  Visit again = Run(paths, other_face);
  EXPECT_EQ(again.kept, all);
  ExpectTilesOfWholeDecode(again, paths, 1, other_face);
  EXPECT_EQ(again.thumbnails, first.thumbnails) << "each file's thumbnail is held once";
  // Another screen's resolution samples the pictures afresh.
  pass_.SetScale(2);
  Visit finer = Run(paths);
  EXPECT_EQ(finer.kept, none);
  ExpectTilesOfWholeDecode(finer, paths, 2, kFace);
  // A file new to the folder is the only one decoded.
  paths.push_back(dir_ / "e.bmp");
  test::WriteSolidBmp(paths[4], 6, 10, {0, 0, 200});
  Visit grown = Run(paths);
  EXPECT_EQ(grown.kept, (std::vector<bool>{true, true, true, true, false}));
  ExpectTilesOfWholeDecode(grown, paths, 2, kFace);
  EXPECT_EQ(kept_.Count(), 9u);
}

timespec ModifiedAt(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mtim;
}

// The same file rewritten in place with other pixels of the same size,
// within the same second; the second time its modification time is even
// put back to the very nanosecond, so that only its status-change time
// tells.
TEST_F(KeptPass, AFileRewrittenWithinTheSameSecondGetsANewTile) {
  const std::string path = dir_ / "a.bmp";
  for (bool time_put_back : {false, true}) {
    SCOPED_TRACE(time_put_back ? "modification time put back" : "rewritten");
    test::WriteSolidBmp(path, 10, 6, {200, 0, 0});
    const timespec written = ModifiedAt(path);
    const uint64_t size = std::filesystem::file_size(path);
    Visit first = Run({path});
    ASSERT_EQ(first.tiles.size(), 1u);
    // Longer than a tick of the clock that file times come from.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    test::WriteSolidBmp(path, 10, 6, {0, 0, 200});
    if (time_put_back) {
      const timespec times[2] = {{0, UTIME_OMIT}, written};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
      ASSERT_EQ(ModifiedAt(path).tv_nsec, written.tv_nsec);
      ASSERT_EQ(ModifiedAt(path).tv_sec, written.tv_sec);
    }
    ASSERT_EQ(std::filesystem::file_size(path), size);
    Visit second = Run({path});
    EXPECT_EQ(second.kept, std::vector<bool>{false});
    ExpectTilesOfWholeDecode(second, {path}, 1, kFace);
    EXPECT_FALSE(second.tiles == first.tiles);
  }
}

TEST_F(KeptPass, AFileThatFailedIsDecodedAgainAndFailsAgain) {
  const std::vector<std::string> paths = {dir_ / "a.bmp", dir_ / "b.bmp", dir_ / "c.bmp"};
  test::WriteSolidBmp(paths[0], 10, 6, {200, 0, 0});
  test::WriteText(paths[1], "not a bitmap");
  test::WriteSolidBmp(paths[2], 6, 10, {0, 200, 0});
  for (int visit = 0; visit < 2; ++visit) {
    Visit seen = Run(paths);
    EXPECT_EQ(seen.message, test::kBmpReadError);
    EXPECT_EQ(seen.kept, std::vector<bool>{visit == 1});
  }
  test::WriteSolidBmp(paths[1], 8, 8, {0, 0, 200});
  Visit mended = Run(paths);
  EXPECT_EQ(mended.message, test::kNoError);
  ASSERT_EQ(mended.kept.size(), 3u);
  EXPECT_TRUE(mended.kept[0]);
  EXPECT_FALSE(mended.kept[1]);
  ExpectTilesOfWholeDecode(mended, paths, 1, kFace);
}

// File times tick coarsely, so a file written just before a visit could be
// written again unseen by its stamp: it is decoded again on the next visit.
TEST(KeptPassSettling, AFileWrittenJustBeforeAVisitIsDecodedAgainNextTime) {
  test::TempDir dir;
  test::WriteSolidBmp(dir / "a.bmp", 10, 6, {200, 0, 0});
  TKeptPictures kept;
  TThumbnailPass::Options options;
  options.kept = &kept;
  TThumbnailPass pass(options);
  std::vector<bool> seen;
  for (int visit = 0; visit < 2; ++visit)
    pass.Run(
        {dir / "a.bmp"}, [] { return kFace; },
        [&](const PassTile& done) {
          seen.push_back(done.kept);
          return true;
        });
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
  EXPECT_EQ(kept.Count(), 0u);
}

}  // namespace
}  // namespace pp
