#include "platform/codecs/jpeg_decoder.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/codecs/jpeg_exif.h"
#include "platform/codecs/jpeg_scans.h"
#include "platform/codecs/jpeg_session.h"
#include "platform/codecs/jpeg_source.h"
#include "platform/graphics/orientation.h"

namespace pp {

namespace {

// Gray pictures go through libjpeg's quantizer, as on a palette display.
constexpr int kGrayLevels = 236;

// Where decoded rows go. CMYK rows are read into cmyk and converted. The
// quantizer's dithering carries from row to row, so a quantized picture is
// read row by row, never skipped.
struct RowJob {
  PictureTarget* target;
  uint8_t* cmyk;
  bool inverted;
  bool can_skip;
};

void ReadHeader(j_decompress_ptr cinfo, void* arg) {
  UseByteSource(cinfo, *static_cast<ByteSource*>(arg));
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

// Skips count rows from the current one. The library skips whole row groups
// (max_v_samp_factor rows each) exactly only from the start of one: from
// inside a group, rows that the upsampler still holds of it come out as
// rows further down when no context rows are kept (a vertical factor of 3
// or 4, or 3 or 4 across by 2 down). So the rest of the group is skipped
// first, which the library does by reading and dropping those rows, and
// the whole groups after it from the group's start.
void SkipRows(j_decompress_ptr cinfo, JDIMENSION count) {
  const JDIMENSION group = JDIMENSION(cinfo->max_v_samp_factor);
  const JDIMENSION into = cinfo->output_scanline % group;
  const JDIMENSION rest = into == 0 ? 0 : std::min(count, group - into);
  if (rest > 0) jpeg_skip_scanlines(cinfo, rest);
  if (count > rest) jpeg_skip_scanlines(cinfo, count - rest);
}

// Runs between setjmp and a possible longjmp: nothing here may own anything.
void ReadRows(j_decompress_ptr cinfo, void* arg) {
  auto* job = static_cast<RowJob*>(arg);
  while (cinfo->output_scanline < cinfo->output_height) {
    const JDIMENSION y = cinfo->output_scanline;
    const JDIMENSION next = JDIMENSION(job->target->NextRow(int(y)));
    if (next > y && job->can_skip) {
      SkipRows(cinfo, next - y);
      continue;
    }
    uint8_t* out = job->target->Row(int(y));
    JSAMPROW row = job->cmyk ? job->cmyk : out;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return;
    if (next != y) continue;
    if (job->cmyk) CmykToRgb(job->cmyk, out, cinfo->output_width, job->inverted);
    job->target->EndRow(int(y));
  }
}

void ChooseOutput(j_decompress_ptr cinfo) {
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->do_block_smoothing = TRUE;
  cinfo->buffered_image = FALSE;
  cinfo->scale_num = cinfo->scale_denom = 1;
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

// Readies the target for the started decompression; the gray palette is
// the colormap that libjpeg's quantizer chose.
void BeginPicture(j_decompress_ptr cinfo, PictureTarget& target, int64_t max_pixels) {
  const bool gray = cinfo->quantize_colors;
  const int components = cinfo->out_color_space == JCS_CMYK ? 4 : gray ? 1 : 3;
  if (cinfo->output_components != components) JpegSession::Fail(JERR_CONVERSION_NOTIMPL);
  target.Begin(int(cinfo->output_width), int(cinfo->output_height), gray ? 8 : 24, max_pixels);
  if (!gray) return;
  std::vector<Rgb>& palette = target.Bitmap().Palette();
  for (int i = 0; i < cinfo->actual_number_of_colors; ++i) {
    uint8_t v = cinfo->colormap[0][i];
    palette.push_back({v, v, v});
  }
}

// Exif sits in the first segments after the start marker (cameras put it
// first); it is looked for in the first bytes of the file, which the file
// source reads at once anyway.
constexpr uint64_t kExifSearchBytes = 256 * 1024;

// Read before the decoder takes the file, which lets go of what it consumed.
int OrientationOf(ByteSource& in) {
  const uint64_t prefix = std::min<uint64_t>(in.Size(), kExifSearchBytes);
  in.Need(prefix);
  return ReadExifOrientation(in.Data(), size_t(std::min(in.Ready(), prefix)));
}

// Reads the header through `in`, letting go of what it passes as a decode
// does (a file may hide its header behind a gigabyte), then leaves `in` to
// be read from the start again. The session's source goes with the
// header: only the header's fields may be read afterwards.
void ReadHeaderOnly(JpegSession& session, ByteSource& in) {
  struct Restart {
    ByteSource& in;
    ~Restart() { in.Restart(); }
  } restart{in};
  session.Run(ReadHeader, &in);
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

Size ReadJpegSize(ByteSource& in) {
  JpegSession session;
  const int orientation = OrientationOf(in);
  ReadHeaderOnly(session, in);
  const int width = int(session.Info()->image_width), height = int(session.Info()->image_height);
  if (SwapsSides(orientation)) return {height, width};
  return {width, height};
}

WorkingMemory JpegDecoder::Estimate(ByteSource& in) {
  if (in.Size() == 0) return {};
  try {
    JpegSession session;
    ReadHeaderOnly(session, in);
    j_decompress_ptr cinfo = session.Info();
    const int64_t pixels = int64_t(cinfo->image_width) * cinfo->image_height;
    const int64_t bytes_per_pixel = cinfo->jpeg_color_space == JCS_GRAYSCALE ? 1 : 3;
    const int64_t coefficients = CoefficientBytes(cinfo);
    return {std::max(pixels * bytes_per_pixel, coefficients), coefficients};
  } catch (const std::exception&) {
    return {};
  }
}

int64_t JpegDecoder::Work(const uint8_t* head, size_t ready, uint64_t file_size) {
  // The scans of libjpeg's usual progression, for a file the head does not hold.
  constexpr uint64_t kUsualScans = 10;
  try {
    MemorySource in(head, ready);
    JpegSession session;
    session.Run(ReadHeader, &in);
    j_decompress_ptr cinfo = session.Info();
    const int64_t pixels = int64_t(cinfo->image_width) * cinfo->image_height;
    if (!jpeg_has_multiple_scans(cinfo)) return pixels;
    uint64_t scans = CountJpegScans(in, 1000);
    if (ready < file_size) scans = std::max(scans, kUsualScans);
    return pixels + pixels * int64_t(scans) / 3;
  } catch (const std::exception&) {
    return 0;
  }
}

void JpegDecoder::Run(ByteSource& in, PictureTarget& target) {
  JpegSession session;
  j_decompress_ptr cinfo = session.Info();
  session.SetScanBudget(Budget().max_scan_pixels, in);
  session.SetStop(target.Stop());
  session.KeepCoefficientsIn(*blocks_, Budget().max_pixels);
  session.CountStepsIn(steps_);
  const int orientation = OrientationOf(in);
  session.Run(ReadHeader, &in);
  // This libjpeg can decode arithmetic coding; the program reports it as
  // unsupported all the same.
  if (cinfo->arith_code) JpegSession::Fail(JERR_ARITH_NOTIMPL);
  CheckPictureSize(cinfo->image_width, cinfo->image_height, Budget().max_pixels);
  ChooseOutput(cinfo);
  session.Run(Start);
  target.SetOrientation(orientation);
  BeginPicture(cinfo, target, Budget().max_pixels);
  std::vector<uint8_t> cmyk;
  if (cinfo->out_color_space == JCS_CMYK) cmyk.resize(size_t(cinfo->output_width) * 4);
  RowJob job{&target, cmyk.empty() ? nullptr : cmyk.data(), bool(cinfo->saw_Adobe_marker),
             !cinfo->quantize_colors};
  session.Run(ReadRows, &job);
}

}  // namespace pp
