/*
 * Decodes compressed PNG image data into rows as it arrives. Feed inflates into a batch of row
 * slots, FinishRows unfilters each complete row in place and passes it to the writer, and
 * StartPass sets the row size and batch for the next pass that has pixels. The data may be split
 * anywhere between calls, as the zlib stream and the count of bytes filled carry over. Rows must
 * be finished in order, since a filter may rebuild a row from the finished one above it.
 */
#include "platform/codecs/png_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pp::png {
namespace {

struct PassGeometry {
  uint32_t x0, y0, dx, dy;
};
constexpr PassGeometry kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// A picture without interlace runs as the last pass alone, so the same step past kPasses ends both
// kinds.
constexpr PassGeometry kWhole = {0, 0, 1, 1};

uint32_t PassSpan(uint32_t size, uint32_t start, uint32_t step) {
  // Rounds up: size 10, start 4, step 8 gives (6 + 7) / 8 = 1. The test keeps the unsigned
  // subtraction from wrapping when the picture ends before the pass begins.
  return size > start ? (size - start + step - 1) / step : 0;
}

// Must run left to right, as row[i - bpp] has to be restored already.
void UnfilterSub(uint8_t* row, size_t n, size_t bpp) {
  for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
}

void UnfilterUp(uint8_t* row, const uint8_t* above, size_t n) {
  for (size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + above[i]);
}

void UnfilterAverage(uint8_t* row, const uint8_t* above, size_t n, size_t bpp) {
  for (size_t i = 0; i < bpp && i < n; ++i) row[i] = uint8_t(row[i] + (above[i] >> 1));
  // The sum is an int, so 200 and 100 average to 150 instead of wrapping at 8 bits.
  for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + ((row[i - bpp] + above[i]) >> 1));
}

inline uint8_t Paeth(int a, int b, int c) {
  // These are the distances of a + b - c from a, b and c. With a = 10, b = 20, c = 12 they are 8,
  // 2 and 6, so b is chosen; ties go to a, then b.
  int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

void UnfilterPaeth(uint8_t* row, const uint8_t* above, size_t n, size_t bpp) {
  // With nothing to the left, the predictor comes down to the byte above.
  for (size_t i = 0; i < bpp && i < n; ++i) row[i] = uint8_t(row[i] + above[i]);
  for (size_t i = bpp; i < n; ++i)
    row[i] = uint8_t(row[i] + Paeth(row[i - bpp], above[i], above[i - bpp]));
}

}  // namespace

bool Unfilter(int type, uint8_t* row, const uint8_t* above, size_t n, size_t pixel_bytes) {
  switch (type) {
    case 0:
      return true;
    case 1:
      UnfilterSub(row, n, pixel_bytes);
      return true;
    case 2:
      UnfilterUp(row, above, n);
      return true;
    case 3:
      UnfilterAverage(row, above, n, pixel_bytes);
      return true;
    case 4:
      UnfilterPaeth(row, above, n, pixel_bytes);
      return true;
    default:
      return false;
  }
}

uint64_t RowDecoder::InflatedSize(const Header& header) {
  uint64_t total = 0;
  for (int pass = header.interlace ? 0 : kPasses - 1; pass < kPasses; ++pass) {
    const PassGeometry& g = header.interlace ? kAdam7[pass] : kWhole;
    uint32_t w = PassSpan(header.width, g.x0, g.dx), h = PassSpan(header.height, g.y0, g.dy);
    if (w && h) total += uint64_t(h) * (header.RowBytes(w) + 1);
  }
  return total;
}

RowDecoder::RowDecoder(const Header& header, PixelWriter& writer)
    : header_(header), writer_(writer) {
  int rc = inflateInit(&stream_);
  if (rc != Z_OK) FailInflate(rc);
  // Filters work on whole bytes, so pixels smaller than a byte use a distance of 1.
  pixel_bytes_ = std::max<size_t>(1, size_t(header.BitsPerPixel()) / 8);
  const size_t widest = header.RowBytes(header.width) + 1;
  // Holds at least slot 0 and one more row of the widest pass. If that row takes 3001 bytes, the
  // buffer has 68537: 22 slots, 21 of them for the batch.
  buffer_.resize(std::max(2 * widest, widest + kBatchBytes));
  StartPass(header.interlace ? 0 : kPasses - 1);
}

RowDecoder::~RowDecoder() { inflateEnd(&stream_); }

void RowDecoder::StartPass(int pass) {
  // Tiny pictures leave some Adam7 passes empty: they hold no rows at all.
  for (pass_ = pass; pass_ < kPasses; ++pass_) {
    const PassGeometry& g = header_.interlace ? kAdam7[pass_] : kWhole;
    pass_width_ = PassSpan(header_.width, g.x0, g.dx);
    pass_height_ = PassSpan(header_.height, g.y0, g.dy);
    if (pass_width_ && pass_height_) break;
  }
  first_row_ = 0;
  filled_ = finished_ = 0;
  row_size_ = header_.RowBytes(pass_width_) + 1;
  batch_rows_ = std::min<size_t>(buffer_.size() / row_size_ - 1, pass_height_);
  // The first row of a pass has no row above it, and its filter must read zeros there.
  std::memset(buffer_.data(), 0, row_size_);
}

// Unfilters and hands on every row of the batch that inflate has completed.
void RowDecoder::FinishRows() {
  const PassGeometry& g = header_.interlace ? kAdam7[pass_] : kWhole;
  // A row inflated only in part stays in its slot until a later call completes it.
  for (size_t complete = filled_ / row_size_; finished_ < complete; ++finished_) {
    uint8_t* row = Slot(finished_ + 1);
    if (!Unfilter(row[0], row + 1, Slot(finished_) + 1, row_size_ - 1, pixel_bytes_))
      Fail(Fault::kUnknownCritical);
    writer_.WriteRow(row + 1, g.y0 + uint32_t(first_row_ + finished_) * g.dy, g.x0, g.dx,
                     pass_width_);
  }
  if (finished_ < batch_rows_) return;
  first_row_ += uint32_t(batch_rows_);
  if (first_row_ == pass_height_) return StartPass(pass_ + 1);
  // The batch's last row, now unfiltered, is what the next batch's first row is filtered against.
  std::memcpy(Slot(0), Slot(batch_rows_), row_size_);
  filled_ = finished_ = 0;
  // Shrinks the final batch to the rows left, so that inflate stops at the end of the pass.
  batch_rows_ = std::min<size_t>(batch_rows_, pass_height_ - first_row_);
}

void RowDecoder::Feed(const uint8_t* data, size_t size) {
  stream_.next_in = const_cast<Bytef*>(data);
  while (size > 0 && !Done()) {
    // avail_in is a uInt, which may be narrower than size_t, so huge input goes in pieces; inflate
    // itself moves next_in on.
    uInt chunk = uInt(std::min<size_t>(size, 1u << 30));
    stream_.avail_in = chunk;
    while (stream_.avail_in > 0 && !Done()) {
      const size_t batch = batch_rows_ * row_size_;
      stream_.next_out = Slot(1) + filled_;
      stream_.avail_out = uInt(batch - filled_);
      int rc = inflate(&stream_, Z_NO_FLUSH);
      filled_ = batch - stream_.avail_out;
      // Comes before rc is checked, so that rows completed ahead of an error still reach the
      // writer.
      FinishRows();
      if (rc == Z_STREAM_END) {
        if (!Done()) Fail(Fault::kMissingParts);
        return;
      }
      if (rc != Z_OK) FailInflate(rc);
    }
    size -= chunk - stream_.avail_in;
  }
}

}  // namespace pp::png
