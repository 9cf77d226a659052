// The thumbnail pass against the plain loop a program without it would run:
// read each file, decode it whole with the reference library into one reused
// buffer, draw the tile from that. Folders are generated (deterministically)
// into a temporary folder; the two are timed in turn, A B A B, after a
// warm-up, and the medians compared. Also: the pass against the entropy
// floor of the JPEG folder (Huffman decoding alone); the peak memory of the
// thumbnail tool over the JPEG folder, over progressive photos on 1 to 16
// threads and over folders of large pictures; and, where installed, other
// thumbnailers run on the same folder as whole processes.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

#include "catalogue/image_file_list.h"
#include "corpus/large_pictures.h"
#include "corpus/picture_corpus.h"
#include "reference_readers.h"
#include "support/child_process.h"
#include "thumbs/thumbnail_pass.h"
#include "thumbs/tile.h"
#include "timing.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Tiles = std::vector<pp::PixelBuffer>;

constexpr pp::Rgb kFace{240, 240, 240};
constexpr int kRounds = 5;

// Times a and b in turn after one warm-up of each; returns the medians.
std::pair<double, double> Alternate(const std::function<void()>& a,
                                    const std::function<void()>& b) {
  return bench::AlternateWork(kRounds, a, b);
}

Tiles RunPass(const std::vector<std::string>& paths, double scale = 1) {
  Tiles tiles;
  pp::TThumbnailPass::Options options;
  options.scale = scale;
  pp::TThumbnailPass pass(options);
  pass.Run(
      paths, [] { return kFace; },
      [&](const pp::PassTile& done) {
        tiles.push_back(done.tile.Pixels());
        return true;
      });
  return tiles;
}

// ---- the plain loops: whole decode with the reference library ----

// A reference decompression of a file in memory, which must outlive it, its
// header read.
struct ReferenceJpeg {
  explicit ReferenceJpeg(const Bytes& file) {
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&c, TRUE);
  }
  ~ReferenceJpeg() { jpeg_destroy_decompress(&c); }
  jpeg_decompress_struct c{};
  jpeg_error_mgr err{};
};

void JpegWhole(const Bytes& file, pp::TBitmap& picture) {
  ReferenceJpeg jpeg(file);
  jpeg_decompress_struct& c = jpeg.c;
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  picture.Reshape(int(c.output_width), int(c.output_height), 24);
  while (c.output_scanline < c.output_height) {
    JSAMPROW row = picture.ScanLine(int(c.output_scanline));
    jpeg_read_scanlines(&c, &row, 1);
  }
  jpeg_finish_decompress(&c);
}

// Transparent pixels go over white, as the program shows them.
uint8_t Over(unsigned c, unsigned a) { return uint8_t((c * a + (255 - a) * 255 + 255) >> 8); }

void PngWhole(const Bytes& file, pp::TBitmap& picture, Bytes& rows) {
  const auto [width, height, channels, stride] = bench::ReadWithLibpng(file, rows);
  picture.Reshape(width, height, 24);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = &rows[size_t(y) * stride];
    uint8_t* out = picture.ScanLine(y);
    if (channels == 3) {
      std::memcpy(out, in, size_t(width) * 3);
      continue;
    }
    for (int x = 0; x < width; ++x, in += 4, out += 3)
      for (int c = 0; c < 3; ++c) out[c] = Over(in[c], in[3]);
  }
}

void GifWhole(const Bytes& file, pp::TBitmap& picture) {
  bench::GiflibFile gif(file);
  const SavedImage& image = gif->SavedImages[0];
  picture.Reshape(gif->SWidth, gif->SHeight, 8);
  std::memcpy(picture.Pixels().data(), image.RasterBits, picture.Pixels().size());
  const ColorMapObject* map = gif->SColorMap;
  for (int i = 0; i < map->ColorCount; ++i)
    picture.Palette().push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
}

