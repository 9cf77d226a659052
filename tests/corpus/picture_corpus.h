#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corpus/writers.h"

// Generated pictures in every format the program reads, for the benchmarks
// and for the tests that hold the thumbnail pass to the whole decode. The
// content looks enough like a photograph (smooth shading, edges, grain) that
// the encoders and decoders do the work they do on real files. Everything is
// deterministic: the same arguments give the same bytes.
namespace pp::corpus {

struct JpegRecipe {
  int width = 4000, height = 3000;
  int quality = 90;
  int h_sampling = 2, v_sampling = 2;  // of the luma component: 2x2 is 4:2:0
  bool progressive = false;
  bool gray = false;
  bool cmyk = false;
  int orientation = 1;  // written as Exif when not 1
  int seed = 1;
};
Bytes PhotoJpeg(const JpegRecipe& recipe);

struct PngRecipe {
  int width = 1920, height = 1080;
  int channels = 3;  // 1 gray, 2 gray + alpha, 3 RGB, 4 RGBA
  bool interlaced = false;
  bool palette = false;  // 8-bit indexes (channels ignored)
  int seed = 1;
};
Bytes PhotoPng(const PngRecipe& recipe);

struct GifRecipe {
  int width = 800, height = 600;
  bool interlaced = false;
  // A frame smaller than the screen, at an offset, painted on white.
  bool inset_frame = false;
  int seed = 1;
};
Bytes PhotoGif(const GifRecipe& recipe);

// The payload of an APP1 segment: "Exif\0\0", a little-endian TIFF header
// and IFD0 holding the orientation tag alone.
Bytes ExifOrientationPayload(int orientation);

// 24 bits per pixel, bottom-up.
Bytes PhotoBmp(int width, int height, int seed);

}  // namespace pp::corpus
