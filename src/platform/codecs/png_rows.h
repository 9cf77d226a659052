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
  // Rows are inflated several at a time: zlib's fast path needs room to write.
  static constexpr size_t kBatchBytes = 64 * 1024;

  void StartPass(int pass);
  void FinishRows();
  uint8_t* Slot(size_t i) { return buffer_.data() + i * row_size_; }

  const Header header_;
  PixelWriter& writer_;
  z_stream stream_{};
  int pass_ = -1;
  uint32_t pass_width_ = 0, pass_height_ = 0;
  uint32_t first_row_ = 0;  // row of the pass held in slot 1
  size_t row_size_ = 0;     // filter byte included
  size_t batch_rows_ = 0;   // rows inflated into slots 1.. in one go
  size_t filled_ = 0;       // bytes inflated into the batch so far
  size_t finished_ = 0;     // rows of the batch already handed on
  size_t pixel_bytes_ = 1;
  // Slot 0 holds the row above slot 1; the batch follows it.
  std::vector<uint8_t> buffer_;
};

// Reverses the row filter `type` on `row` (n bytes) against the row above.
// Returns false for an unknown filter type.
bool Unfilter(int type, uint8_t* row, const uint8_t* above, size_t n, size_t pixel_bytes);

}  // namespace pp::png