void BmpWhole(const Bytes& file, pp::TBitmap& picture) {
  auto le32 = [&](size_t at) {
    return int(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t(file[at + 3]) << 24);
  };
  const int width = le32(18), height = le32(22), offset = le32(10);
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  picture.Reshape(width, height, 24);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = &file[size_t(offset) + size_t(height - 1 - y) * stride];
    uint8_t* out = picture.ScanLine(y);
    for (int x = 0; x < width; ++x, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
}

struct Format {
  const char* name;
  double target;
  std::function<void(const Bytes&, pp::TBitmap&)> whole;
};

Tiles RunLoop(const std::vector<std::string>& paths, const Format& format) {
  Tiles tiles;
  pp::TBitmap picture, tile;
  for (const std::string& path : paths) {
    format.whole(pp::corpus::ReadFile(path), picture);
    pp::DrawTile(tile, picture, kFace);
    tiles.push_back(tile.Pixels());
  }
  return tiles;
}

std::vector<std::string> Scan(const fs::path& folder) {
  pp::TImageFileList list;
  list.ScanFolder(folder.string());
  return list.Paths();
}

void ComparePassWithLoop(const fs::path& folder, const Format& format) {
  const std::vector<std::string> paths = Scan(folder);
  Tiles pass_tiles, loop_tiles;
  auto [pass_ms, loop_ms] =
      Alternate([&] { pass_tiles = RunPass(paths); }, [&] { loop_tiles = RunLoop(paths, format); });
  std::printf("%-5s %zu files: pass %.1f ms, whole-decode loop %.1f ms\n", format.name,
              paths.size(), pass_ms, loop_ms);
  if (pass_tiles != loop_tiles)
    std::printf("%s: TILES DIFFER between the pass and the whole decode\n", format.name);
  std::printf("ratio %s pass/loop: %.2f (target <= %.2f)\n", format.name, pass_ms / loop_ms,
              format.target);
}

// ---- the entropy floor ----

// What no pixel-exact JPEG decoder can skip: the Huffman decoding of every
// coefficient, here by the reference library alone (jpeg_read_coefficients),
// each file read as the loops read it.
void HuffmanOnly(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const Bytes file = pp::corpus::ReadFile(path);
    ReferenceJpeg jpeg(file);
    jpeg_read_coefficients(&jpeg.c);
  }
}

struct Cost {
  double wall_ms, cpu_ms;  // cpu: every thread of the process, user and system
};

double CpuMs() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(use.ru_utime) + ms(use.ru_stime);
}

Cost Measure(const std::function<void()>& work) {
  const double cpu = CpuMs();
  const bench::Clock::time_point start = bench::Clock::now();
  work();
  return {bench::MsSince(start), CpuMs() - cpu};
}

// The pass on every core against the floor on one thread shared out over
// the cores: what the pass spends beyond entropy decoding. On a machine
// whose cores are busy with other work the pass cannot have them all, so
// the processor time of the two is compared as well.
void ComparePassWithEntropyFloor(const fs::path& folder) {
  const std::vector<std::string> paths = Scan(folder);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<double> pass_wall, pass_cpu, floor_wall, floor_cpu;
  for (int round = 0; round <= kRounds; ++round) {
    const Cost pass = Measure([&] { RunPass(paths); });
    const Cost floor = Measure([&] { HuffmanOnly(paths); });
    if (round == 0) continue;  // warm-up
    pass_wall.push_back(pass.wall_ms), pass_cpu.push_back(pass.cpu_ms);
    floor_wall.push_back(floor.wall_ms), floor_cpu.push_back(floor.cpu_ms);
  }
  const double pass_ms = bench::Median(pass_wall), floor_ms = bench::Median(floor_wall);
  std::printf(
      "jpeg  %zu files: pass %.1f ms (%.1f ms of processor time), Huffman decoding alone "
      "%.1f ms on one thread (%.1f ms)\n",
      paths.size(), pass_ms, bench::Median(pass_cpu), floor_ms, bench::Median(floor_cpu));
  std::printf("ratio jpeg pass/(entropy floor / %u cores): %.2f (target <= 1.05)\n", cores,
              pass_ms / (floor_ms / cores));
  std::printf("ratio jpeg pass/entropy floor in processor time: %.2f\n",
              bench::Median(pass_cpu) / bench::Median(floor_cpu));
  // A core the pass leaves idle while another still decodes (the pass's
  // tail) shows as wall time beyond its processor time shared out.
  std::vector<double> idle;
  for (size_t i = 0; i < pass_wall.size(); ++i)
    idle.push_back(1 - pass_cpu[i] / (pass_wall[i] * cores));
  std::printf("ratio jpeg pass wall/(processor time / %u cores): %.2f (target <= 1.05)\n", cores,
              pass_ms / (bench::Median(pass_cpu) / cores));
  std::printf("jpeg pass idle/wall: %.1f%% of the cores' wall time (median of the rounds)\n",
              100 * bench::Median(idle));
}

