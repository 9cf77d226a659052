#include "platform/codecs/jpeg_session.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/codecs/jpeg_scans.h"
#include "platform/codecs/picture_decoder.h"
#include "platform/error.h"

namespace pp {

namespace {

// setjmp/longjmp are confined to this file: error_exit jumps back into
// TryStep, never across a C++ frame that owns anything.
[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegTrap*>(cinfo->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

// The pixels one scan walks: the picture padded to whole blocks of its
// largest sampling, every row of them at least kNarrowestRow wide, since
// reading a row of blocks costs that much however few pixels it holds.
constexpr int64_t kNarrowestRow = 128;

int64_t ScanPixels(j_decompress_ptr cinfo) {
  auto round_up = [](int64_t v, int64_t m) { return m > 0 ? (v + m - 1) / m * m : v; };
  const int64_t width = round_up(cinfo->image_width, int64_t{cinfo->max_h_samp_factor} * DCTSIZE);
  return std::max(width, kNarrowestRow) *
         round_up(cinfo->image_height, int64_t{cinfo->max_v_samp_factor} * DCTSIZE);
}

// The scans are counted by walking all the data, which the decode then reads
// again: data small enough for the source to hold is made readable whole
// first, so that it is read from the file once.
void CountScans(j_decompress_ptr cinfo, JpegProgress& progress) {
  const int64_t pixels = std::max<int64_t>(ScanPixels(cinfo), 1);
  progress.max_scans = progress.max_scan_pixels / pixels;
  ByteSource* in = std::exchange(progress.scans_in, nullptr);
  if (!in || !jpeg_has_multiple_scans(cinfo)) return;
  if (in->Size() <= kSourceStepBytes) in->Need(in->Size());
  if (CountJpegScans(*in, uint64_t(progress.max_scans)) > uint64_t(progress.max_scans))
    ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}

// Progressive and multi-scan pictures are decoded scan by scan over the whole
// coefficient buffer, so a small file with many scans over a large picture
// could keep the decoder busy for minutes. Called for every row of blocks a
// scan reads, so it does as little as it can.
void Progress(j_common_ptr common) {
  auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
  ++*progress->steps;
  if (progress->stop && progress->stop->RaisedAtRow()) {
    progress->abandoned = true;
    common->err->error_exit(common);
  }
  // The first call comes once everything is set up, before any scan is read.
  if (progress->max_scans < 0) CountScans(cinfo, *progress);
  if (cinfo->input_scan_number > progress->max_scans) ERREXIT(common, JERR_BAD_PROGRESSION);
}

void Create(j_decompress_ptr cinfo, void*) { jpeg_create_decompress(cinfo); }

}  // namespace

JpegSession::JpegSession() {
  static_assert(offsetof(JpegTrap, mgr) == 0);
  cinfo_.err = jpeg_std_error(&trap_.mgr);
  trap_.mgr.error_exit = JumpBack;
  trap_.mgr.emit_message = IgnoreMessage;
  trap_.mgr.output_message = IgnoreOutput;
  Run(Create);
  created_ = true;
  static_assert(offsetof(JpegProgress, mgr) == 0);
  progress_.mgr.progress_monitor = Progress;
  progress_.max_scan_pixels = DecodeLimits{}.max_scan_pixels;
  progress_.steps = &steps_;
  progress_.max_scans = -1;
  cinfo_.progress = &progress_.mgr;
}

JpegSession::~JpegSession() {
  if (created_) jpeg_destroy_decompress(&cinfo_);
}

bool JpegSession::TryStep(Step step, void* arg) {
  if (setjmp(trap_.jump)) return false;
  step(&cinfo_, arg);
  return true;
}

void JpegSession::Run(Step step, void* arg) {
  if (TryStep(step, arg)) return;
  if (progress_.abandoned) throw Abandoned();
  Fail(trap_.mgr.msg_code);
}

void JpegSession::Fail(int code) { throw Error("JPEG error #" + std::to_string(code)); }

}  // namespace pp
