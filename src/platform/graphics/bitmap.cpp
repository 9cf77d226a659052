#include "platform/graphics/bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/error.h"

namespace pp {

namespace {
constexpr size_t kKeptSlack = size_t(1) << 20;
// Rows of zeros at least this wide are mapped rather than filled.
constexpr size_t kMappedFillBytes = size_t(1) << 20;
}  // namespace

FillRow::FillRow(size_t size, uint8_t fill) : size_(size), fill_(fill) {
  if (fill == 0 && size >= kMappedFillBytes) {
    void* zeros =
        mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (zeros != MAP_FAILED) {
      mapped_ = static_cast<uint8_t*>(zeros);
      return;
    }
  }
  bytes_.assign(size, fill);
}

FillRow::~FillRow() {
  if (mapped_) munmap(mapped_, size_);
}

void FillRow::Swap(FillRow& other) noexcept {
  std::swap(size_, other.size_);
  std::swap(fill_, other.fill_);
  bytes_.swap(other.bytes_);
  std::swap(mapped_, other.mapped_);
}

void CheckPictureSize(int64_t width, int64_t height, int64_t max_pixels) {
  if (width < 0 || height < 0 || width > max_pixels || height > max_pixels ||
      (height > 0 && width > max_pixels / height))
    throw Error("Picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
                " pixels)");
}

void TBitmap::SetSize(int width, int height, int bpp) {
  Reshape(width, height, bpp);
  std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
}

void TBitmap::Reshape(int width, int height, int bpp, int64_t max_pixels) {
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)
    throw Error("Unsupported pixel format (" + std::to_string(bpp) + " bits per pixel)");
  CheckPictureSize(width, height, max_pixels);
  stride_ = (size_t(width) * size_t(bpp) + 7) / 8;
  const size_t bytes = stride_ * size_t(height);
  // A buffer that must grow is dropped first, so its old bytes are not
  // copied into the new one; one far too large for the new picture is
  // dropped too, so a single huge picture is not kept for good.
  const size_t capacity = pixels_.capacity();
  if (bytes > capacity || capacity / 4 > bytes + kKeptSlack) PixelBuffer().swap(pixels_);
  pixels_.resize(bytes);
  ForgetUnwritten();
  width_ = width;
  height_ = height;
  bpp_ = bpp;
  palette_.clear();
  transparent_ = false;
  transparent_color_ = {};
}

void TBitmap::Clear() { *this = TBitmap(); }

// Reshape has already given a picture that grew fresh storage, which takes
// memory only where rows are written; storage it kept is in memory anyway.
void TBitmap::LeaveRowsUnwritten(uint8_t fill) {
  if (Empty()) return;
  unwritten_.assign(size_t(height_), true);
  unwritten_count_ = height_;
  fill_row_ = FillRow(stride_, fill);
}

void TBitmap::WriteFill(int y) {
  std::memcpy(pixels_.data() + size_t(y) * stride_, fill_row_.data(), stride_);
  unwritten_[size_t(y)] = false;
  if (--unwritten_count_ == 0) ForgetUnwritten();
}

void TBitmap::ForgetUnwritten() {
  std::vector<bool>().swap(unwritten_);
  fill_row_ = FillRow();
  unwritten_count_ = 0;
}

int TBitmap::IndexAt(int x, int y) const { return RowIndex(ScanLine(y), x, bpp_); }

Rgb TBitmap::PixelAt(int x, int y) const {
  if (bpp_ == 24) {
    const uint8_t* p = ScanLine(y) + size_t(x) * 3;
    return {p[0], p[1], p[2]};
  }
  int i = IndexAt(x, y);
  return size_t(i) < palette_.size() ? palette_[size_t(i)] : Rgb{};
}

void TBitmap::RowToRgb(int y, uint8_t* out) const {
  if (width_ == 0) return;
  if (bpp_ == 24) {
    std::memcpy(out, ScanLine(y), size_t(width_) * 3);
    return;
  }
  for (int x = 0; x < width_; ++x, out += 3) {
    Rgb c = PixelAt(x, y);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
  }
}

void TBitmap::SetPixel24(int x, int y, Rgb c) {
  uint8_t* p = ScanLine(y) + size_t(x) * 3;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

void TBitmap::SetIndex(int x, int y, int index) { SetRowIndex(ScanLine(y), x, bpp_, index); }

}  // namespace pp