// ---- tiles for a screen of twice the resolution ----

// The pass drawing tiles for a screen of twice the resolution against the
// same pass at 96 dpi: four times the pixels sampled and drawn per tile,
// next to the entropy decoding that both scales pay in full. The processor
// time of all threads is given too: on a machine shared with other work it
// says more than the wall-clock time.
void CompareScales(const fs::path& folder) {
  const std::vector<std::string> paths = Scan(folder);
  std::vector<double> wall[2], cpu[2];
  for (int round = 0; round <= kRounds; ++round)
    for (int k = 0; k < 2; ++k) {
      const Cost cost = Measure([&] { RunPass(paths, k == 0 ? 2 : 1); });
      if (round == 0) continue;  // warm-up
      wall[k].push_back(cost.wall_ms);
      cpu[k].push_back(cost.cpu_ms);
    }
  const double wall2 = bench::Median(wall[0]), wall1 = bench::Median(wall[1]);
  const double cpu2 = bench::Median(cpu[0]), cpu1 = bench::Median(cpu[1]);
  std::printf(
      "jpeg  %zu files: pass at scale 2 %.1f ms (%.1f ms processor), at scale 1 %.1f ms "
      "(%.1f ms processor)\n",
      paths.size(), wall2, cpu2, wall1, cpu1);
  std::printf("ratio jpeg pass scale 2/scale 1: %.2f (target <= 1.10)\n", wall2 / wall1);
  std::printf("ratio jpeg pass processor time scale 2/scale 1: %.2f (target <= 1.10)\n",
              cpu2 / cpu1);
}

// ---- whole processes ----

pp::test::ChildLauncher* launcher = nullptr;

// A command's peak resident memory in KiB, or -1 when it failed.
long RunProcess(const std::vector<std::string>& argv) {
  const pp::test::ChildRun run = launcher->Run(argv);
  return run.exit_code == 0 ? run.peak_kib : -1;
}

bool Installed(const char* program) {
  return RunProcess({"sh", "-c", std::string("command -v ") + program}) >= 0;
}

void CompareWithOtherThumbnailers(const fs::path& jpegs, const fs::path& out) {
  std::vector<std::string> files = Scan(jpegs);
  std::vector<std::string> ours = {PP_THUMBS_TOOL, jpegs.string(), (out / "ours").string()};
  std::vector<std::string> gm = {"gm",    "mogrify", "-output-directory", (out / "gm").string(),
                                 "-size", "160x160", "-thumbnail",        "80x80"};
  gm.insert(gm.end(), files.begin(), files.end());
  std::vector<std::string> vips = {"vipsthumbnail", "-s", "80", "-o",
                                   (out / "vips").string() + "/%s.jpg"};
  vips.insert(vips.end(), files.begin(), files.end());
  for (const char* dir : {"ours", "gm", "vips"}) fs::create_directories(out / dir);
  const long rss = RunProcess(ours);
  const long picture_kib = 4000L * 3000 * 3 / 1024;
  std::printf("photopick-thumbs peak resident memory over the JPEG folder: %ld KiB\n", rss);
  std::printf("ratio memory/(2 pictures + 50 MB): %.2f (target <= 1.00)\n",
              double(rss) / double(2 * picture_kib + 50 * 1024));
  double fastest = 0;
  for (const auto& [name, argv] : {std::pair{"gm", gm}, std::pair{"vipsthumbnail", vips}}) {
    if (!Installed(name)) {
      std::printf("%s is not installed\n", name);
      continue;
    }
    auto [ours_ms, theirs_ms] = Alternate([&] { RunProcess(ours); }, [&] { RunProcess(argv); });
    std::printf("%s: %.1f ms, photopick-thumbs %.1f ms (whole processes)\n", name, theirs_ms,
                ours_ms);
    std::printf("ratio photopick-thumbs/%s: %.2f\n", name, ours_ms / theirs_ms);
    fastest = fastest == 0 ? theirs_ms : std::min(fastest, theirs_ms);
    if (name == std::string("gm")) continue;
    std::printf("ratio photopick-thumbs/faster of the others: %.2f (target <= 0.60)\n",
                ours_ms / fastest);
  }
}

