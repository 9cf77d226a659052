#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bitmap_invariants.h"
#include "platform/codecs/picture_decoder.h"
#include "platform/error.h"
#include "thumbs/tile.h"

namespace pp::fuzz {

// Pictures above this only spend the fuzzer's time on rows of a tiny file;
// the decoders refuse them with the same message as pictures above the
// program's own cap, which the unit tests cover. With these limits one
// input holds at most a few pictures of 12 MB (whole, sampled, and a JPEG's
// coefficients) beside the library's own buffers: well within the 256 MB
// resident limit fuzz/run sets.
inline constexpr int64_t kFuzzMaxPixels = int64_t{1} << 22;

inline DecodeLimits FuzzLimits() {
  DecodeLimits limits;
  limits.max_pixels = kFuzzMaxPixels;
  limits.max_scan_pixels = kFuzzMaxPixels * 16;
  return limits;
}

// Decodes the input twice with one decoder that lives across inputs, as a
// pass reuses its decoders: into a whole picture and into the sample of it
// that a thumbnail keeps. Both must fail alike, with a pp::Error that leaves
// the bitmap empty, or both succeed with tiles identical to the pixel; the
// whole picture must also pass check.
template <class Decoder, class CheckFormat>
void DecodeBothWays(const uint8_t* data, size_t size, CheckFormat check) {
  static Decoder decoder = [] {
    Decoder d;
    d.SetLimits(FuzzLimits());
    return d;
  }();
  static TBitmap whole, sampled, whole_tile, sampled_tile;
  std::string failures[2];
  PictureTarget targets[2] = {PictureTarget(whole), PictureTarget(sampled, TileStretch(1))};
  for (int i = 0; i < 2; ++i) {
    try {
      decoder.Decode(data, size, targets[i]);
    } catch (const Error& e) {
      failures[i] = e.what();
      Check(!failures[i].empty() && targets[i].Bitmap().Empty());
    }
  }
  Check(failures[0] == failures[1]);
  if (!failures[0].empty()) return;
  check(whole);
  const Rgb face{240, 240, 240};
  DrawTile(whole_tile, whole, face);
  DrawSampledTile(sampled_tile, sampled, {whole.Width(), whole.Height()}, face);
  Check(whole_tile.Pixels() == sampled_tile.Pixels());
}

}  // namespace pp::fuzz
