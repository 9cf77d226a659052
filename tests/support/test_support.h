#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp::test {

// Path of a file under the shared test data folder.
std::string TestData(const std::string& relative);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);

// A bottom-up 24-bit bitmap file whose pixel (x, y) has colour(x, y).
void WriteBmp(const std::string& path, int width, int height,
              const std::function<Rgb(int, int)>& colour);
void WriteSolidBmp(const std::string& path, int width, int height, Rgb colour);

// A fresh directory, removed with everything in it at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A JPEG file with an APP1 Exif segment right after its start marker, whose
// IFD0 holds the orientation tag (little-endian TIFF).
std::vector<uint8_t> WithExifOrientation(const std::vector<uint8_t>& jpeg, int orientation);

// Every pixel of a bitmap as RGB, row-major, palette applied.
std::vector<Rgb> Pixels(const TBitmap& bitmap);

// Every index of an indexed bitmap, row-major.
std::vector<int> Indexes(const TBitmap& bitmap);

}  // namespace pp::test