// ---- peak memory of the pass over folders that mix large pictures ----

struct LargeFile {
  const char* name;  // its extension picks the writer
  int side;          // a square picture
  bool progressive;  // JPEG only
};

struct MixedFolder {
  const char* name;
  std::vector<LargeFile> files;
  const char* threads = nullptr;  // decoding threads; one per core when null
};

// The pass may hold at most two decoded pictures' worth (the largest of the
// folder, 24 bits per pixel) and 50 MB besides, whatever the formats.
void MeasureMixedFolders(const fs::path& root, const std::string& tool) {
  const MixedFolder folders[] = {
      // A progressive picture above 214 megapixels has more scans times
      // pixels than the decoder takes on.
      {"16384 PNG, progressive 14000 JPEG", {{"1.png", 16384, false}, {"2.jpg", 14000, true}}},
      {"two 8000 BMP", {{"1.bmp", 8000, false}, {"2.bmp", 8000, false}}},
      {"8000 PNG, two 8000 JPEG",
       {{"1.png", 8000, false}, {"2.jpg", 8000, false}, {"3.jpg", 8000, true}}},
      {"8000 PNG, JPEG, BMP",
       {{"1.png", 8000, false}, {"2.jpg", 8000, true}, {"3.bmp", 8000, false}}},
      {"two progressive 14000 JPEG", {{"1.jpg", 14000, true}, {"2.jpg", 14000, true}}},
      {"four progressive 8000 JPEG on 4 threads",
       {{"1.jpg", 8000, true}, {"2.jpg", 8000, true}, {"3.jpg", 8000, true}, {"4.jpg", 8000, true}},
       "4"},
  };
  int index = 0;
  for (const MixedFolder& folder : folders) {
    const fs::path dir = root / ("mixed" + std::to_string(index++));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    uint64_t largest = 0, bytes = 0;
    int seed = 0;
    for (const LargeFile& f : folder.files) {
      pp::corpus::WritePlainPicture((dir / f.name).string(), f.side, f.progressive, ++seed);
      largest = std::max<uint64_t>(largest, uint64_t(f.side) * uint64_t(f.side) * 3);
      bytes += fs::file_size(dir / f.name);
    }
    std::vector<std::string> argv = {tool, dir.string(), (dir / "out").string()};
    if (folder.threads) argv.insert(argv.end(), {"--threads", folder.threads});
    const long rss = RunProcess(argv);
    const double bound_kib = double(2 * largest) / 1024 + 50 * 1024;
    std::printf("%s (%.1f MB of files): photopick-thumbs peak %ld KiB, bound %.0f KiB\n",
                folder.name, double(bytes) / 1e6, rss, bound_kib);
    std::printf("ratio memory/(2 largest pictures + 50 MB) %s: %.2f (target <= 1.00)\n",
                folder.name, double(rss) / bound_kib);
    if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(dir);
  }
}

