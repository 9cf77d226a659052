#include "platform/widgets/image_control.h"

#include <QPainter>
#include <QPointer>
#include <utility>
#include <vector>

#include "platform/graphics/canvas.h"

namespace pp {

namespace {

// Into `image`'s own storage when it has the size, so that a new picture
// of the same size costs no fresh memory.
void ToRgb32(const TBitmap& bitmap, QImage& image) {
  const QSize size(bitmap.Width(), bitmap.Height());
  if (image.size() != size || image.format() != QImage::Format_RGB32 || !image.isDetached())
    image = QImage(size, QImage::Format_RGB32);
  std::vector<uint8_t> rgb(bitmap.Bpp() == 24 ? 0 : size_t(bitmap.Width()) * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* in = bitmap.ScanLine(y);
    if (!rgb.empty()) {
      bitmap.RowToRgb(y, rgb.data());
      in = rgb.data();
    }
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
  }
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

QSize TImage::DeviceSize(QSize logical, qreal ratio) { return (QSizeF(logical) * ratio).toSize(); }

void TImage::SetPicture(const TBitmap& picture) {
  picture_ = picture;
  sampled_ = false;
  PictureChanged();
}

void TImage::SwapPicture(TBitmap& picture, bool sampled) {
  std::swap(picture_, picture);
  sampled_ = sampled;
  PictureChanged();
}

void TImage::PictureChanged() {
  picture_.ClearTransparent();
  rendered_valid_ = false;
  resample_asked_ = QSize();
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

// Queued: what the owner does to get the pixels (decoding, and a message
// should that fail) must not happen inside a paint. Asked once per size.
void TImage::AskResample(QSize target) {
  if (!resample_ || resample_asked_ == target) return;
  resample_asked_ = target;
  QMetaObject::invokeMethod(
      this,
      [self = QPointer<TImage>(this)] {
        if (self && self->resample_) self->resample_();
      },
      Qt::QueuedConnection);
}

// Stretched to the device pixels the control covers, so that a screen of
// finer resolution shows the picture's own pixels instead of a coarser
// stretch enlarged by the platform. A sample made for those pixels is
// painted as it is.
const QImage& TImage::Rendered() {
  const qreal ratio = devicePixelRatioF();
  const QSize picture(picture_.Width(), picture_.Height());
  const QSize target = DeviceSize(stretch_ ? size() : picture, ratio);
  if (rendered_valid_ && rendered_.size() == target && rendered_.devicePixelRatio() == ratio)
    return rendered_;
  if (sampled_ && target != picture) AskResample(target);
  if (target == picture) {
    ToRgb32(picture_, rendered_);
  } else {
    if (stretched_.Width() != target.width() || stretched_.Height() != target.height() ||
        stretched_.Bpp() != 24)
      stretched_.Reshape(target.width(), target.height(), 24);
    TCanvas(stretched_).StretchDraw({0, 0, target.width(), target.height()}, picture_);
    ToRgb32(stretched_, rendered_);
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
