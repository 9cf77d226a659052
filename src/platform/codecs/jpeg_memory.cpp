#include <exception>

#include "platform/codecs/jpeg_decoder.h"
#include "platform/codecs/jpeg_session.h"
#include "platform/codecs/jpeg_source.h"

namespace pp {

namespace {

void ReadHeaderOnly(j_decompress_ptr cinfo, void* arg) {
  UseByteSource(cinfo, *static_cast<ByteSource*>(arg));
  jpeg_read_header(cinfo, TRUE);
}

// The whole-picture coefficient buffer libjpeg keeps for a multi-scan
// picture: each component's blocks, rounded up to its sampling factors.
int64_t CoefficientBytes(j_decompress_ptr cinfo) {
  if (!jpeg_has_multiple_scans(cinfo)) return 0;
  int64_t bytes = 0;
  for (int c = 0; c < cinfo->num_components; ++c) {
    const jpeg_component_info& comp = cinfo->comp_info[c];
    auto round_up = [](int64_t v, int64_t m) { return m > 0 ? (v + m - 1) / m * m : v; };
    bytes += round_up(comp.width_in_blocks, comp.h_samp_factor) *
             round_up(comp.height_in_blocks, comp.v_samp_factor) * int64_t(sizeof(JBLOCK));
  }
  return bytes;
}

}  // namespace

WorkingMemory JpegDecoder::Estimate(ByteSource& in) {
  if (in.Size() == 0) return {};
  try {
    JpegSession session;
    KeepingSource header(in);
    session.Run(ReadHeaderOnly, &header);
    j_decompress_ptr cinfo = session.Info();
    const int64_t pixels = int64_t(cinfo->image_width) * cinfo->image_height;
    const int64_t bytes_per_pixel = cinfo->jpeg_color_space == JCS_GRAYSCALE ? 1 : 3;
    return {pixels * bytes_per_pixel, CoefficientBytes(cinfo)};
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace pp
