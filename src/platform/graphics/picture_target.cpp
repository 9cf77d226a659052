#include "platform/graphics/picture_target.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/canvas.h"
#include "platform/graphics/orientation.h"

namespace pp {

namespace {

void CopyPixel(const uint8_t* from, int from_x, uint8_t* to, int to_x, int bpp) {
  if (bpp == 24)
    std::memcpy(to + size_t(to_x) * 3, from + size_t(from_x) * 3, 3);
  else
    SetRowIndex(to, to_x, bpp, RowIndex(from, from_x, bpp));
}

bool InPass(int x, int x0, int dx) { return x >= x0 && (x - x0) % dx == 0; }

}  // namespace

void PictureTarget::SetOrientation(int orientation) {
  orientation_ = ValidOrientation(orientation);
}

void PictureTarget::Begin(int width, int height, int bpp, int64_t max_pixels,
                          std::optional<uint8_t> blank) {
  CheckPictureSize(width, height, max_pixels);
  blank_ = blank;
  stored_width_ = width;
  stored_height_ = height;
  const bool swap = SwapsSides(orientation_);
  width_ = swap ? height : width;
  height_ = swap ? width : height;
  row_bytes_ = (size_t(width) * size_t(bpp) + 7) / 8;
  strip_rows_ = 0;
  if (!Sampled() && swap && bpp == 24) strip_.resize(row_bytes_ * kStripRows);
  if (Sampled()) {
    BeginSampled(bpp);
    delivered_.assign(rows_.size(), false);
    return;
  }
  bitmap_.Reshape(width_, height_, bpp, max_pixels);
  if (blank) bitmap_.LeaveRowsUnwritten(*blank);
}

// Only a sampled picture has anything to fill: a whole one's rows read as
// the blank value until written.
void PictureTarget::Finish() {
  if (!Sampled() || !blank_) return;
  const uint8_t blank[3] = {*blank_, *blank_, *blank_};
  const int bpp = bitmap_.Bpp();
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (delivered_[i]) continue;
    auto [first, last] =
        std::equal_range(samples_.begin(), samples_.end(), Sample{rows_[i], 0, 0, 0});
    for (auto s = first; s != last; ++s) CopyPixel(blank, 0, bitmap_.ScanLine(s->y), s->x, bpp);
  }
}

// The sampled bitmap holds the upright pixels that the stretch reads; each
// of them is looked up in the stored picture once, here. Which stored row a
// sampled pixel needs depends on its row alone (its column alone when the
// picture is turned a quarter), and monotonically, so walking that side in
// the right direction lists the pixels by stored row without sorting.
void PictureTarget::BeginSampled(int bpp) {
  Size size = width_ > 0 && height_ > 0 ? stretch_(width_, height_) : Size{};
  if (size.width <= 0 || size.height <= 0) size = {};
  bitmap_.SetSize(size.width, size.height, bpp);
  samples_.clear();
  rows_.clear();
  if (size.width == 0) return;
  const OrientationMap map(orientation_, stored_width_, stored_height_);
  const bool swap = SwapsSides(orientation_);
  const int outer = swap ? size.width : size.height, inner = swap ? size.height : size.width;
  auto sample = [&](int k, int m) {
    const int x = swap ? k : m, y = swap ? m : k;
    const int ux = StretchSource(x, size.width, width_),
              uy = StretchSource(y, size.height, height_);
    return Sample{map.StoredY(ux, uy), map.StoredX(ux, uy), x, y};
  };
  const bool descending = sample(0, 0).stored_y > sample(outer - 1, 0).stored_y;
  for (int i = 0; i < outer; ++i) {
    const int k = descending ? outer - 1 - i : i;
    for (int m = 0; m < inner; ++m) samples_.push_back(sample(k, m));
    if (rows_.empty() || rows_.back() != samples_.back().stored_y)
      rows_.push_back(samples_.back().stored_y);
  }
}

int PictureTarget::NextRow(int y) const {
  if (stop_) stop_->ThrowIfRaisedAtRow();
  if (!Sampled()) return std::min(y, stored_height_);
  auto next = std::lower_bound(rows_.begin(), rows_.end(), y);
  return next == rows_.end() ? stored_height_ : *next;
}

