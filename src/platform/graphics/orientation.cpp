#include "platform/graphics/orientation.h"

namespace pp {
namespace {

// Each orientation as up to three moves of the upright position (x, y) into
// the stored picture: swap x and y, then count x from the right and y from
// the bottom.
struct Moves {
  bool swap, from_right, from_bottom;
};

// Indexed by orientation - 1.
constexpr Moves kMoves[] = {
    {false, false, false},  // kUpright
    {false, true, false},   // kMirrorLeftRight
    {false, true, true},    // kTurn180
    {false, false, true},   // kMirrorTopBottom
    {true, false, false},   // kTranspose
    {true, false, true},    // kTurnClockwise
    {true, true, true},     // kTransverse
    {true, true, false},    // kTurnCounterClockwise
};

}  // namespace

int ValidOrientation(int orientation) {
  return orientation >= kUpright && orientation <= kTurnCounterClockwise ? orientation : kUpright;
}

bool SwapsSides(int orientation) { return kMoves[ValidOrientation(orientation) - 1].swap; }

OrientationMap::OrientationMap(int orientation, int stored_width, int stored_height) {
  const Moves& m = kMoves[ValidOrientation(orientation) - 1];
  upright_width_ = m.swap ? stored_height : stored_width;
  upright_height_ = m.swap ? stored_width : stored_height;
  const int sign_x = m.from_right ? -1 : 1, sign_y = m.from_bottom ? -1 : 1;
  origin_x_ = m.from_right ? stored_width - 1 : 0;
  origin_y_ = m.from_bottom ? stored_height - 1 : 0;
  right_x_ = m.swap ? 0 : sign_x;
  down_x_ = m.swap ? sign_x : 0;
  right_y_ = m.swap ? sign_y : 0;
  down_y_ = m.swap ? 0 : sign_y;
}

}  // namespace pp
