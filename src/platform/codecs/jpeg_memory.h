#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first; jerror.h needs jpeglib.h.
#include <jpeglib.h>
//
#include <jerror.h>

#include "platform/memory/blocks.h"

namespace pp {

// The coefficients of a whole multi-scan picture, which libjpeg keeps in its
// block arrays while the scans are read, held in one block from a store
// instead of libjpeg's heap: the thumbnail pass hands the same block from
// file to file, and nothing of a large picture stays in a heap after it.
// The arrays may take what those of a picture of max_pixels pixels with the
// same sampling take, a sixty-fourth more for padding; beyond that they are
// refused as libjpeg refuses what exceeds its memory limit
// (JERR_NO_BACKING_STORE). libjpeg keeps everything else it allocates.
class JpegCoefficients {
 public:
  JpegCoefficients() = default;
  JpegCoefficients(const JpegCoefficients&) = delete;
  JpegCoefficients& operator=(const JpegCoefficients&) = delete;

  // Takes over the block arrays of a created decompression, which must not
  // outlive this object.
  void Install(j_decompress_ptr cinfo, BlockStore& store, int64_t max_pixels);

 private:
  struct Array;

  static JpegCoefficients& Of(j_common_ptr cinfo);
  static jvirt_barray_ptr Request(j_common_ptr cinfo, int pool_id, boolean pre_zero,
                                  JDIMENSION blocks_per_row, JDIMENSION rows,
                                  JDIMENSION max_access);
  static void Realize(j_common_ptr cinfo);
  static JBLOCKARRAY Access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION start_row,
                            JDIMENSION rows, boolean writable);
  static void FreePool(j_common_ptr cinfo, int pool_id);
  static void SelfDestruct(j_common_ptr cinfo);
  void GiveBack();

  BlockStore* store_ = nullptr;
  int64_t max_pixels_ = 0;
  // libjpeg's own methods, for what is not ours.
  void (*realize_)(j_common_ptr) = nullptr;
  void (*free_pool_)(j_common_ptr, int) = nullptr;
  void (*self_destruct_)(j_common_ptr) = nullptr;
  Array* arrays_ = nullptr;  // in libjpeg's image pool
  void* block_ = nullptr;
  size_t block_bytes_ = 0;
};

}  // namespace pp
