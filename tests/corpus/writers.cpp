/*
 * Builds the PNG and BMP pieces the picture generators share, and reads and writes whole files.
 * The PNG helpers append to the caller's buffer; the BMP helpers return new ones, and row size and
 * row packing rest on the same stride.
 */
#include "corpus/writers.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pp::corpus {

void Put32Be(Bytes& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void PngChunk(Bytes& out, const char* type, const Bytes& data) {
  Put32Be(out, uint32_t(data.size()));
  // Taken after the length field, because the CRC covers only type and data.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32Be(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

Bytes BmpHeader(int width, int height, uint64_t file_size, uint32_t image_size) {
  Bytes head(54, 0);
  // Little-endian, keeping the low 32 bits of v.
  auto put32 = [&](size_t at, uint64_t v) {
    for (int i = 0; i < 4; ++i) head[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  head[0] = 'B';
  head[1] = 'M';
  put32(2, file_size);
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(width));
  put32(22, uint32_t(height));
  head[26] = 1;
  head[28] = 24;
  put32(34, image_size);
  return head;
}

// Rounds up to a multiple of four: width 5 is 15 bytes, padded to 16.
size_t BmpStride(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

Bytes BmpRow(const uint8_t* rgb, int width) {
  // Zero-filled, which supplies the padding the loop never touches.
  Bytes row(BmpStride(width), 0);
  for (size_t i = 0; i < size_t(width) * 3; i += 3) {
    row[i] = rgb[i + 2];
    row[i + 1] = rgb[i + 1];
    row[i + 2] = rgb[i];
  }
  return row;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace pp::corpus
