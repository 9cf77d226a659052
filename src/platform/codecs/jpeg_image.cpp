#include "platform/codecs/jpeg_image.h"

#include <utility>

#include "platform/codecs/jpeg_session.h"
#include "platform/error.h"
#include "platform/files/files.h"

namespace pp {

namespace {

// Working memory libjpeg may take beside our bitmap: enough for the
// coefficient buffer of a progressive picture at the pixel cap in 4:2:0.
constexpr long kMaxLibraryMemory = 1L << 30;
// Gray pictures go through libjpeg's quantizer, as on a palette display.
constexpr int kGrayLevels = 236;

struct Source {
  const uint8_t* data;
  size_t size;
};

// Where decoded rows go. CMYK rows are read into cmyk and converted.
struct RowTarget {
  uint8_t* pixels;
  size_t stride;
  uint8_t* cmyk;
  bool inverted;
};

void ReadHeader(j_decompress_ptr cinfo, void* arg) {
  auto* source = static_cast<const Source*>(arg);
  jpeg_mem_src(cinfo, source->data, static_cast<unsigned long>(source->size));
  jpeg_read_header(cinfo, TRUE);
}

void Start(j_decompress_ptr cinfo, void*) { jpeg_start_decompress(cinfo); }

uint8_t Multiply(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

// Adobe applications store CMYK inverted (0 = full ink); plain CMYK stores
// ink amounts. Either way a channel is (1 - ink) * (1 - black).
void CmykToRgb(const uint8_t* cmyk, uint8_t* rgb, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) rgb[c] = Multiply(inverted ? cmyk[c] : 255u - cmyk[c], k);
  }
}

void ReadRows(j_decompress_ptr cinfo, void* arg) {
  auto* target = static_cast<RowTarget*>(arg);
  while (cinfo->output_scanline < cinfo->output_height) {
    uint8_t* out = target->pixels + size_t(cinfo->output_scanline) * target->stride;
    JSAMPROW row = target->cmyk ? target->cmyk : out;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return;
    if (target->cmyk) CmykToRgb(target->cmyk, out, cinfo->output_width, target->inverted);
  }
}

void ChooseOutput(j_decompress_ptr cinfo) {
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->do_block_smoothing = TRUE;
  cinfo->buffered_image = FALSE;
  cinfo->scale_num = cinfo->scale_denom = 1;
  cinfo->mem->max_memory_to_use = kMaxLibraryMemory;
  switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo->out_color_space = JCS_GRAYSCALE;
      cinfo->quantize_colors = TRUE;
      cinfo->desired_number_of_colors = kGrayLevels;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo->out_color_space = JCS_CMYK;
      break;
    default:
      cinfo->out_color_space = JCS_RGB;
      break;
  }
}

// The bitmap for the started decompression; the gray palette is the
// colormap that libjpeg's quantizer chose.
TBitmap MakeBitmap(j_decompress_ptr cinfo) {
  bool gray = cinfo->quantize_colors;
  int components = cinfo->out_color_space == JCS_CMYK ? 4 : gray ? 1 : 3;
  if (cinfo->output_components != components) JpegSession::Fail(JERR_CONVERSION_NOTIMPL);
  TBitmap picture;
  picture.SetSize(int(cinfo->output_width), int(cinfo->output_height), gray ? 8 : 24);
  if (gray) {
    for (int i = 0; i < cinfo->actual_number_of_colors; ++i) {
      uint8_t v = cinfo->colormap[0][i];
      picture.Palette().push_back({v, v, v});
    }
  }
  return picture;
}

}  // namespace

void TJPEGImage::LoadFromFile(const std::string& path) { Load(ReadPictureFile(path)); }

void TJPEGImage::LoadFromData(const uint8_t* data, size_t size) {
  Load(std::vector<uint8_t>(data, data + size));
}

// An empty file loads without complaint: libjpeg refuses it only when the
// picture is taken over, as the library reports empty input at that point.
// A load that fails leaves nothing behind to take over.
void TJPEGImage::Load(std::vector<uint8_t> bytes) {
  data_.clear();
  width_ = height_ = 0;
  if (bytes.empty()) return;
  JpegSession session;
  Source source{bytes.data(), bytes.size()};
  session.Run(ReadHeader, &source);
  width_ = int(session.Info()->image_width);
  height_ = int(session.Info()->image_height);
  data_ = std::move(bytes);
}

void TJPEGImage::AssignTo(TBitmap& bitmap) const {
  JpegSession session;
  j_decompress_ptr cinfo = session.Info();
  Source source{data_.data(), data_.size()};
  session.Run(ReadHeader, &source);
  // This libjpeg can decode arithmetic coding; the program reports it as
  // unsupported all the same.
  if (cinfo->arith_code) JpegSession::Fail(JERR_ARITH_NOTIMPL);
  CheckPictureSize(cinfo->image_width, cinfo->image_height);
  ChooseOutput(cinfo);
  session.Run(Start);
  TBitmap picture = MakeBitmap(cinfo);
  std::vector<uint8_t> cmyk;
  if (cinfo->out_color_space == JCS_CMYK) cmyk.resize(size_t(cinfo->output_width) * 4);
  RowTarget target{picture.Pixels().data(), picture.Stride(), cmyk.empty() ? nullptr : cmyk.data(),
                   bool(cinfo->saw_Adobe_marker)};
  session.Run(ReadRows, &target);
  bitmap = std::move(picture);
}

}  // namespace pp
