#include "platform/widgets/image_control.h"

#include <QPainter>
#include <utility>

#include "platform/graphics/canvas.h"
#include "platform/widgets/bitmap_image.h"

namespace pp {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const TBitmap& picture) {
  picture_ = picture;
  PictureChanged();
}

void TImage::TakePicture(TBitmap& picture) {
  picture_ = std::move(picture);
  picture.Clear();
  PictureChanged();
}

void TImage::PictureChanged() {
  picture_.ClearTransparent();
  rendered_valid_ = false;
  rendered_ = QImage();
  if (auto_size_) resize(picture_.Width(), picture_.Height());
  update();
}

void TImage::SetAutoSize(bool on) {
  auto_size_ = on;
  if (on) resize(picture_.Width(), picture_.Height());
}

void TImage::SetStretch(bool on) {
  stretch_ = on;
  rendered_valid_ = false;
  update();
}

// Stretched to the device pixels the control covers, so that a screen of
// finer resolution shows the picture's own pixels instead of a coarser
// stretch enlarged by the platform.
const QImage& TImage::Rendered() {
  const qreal ratio = devicePixelRatioF();
  const QSize logical = stretch_ ? size() : QSize(picture_.Width(), picture_.Height());
  const QSize target = (QSizeF(logical) * ratio).toSize();
  if (rendered_valid_ && rendered_.size() == target && rendered_.devicePixelRatio() == ratio)
    return rendered_;
  if (target == QSize(picture_.Width(), picture_.Height())) {
    rendered_ = ToQImage(picture_);
  } else {
    TBitmap scaled;
    scaled.SetSize(target.width(), target.height(), 24);
    TCanvas(scaled).StretchDraw({0, 0, target.width(), target.height()}, picture_);
    rendered_ = ToQImage(scaled);
  }
  rendered_.setDevicePixelRatio(ratio);
  rendered_valid_ = true;
  return rendered_;
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.Empty() || width() <= 0 || height() <= 0) return;
  // Not through the window's handler wrapper: an error box opened from inside
  // a paint would paint again on top of itself. A picture that cannot be
  // scaled is simply not drawn.
  try {
    const QImage& image = Rendered();
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), image);
  } catch (const std::exception&) {
    rendered_valid_ = false;
  }
}

}  // namespace pp
