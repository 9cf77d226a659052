#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/png_format.h"
#include "platform/codecs/png_pixels.h"

namespace pp::png {

// Inflates the image data straight into row buffers, unfilters each row in
// place and hands it to the pixel writer, pass by pass for Adam7.
class RowDecoder {
 public:
  RowDecoder(const Header& header, PixelWriter& writer);
  ~RowDecoder();
  RowDecoder(const RowDecoder&) = delete;
  RowDecoder& operator=(const RowDecoder&) = delete;

  // Feeds the content of one image data chunk. Data after the last row is ignored.
  void Feed(const uint8_t* data, size_t size);
  bool Done() const { return pass_ >= kPasses; }

  // Bytes that the inflated image data holds, filter bytes included.
  static uint64_t InflatedSize(const Header& header);

 private:
  static constexpr int kPasses = 7;

  void StartPass(int pass);
  void FinishRow();

  const Header header_;
  PixelWriter& writer_;
  z_stream stream_{};
  int pass_ = -1;
  uint32_t pass_width_ = 0, pass_height_ = 0, row_ = 0;
  size_t row_size_ = 0;  // filter byte included
  size_t filled_ = 0;
  size_t pixel_bytes_ = 1;
  std::vector<uint8_t> current_, previous_;
};

// Reverses the row filter `type` on `row` (n bytes) against the row above.
// Returns false for an unknown filter type.
bool Unfilter(int type, uint8_t* row, const uint8_t* above, size_t n, size_t pixel_bytes);

}  // namespace pp::png
