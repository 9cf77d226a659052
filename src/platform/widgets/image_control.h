#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/graphics/bitmap.h"

namespace pp {

// Shows one picture, always opaque: at its natural size from the top left,
// or with stretch on over the whole client area, sampled like every other
// stretch in the program, in the screen's own device pixels. The picture is
// its own: it takes the pixels over from the bitmap it is given (or copies
// them). What is painted is converted once per size, not at every paint,
// into storage kept from picture to picture.
class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent = nullptr);

  // The device pixels that a stretch over `logical` pixels paints at
  // `ratio`, rounded as the window system rounds a control's size.
  static QSize DeviceSize(QSize logical, qreal ratio);

  void SetPicture(const TBitmap& picture);
  // Takes the pixels themselves and hands back the previous picture in
  // `picture`, so that the next one can be decoded into storage already in
  // memory. With `sampled`, the pixels are only those that the stretch to
  // the control's device size reads, as its screen's ratio is now: they
  // are painted one to one, and a paint that needs other pixels (the window
  // went to a screen of another ratio) asks for them (SetResample).
  void SwapPicture(TBitmap& picture, bool sampled = false);
  const TBitmap& Picture() const { return picture_; }
  bool Sampled() const { return sampled_; }
  // Runs, after the paint that found it, when the sample does not hold the
  // pixels the control paints; until new ones come, the sample is stretched.
  void SetResample(std::function<void()> resample) { resample_ = std::move(resample); }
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
  void AskResample(QSize target);

  TBitmap picture_;
  bool sampled_ = false;
  bool auto_size_ = false;
  bool stretch_ = false;
  std::function<void()> resample_;
  QSize resample_asked_;  // the device size a resample was last asked for
  TBitmap stretched_;
  QImage rendered_;
  bool rendered_valid_ = false;
};

}  // namespace pp
