/*
 * Reads a QImage back as plain RGB values, without alpha, in the same row by row order as the
 * Pixels overload for TBitmap, so that the two results can be compared directly.
 */
#pragma once

#include <QImage>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp::test {

inline Rgb RgbAt(const QImage& image, int x, int y) {
  QRgb c = image.pixel(x, y);
  return Rgb{uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))};
}

// Every pixel of an image as RGB, row-major.
inline std::vector<Rgb> Pixels(const QImage& image) {
  std::vector<Rgb> pixels;
  pixels.reserve(size_t(image.width()) * size_t(image.height()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels.push_back(RgbAt(image, x, y));
  return pixels;
}

}  // namespace pp::test
