#include "platform/codecs/jpeg_memory.h"

#include <cstring>

namespace pp {

// Rows of JBLOCKs; libjpeg sees only the opaque jvirt_barray_ptr.
struct JpegCoefficients::Array {
  JBLOCKARRAY rows;  // null until realized
  JDIMENSION row_count, blocks_per_row, max_access;
  JDIMENSION first_undefined;  // rows from here on were never written
  bool pre_zero;
  Array* next;
};

namespace {

constexpr int kOutOfMemoryAt = 4;  // where libjpeg's own block arrays report it

size_t RowBytes(const JDIMENSION blocks_per_row) { return size_t(blocks_per_row) * sizeof(JBLOCK); }

// Each component takes h x v blocks of coefficients for every block of the
// largest sampling, which covers hmax x vmax blocks of pixels.
uint64_t CoefficientLimit(j_common_ptr common, int64_t max_pixels) {
  auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
  uint64_t blocks = 0;
  for (int c = 0; c < cinfo->num_components; ++c)
    blocks += uint64_t(cinfo->comp_info[c].h_samp_factor) * cinfo->comp_info[c].v_samp_factor;
  const uint64_t covered =
      uint64_t(cinfo->max_h_samp_factor) * uint64_t(cinfo->max_v_samp_factor) * DCTSIZE2;
  const uint64_t bytes = uint64_t(max_pixels) * blocks * sizeof(JBLOCK) / covered;
  return bytes + bytes / 64;
}

}  // namespace

void JpegCoefficients::Install(j_decompress_ptr cinfo, BlockStore& store, int64_t max_pixels) {
  store_ = &store;
  max_pixels_ = max_pixels;
  cinfo->client_data = this;
  jpeg_memory_mgr* mem = cinfo->mem;
  realize_ = mem->realize_virt_arrays;
  free_pool_ = mem->free_pool;
  self_destruct_ = mem->self_destruct;
  mem->request_virt_barray = Request;
  mem->realize_virt_arrays = Realize;
  mem->access_virt_barray = Access;
  mem->free_pool = FreePool;
  mem->self_destruct = SelfDestruct;
}

JpegCoefficients& JpegCoefficients::Of(j_common_ptr cinfo) {
  return *static_cast<JpegCoefficients*>(cinfo->client_data);
}

jvirt_barray_ptr JpegCoefficients::Request(j_common_ptr cinfo, int pool_id, boolean pre_zero,
                                           JDIMENSION blocks_per_row, JDIMENSION rows,
                                           JDIMENSION max_access) {
  // libjpeg allows block arrays in the image pool only.
  if (pool_id != JPOOL_IMAGE) ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool_id);
  JpegCoefficients& self = Of(cinfo);
  auto* array = static_cast<Array*>((*cinfo->mem->alloc_small)(cinfo, pool_id, sizeof(Array)));
  *array = {nullptr, rows, blocks_per_row, max_access, 0, bool(pre_zero), self.arrays_};
  self.arrays_ = array;
  return reinterpret_cast<jvirt_barray_ptr>(array);
}

// All arrays are requested before they are realized, once per picture: one
// block holds them all.
void JpegCoefficients::Realize(j_common_ptr cinfo) {
  JpegCoefficients& self = Of(cinfo);
  self.realize_(cinfo);
  uint64_t total = 0;
  for (Array* a = self.arrays_; a; a = a->next) {
    if (a->rows) ERREXIT(cinfo, JERR_VIRTUAL_BUG);
    total += uint64_t(a->row_count) * RowBytes(a->blocks_per_row);
  }
  if (total == 0) return;
  if (total > CoefficientLimit(cinfo, self.max_pixels_)) ERREXIT(cinfo, JERR_NO_BACKING_STORE);
  if (!(self.block_ = self.store_->Take(size_t(total))))
    ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, kOutOfMemoryAt);
  self.block_bytes_ = size_t(total);
  auto* next = static_cast<uint8_t*>(self.block_);
  for (Array* a = self.arrays_; a; a = a->next) {
    a->rows = static_cast<JBLOCKARRAY>(
        (*cinfo->mem->alloc_small)(cinfo, JPOOL_IMAGE, sizeof(JBLOCKROW) * a->row_count));
    for (JDIMENSION r = 0; r < a->row_count; ++r, next += RowBytes(a->blocks_per_row))
      a->rows[r] = reinterpret_cast<JBLOCKROW>(next);
  }
}

// As libjpeg's: rows are zeroed when first reached if asked, and a reader
// may look ahead of the writer (at zeros) but a writer may not skip rows.
JBLOCKARRAY JpegCoefficients::Access(j_common_ptr cinfo, jvirt_barray_ptr array,
                                     JDIMENSION start_row, JDIMENSION rows, boolean writable) {
  auto* a = reinterpret_cast<Array*>(array);
  const JDIMENSION end_row = start_row + rows;
  if (end_row > a->row_count || rows > a->max_access || !a->rows)
    ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
  if (a->first_undefined < end_row) {
    JDIMENSION undefined = a->first_undefined;
    if (undefined < start_row) {
      if (writable) ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
      undefined = start_row;
    }
    if (writable) a->first_undefined = end_row;
    if (a->pre_zero)
      std::memset(a->rows[undefined], 0, size_t(end_row - undefined) * RowBytes(a->blocks_per_row));
    else if (!writable)
      ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
  }
  return a->rows + start_row;
}

void JpegCoefficients::FreePool(j_common_ptr cinfo, int pool_id) {
  JpegCoefficients& self = Of(cinfo);
  if (pool_id == JPOOL_IMAGE) self.GiveBack();
  self.free_pool_(cinfo, pool_id);
}

void JpegCoefficients::SelfDestruct(j_common_ptr cinfo) {
  JpegCoefficients& self = Of(cinfo);
  self.GiveBack();
  self.self_destruct_(cinfo);
}

// The arrays themselves go with libjpeg's image pool.
void JpegCoefficients::GiveBack() {
  if (block_) store_->Give(block_, block_bytes_);
  block_ = nullptr;
  block_bytes_ = 0;
  arrays_ = nullptr;
}

}  // namespace pp
