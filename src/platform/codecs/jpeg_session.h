#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first; jerror.h needs jpeglib.h.
#include <jpeglib.h>
//
#include <jerror.h>

namespace pp {

// The progress monitor with the bound it enforces; libjpeg's progress
// pointer is this struct's first member.
struct JpegProgress {
  jpeg_progress_mgr mgr;
  int64_t max_scan_pixels;
};

// Where libjpeg's error_exit jumps back to; the error manager comes first so
// libjpeg's err pointer is the trap itself.
struct JpegTrap {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// One libjpeg decompression, owned: created on construction, destroyed on
// every path out. libjpeg reports fatal errors by calling error_exit from
// deep inside its C frames, where a C++ exception must not pass; the session
// turns them into a longjmp back to Run, which then throws
// "JPEG error #<code>". Warnings are swallowed and never printed.
class JpegSession {
 public:
  using Step = void (*)(j_decompress_ptr cinfo, void* arg);

  JpegSession();
  ~JpegSession();
  JpegSession(const JpegSession&) = delete;
  JpegSession& operator=(const JpegSession&) = delete;

  // Runs one libjpeg step. The step runs between setjmp and a possible
  // longjmp, so it must not create anything that has a destructor.
  void Run(Step step, void* arg = nullptr);
  // Raises a library error code as libjpeg itself would.
  [[noreturn]] static void Fail(int code);

  j_decompress_ptr Info() { return &cinfo_; }
  // Scans times pixels beyond which a multi-scan picture is refused as
  // JERR_BAD_PROGRESSION.
  void SetScanBudget(int64_t max_scan_pixels) { progress_.max_scan_pixels = max_scan_pixels; }

 private:
  bool TryStep(Step step, void* arg);

  JpegTrap trap_{};
  JpegProgress progress_{};
  jpeg_decompress_struct cinfo_{};
  bool created_ = false;
};

}  // namespace pp
