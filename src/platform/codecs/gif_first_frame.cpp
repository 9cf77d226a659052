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
  return frame_.whole_screen && target_.Wants(y) ? target_.Row(y) : nullptr;
}

void FirstFrameRows::RowDone(int y, const uint8_t* row) {
  done_[size_t(y)] = 1;
  if (beyond_table_ >= 0 && !saw_beyond_ && frame_.width > 0)
    saw_beyond_ = std::memchr(row, beyond_table_, size_t(frame_.width)) != nullptr;
  const int screen_y = frame_.top + y;
  if (!target_.Wants(screen_y)) return;
  if (!frame_.whole_screen) {
    PaintRow(screen_y, row);
  } else if (uint8_t* out = target_.Row(screen_y); out != row && frame_.width > 0) {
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

// A whole picture's bitmap already reads white outside the frame, and index
// 0 in a frame that fills the screen, where nothing was written.
void FirstFrameRows::Finish() {
  const bool whole = !target_.Sampled();
  const std::vector<uint8_t> blank(size_t(frame_.width), 0);
  for (int y = target_.NextRow(0); y < target_.Height(); y = target_.NextRow(y + 1)) {
    const int frame_y = y - frame_.top;
    if (frame_y >= 0 && frame_y < frame_.height) {
      if (!done_[size_t(frame_y)] && !(whole && frame_.whole_screen))
        RowDone(frame_y, blank.data());
    } else if (!whole) {
      FillWhite(target_.Row(y), frame_.screen_width);
      target_.EndRow(y);
    }
  }
}

void PaintWhiteScreen(PictureTarget& target) {
  for (int y = target.NextRow(0); y < target.Height(); y = target.NextRow(y + 1)) {
    FillWhite(target.Row(y), target.Width());
    target.EndRow(y);
  }
}

}  // namespace pp::gif
