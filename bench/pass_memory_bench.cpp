// Memory of a thumbnail pass: runs the pass's scan, decode and tile drawing
// over a generated folder of 200 pictures and reports how far the resident
// set grew after the first picture, against one picture's worth of pixels.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/image_file_list.h"
#include "catalogue/loaders.h"
#include "thumbs/tile.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// An uncompressed 24-bit bitmap file with a gradient.
void WriteBmp(const std::string& path, int w, int h, int seed) {
  size_t row = (size_t(w) * 3 + 3) & ~size_t(3);
  std::vector<uint8_t> b(54 + row * size_t(h), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, uint32_t(w));
  Put32(b, 22, uint32_t(h));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &b[54 + size_t(y) * row + size_t(x) * 3];
      p[0] = uint8_t(x + seed);
      p[1] = uint8_t(y);
      p[2] = uint8_t(x ^ y);
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(b.data()), b.size());
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "photopick-pass-memory";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const int kFiles = 200, kW = 1600, kH = 1200;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%d.bmp", i);
    WriteBmp((dir / name).string(), kW - (i % 7), kH, i);
  }

  pp::TImageFileList files;
  files.ScanFolder(dir.string());
  pp::TJPEGImage jpeg;
  pp::TGIFImage gif;
  pp::TPNGObject png;
  pp::TBitmap source, tile;
  long after_first = 0, after_second = 0;
  for (int i = 0; i < files.Count(); ++i) {
    files.SetCurrent(i);
    pp::DecodeByKind(files.CurrentPath(), jpeg, gif, png, source);
    pp::DrawTile(tile, source, {240, 240, 240});
    if (i == 0) after_first = ResidentKiB();
    if (i == 1) after_second = ResidentKiB();
  }
  long after_all = ResidentKiB();
  long picture = long(kW) * kH * 3 / 1024;
  std::printf(
      "%d pictures of %dx%d: resident %ld KiB after the first, %ld after the second, %ld after "
      "all\n",
      files.Count(), kW, kH, after_first, after_second, after_all);
  // A decode keeps the old picture until the new one is whole, and the heap
  // keeps that freed buffer: one picture's worth on top of the first.
  std::printf("growth from the second picture on: %ld KiB\n", after_all - after_second);
  std::printf("growth after the first picture: %ld KiB; one picture's worth: %ld KiB\n",
              after_all - after_first, picture);
  fs::remove_all(dir);
  return 0;
}
