#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first; jerror.h needs jpeglib.h.
#include <jpeglib.h>
//
#include <jerror.h>

#include "platform/byte_source.h"
#include "platform/codecs/jpeg_memory.h"
#include "platform/stop_signal.h"

namespace pp {

// The progress monitor, which libjpeg calls for every row of blocks it reads
// in a multi-scan picture and every row of pixels it makes, with the bound
// it enforces; libjpeg's progress pointer is this struct's first member.
struct JpegProgress {
  jpeg_progress_mgr mgr;
  int64_t max_scan_pixels;
  int64_t max_scans;     // what max_scan_pixels allows this picture; -1 until known
  ByteSource* scans_in;  // where the scans are counted before the first is read
  const StopSignal* stop;
  bool abandoned;   // the stop signal ended the step
  uint64_t* steps;  // counts the calls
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
// "JPEG error #<code>", or Abandoned when its stop signal was raised.
// Warnings are swallowed and never printed.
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
  // JERR_BAD_PROGRESSION; each scan counts the pixels it walks (see
  // ScanPixels in the .cpp), not those it shows.
  // The scans in `in`, the data being decoded, are counted before the first
  // is read, so a picture with too many is refused without decoding any.
  void SetScanBudget(int64_t max_scan_pixels, ByteSource& in) {
    progress_.max_scan_pixels = max_scan_pixels;
    progress_.scans_in = &in;
  }
  // Asked at every row of blocks or pixels; the step in progress then ends
  // with Abandoned.
  void SetStop(const StopSignal* stop) { progress_.stop = stop; }
  // Holds the coefficients of a multi-scan picture in a block from store,
  // as many as a picture of max_pixels may need (see JpegCoefficients).
  void KeepCoefficientsIn(BlockStore& store, int64_t max_pixels) {
    coefficients_.Install(&cinfo_, store, max_pixels);
  }
  // Counts the rows of blocks read and rows of pixels made, the work done,
  // in steps.
  void CountStepsIn(uint64_t& steps) { progress_.steps = &steps; }

 private:
  bool TryStep(Step step, void* arg);

  JpegCoefficients coefficients_;  // must outlive cinfo_'s destruction
  JpegTrap trap_{};
  JpegProgress progress_{};
  uint64_t steps_ = 0;
  jpeg_decompress_struct cinfo_{};
  bool created_ = false;
};

}  // namespace pp
