#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/picture_decoder.h"
#include "platform/memory/blocks.h"

namespace pp {

// The upright width and height from a JPEG file's header and its Exif
// orientation; `in` is left to be decoded from the start, what the header
// passed given back on the way as a decode gives it back. Throws "JPEG error #<code>" when the data
// is not a JPEG file (53 without the start marker, 42 for no data at all).
Size ReadJpegSize(ByteSource& in);

// JPEG on libjpeg, at full size and best quality with block smoothing. A
// colour picture gives 24 bits per pixel, a gray one 8 bits through a
// palette of 236 gray levels, CMYK is converted. Fatal library errors raise
// "JPEG error #<code>"; warnings are ignored. Rows a sampled target does not
// keep are skipped without being converted. The picture is turned upright
// as its Exif orientation says; damaged Exif data leaves it as stored.
class JpegDecoder : public PictureDecoder {
 public:
  // A picture of several scans holds all its coefficients while it is
  // decoded: as much as the picture, or more.
  WorkingMemory Estimate(ByteSource& in) override;
  // Its pixels, each scan of a multi-scan picture adding about a third of
  // what a single-scan decode costs (a usual progressive picture, of 10
  // scans, costs four times a baseline one); the scans are counted where
  // the head holds the whole file.
  int64_t Work(const uint8_t* head, size_t ready, uint64_t file_size) override;
  // Where the coefficients of a picture of several scans are held; fresh
  // pages from the system unless set.
  void SetBlockStore(BlockStore& store) override { blocks_ = &store; }
  // Rows of blocks read and rows of pixels made since the decoder was made:
  // the work its decodes took.
  uint64_t StepsTaken() const { return steps_; }

 protected:
  void Run(ByteSource& in, PictureTarget& target) override;

 private:
  BlockStore* blocks_ = &SystemBlocks();
  uint64_t steps_ = 0;
};

}  // namespace pp
