// Decodes large generated GIF pictures with our decoder and with giflib and
// prints the time ratio (target: ours at most 1.2 times giflib's).
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/codecs/gif_decoder.h"
#include "reference_readers.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kWidth = 1920, kHeight = 1080;

struct Picture {
  const char* name;
  int noise;  // spread of the random part of each index; 0 gives long runs
  bool interlaced;
};

// Smooth gradients with some noise, like a photograph quantised to 256 colours.
uint8_t Index(int x, int y, int noise, uint32_t& seed) {
  // Unsigned arithmetic wraps modulo 2^32, so a fixed starting seed gives the same picture on each
  // run.
  seed = seed * 1664525u + 1013904223u;
  // The sum can pass 255 and is cut to a byte on return: at x = 1919, y = 1079 it is 239 + 215 +
  // 252 = 706, stored as 194 when noise is 0.
  int v = x / 8 + y / 5 + (x * y >> 13);
  // The seed's top byte is reduced to 0 to noise - 1: 16 adds 0 to 15, while 256 keeps the whole
  // byte and drowns the gradient. The test for 0 avoids a division by zero.
  return uint8_t(v + (noise ? int(seed >> 24) % noise : 0));
}

// giflib's output callback: UserData is the pointer given to EGifOpen, and returning n reports the
// whole piece as written.
int Append(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// Rows in the order the file stores them.
std::vector<int> RowOrder(bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < kHeight; ++y) rows.push_back(y);
    return rows;
  }
  // The four passes take rows 0, 8, 16, then 4, 12, then 2, 6, then 1, 3 and so on. With 1080 rows
  // that is 135 + 135 + 270 + 540, so each row comes exactly once.
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < kHeight; y += step[pass]) rows.push_back(y);
  return rows;
}

Bytes Encode(const Picture& p) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Append, &error);
  std::vector<GifColorType> colors(256);
  for (int i = 0; i < 256; ++i)
    colors[size_t(i)] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
  ColorMapObject* map = GifMakeMapObject(256, colors.data());
  EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, p.interlaced, nullptr);
  std::vector<GifPixelType> row(kWidth);
  uint32_t seed = 1;
  // EGifPutLine stores rows in the order given, so an interlaced picture has to be fed in pass
  // order. The seed advances in that order too.
  for (int y : RowOrder(p.interlaced)) {
    for (int x = 0; x < kWidth; ++x) row[size_t(x)] = Index(x, y, p.noise, seed);
    EGifPutLine(gif, row.data(), kWidth);
  }
  // Closing writes the end of the file through Append, so out is complete only after this call.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

void DecodeWithGiflib(const Bytes& file, Bytes& pixels) {
  bench::GiflibFile gif(file);
  const SavedImage& image = gif->SavedImages[0];
  pixels.assign(image.RasterBits, image.RasterBits + size_t(kWidth) * kHeight);
}

void DecodeWithOurs(const Bytes& file, pp::TBitmap& bitmap) {
  // A fresh picture each time, as the preview's bitmap takes over a new one.
  pp::GifDecoder gif;
  pp::TBitmap picture;
  pp::PictureTarget whole(picture);
  gif.Decode(file.data(), file.size(), whole);
  bitmap = std::move(picture);
}

// Best of several runs, in milliseconds.
double Time(const std::function<void()>& run) {
  // Starts above any real run, so the first one replaces it.
  double best = 1e30;
  for (int i = 0; i < 15; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main() {
  const Picture pictures[] = {
      {"gradient 256 colours", 0, false},
      {"noisy 256 colours", 16, false},
      {"noisy 256 colours, interlaced", 16, true},
      {"random 256 colours", 256, false},
  };
  std::printf("%-32s %9s %10s %10s %7s\n", "picture 1920x1080", "file KB", "ours ms", "giflib ms",
              "ratio");
  double worst = 0;
  for (const Picture& p : pictures) {
    Bytes file = Encode(p);
    Bytes reference;
    pp::TBitmap bitmap;
    DecodeWithGiflib(file, reference);
    DecodeWithOurs(file, bitmap);
    // Compares palette indices, not colours. With both ends given, a difference in length counts
    // as well.
    if (!std::equal(bitmap.Pixels().begin(), bitmap.Pixels().end(), reference.begin(),
                    reference.end()))
      std::printf("%s: pixels differ from giflib\n", p.name);
    double ours = Time([&] { DecodeWithOurs(file, bitmap); });
    double theirs = Time([&] { DecodeWithGiflib(file, reference); });
    worst = std::max(worst, ours / theirs);
    std::printf("%-32s %9zu %10.2f %10.2f %7.2f\n", p.name, file.size() / 1024, ours, theirs,
                ours / theirs);
  }
  std::printf("worst ratio %.2f (target <= 1.20)\n", worst);
  return 0;
}