// Sixteen ordinary progressive photos on 1 to 16 threads: the coefficient
// buffers of a progressive picture are as large as the picture, and each
// thread that decoded one must not keep its buffers.
void MeasureProgressiveFolder(const fs::path& root, const std::string& tool) {
  const fs::path dir = root / "progressive";
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  char name[32];
  for (int i = 0; i < 16; ++i) {
    std::snprintf(name, sizeof name, "p%02d.jpg", i);
    pp::corpus::WriteFile((dir / name).string(),
                          pp::corpus::PhotoJpeg({.progressive = true, .seed = i + 1}));
  }
  const double bound_kib = 2.0 * 4000 * 3000 * 3 / 1024 + 50 * 1024;
  for (const char* threads : {"1", "2", "4", "8", "16"}) {
    const long rss = RunProcess({tool, dir.string(), (dir / "out").string(), "--threads", threads});
    std::printf("16 progressive 4000x3000 JPEG on %s threads: photopick-thumbs peak %ld KiB\n",
                threads, rss);
    std::printf(
        "ratio memory/(2 pictures + 50 MB) 16 progressive, %s threads: %.2f "
        "(target <= 1.00)\n",
        threads, double(rss) / bound_kib);
  }
  if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(dir);
}

void Generate(const fs::path& root) {
  using namespace pp::corpus;
  char name[32];
  for (int i = 0; i < 20; ++i) {
    std::snprintf(name, sizeof name, "photo%02d.jpg", i);
    WriteFile((root / "jpeg" / name).string(), PhotoJpeg({.progressive = i >= 16, .seed = i + 1}));
  }
  for (int i = 0; i < 8; ++i) {
    std::snprintf(name, sizeof name, "shot%02d.png", i);
    WriteFile((root / "png" / name).string(), PhotoPng({.channels = i % 2 ? 4 : 3, .seed = i}));
  }
  for (int i = 0; i < 12; ++i) {
    std::snprintf(name, sizeof name, "anim%02d.gif", i);
    WriteFile((root / "gif" / name).string(), PhotoGif({.interlaced = i % 3 == 0, .seed = i}));
  }
  for (int i = 0; i < 8; ++i) {
    std::snprintf(name, sizeof name, "scan%02d.bmp", i);
    WriteFile((root / "bmp" / name).string(), PhotoBmp(1920, 1080, i));
  }
}

}  // namespace

// "pass_bench memory [TOOL]" measures only the memory of the progressive and
// mixed folders, with another build of photopick-thumbs if given; "pass_bench
// jpeg" only times the pass over the JPEG folder; "pass_bench scale" only the
// pass at twice the resolution.
int main(int argc, char** argv) {
  pp::test::ChildLauncher processes;
  launcher = &processes;
  const fs::path root = fs::temp_directory_path() / "photopick-pass-bench";
  fs::remove_all(root);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "memory") {
    const std::string tool = argc > 2 ? argv[2] : PP_THUMBS_TOOL;
    MeasureProgressiveFolder(root, tool);
    MeasureMixedFolders(root, tool);
    if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(root);
    return 0;
  }
  for (const char* dir : {"jpeg", "png", "gif", "bmp", "out"}) fs::create_directories(root / dir);
  std::printf("generating the folders in %s\n", root.c_str());
  Generate(root);
  if (mode == "scale") {
    CompareScales(root / "jpeg");
    if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(root);
    return 0;
  }
  if (mode == "jpeg") {
    ComparePassWithLoop(root / "jpeg", {"jpeg", 0.5, JpegWhole});
    ComparePassWithEntropyFloor(root / "jpeg");
    if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(root);
    return 0;
  }
  Bytes png_rows;
  const Format formats[] = {
      {"jpeg", 0.5, JpegWhole},
      {"png", 1.0, [&](const Bytes& f, pp::TBitmap& b) { PngWhole(f, b, png_rows); }},
      {"gif", 0.8, GifWhole},
      {"bmp", 1.0, BmpWhole},
  };
  for (const Format& format : formats) ComparePassWithLoop(root / format.name, format);
  ComparePassWithEntropyFloor(root / "jpeg");
  CompareScales(root / "jpeg");
  CompareWithOtherThumbnailers(root / "jpeg", root / "out");
  MeasureProgressiveFolder(root, PP_THUMBS_TOOL);
  MeasureMixedFolders(root, PP_THUMBS_TOOL);
  if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(root);
  return 0;
}
