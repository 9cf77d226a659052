#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

// The one libjpeg encoder of the tests and the generated pictures.
namespace pp::corpus {

using Bytes = std::vector<uint8_t>;

// How a picture is encoded: libjpeg's defaults but for what is set here.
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
  // Of every other component; 0 keeps libjpeg's (1 x 1).
  int chroma_h_sampling = 0, chroma_v_sampling = 0;
  Bytes exif = {};  // the payload of an APP1 segment written first, when there is one
};
// Row y of the picture, top row first: width x components samples,
// interleaved. Each row is asked for once, in order.
using JpegRows = std::function<const uint8_t*(int y)>;
Bytes EncodeJpeg(const JpegEncoding& encoding, const Bytes& samples);
// Straight to a file, so that a large picture never stands whole in memory
// (unless progressive: the encoder then holds it).
void EncodeJpegToFile(std::FILE* out, const JpegEncoding& encoding, const JpegRows& rows);

}  // namespace pp::corpus
