#include "platform/codecs/jpeg_session.h"

#include <string>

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
void LimitScans(j_common_ptr common) {
  auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto progress = reinterpret_cast<const JpegProgress*>(cinfo->progress);
  int64_t scans = cinfo->input_scan_number;
  int64_t pixels = int64_t{cinfo->image_width} * cinfo->image_height;
  if (scans * pixels > progress->max_scan_pixels) {
    common->err->msg_code = JERR_BAD_PROGRESSION;
    common->err->error_exit(common);
  }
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
  progress_.mgr.progress_monitor = LimitScans;
  progress_.max_scan_pixels = DecodeLimits{}.max_scan_pixels;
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
  if (!TryStep(step, arg)) Fail(trap_.mgr.msg_code);
}

void JpegSession::Fail(int code) { throw Error("JPEG error #" + std::to_string(code)); }

}  // namespace pp
