#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "corpus/picture_corpus.h"

namespace pp::test {

std::string TestData(const std::string& relative) {
  return std::string(PP_TESTDATA) + "/" + relative;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteBmp(const std::string& path, int width, int height,
              const std::function<Rgb(int, int)>& colour) {
  int stride = (width * 3 + 3) / 4 * 4;
  uint32_t data_size = uint32_t(stride * height), file_size = 54 + data_size;
  std::vector<uint8_t> bytes = corpus::BmpHeader(width, height, file_size, data_size);
  bytes.resize(file_size, 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = bytes.data() + 54 + size_t(height - 1 - y) * size_t(stride);
    for (int x = 0; x < width; ++x) {
      Rgb c = colour(x, y);
      row[3 * x] = c.b;
      row[3 * x + 1] = c.g;
      row[3 * x + 2] = c.r;
    }
  }
  WriteBytes(path, bytes);
}

void WriteSolidBmp(const std::string& path, int width, int height, Rgb colour) {
  WriteBmp(path, width, height, [colour](int, int) { return colour; });
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "photopick-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may take away permissions; give them back so everything goes.
  for (auto& e : std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec))
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::vector<uint8_t> WithExifOrientation(const std::vector<uint8_t>& jpeg, int orientation) {
  const std::vector<uint8_t> payload = corpus::ExifOrientationPayload(orientation);
  const size_t length = payload.size() + 2;
  std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
  out.insert(out.end(), payload.begin(), payload.end());
  if (jpeg.size() > 2) out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

std::vector<Rgb> Pixels(const TBitmap& bitmap) {
  std::vector<Rgb> out;
  out.reserve(size_t(bitmap.Width()) * size_t(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) out.push_back(bitmap.PixelAt(x, y));
  return out;
}

std::vector<int> Indexes(const TBitmap& bitmap) {
  std::vector<int> out;
  out.reserve(size_t(bitmap.Width()) * size_t(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) out.push_back(bitmap.IndexAt(x, y));
  return out;
}

}  // namespace pp::test
