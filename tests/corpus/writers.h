#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the generated pictures and the tests' hand-made files are written
// with, in one place (the JPEG encoder is in jpeg_encoder.h).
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

// Whole files; both throw std::runtime_error when the file cannot be read
// or written.
Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace pp::corpus
