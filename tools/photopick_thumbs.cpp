// photopick-thumbs FOLDER OUTDIR [--face RRGGBB] [--threads N]: the thumbnail
// pass without a window. Scans FOLDER as the window does (in the order of the
// locale the environment names) and runs the same pass as the window over it
// (on N decoding threads instead of one per core, if given), writes OUTDIR/NNNN.ppm, prints
// "INDEX NAME DECODE_MS TILE_MS" per file (NAME escaped, see EscapeName) and "N files, TOTAL_MS ms"
// at the end. A failing file ends the pass with its message alone on standard error and exit
// code 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "catalogue/image_file_list.h"
#include "thumbs/thumbnail_pass.h"
#include "tools/name_escape.h"
#include "tools/ppm.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool ParseFace(const std::string& hex, pp::Rgb& face) {
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
  face = {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return true;
}

std::string TilePath(const std::string& outdir, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "/%04d.ppm", index);
  return outdir + name;
}

bool ParseThreads(const std::string& text, int& threads) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  threads = std::atoi(text.c_str());
  return threads > 0;
}

// --scale R: tiles of round(80 R) pixels a side, as a window on a screen of
// R device pixels to the 96-dpi pixel draws them. A plain decimal number, at
// most 8: no screen is finer, and the tiles grow with the square of it.
bool ParseScale(const std::string& text, double& scale) {
  if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789.") != std::string::npos)
    return false;
  char* end = nullptr;
  scale = std::strtod(text.c_str(), &end);
  return *end == '\0' && scale > 0 && scale <= 8;
}

struct Options {
  pp::Rgb face{0xF0, 0xF0, 0xF0};
  int threads = 0;  // one per core
  double scale = 1;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  if (argc < 3) return false;
  for (int i = 3; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return false;
    if (name == "--face" && !ParseFace(argv[i + 1], o.face)) return false;
    if (name == "--threads" && !ParseThreads(argv[i + 1], o.threads)) return false;
    if (name == "--scale" && !ParseScale(argv[i + 1], o.scale)) return false;
    if (name != "--face" && name != "--threads" && name != "--scale") return false;
  }
  return true;
}

// Made with its parents, as `mkdir -p` would, so a script can name a fresh
// place for the tiles; a file in the way is refused before the pass starts.
void MakeOutdir(const std::string& outdir) {
  std::error_code error;
  std::filesystem::create_directories(outdir, error);
  if (!error && std::filesystem::is_directory(outdir, error)) return;
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  throw pp::Error("Cannot create folder \"" + outdir + "\". " + error.message());
}

int RunPass(std::string folder, const std::string& outdir, const Options& options) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  pp::TImageFileList files;
  files.ScanFolder(folder);
  pp::TThumbnailPass::Options pass_options;
  pass_options.threads = options.threads;
  pass_options.scale = options.scale;
  pp::TThumbnailPass pass(pass_options);
  const pp::Rgb face = options.face;
  Clock::time_point pass_start = Clock::now();
  pass.Run(
      files.Paths(), [face] { return face; },
      [&](const pp::PassTile& done) {
        files.SetCurrent(done.index);
        pp::WritePpm(TilePath(outdir, done.index), done.tile);
        std::printf("%d %s %.3f %.3f\n", done.index,
                    pp::EscapeName(files.CurrentFileName()).c_str(), done.decode_ms, done.tile_ms);
        std::fflush(stdout);
        return true;
      });
  std::printf("%d files, %.3f ms\n", files.Count(), MsSince(pass_start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: photopick-thumbs FOLDER OUTDIR [--face RRGGBB] [--threads N] "
                 "[--scale R]\n");
    return 2;
  }
  try {
    MakeOutdir(argv[2]);
    return RunPass(argv[1], argv[2], options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
