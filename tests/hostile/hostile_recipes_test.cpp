// Files that cost far more than they show, one row per recipe: each is made
// here, decoded by photopick-decode and photopick-thumbs in child processes
// whose peak resident memory is bounded, and decoded again in this process,
// where the work it takes is counted (LZW codes, reads, bytes read or held)
// and bounded. Then
// the thumbnail pass over folders that mix large pictures, within twice the
// largest picture and 50 MB, and the tools' output that a file cannot
// forge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <thread>

#include "catalogue/picture_decoders.h"
#include "corpus/large_pictures.h"
#include "corpus/picture_corpus.h"
#include "platform/codecs/bmp_reader.h"
#include "platform/codecs/gif_decoder.h"
#include "platform/codecs/jpeg_decoder.h"
#include "platform/files/files.h"
#include "support/child_process.h"
#include "support/hostile_files.h"
#include "support/messages.h"
#include "support/test_support.h"
#include "thumbs/thumbnail_pass.h"

namespace pp {
namespace {

using Bytes = std::vector<uint8_t>;

// Forked before main, while this program is small.
test::ChildLauncher launcher;

// What a tool run of any small picture may take, the program itself
// included.
constexpr long kSmallKib = 30 * 1024;
constexpr uint64_t kGiB = uint64_t(1) << 30;

long PictureKib(int64_t width, int64_t height, int bytes_per_pixel) {
  return long(width * height * bytes_per_pixel / 1024);
}

bool MeasuresMemory() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return false;  // the sanitizers' own memory would be counted
#else
  return true;
#endif
}

// The work a decode of the file takes in this process.
using Work = std::function<uint64_t(const std::string& path)>;

// The file decoded whole by `decoder`, which counts the work.
void DecodeFile(const std::string& path, PictureDecoder& decoder) {
  FileSource in(path);
  TBitmap bitmap;
  PictureTarget target(bitmap);
  decoder.Decode(in, target);
}

uint64_t GifCodes(const std::string& path) {
  GifDecoder gif;
  DecodeFile(path, gif);
  return gif.CodesRead();
}

// Rows of blocks read and rows of pixels made; a failure is part of the work.
uint64_t JpegSteps(const std::string& path) {
  JpegDecoder jpeg;
  test::MessageOf([&] { DecodeFile(path, jpeg); });
  return jpeg.StepsTaken();
}

// A frame's start sets table entries, each code one more: both are work.
uint64_t GifCodesAndEntries(const std::string& path) {
  GifDecoder gif;
  DecodeFile(path, gif);
  return gif.CodesRead() + gif.TableEntriesSet();
}

uint64_t RleSteps(const std::string& path) {
  BmpDecoder bmp;
  DecodeFile(path, bmp);
  return bmp.RleSteps();
}

// A file source seen through what a decoder asks of it: how often it is
// read from (each time one system call or more), and the most bytes it
// holds at once that the decoder has not let go.
class WatchedSource final : public ByteSource {
 public:
  explicit WatchedSource(ByteSource& in) : in_(in) {
    data_ = in.Data();
    size_ = in.Size();
  }
  size_t Copy(uint64_t offset, uint8_t* out, size_t n) override {
    ++reads_;
    const size_t got = in_.Copy(offset, out, n);
    size_ = in_.Size();
    return got;
  }
  void Drop(uint64_t before) override {
    dropped_ = std::max(dropped_, before);
    in_.Drop(before);
  }
  void Restart() override {
    in_.Restart();
    ready_ = in_.Ready();
    dropped_ = 0;
  }
  void ThrowIfReadFailed() const override { in_.ThrowIfReadFailed(); }
  uint64_t Reads() const { return reads_; }
  uint64_t MostHeld() const { return most_held_; }

