/*
 * Loads a GIF as palette indexes and copies them into a bitmap on request. Both loaders end in
 * LoadFromData, which replaces picture_. AssignTo only reads picture_ and picks the layout: 8-bit
 * indexes with their palette, or 24-bit colours on a white screen.
 */
#include "platform/codecs/gif_image.h"

#include <algorithm>

#include "platform/codecs/gif_parser.h"
#include "platform/files/files.h"

namespace pp {

void TGIFImage::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> data = ReadPictureFile(path);
  LoadFromData(data.data(), data.size());
}

void TGIFImage::LoadFromData(const uint8_t* data, size_t size) {
  // A failed load must not leave the previous picture behind.
  picture_ = gif::Picture();
  picture_ = gif::Parser(data, size, lzw_, image_data_).Parse();
}

void TGIFImage::AssignTo(TBitmap& bitmap) const {
  if (picture_.whole_screen)
    AssignWholeScreen(bitmap);
  else
    AssignOnWhite(bitmap);
}

void TGIFImage::AssignWholeScreen(TBitmap& bitmap) const {
  const gif::Picture& p = picture_;
  // Sized before the copy, which writes straight into the bitmap's pixels and does not grow them.
  bitmap.SetSize(p.width, p.height, 8);
  std::copy(p.indexes.begin(), p.indexes.end(), bitmap.Pixels().begin());
  bitmap.Palette() = p.colors;
}

void TGIFImage::AssignOnWhite(TBitmap& bitmap) const {
  const gif::Picture& p = picture_;
  bitmap.SetSize(p.screen_width, p.screen_height, 24);
  std::fill(bitmap.Pixels().begin(), bitmap.Pixels().end(), uint8_t(0xFF));
  for (int y = 0; y < p.height; ++y) {
    // Index rows are packed p.width apart, while the bitmap takes three bytes a pixel: with left
    // 10, painting starts at byte 30 of the row.
    const uint8_t* src = p.indexes.data() + size_t(y) * size_t(p.width);
    uint8_t* dst = bitmap.ScanLine(p.top + y) + size_t(p.left) * 3;
    for (int x = 0; x < p.width; ++x, dst += 3) {
      const Rgb& c = p.colors[src[x]];
      dst[0] = c.r;
      dst[1] = c.g;
      dst[2] = c.b;
    }
  }
}

}  // namespace pp
