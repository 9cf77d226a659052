/*
 * Compresses rows of samples to JPEG through libjpeg, into memory or into an open file. Both entry
 * points share one routine and differ only in the destination they install and in where the rows
 * come from. The settings follow the order libjpeg needs: colour space, defaults, overrides,
 * start, markers, rows.
 */
#include "corpus/jpeg_encoder.h"

#include <cstdlib>

namespace pp::corpus {

namespace {

// Compresses into whatever destination `to` gives the encoder.
void Encode(const JpegEncoding& e, const JpegRows& rows,
            const std::function<void(j_compress_ptr)>& to) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  to(&c);
  c.image_width = JDIMENSION(e.width);
  c.image_height = JDIMENSION(e.height);
  c.input_components = e.components;
  c.in_color_space = e.space;
  // Needs the colour space set above, and resets sampling, the Adobe flag, scans and arithmetic
  // coding, so the overrides come after it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, e.quality, TRUE);
  if (e.h_sampling) c.comp_info[0].h_samp_factor = e.h_sampling;
  if (e.v_sampling) c.comp_info[0].v_samp_factor = e.v_sampling;
  for (int i = 1; i < c.num_components; ++i) {
    if (e.chroma_h_sampling) c.comp_info[i].h_samp_factor = e.chroma_h_sampling;
    if (e.chroma_v_sampling) c.comp_info[i].v_samp_factor = e.chroma_v_sampling;
  }
  if (e.space == JCS_CMYK) c.write_Adobe_marker = e.adobe_marker;
  if (e.progressive) jpeg_simple_progression(&c);
  if (e.scans) c.scan_info = e.scans, c.num_scans = e.scan_count;
  c.arith_code = e.arithmetic;
  jpeg_start_compress(&c, TRUE);
  // Markers go between the start and the first row.
  if (!e.exif.empty()) jpeg_write_marker(&c, JPEG_APP0 + 1, e.exif.data(), unsigned(e.exif.size()));
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(rows(int(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
}

}  // namespace

Bytes EncodeJpeg(const JpegEncoding& e, const Bytes& samples) {
  const size_t stride = size_t(e.width) * size_t(e.components);
  // Given a null buffer, jpeg_mem_dest allocates with malloc and has set both variables once
  // compression finishes; the bytes are copied, then freed here.
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  Encode(
      e, [&](int y) { return samples.data() + size_t(y) * stride; },
      [&](j_compress_ptr c) { jpeg_mem_dest(c, &out, &out_size); });
  Bytes bytes(out, out + out_size);
  std::free(out);
  return bytes;
}

void EncodeJpegToFile(std::FILE* out, const JpegEncoding& e, const JpegRows& rows) {
  Encode(e, rows, [out](j_compress_ptr c) { jpeg_stdio_dest(c, out); });
}

}  // namespace pp::corpus