 private:
  bool Fill(uint64_t end) override {
    ++reads_;
    const bool held = in_.Need(end);
    size_ = in_.Size();
    ready_ = in_.Ready();
    most_held_ = std::max(most_held_, ready_ - std::min(ready_, dropped_));
    return held;
  }
  ByteSource& in_;
  uint64_t reads_ = 0, dropped_ = 0, most_held_ = 0;
};

// Reads the file through the decoder its name asks for, its working memory
// estimated first as every file's is, then decoded whole; `watched` says
// what that cost.
uint64_t AsDecodersRead(const std::string& path,
                        uint64_t (*watched)(const FileSource& file, const WatchedSource& seen)) {
  FileSource file(path);
  WatchedSource in(file);
  TPictureDecoders decoders;
  TBitmap bitmap;
  PictureTarget target(bitmap);
  decoders.Decode(in, KindOf(path), target);
  return watched(file, in);
}

uint64_t BytesRead(const std::string& path) {
  return AsDecodersRead(
      path, [](const FileSource& file, const WatchedSource&) { return file.BytesRead(); });
}

uint64_t Reads(const std::string& path) {
  return AsDecodersRead(path,
                        [](const FileSource&, const WatchedSource& in) { return in.Reads(); });
}

uint64_t MostHeld(const std::string& path) {
  return AsDecodersRead(path,
                        [](const FileSource&, const WatchedSource& in) { return in.MostHeld(); });
}

struct Recipe {
  std::string name;  // its extension picks the decoder
  std::function<void(const std::string& path)> make;
  std::string shown;  // photopick-decode's line
  long peak_kib;      // bound on the tools' peak resident memory
  const char* work_name = nullptr;
  Work work = nullptr;
  uint64_t work_bound = 0;
  std::string ppm = {};      // when not empty: the PPM photopick-decode writes
  std::string refused = {};  // when not empty: the message instead of a picture
};

// A failing row is named by its file.
void PrintTo(const Recipe& r, std::ostream* out) { *out << r.name; }

auto Write(Bytes bytes) {
  return [bytes](const std::string& path) { test::WriteBytes(path, bytes); };
}

auto Padded(Bytes bytes) {
  return [bytes](const std::string& path) {
    test::WriteBytes(path, bytes);
    test::PadWithHole(path, kGiB);
  };
}

auto Sized(void (*write)(const std::string&, uint64_t), uint64_t size) {
  return [write, size](const std::string& path) { write(path, size); };
}

auto JpegBehind(test::JpegFill fill, uint64_t size) {
  return [fill, size](const std::string& path) {
    test::WriteJpegBehindFill(path, corpus::PhotoJpeg({.width = 16, .height = 16}), fill, size);
  };
}

// Files that are read through, or made of many small parts, are made
// smaller than a gigabyte (most cannot be holes), large enough that memory
// per byte or work per part shows.
constexpr uint64_t kReadThrough = uint64_t(64) << 20;
constexpr uint64_t kManyParts = uint64_t(32) << 20;

std::vector<Recipe> Recipes() {
  using namespace pp::test;
  const uint64_t whole_frame_codes = 1000000;  // what 65535 x 65535 pixels take
  const Bytes progressive = corpus::PhotoJpeg({.width = 2000, .height = 1500, .progressive = true});
  return {
      // Its scans are counted before any is decoded, and then decoded: a
      // file the source can hold is read once all the same.
      {"progressive.jpg", Write(progressive), "2000x1500 24", PictureKib(2000, 1500, 3) + kSmallKib,
       "bytes read", BytesRead, progressive.size()},
      // The frame's first row is all the screen shows.
      {"frame-65535-screen-1.gif", Write(GifPlainFrame(1, 1, 65535, 65535, false)), "1x1 24",
       kSmallKib, "LZW codes", GifCodes, 1000},
      {"frame-65535-screen-1-interlaced.gif", Write(GifPlainFrame(1, 1, 65535, 65535, true)),
       "1x1 24", kSmallKib, "LZW codes", GifCodes, 1000},
      // 4096 visible rows of 65535: a sixteenth of the codes, and only the
      // visible columns are expanded into pixels.
      {"frame-65535-screen-4096.gif", Write(GifPlainFrame(4096, 4096, 65535, 65535, false)),
       "4096x4096 24", PictureKib(4096, 4096, 3) + kSmallKib, "LZW codes", GifCodes,
       whole_frame_codes / 14},
      {"plain-8192.png",
       [](const std::string& path) { corpus::WritePlainPng(path, 8192, 8192, 1); }, "8192x8192 24",
       PictureKib(8192, 8192, 3) + kSmallKib},
      {"plain-8192.gif", Write(GifPlainFrame(8192, 8192, 8192, 8192, false)), "8192x8192 8",
       PictureKib(8192, 8192, 1) + kSmallKib},
      // Nothing in the file fills a row: none is allocated until drawn.
      {"header-16384.bmp", Write(BmpHeaderOnly(16384, 16384)), "16384x16384 24", kSmallKib,
       "bytes read", BytesRead, 64 * 1024},
      {"screen-16384.gif", Write(GifScreenOnly(16384, 16384)), "16384x16384 24", kSmallKib,
       "bytes read", BytesRead, 64 * 1024},
      // One row of 2^28 pixels, none of them in the file.
      {"header-268435456x1.bmp", Write(BmpHeaderOnly(1 << 28, 1)), "268435456x1 24", kSmallKib},
      // 16 x 16 pictures followed by a gigabyte.
      {"padded.png", Padded(corpus::PhotoPng({.width = 16, .height = 16})), "16x16 24", kSmallKib,
       "bytes read", BytesRead, 1 << 20},
      {"padded.jpg", Padded(corpus::PhotoJpeg({.width = 16, .height = 16})), "16x16 24", kSmallKib,
       "bytes read", BytesRead, 1 << 20},
      {"padded.gif", Padded(corpus::PhotoGif({.width = 16, .height = 16})), "16x16 8", kSmallKib,
       "bytes read", BytesRead, 1 << 20},
      {"padded.bmp", Padded(corpus::PhotoBmp(16, 16, 1)), "16x16 24", kSmallKib, "bytes read",
       BytesRead, 1 << 20},
      // Tiny pictures behind what is parsed and let go, or passed unread.
      {"long-chunk.png", Sized(WritePngBehindLongChunk, kReadThrough), "1x1 24", kSmallKib,
       "bytes held at once", MostHeld, 8 << 20},
      {"long-comment.gif", Sized(WriteGifBehindLongComment, kReadThrough), "1x1 8", kSmallKib,
       "bytes held at once", MostHeld, 8 << 20},
      {"long-colour-table.bmp", Sized(WriteBmpBehindLongColourTable, kGiB), "1x1 8", kSmallKib,
       "bytes read", BytesRead, 1 << 20},
      {"long-segments.jpg",
       [](const std::string& path) {
         WriteJpegBehindLongSegments(path, corpus::PhotoJpeg({.width = 16, .height = 16}), kGiB);
       },
       "16x16 24", kSmallKib, "bytes read", BytesRead, kGiB / 32},
      // A 16 x 16 picture whose header lies behind what the library passes
      // byte by byte or segment by segment: the pass reads the header for
      // its memory estimate, under the memory gate, letting go of what it
      // passes as the decode does.
      {"zeros-before-the-header.jpg", JpegBehind(JpegFill::kZeros, kGiB - (1 << 20)), "16x16 24",
       kSmallKib, "bytes held at once", MostHeld, 8 << 20},
      {"fill-before-the-header.jpg", JpegBehind(JpegFill::kFF, kReadThrough), "16x16 24", kSmallKib,
       "bytes held at once", MostHeld, 8 << 20},
      {"garbage-before-the-header.jpg", JpegBehind(JpegFill::kGarbage, kReadThrough), "16x16 24",
       kSmallKib, "bytes held at once", MostHeld, 8 << 20},
      {"empty-segments.jpg", JpegBehind(JpegFill::kEmptySegments, kReadThrough), "16x16 24",
       kSmallKib, "bytes held at once", MostHeld, 8 << 20},
      {"repeated-tables.jpg", JpegBehind(JpegFill::kTables, kReadThrough), "16x16 24", kSmallKib,
       "bytes held at once", MostHeld, 8 << 20},
      // Millions of empty parts: each costs a few steps, never a read or a
      // table of its own, and runs past the edge cost one step each.
      {"empty-chunks.png", Sized(WritePngWithEmptyChunks, kManyParts), "1x1 24", kSmallKib, "reads",
       Reads, kManyParts / 4096},
      {"empty-chunks-amid-data.png", Sized(WritePngWithEmptyChunksAmidData, kManyParts), "64x64 24",
       kSmallKib, "reads", Reads, kManyParts / 4096},
      {"empty-frames.gif", Sized(WriteGifWithEmptyFrames, kManyParts), "1x1 8", kSmallKib,
       "LZW codes and table entries", GifCodesAndEntries, kManyParts / 64},
      {"runs-past-the-edge.bmp", Sized(WriteBmpWithRunsPastTheEdge, kManyParts), "1x1 8", kSmallKib,
       "run-length steps", RleSteps, kManyParts / 2 + 2},
      // Each scan walks all 8188 rows of blocks of a picture one pixel wide,
      // however few pixels they show: such a picture may have 256 scans, and
      // one with more is refused before any is decoded.
      {"scans-32785.jpg", Write(ProgressiveJpegOfEmptyScans(1, 65500, {{1, 1}}, 32784)), "",
       kSmallKib, "JPEG steps", JpegSteps, 1, "", "JPEG error #16"},
      {"scans-256.jpg", Write(ProgressiveJpegOfEmptyScans(1, 65500, {{1, 1}}, 255)), "1x65500 8",
       kSmallKib, "JPEG steps", JpegSteps, 256 * (1 + 8188) + 65500 + 1},
      // Pictures without columns: the PPM is its header alone.
      {"width-0.bmp", Write(BmpHeaderOnly(0, 16)), "0x16 24", kSmallKib, nullptr, nullptr, 0,
       "P6\n0 16\n255\n"},
      {"screen-0x16.gif", Write(GifScreenOnly(0, 16)), "0x16 24", kSmallKib, nullptr, nullptr, 0,
       "P6\n0 16\n255\n"},
  };
}

class HostileRecipe : public testing::TestWithParam<Recipe> {};

// Whole in photopick-decode, sampled for a tile in photopick-thumbs, each
// within the recipe's memory; then the work counted here.
TEST_P(HostileRecipe, ShowsItsPictureWithinItsMemoryAndWork) {
  const Recipe& r = GetParam();
  test::TempDir dir;
  std::filesystem::create_directory(dir / "in");
  std::filesystem::create_directory(dir / "out");
  const std::string path = dir / ("in/" + r.name), ppm = dir / "out.ppm";
  r.make(path);
  std::vector<std::string> argv = {PP_DECODE_TOOL, path};
  if (!r.ppm.empty()) argv.push_back(ppm);
  const test::ChildRun decode = launcher.Run(argv);
  const test::ChildRun thumbs = launcher.Run({PP_THUMBS_TOOL, dir / "in", dir / "out"});
  if (r.refused.empty()) {
    EXPECT_EQ(decode.exit_code, 0) << decode.err;
    EXPECT_EQ(decode.out, r.shown + "\n");
    EXPECT_EQ(decode.err, "");
    EXPECT_EQ(thumbs.exit_code, 0) << thumbs.err;
    EXPECT_EQ(thumbs.out.rfind("0 " + r.name + " ", 0), 0u) << thumbs.out;
  } else {
    for (const test::ChildRun* run : {&decode, &thumbs}) {
      EXPECT_EQ(run->exit_code, 1);
      EXPECT_EQ(run->err, r.refused + "\n");
    }
    EXPECT_EQ(decode.out, "");
  }
  if (!r.ppm.empty()) {
    EXPECT_EQ(test::ReadBytes(ppm), Bytes(r.ppm.begin(), r.ppm.end()));
  }
  if (MeasuresMemory()) {
    EXPECT_LE(decode.peak_kib, r.peak_kib) << "photopick-decode's peak resident KiB";
    EXPECT_LE(thumbs.peak_kib, r.peak_kib) << "photopick-thumbs' peak resident KiB";
  }
  if (r.work) {
    EXPECT_LE(r.work(path), r.work_bound) << r.work_name;
  }
}

std::string RecipeName(const testing::TestParamInfo<Recipe>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, HostileRecipe, testing::ValuesIn(Recipes()), RecipeName);

// The pictures themselves, where the decoders leave most of them unwritten
// or stop early: what the window would show.
TEST(HostileRecipes, PicturesStayAsTheyWere) {
  test::TempDir dir;
  auto decode = [&](const std::string& name, const Bytes& bytes) {
    test::WriteBytes(dir / name, bytes);
    TBitmap bitmap;
    PictureTarget whole(bitmap);
    TPictureDecoders().Decode(dir / name, whole);
    return bitmap;
  };
  const Rgb white{255, 255, 255}, frame{10, 20, 30};
  TBitmap one = decode("a.gif", test::GifPlainFrame(1, 1, 65535, 65535, true));
  EXPECT_EQ(one.PixelAt(0, 0), frame);
  TBitmap screen = decode("b.gif", test::GifScreenOnly(16384, 16384));
  EXPECT_FALSE(screen.RowsContiguous());
  for (int y : {0, 8191, 16383})
    for (int x : {0, 16383}) EXPECT_EQ(screen.PixelAt(x, y), white);
  // A frame smaller than the screen: white around it, in rows it does not reach too.
  TBitmap inset = decode("c.gif", test::GifPlainFrame(300, 200, 100, 50, false));
  EXPECT_EQ(inset.PixelAt(99, 49), frame);
  EXPECT_EQ(inset.PixelAt(100, 49), white);
  EXPECT_EQ(inset.PixelAt(0, 50), white);
  EXPECT_EQ(inset.PixelAt(299, 199), white);
  TBitmap blank = decode("d.bmp", test::BmpHeaderOnly(16384, 16384));
  EXPECT_FALSE(blank.RowsContiguous());
  EXPECT_EQ(blank.PixelAt(16383, 0), Rgb{});
  EXPECT_EQ(blank.PixelAt(0, 16383), Rgb{});
}

struct MixedFolder {
  std::vector<std::string> names;  // extension picks the writer; 'p' marks a progressive JPEG
};

const char* const kThreadCounts[] = {"1", "2", "4", "8", "16"};

// The peak resident memory of photopick-thumbs over dir on `threads` threads.
long PassPeakKib(const test::TempDir& dir, const char* threads) {
  std::filesystem::create_directories(dir / "out");
  const test::ChildRun run =
      launcher.Run({PP_THUMBS_TOOL, dir.path(), dir / "out", "--threads", threads});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::filesystem::remove_all(dir / "out");
  return run.peak_kib;
}

// The pass keeps at most two decoded pictures' worth (the folder's largest)
// and 50 MB, whatever the mix of formats and however many threads decode:
// threads over progressive pictures, whose buffers are each as large as a
// picture, take turns, and no thread keeps a buffer it is done with.
TEST(HostileRecipes, ThePassOverMixedFoldersStaysWithinTwoPictures) {
  if (!MeasuresMemory()) GTEST_SKIP() << "the sanitizers' own memory would be counted";
  constexpr int kSide = 4096;
  const long bound = 2 * PictureKib(kSide, kSide, 3) + 50 * 1024;
  const MixedFolder folders[] = {
      {{"1.png", "p2.jpg"}},
      {{"1.bmp", "2.bmp"}},
      {{"1.png", "2.jpg", "p3.jpg"}},
      {{"1.png", "p2.jpg", "3.bmp"}},
      {{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}},
  };
  for (const MixedFolder& folder : folders) {
    test::TempDir dir;
    std::string listed;
    int seed = 0;
    for (const std::string& name : folder.names) {
      corpus::WritePlainPicture(dir / name, kSide, name[0] == 'p', ++seed);
      listed += name + " ";
    }
    for (const char* threads : kThreadCounts)
      EXPECT_LE(PassPeakKib(dir, threads), bound) << listed << threads << " threads";
  }
}

// Ordinary progressive photos: each thread that decoded one must give its
// coefficient buffers back, or sixteen threads hold sixteen of them.
TEST(HostileRecipes, SixteenProgressivePhotosStayWithinTwoPicturesOnAnyThreads) {
  if (!MeasuresMemory()) GTEST_SKIP() << "the sanitizers' own memory would be counted";
  test::TempDir dir;
  const Bytes photo = corpus::PhotoJpeg({.progressive = true});
  for (int i = 0; i < 16; ++i) test::WriteBytes(dir / ("p" + std::to_string(i) + ".jpg"), photo);
  const long bound = 2 * PictureKib(4000, 3000, 3) + 50 * 1024;
  for (const char* threads : kThreadCounts)
    EXPECT_LE(PassPeakKib(dir, threads), bound) << threads << " threads";
}

// Each thread reading a long file holds megabytes of it, which the memory
// gate counts as it counts the pictures' buffers: 32 threads over 32 long
// files of tiny pictures stay within the bound of tiny pictures.
TEST(HostileRecipes, ThreadsReadingLongFilesStayWithinTheBound) {
  if (!MeasuresMemory()) GTEST_SKIP() << "the sanitizers' own memory would be counted";
  test::TempDir dir;
  for (int i = 0; i < 32; ++i)
    test::WritePngBehindLongChunk(dir / ("long" + std::to_string(i) + ".png"), kManyParts);
  EXPECT_LE(PassPeakKib(dir, "32"), 50 * 1024);
}

// One progressive picture alone, through the pass: it holds its
// coefficients, which take 8 bytes a pixel for four full-size components
// and 6 for full-size colour (the pass's bound, twice that and 50 MB,
// follows), and little more; and at the pixel cap it decodes, whatever its
// sampling.
TEST(HostileRecipes, AProgressivePictureAloneHoldsLittleMoreThanItsCoefficients) {
  if (!MeasuresMemory()) GTEST_SKIP() << "the sanitizers' own memory would be counted";
  struct Alone {
    const char* name;
    int side;
    std::vector<std::pair<int, int>> sampling;
    int coefficient_bytes_per_pixel;
  };
  const Alone pictures[] = {
      {"cmyk-8192.jpg", 8192, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 8},
      {"444-14000.jpg", 14000, {{1, 1}, {1, 1}, {1, 1}}, 6},
      {"422-16384.jpg", 16384, {{2, 1}, {1, 1}, {1, 1}}, 4},
  };
  for (const Alone& p : pictures) {
    SCOPED_TRACE(p.name);
    test::TempDir dir;
    test::WriteBytes(dir / p.name,
                     test::ProgressiveJpegOfEmptyScans(p.side, p.side, p.sampling, 0));
    const long holds = PictureKib(p.side, p.side, p.coefficient_bytes_per_pixel);
    EXPECT_LE(PassPeakKib(dir, "2"), holds + 50 * 1024);
  }
}

// The rows each file's decoder begins during a pass, before and after the
// pass ended, as its stop probe reports them.
class RowCount {
 public:
  void Probe(int index, bool ended) {
    bool slow = false;
    {
      std::lock_guard lock(mutex_);
      (ended ? after_ : before_)[index]++;
      slow = index == slowed_ && !ended && before_[index] > 3;
    }
    changed_.notify_all();
    // A later file is decoded a row a millisecond, so that the end surely
    // comes while it is under way, not after it is done.
    if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Waits until file `index` has begun `rows` rows (a minute at most, so a
  // pass that never decodes it fails instead of hanging).
  void WaitFor(int index, int rows) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::minutes(1), [&] { return before_[index] >= rows; });
  }
  void Slow(int index) { slowed_ = index; }
  int Before(int index) {
    std::lock_guard lock(mutex_);
    return before_[index];
  }
  int After(int index) {
    std::lock_guard lock(mutex_);
    return after_[index];
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, int> before_, after_;
  int slowed_ = -1;
};

// However a pass ends, by a failing file or by the handler asking to stop,
// the decoders of later files give up at their next row: the end waits for
// at most one row of each, counted, not timed. What they give up never
// reaches the caller.
TEST(HostileRecipes, AnEndedPassWaitsForOneRowOfLaterFiles) {
  test::TempDir dir;
  // A failing file 0 and a 64 MiB GIF of literal codes after it.
  test::WriteBytes(dir / "0-fails.png", test::PngFailingLate());
  test::WriteBytes(dir / "1-literals.gif", test::GifLiteralFrame(8000, 6200));
  // A small picture and a PNG at the pixel cap after it.
  test::WriteBytes(dir / "0-small.png", corpus::PhotoPng({.width = 16, .height = 16}));
  corpus::WritePlainPng(dir / "1-cap.png", 16384, 16384, 1);
  const std::string failure = test::MessageOf([&] {
    TBitmap bitmap;
    PictureTarget whole(bitmap);
    TPictureDecoders().Decode(dir / "0-fails.png", whole);
  });
  ASSERT_NE(failure, test::kNoError);
  struct Ending {
    const char* how;
    std::vector<std::string> files;
    bool closes;  // the handler asks to stop after tile 0; else file 0 fails
  };
  const Ending endings[] = {
      {"a failing file", {dir / "0-fails.png", dir / "1-literals.gif"}, false},
      {"a close", {dir / "0-small.png", dir / "1-cap.png"}, true},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.how);
    RowCount rows;
    rows.Slow(1);
    TThumbnailPass::Options options;
    options.threads = 2;
    // File 0 goes on, to its tile or its failure, once file 1 is under way.
    options.stop_probe = [&](int index, bool ended) {
      rows.Probe(index, ended);
      if (index == 0 && !e.closes && rows.Before(0) == 1) rows.WaitFor(1, 3);
    };
    TThumbnailPass pass(options);
    std::vector<int> tiles;
    const std::string message = test::MessageOf([&] {
      pass.Run(
          e.files,
          [] {
            return Rgb{240, 240, 240};
          },
          [&](const PassTile& done) {
            tiles.push_back(done.index);
            rows.WaitFor(1, 3);
            return !e.closes;
          });
    });
    EXPECT_EQ(message, e.closes ? test::kNoError : failure);
    EXPECT_EQ(tiles, e.closes ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_GE(rows.Before(1), 3);
    EXPECT_EQ(rows.After(1), 1) << "rows of file 1 begun after the end";
  }
}

// A name cannot make photopick-thumbs print a line that looks like another
// picture's.
TEST(HostileRecipes, ThumbsToolNamesCannotForgeLines) {
  test::TempDir dir;
  // Listed by its extension, so the forged line is in the middle.
  const std::string forged = "x.png\n1 fake.png 0 0\n2 y.png";
  const std::string odd = "t\tb\\c\x01\xff\xc3\xa9.png";
  test::WriteBytes(dir / forged, corpus::PhotoPng({.width = 4, .height = 4}));
  test::WriteBytes(dir / odd, corpus::PhotoPng({.width = 4, .height = 4}));
  std::filesystem::create_directory(dir / "out");
  const test::ChildRun run = launcher.Run({PP_THUMBS_TOOL, dir.path(), dir / "out"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> lines;
  for (size_t at = 0; at < run.out.size();) {
    size_t end = run.out.find('\n', at);
    if (end == std::string::npos) end = run.out.size();
    lines.push_back(run.out.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 3u) << run.out;
  const std::string names[] = {"t\\tb\\\\c\\x01\\xFFé.png", "x.png\\n1 fake.png 0 0\\n2 y.png"};
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(lines[size_t(i)].rfind(std::to_string(i) + " " + names[i] + " ", 0), 0u)
        << lines[size_t(i)];
  EXPECT_EQ(lines[2].rfind("2 files, ", 0), 0u);
}

}  // namespace
}  // namespace pp
