/*
 * Reads and writes the files that tests work on, and unpacks bitmaps into vectors that compare
 * with ==. A std::exception from the corpus file calls becomes a non-fatal test failure, so the
 * calling test runs on. Text and bitmaps are built in memory first and reach the disk through
 * WriteBytes. A TempDir owns its directory, so it has to outlive every use of the files in it.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <exception>
#include <filesystem>

#include "corpus/picture_corpus.h"

namespace pp::test {

std::string TestData(const std::string& relative) {
  return std::string(PP_TESTDATA) + "/" + relative;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  try {
    return corpus::ReadFile(path);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    // The failure is already recorded; the caller goes on with an empty vector, the same as for an
    // empty file.
    return {};
  }
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  try {
    corpus::WriteFile(path, bytes);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void WriteBmp(const std::string& path, int width, int height,
              const std::function<Rgb(int, int)>& colour) {
  const size_t data_size = corpus::BmpStride(width) * size_t(height);
  std::vector<uint8_t> bytes =
      corpus::BmpHeader(width, height, 54 + data_size, uint32_t(data_size));
  std::vector<uint8_t> rgb(size_t(width) * 3);
  // Rows are stored bottom-up: with height 2, row 1 is written first and then row 0.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      rgb[size_t(x) * 3] = c.r;
      rgb[size_t(x) * 3 + 1] = c.g;
      rgb[size_t(x) * 3 + 2] = c.b;
    }
    const std::vector<uint8_t> row = corpus::BmpRow(rgb.data(), width);
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  WriteBytes(path, bytes);
}

void WriteSolidBmp(const std::string& path, int width, int height, Rgb colour) {
  WriteBmp(path, width, height, [colour](int, int) { return colour; });
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "photopick-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
  // mkdtemp fills in the X's of pattern in place, so the path is taken only after the call.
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
  // The segment length counts its own two bytes but not the marker: a payload of 32 bytes gives
  // 34, stored high byte first as 00 22.
  const size_t length = payload.size() + 2;
  std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
  out.insert(out.end(), payload.begin(), payload.end());
  // Skips the input's own start marker, which out already begins with.
  if (jpeg.size() > 2) out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

std::vector<Rgb> Pixels(const TBitmap& bitmap) {
  std::vector<Rgb> out;
  // Widened before multiplying: 65535 x 65535 would overflow an int.
  out.reserve(size_t(bitmap.Width()) * size_t(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) out.push_back(bitmap.PixelAt(x, y));
  return out;
}

// Unlike Pixels, this tells apart two palette entries of the same colour.
std::vector<int> Indexes(const TBitmap& bitmap) {
  std::vector<int> out;
  out.reserve(size_t(bitmap.Width()) * size_t(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) out.push_back(bitmap.IndexAt(x, y));
  return out;
}

}  // namespace pp::test