void PictureTarget::EndRow(int y, int x0, int dx) {
  if (Direct()) return;
  if (!Sampled()) return Scatter(y, x0, dx);
  if (auto row = std::lower_bound(rows_.begin(), rows_.end(), y); row != rows_.end() && *row == y)
    delivered_[size_t(row - rows_.begin())] = true;
  const int bpp = bitmap_.Bpp();
  auto [first, last] = std::equal_range(samples_.begin(), samples_.end(), Sample{y, 0, 0, 0});
  for (auto s = first; s != last; ++s)
    if (InPass(s->stored_x, x0, dx))
      CopyPixel(row_.data(), s->stored_x, bitmap_.ScanLine(s->y), s->x, bpp);
}

// Puts a stored row where it belongs in the upright picture: a row of it,
// or a column when the picture is turned a quarter.
void PictureTarget::Scatter(int y, int x0, int dx) {
  if (!strip_.empty() && x0 == 0 && dx == 1 &&
      (strip_rows_ == 0 || y == strip_first_ + strip_rows_)) {
    if (strip_rows_ == 0) strip_first_ = y;
    std::memcpy(strip_.data() + size_t(strip_rows_++) * row_bytes_, row_.data(), row_bytes_);
    if (strip_rows_ == kStripRows || y == stored_height_ - 1) FlushStrip();
    return;
  }
  FlushStrip();
  if (x0 >= stored_width_) return;
  const OrientationMap map(orientation_, stored_width_, stored_height_);
  const int bpp = bitmap_.Bpp();
  // The upright pixel that shows stored (x, y) is found by walking the map
  // backwards: each stored step is one upright step right or down.
  if (!SwapsSides(orientation_)) {
    uint8_t* out = bitmap_.ScanLine((y - map.StoredY(0, 0)) * map.DownY());
    for (int x = x0; x < stored_width_; x += dx)
      CopyPixel(row_.data(), x, out, (x - map.StoredX(0, 0)) * map.RightX(), bpp);
    return;
  }
  const int ux = (y - map.StoredY(0, 0)) * map.RightY();
  for (int x = x0; x < stored_width_; x += dx)
    CopyPixel(row_.data(), x, bitmap_.ScanLine((x - map.StoredX(0, 0)) * map.DownX()), ux, bpp);
}

// The gathered stored rows are consecutive upright columns: each stored
// column becomes a run of strip_rows_ pixels on one upright row.
void PictureTarget::FlushStrip() {
  if (strip_rows_ == 0) return;
  const OrientationMap map(orientation_, stored_width_, stored_height_);
  const int first_x = (strip_first_ - map.StoredY(0, 0)) * map.RightY();
  const int step = map.RightY();  // upright columns run the other way when -1
  const size_t stride = row_bytes_;
  const ptrdiff_t out_step = ptrdiff_t(step) * 3;
  for (int x = 0; x < stored_width_; ++x) {
    const int uy = (x - map.StoredX(0, 0)) * map.DownX();
    uint8_t* out = bitmap_.ScanLine(uy) + size_t(first_x) * 3;
    const uint8_t* in = strip_.data() + size_t(x) * 3;
    for (int r = 0; r < strip_rows_; ++r, in += stride, out += out_step) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  strip_rows_ = 0;
}

// Turned as a decoder's rows are, so that a picture is turned one way only.
// A turned row is written pixel by pixel, never the bits that pad its last
// byte: they start zero, as after SetSize.
TBitmap Upright(const TBitmap& stored, int orientation) {
  TBitmap out;
  PictureTarget target(out);
  target.SetOrientation(orientation);
  target.Begin(stored.Width(), stored.Height(), stored.Bpp());
  std::fill(out.Pixels().begin(), out.Pixels().end(), uint8_t(0));
  out.Palette() = stored.Palette();
  if (stored.Transparent()) out.SetTransparent(stored.TransparentColor());
  if (stored.Empty()) return out;
  for (int y = 0; y < stored.Height(); ++y) {
    std::memcpy(target.Row(y), stored.ScanLine(y), stored.Stride());
    target.EndRow(y);
  }
  return out;
}

}  // namespace pp
