// photopick-thumbs FOLDER OUTDIR [--face RRGGBB]: the thumbnail pass without
// a window. Scans FOLDER, decodes and draws each tile as the window does,
// writes OUTDIR/NNNN.ppm, prints "INDEX NAME DECODE_MS TILE_MS" per file and
// "N files, TOTAL_MS ms" at the end. A failing file ends the pass with its
// message alone on standard error and exit code 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "catalogue/image_file_list.h"
#include "catalogue/loaders.h"
#include "thumbs/tile.h"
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

int RunPass(std::string folder, const std::string& outdir, pp::Rgb face) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  pp::TImageFileList files;
  files.ScanFolder(folder);
  pp::TJPEGImage jpeg;
  pp::TGIFImage gif;
  pp::TPNGObject png;
  pp::TBitmap source, tile;
  Clock::time_point pass_start = Clock::now();
  for (int i = 0; i < files.Count(); ++i) {
    files.SetCurrent(i);
    Clock::time_point start = Clock::now();
    pp::DecodeByKind(files.CurrentPath(), jpeg, gif, png, source);
    double decode_ms = MsSince(start);
    start = Clock::now();
    pp::DrawTile(tile, source, face);
    double tile_ms = MsSince(start);
    pp::WritePpm(TilePath(outdir, i), tile);
    std::printf("%d %s %.3f %.3f\n", i, files.CurrentFileName().c_str(), decode_ms, tile_ms);
    std::fflush(stdout);
  }
  std::printf("%d files, %.3f ms\n", files.Count(), MsSince(pass_start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pp::Rgb face{0xF0, 0xF0, 0xF0};
  bool ok =
      argc == 3 || (argc == 5 && std::string(argv[3]) == "--face" && ParseFace(argv[4], face));
  if (!ok) {
    std::fprintf(stderr, "usage: photopick-thumbs FOLDER OUTDIR [--face RRGGBB]\n");
    return 2;
  }
  try {
    return RunPass(argv[1], argv[2], face);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
