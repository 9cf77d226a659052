#pragma once

#include <QImage>
#include <QWidget>

#include "platform/graphics/bitmap.h"

namespace pp {

// Shows one picture, always opaque: at its natural size from the top left,
// or with stretch on over the whole client area, sampled like every other
// stretch in the program, in the screen's own device pixels. The picture is
// its own: it takes the pixels over from the bitmap it is given (or copies
// them), so that bitmap may be reused at once. What is painted is converted
// once per size, not at every paint.
class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent = nullptr);

  void SetPicture(const TBitmap& picture);
  // Takes the pixels themselves; picture is left empty.
  void TakePicture(TBitmap& picture);
  const TBitmap& Picture() const { return picture_; }
  // On: the control takes the picture's size now and whenever it changes.
  void SetAutoSize(bool on);
  bool AutoSize() const { return auto_size_; }
  void SetStretch(bool on);
  bool Stretch() const { return stretch_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage& Rendered();
  void PictureChanged();

  TBitmap picture_;
  bool auto_size_ = false;
  bool stretch_ = false;
  QImage rendered_;
  bool rendered_valid_ = false;
};

}  // namespace pp
