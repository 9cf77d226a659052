#pragma once

#include <cstdint>
#include <vector>

#include "platform/codecs/gif_lzw.h"
#include "platform/graphics/picture_target.h"

namespace pp::gif {

// Where the first frame lies on the logical screen, clipped to it.
struct FrameGeometry {
  int screen_width = 0, screen_height = 0;
  // The frame is exactly as large as the screen and is shown as it is: an
  // 8-bit picture with its colour table.
  bool whole_screen = false;
  int left = 0, top = 0, width = 0, height = 0;  // visible part, screen coordinates
};

// Turns the rows of the first frame into the picture: the indexes
// themselves for a whole-screen frame, otherwise colours painted opaque on a
// white screen. Rows the frame leaves out are index 0 inside it and white
// outside.
class FirstFrameRows : public FrameSink {
 public:
  FirstFrameRows(PictureTarget& target, const FrameGeometry& frame, const std::vector<Rgb>& table,
                 int beyond_table);

  // The rows the target wants and, while the stand-in beyond the table is
  // watched for and not yet seen, every row: whether the table gains black
  // depends on them all.
  bool Keeps(int y) override;
  uint8_t* DirectRow(int y) override;
  void RowDone(int y, const uint8_t* row) override;
  // The frame's rows its data did not reach show index 0; on a frame that
  // fills the screen that is the blank value, left to the target.
  void Finish();
  // Whether a shown index named the stand-in beyond the colour table.
  bool SawBeyondTable() const { return saw_beyond_; }

 private:
  void PaintRow(int screen_y, const uint8_t* row);

  PictureTarget& target_;
  const FrameGeometry frame_;
  const std::vector<Rgb>& table_;
  const int beyond_table_;  // -1 when nothing is to be watched
  bool saw_beyond_ = false;
  std::vector<uint8_t> done_;  // per visible frame row
};

}  // namespace pp::gif
