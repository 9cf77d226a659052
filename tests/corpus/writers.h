#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

// What the generated pictures, the hand-made test files and the benchmarks'
// files are written with, in one place, so that a file made two ways is made
// of the same bytes.
namespace pp::corpus {

using Bytes = std::vector<uint8_t>;

// Appends v in big-endian order, as PNG writes its numbers.
void Put32Be(Bytes& out, uint32_t v);
// Appends a PNG chunk: length, type (four letters), data and the CRC of type
// and data.
void PngChunk(Bytes& out, const char* type, const Bytes& data);

// The 54 bytes that start an uncompressed 24-bit bitmap file with its rows
// bottom up; the fields that give sizes say what the caller passes.
Bytes BmpHeader(int width, int height, uint64_t file_size, uint32_t image_size = 0);
// A row of such a file, as blue, green, red and padded to four bytes, from
// width RGB pixels.
size_t BmpStride(int width);
Bytes BmpRow(const uint8_t* rgb, int width);

// A JPEG picture as libjpeg writes it. The fields written with designated
// initializers by the tests come first, in this order.
struct JpegEncoding {
  int width = 0, height = 0;
  J_COLOR_SPACE space = JCS_RGB;
  int components = 3;
  bool progressive = false;  // libjpeg's usual scans
  bool arithmetic = false;
  bool adobe_marker = true;               // for CMYK
  const jpeg_scan_info* scans = nullptr;  // in place of the usual ones
  int scan_count = 0;
  int quality = 75;
  // Of the first component; 0 keeps libjpeg's (2 x 2 for colour, 4:2:0).
  int h_sampling = 0, v_sampling = 0;
  Bytes exif = {};  // the payload of an APP1 segment written first, when there is one
};
// Row y of the picture, top row first: width x components samples,
// interleaved. Each row is asked for once, in order.
using JpegRows = std::function<const uint8_t*(int y)>;
Bytes EncodeJpeg(const JpegEncoding& encoding, const Bytes& samples);
// Straight to a file, so that a large picture never stands whole in memory
// (unless progressive: the encoder then holds it).
void EncodeJpegToFile(std::FILE* out, const JpegEncoding& encoding, const JpegRows& rows);

// Whole files; both throw std::runtime_error when the file cannot be read
// or written.
Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace pp::corpus
