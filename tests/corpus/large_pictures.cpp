/*
 * Writes PNG, JPEG and BMP files whose rows are all alike, so that one row in memory serves the
 * whole picture. The row is a colour ramp; each writer opens a file that closes itself at the end
 * of the scope, then encodes or packs that row into it once per line. The last function picks the
 * writer by extension.
 */
#include "corpus/large_pictures.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "corpus/jpeg_encoder.h"
#include "corpus/picture_corpus.h"

namespace pp::corpus {

namespace {

class File {
 public:
  explicit File(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {
    // Throwing here skips the destructor, so fclose never sees a null handle.
    if (!f_) throw std::runtime_error("cannot create " + path);
  }
  ~File() { std::fclose(f_); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  void Write(const void* data, size_t size) {
    if (size && std::fwrite(data, 1, size, f_) != size) throw std::runtime_error("write failed");
  }
  std::FILE* get() const { return f_; }

 private:
  std::FILE* f_;
};

Bytes RampRow(int width, int seed) {
  Bytes row(size_t(width) * 3);
  // Steps of 16 pixels that repeat every 512; the byte wraps. With seed 1, x = 400 and c = 2 give
  // 25 * 8 * 3 + 40 = 640, stored as 128.
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < 3; ++c)
      row[size_t(x) * 3 + size_t(c)] = uint8_t((x / 16 % 32) * 8 * (c + 1) + seed * 40);
  return row;
}

void WriteChunk(File& f, const char* type, const uint8_t* data, size_t size) {
  Bytes chunk;
  PngChunk(chunk, type, Bytes(data, data + size));
  f.Write(chunk.data(), chunk.size());
}

}  // namespace

void WritePlainPng(const std::string& path, int width, int height, int seed) {
  File f(path);
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  f.Write(kSignature, sizeof kSignature);
  Bytes ihdr;
  Put32Be(ihdr, uint32_t(width));
  Put32Be(ihdr, uint32_t(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  WriteChunk(f, "IHDR", ihdr.data(), ihdr.size());
  Bytes row = RampRow(width, seed);
  row.insert(row.begin(), 0);  // filter: none
  z_stream z{};
  deflateInit(&z, 9);
  Bytes out(1 << 16);
  // One turn more than there are rows: the last has no input and finishes the stream.
  for (int y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = last ? nullptr : row.data();
    z.avail_in = last ? 0 : uInt(row.size());
    // A full output buffer may mean that more is pending, so deflate runs again until it leaves
    // room. The IDAT chunks together carry one zlib stream.
    do {
      z.next_out = out.data();
      z.avail_out = uInt(out.size());
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      if (z.avail_out < out.size()) WriteChunk(f, "IDAT", out.data(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  WriteChunk(f, "IEND", nullptr, 0);
}

void WritePlainJpeg(const std::string& path, int width, int height, bool progressive, int seed) {
  File f(path);
  const Bytes row = RampRow(width, seed);
  EncodeJpegToFile(f.get(), {.width = width, .height = height, .progressive = progressive},
                   [&](int) { return row.data(); });
}

void WritePlainBmp(const std::string& path, int width, int height, int seed) {
  File f(path);
  const Bytes head = BmpHeader(width, height, 54 + uint64_t(BmpStride(width)) * uint64_t(height));
  f.Write(head.data(), head.size());
  const Bytes row = BmpRow(RampRow(width, seed).data(), width);
  for (int y = 0; y < height; ++y) f.Write(row.data(), row.size());
}

void WritePlainPicture(const std::string& path, int side, bool progressive, int seed) {
  // Without a dot rfind gives npos, which min turns into an empty extension; then nothing is
  // written.
  const std::string ext = path.substr(std::min(path.size(), path.rfind('.')));
  if (ext == ".png") WritePlainPng(path, side, side, seed);
  if (ext == ".jpg") WritePlainJpeg(path, side, side, progressive, seed);
  if (ext == ".bmp") WritePlainBmp(path, side, side, seed);
}

}  // namespace pp::corpus
