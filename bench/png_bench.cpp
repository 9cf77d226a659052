// Decodes large generated PNG pictures with our decoder and with libpng and
// prints the time ratio (target: ours at most 1.2 times libpng's).
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/codecs/png_decoder.h"
#include "reference_readers.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Picture {
  const char* name;
  int colour_type;  // PNG_COLOR_TYPE_*
  bool interlaced;
};

constexpr int kWidth = 1920, kHeight = 1080;

// Smooth gradients with some noise, so the filters and the compressor see
// something like a photograph.
uint8_t Sample(int x, int y, int channel, uint32_t& seed) {
  // Runs once per channel of each pixel, so the channels get different noise. Unsigned wrapping
  // keeps the sequence the same on each run.
  seed = seed * 1664525u + 1013904223u;
  // Each channel has its own slope. Channel 0 at x = 800, y = 500 gives 100 + 300 + 97 = 497,
  // masked to 241. For channel 3 the y term is zero.
  int v = (x * (channel + 1) / 8 + y * (3 - channel) / 5 + (x * y >> 12)) & 0xFF;
  // The top three bits give 0 to 7, so the noise is -4 to 3 and 241 becomes 237 to 244. Near the
  // ends the cast wraps: 1 - 4 is stored as 253.
  return uint8_t(v + int(seed >> 29) - 4);
}

// Bytes per pixel at 8 bits a sample. A palette picture takes the default, one index byte.
int Channels(int colour_type) {
  switch (colour_type) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

Bytes Encode(const Picture& p) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands over the file piece by piece. The callback gets &out back through png_get_io_ptr,
  // so out has to stay in place until png_write_end is done.
  png_set_write_fn(
      png, &out,
      [](png_structp s, png_bytep data, size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(s));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, kWidth, kHeight, 8, p.colour_type,
               p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i * 7)};
  // A palette picture must have its PLTE chunk set before png_write_info writes the header. With
  // 256 entries, every value Sample can return is a valid index.
  if (p.colour_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 256);
  png_write_info(png, info);
  const int channels = Channels(p.colour_type);
  // The whole picture is held at once because png_write_image takes pointers to all rows and goes
  // over them several times for Adam7. For RGBA that is 1920 * 1080 * 4 = 8,294,400 bytes.
  std::vector<Bytes> rows(kHeight, Bytes(size_t(kWidth) * channels));
  std::vector<png_bytep> pointers;
  uint32_t seed = 1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < channels; ++c) rows[y][size_t(x) * channels + c] = Sample(x, y, c, seed);
    // The pointers stay valid because rows has its full size from the start and no row is resized.
    pointers.push_back(rows[y].data());
  }
  // Rows go in from top to bottom even for the interlaced picture, as libpng picks out the pixels
  // of each pass itself.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void DecodeWithLibpng(const Bytes& file, Bytes& pixels) { bench::ReadWithLibpng(file, pixels); }

struct Timing {
  // Both start above any expected run, so the first round replaces them.
  double ours_ms = 1e9, libpng_ms = 1e9;
};

// Best of several runs of each, taken in turn so that load from elsewhere on
// the machine falls on both alike.
Timing Time(const std::function<void()>& ours, const std::function<void()>& libpng) {
  Timing best;
  for (int i = 0; i < 25; ++i) {
    for (int which = 0; which < 2; ++which) {
      auto start = std::chrono::steady_clock::now();
      (which == 0 ? ours : libpng)();
      std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      // A reference, so the minimum goes straight into the field of the decoder just timed.
      double& slot = which == 0 ? best.ours_ms : best.libpng_ms;
      slot = std::min(slot, took.count());
    }
  }
  return best;
}

}  // namespace

int main() {
  const Picture pictures[] = {{"RGB", PNG_COLOR_TYPE_RGB, false},
                              {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, false},
                              {"palette", PNG_COLOR_TYPE_PALETTE, false},
                              {"RGB interlaced", PNG_COLOR_TYPE_RGB, true}};
  std::printf("%-16s %10s %10s %10s %7s\n", "1920x1080", "file KB", "ours ms", "libpng ms",
              "ratio");
  double worst = 0;
  for (const Picture& p : pictures) {
    const Bytes file = Encode(p);
    // The decoder and the reference buffer live across all rounds for one picture, while the
    // bitmap is made anew inside each timed run.
    pp::PngDecoder ours;
    Bytes reference;
    Timing t = Time(
        [&] {
          // A fresh picture each time, as the preview's bitmap takes over a new one.
          pp::TBitmap bitmap;
          pp::PictureTarget whole(bitmap);
          ours.Decode(file.data(), file.size(), whole);
        },
        [&] { DecodeWithLibpng(file, reference); });
    const double ours_ms = t.ours_ms, libpng_ms = t.libpng_ms;
    // Keeps the least favourable ratio: 12 ms against 10 ms counts as 1.20, just on the target.
    worst = std::max(worst, ours_ms / libpng_ms);
    std::printf("%-16s %10zu %10.2f %10.2f %7.2f\n", p.name, file.size() / 1024, ours_ms, libpng_ms,
                ours_ms / libpng_ms);
  }
  std::printf("worst ratio %.2f (target <= 1.20)\n", worst);
  return 0;
}
