#pragma once

#include <array>
#include <cstdint>

#include "platform/codecs/png_format.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture_target.h"

namespace pp::png {

// Lookup tables that one picture's row converters share.
struct ShowTables {
  std::array<uint8_t, 256> gamma;  // 8-bit sample -> shown value
  std::array<uint8_t, 256> gray;   // gray sample of depth <= 8 -> shown value, key included
  std::array<Rgb, 256> palette;    // index -> shown colour, composited over white
  int key[3] = {-1, -1, -1};       // raw transparent gray or RGB value; -1 for none
};

// Turns unfiltered rows into the bitmap's pixels: decides the bitmap format,
// applies gamma and composites transparent and translucent pixels over white.
class PixelWriter {
 public:
  // Begins the picture on `target` in the right format, with its palette
  // and, for single-colour transparency, its mark.
  PixelWriter(const Header& header, const Extras& extras, PictureTarget& target,
              int64_t max_pixels);

  // One unfiltered row of `count` pixels, shown at x0, x0 + dx, ... of row
  // y; converted only when the target keeps that row.
  void WriteRow(const uint8_t* raw, uint32_t y, uint32_t x0, uint32_t dx, uint32_t count) {
    if (!target_.Wants(int(y))) return;
    convert_(tables_, raw, target_.Row(int(y)), x0, dx, count);
    target_.EndRow(int(y), int(x0), int(dx));
  }

  using Converter = void (*)(const ShowTables&, const uint8_t* raw, uint8_t* dst, uint32_t x0,
                             uint32_t dx, uint32_t count);

 private:
  // True when the bitmap keeps palette indices.
  bool SetUpPalette(const Extras& extras);
  void SetUpKey(const Extras& extras);
  void Begin(int bpp);

  Header header_;
  PictureTarget& target_;
  int64_t max_pixels_;
  ShowTables tables_;
  Converter convert_ = nullptr;
};

}  // namespace pp::png
