#pragma once

// Whole-file reads with the reference libraries, the yardstick the
// benchmarks measure our decoders against. Inputs are the benchmarks' own
// well-formed files, so errors are only reported, never recovered from.

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

struct PngRows {
  int width = 0, height = 0, channels = 0;
  size_t stride = 0;
};

// Decodes every row of a PNG, interlaced or not, into rows, stride apart.
inline PngRows ReadWithLibpng(const std::vector<uint8_t>& file, std::vector<uint8_t>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  struct Reader {
    const std::vector<uint8_t>* file;
    size_t pos;
  } reader{&file, 0};
  png_set_read_fn(png, &reader, [](png_structp s, png_bytep out, size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(s));
    std::memcpy(out, r->file->data() + r->pos, n);
    r->pos += n;
  });
  png_read_info(png, info);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  PngRows shape{int(png_get_image_width(png, info)), int(png_get_image_height(png, info)),
                png_get_channels(png, info), png_get_rowbytes(png, info)};
  rows.resize(shape.stride * size_t(shape.height));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < shape.height; ++y) pointers.push_back(&rows[size_t(y) * shape.stride]);
  png_read_image(png, pointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return shape;
}

// A GIF read whole by giflib, closed when it goes out of scope.
class GiflibFile {
 public:
  explicit GiflibFile(const std::vector<uint8_t>& file) : reader_{&file, 0} {
    int error = 0;
    gif_ = DGifOpen(&reader_, Read, &error);
    if (!gif_ || DGifSlurp(gif_) != GIF_OK) std::printf("giflib failed\n");
  }
  ~GiflibFile() {
    int error = 0;
    if (gif_) DGifCloseFile(gif_, &error);
  }
  GiflibFile(const GiflibFile&) = delete;
  GiflibFile& operator=(const GiflibFile&) = delete;

  const GifFileType& operator*() const { return *gif_; }
  const GifFileType* operator->() const { return gif_; }

 private:
  struct Reader {
    const std::vector<uint8_t>* file;
    size_t pos;
  };
  static int Read(GifFileType* gif, GifByteType* data, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    size_t count = std::min(size_t(n), r->file->size() - r->pos);
    std::memcpy(data, r->file->data() + r->pos, count);
    r->pos += count;
    return int(count);
  }

  Reader reader_;
  GifFileType* gif_ = nullptr;
};

}  // namespace bench
