#include "platform/codecs/jpeg_session.h"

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

// Progressive and multi-scan pictures are decoded scan by scan over the whole
// coefficient buffer, so a small file with many scans over a large picture
// could keep the decoder busy for minutes.
void Progress(j_common_ptr common) {
  auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
  ++*progress->steps;
  if (progress->stop && progress->stop->Raised()) {
    progress->abandoned = true;
    common->err->error_exit(common);
  }
  const int64_t pixels = JpegScanPixels(cinfo);
  if (pixels <= 0) return;
  const int64_t at_most = progress->max_scan_pixels / pixels;
  // The first call comes once everything is set up, before any scan is read.
  if (ByteSource* in = std::exchange(progress->scans_in, nullptr);
      in && jpeg_has_multiple_scans(cinfo) &&
      CountJpegScans(*in, uint64_t(at_most)) > uint64_t(at_most))
    ERREXIT(common, JERR_BAD_PROGRESSION);
  if (cinfo->input_scan_number > at_most) ERREXIT(common, JERR_BAD_PROGRESSION);
}

void Create(j_decompress_ptr cinfo, void*) { jpeg_create_decompress(cinfo); }

}  // namespace

int64_t JpegScanPixels(j_decompress_ptr cinfo) {
  auto round_up = [](int64_t v, int64_t m) { return m > 0 ? (v + m - 1) / m * m : v; };
  return round_up(cinfo->image_width, int64_t{cinfo->max_h_samp_factor} * DCTSIZE) *
         round_up(cinfo->image_height, int64_t{cinfo->max_v_samp_factor} * DCTSIZE);
}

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
