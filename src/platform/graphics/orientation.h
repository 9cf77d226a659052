#pragma once

namespace pp {

// How the stored pixels of a picture must be turned to stand upright, numbered
// as the Exif orientation tag numbers it. Every other value means kUpright.
enum Orientation : int {
  kUpright = 1,
  kMirrorLeftRight = 2,
  kTurn180 = 3,
  kMirrorTopBottom = 4,
  kTranspose = 5,  // mirror along the top-left to bottom-right diagonal
  kTurnClockwise = 6,
  kTransverse = 7,  // mirror along the top-right to bottom-left diagonal
  kTurnCounterClockwise = 8,
};

// The orientation itself when it is 1..8, kUpright otherwise.
int ValidOrientation(int orientation);
// Whether the upright picture is as wide as the stored one is high.
bool SwapsSides(int orientation);

// Where each pixel of the upright picture lies in the stored one. The map is
// affine, so one step right or down in the upright picture is one fixed step
// through the stored picture: a row can be walked without a branch per pixel.
class OrientationMap {
 public:
  OrientationMap(int orientation, int stored_width, int stored_height);

  int UprightWidth() const { return upright_width_; }
  int UprightHeight() const { return upright_height_; }

  // Stored position of the upright pixel (x, y).
  int StoredX(int x, int y) const { return origin_x_ + x * right_x_ + y * down_x_; }
  int StoredY(int x, int y) const { return origin_y_ + x * right_y_ + y * down_y_; }

  // The stored step for one upright pixel to the right, and one row down.
  int RightX() const { return right_x_; }
  int RightY() const { return right_y_; }
  int DownX() const { return down_x_; }
  int DownY() const { return down_y_; }

 private:
  int upright_width_, upright_height_;
  int origin_x_, origin_y_;
  int right_x_, right_y_;
  int down_x_, down_y_;
};

}  // namespace pp
