/*
 * Takes the first frame's rows from the LZW decoder and puts them into the picture target, as
 * plain indexes or as RGB pixels. For each row the decoder asks Keeps, may ask DirectRow for a
 * place to write, and reports a kept row through RowDone. Finish must come after decoding, because
 * it uses the marks RowDone left to find the rows still missing.
 */
#include "platform/codecs/gif_first_frame.h"

#include <algorithm>
#include <cstring>

namespace pp::gif {

namespace {

void FillWhite(uint8_t* row, int width) {
  if (width > 0) std::memset(row, 0xFF, size_t(width) * 3);
}

}  // namespace

FirstFrameRows::FirstFrameRows(PictureTarget& target, const FrameGeometry& frame,
                               const std::vector<Rgb>& table, int beyond_table)
    : target_(target),
      frame_(frame),
      table_(table),
      beyond_table_(beyond_table),
      done_(size_t(frame.height), 0) {}

bool FirstFrameRows::Keeps(int y) {
  return (beyond_table_ >= 0 && !saw_beyond_) || target_.Wants(frame_.top + y);
}

uint8_t* FirstFrameRows::DirectRow(int y) {
  // A whole-screen frame has top 0, so y is already the screen row.
  return frame_.whole_screen && target_.Wants(y) ? target_.Row(y) : nullptr;
}

void FirstFrameRows::RowDone(int y, const uint8_t* row) {
  done_[size_t(y)] = 1;
  // Searched before the return below, since a row may be kept only for this search and not be
  // wanted by the target.
  if (beyond_table_ >= 0 && !saw_beyond_ && frame_.width > 0)
    saw_beyond_ = std::memchr(row, beyond_table_, size_t(frame_.width)) != nullptr;
  const int screen_y = frame_.top + y;
  if (!target_.Wants(screen_y)) return;
  if (!frame_.whole_screen) {
    PaintRow(screen_y, row);
  } else if (uint8_t* out = target_.Row(screen_y); out != row && frame_.width > 0) {
    // A row decoded in place already lies in the target, so only a spare row is copied.
    std::memcpy(out, row, size_t(frame_.width));
  }
  target_.EndRow(screen_y);
}

void FirstFrameRows::PaintRow(int screen_y, const uint8_t* row) {
  uint8_t* out = target_.Row(screen_y);
  FillWhite(out, frame_.screen_width);
  out += size_t(frame_.left) * 3;
  for (int x = 0; x < frame_.width; ++x, out += 3) {
    // The stand-in for indexes beyond the table shows black.
    const Rgb c = row[x] < table_.size() ? table_[row[x]] : Rgb{};
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
  }
}

void FirstFrameRows::Finish() {
  if (frame_.whole_screen) return;
  // Missing rows take the normal path as index 0, so they show the table's first colour between
  // white margins.
  const std::vector<uint8_t> index_0(size_t(frame_.width), 0);
  const int end = frame_.top + frame_.height;
  for (int y = target_.NextRow(frame_.top); y < end; y = target_.NextRow(y + 1))
    if (!done_[size_t(y - frame_.top)]) RowDone(y - frame_.top, index_0.data());
}

}  // namespace pp::gif
