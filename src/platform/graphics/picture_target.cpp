#include "platform/graphics/picture_target.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/canvas.h"

namespace pp {

namespace {

int PackedIndex(const uint8_t* row, int x, int bpp) {
  if (bpp == 8) return row[x];
  const size_t bit = size_t(x) * size_t(bpp);
  return (row[bit >> 3] >> (8 - bpp - int(bit & 7))) & ((1 << bpp) - 1);
}

void PutPacked(uint8_t* row, int x, int bpp, int index) {
  if (bpp == 8) {
    row[x] = uint8_t(index);
    return;
  }
  const size_t bit = size_t(x) * size_t(bpp);
  const int shift = 8 - bpp - int(bit & 7);
  const int mask = ((1 << bpp) - 1) << shift;
  row[bit >> 3] = uint8_t((row[bit >> 3] & ~mask) | ((index << shift) & mask));
}

std::vector<int> SampledPositions(int count, int source_length) {
  std::vector<int> positions(static_cast<size_t>(count));
  for (int d = 0; d < count; ++d) positions[size_t(d)] = StretchSource(d, count, source_length);
  return positions;
}

}  // namespace

void PictureTarget::Begin(int width, int height, int bpp, int64_t max_pixels) {
  CheckPictureSize(width, height, max_pixels);
  width_ = width;
  height_ = height;
  if (!Sampled()) {
    bitmap_.Reshape(width, height, bpp, max_pixels);
    return;
  }
  Size size = width > 0 && height > 0 ? stretch_(width, height) : Size{};
  size.width = std::max(size.width, 0);
  size.height = std::max(size.height, 0);
  if (size.width == 0 || size.height == 0) size = {};
  bitmap_.SetSize(size.width, size.height, bpp);
  sampled_columns_ = SampledPositions(size.width, width);
  sampled_rows_ = SampledPositions(size.height, height);
  row_.resize((size_t(width) * size_t(bpp) + 7) / 8);
}

int PictureTarget::NextRow(int y) const {
  if (!Sampled()) return std::min(y, height_);
  auto next = std::lower_bound(sampled_rows_.begin(), sampled_rows_.end(), y);
  return next == sampled_rows_.end() ? height_ : *next;
}

void PictureTarget::EndRow(int y, int x0, int dx) {
  if (!Sampled()) return;
  auto [first, last] = std::equal_range(sampled_rows_.begin(), sampled_rows_.end(), y);
  for (auto it = first; it != last; ++it) {
    uint8_t* out = bitmap_.ScanLine(int(it - sampled_rows_.begin()));
    if (it != first && dx == 1)
      std::memcpy(out, bitmap_.ScanLine(int(first - sampled_rows_.begin())), bitmap_.Stride());
    else
      Gather(row_.data(), out, x0, dx);
  }
}

// Copies the sampled columns that this part of the row holds.
void PictureTarget::Gather(const uint8_t* row, uint8_t* out, int x0, int dx) const {
  const int bpp = bitmap_.Bpp();
  for (size_t i = 0; i < sampled_columns_.size(); ++i) {
    const int x = sampled_columns_[i];
    if (x < x0 || (x - x0) % dx != 0) continue;
    if (bpp == 24)
      std::memcpy(out + 3 * i, row + 3 * size_t(x), 3);
    else
      PutPacked(out, int(i), bpp, PackedIndex(row, x, bpp));
  }
}

}  // namespace pp
