#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bitmap_invariants.h"
#include "platform/codecs/picture_decoder.h"
#include "platform/error.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture_target.h"
#include "tests/support/piece_source.h"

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

// The size the harness samples a picture for: its longer side 63 pixels,
// the other in proportion, rounded down (to nothing for a thin enough
// picture), so that small pictures are stretched up and large ones sampled
// down. A size of its own, near a tile's but not reckoned as one.
inline Size ThumbnailSize(int width, int height) {
  constexpr int64_t kSide = 63;
  const bool portrait = height >= width;
  const int64_t longer = portrait ? height : width, shorter = portrait ? width : height;
  const int scaled = int(shorter * kSide / longer);
  return portrait ? Size{scaled, int(kSide)} : Size{int(kSide), scaled};
}

// Draws pixels stretched into size over face, as a tile shows its picture:
// the marked transparent colour lets face through.
inline void DrawStretched(TBitmap& out, const TBitmap& pixels, Size size, Rgb face) {
  out.SetSize(size.width, size.height, 24);
  TCanvas canvas(out);
  canvas.brush_color = face;
  canvas.FillRect({0, 0, size.width, size.height});
  canvas.StretchDraw({0, 0, size.width, size.height}, pixels);
}

// Decodes the input twice with one decoder that lives across inputs, as a
// pass reuses its decoders: into a whole picture and into the sample of it
// that a thumbnail keeps. The sample is decoded as the pass decodes it: the
// decoder's memory estimate reads the header first, through the source that
// the decode then reads from the start, a source that reads a piece at a
// time and scrambles what the decoder lets go of; the work it judges from the
// file's first bytes is asked too. Both must fail alike, with
// a pp::Error that leaves the bitmap empty, or both succeed, the sample
// exactly the thumbnail's size and drawn identical to the pixel to the whole
// picture stretched; the whole picture must also pass check, and a decoder
// that estimates must have counted at least a byte a pixel.
template <class Decoder, class CheckFormat>
void DecodeBothWays(const uint8_t* data, size_t size, CheckFormat check) {
  static Decoder decoder = [] {
    Decoder d;
    d.SetLimits(FuzzLimits());
    return d;
  }();
  static TBitmap whole, sampled, whole_drawn, sampled_drawn;
  std::string failures[2];
  PictureTarget targets[2] = {PictureTarget(whole), PictureTarget(sampled, ThumbnailSize)};
  // The pass judges the work from a file's first 256 KB as it opens it.
  Check(decoder.Work(data, std::min<size_t>(size, 256 << 10), size) >= 0);
  test::PieceSource pieces(std::vector<uint8_t>(data, data + size), 4096);
  const WorkingMemory estimate = decoder.Estimate(pieces);
  Check(estimate.picture_bytes >= 0 && estimate.working_bytes >= 0);
  for (int i = 0; i < 2; ++i) {
    try {
      if (i == 0)
        decoder.Decode(data, size, targets[i]);
      else
        decoder.Decode(pieces, targets[i]);
    } catch (const Error& e) {
      failures[i] = e.what();
      Check(!failures[i].empty() && targets[i].Bitmap().Empty());
    }
  }
  Check(failures[0] == failures[1]);
  if (!failures[0].empty()) return;
  check(whole);
  Check(estimate.picture_bytes == 0 ||
        estimate.picture_bytes >= int64_t(whole.Width()) * whole.Height());
  Size shown = whole.Empty() ? Size{} : ThumbnailSize(whole.Width(), whole.Height());
  if (shown.width == 0 || shown.height == 0) shown = {};
  Check(sampled.Width() == shown.width && sampled.Height() == shown.height);
  const Rgb face{240, 240, 240};
  DrawStretched(whole_drawn, whole, shown, face);
  DrawStretched(sampled_drawn, sampled, shown, face);
  Check(whole_drawn.Pixels() == sampled_drawn.Pixels());
}

}  // namespace pp::fuzz
