#include "platform/codecs/jpeg_source.h"

#include <algorithm>

namespace pp {

namespace {

// After a skip that lands past what the source has read, bytes are copied
// into a window of our own: reading on in the source would read all that was
// skipped into memory, and a file may hide a gigabyte of segments before
// its picture. The first copy after a skip is small, as the skipped segment
// is often followed by another; copies grow as reading goes on.
constexpr size_t kFirstCopyBytes = 512;
constexpr size_t kLargestCopyBytes = size_t(64) << 10;

// libjpeg's source pointer is this struct's first member.
struct SourceManager {
  jpeg_source_mgr mgr;
  ByteSource* in;
  uint64_t next;      // first byte not yet handed over
  JOCTET* window;     // allocated when first needed
  size_t copy_bytes;  // the next copy's size
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

void HandOver(SourceManager* source, const JOCTET* bytes, size_t n) {
  source->mgr.next_input_byte = bytes;
  source->mgr.bytes_in_buffer = n;
  source->next += n;
}

// Bytes past a skip, copied; false at the end of the data.
bool CopyOn(j_decompress_ptr cinfo, SourceManager* source) {
  if (!source->window)
    source->window = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_large)(j_common_ptr(cinfo), JPOOL_PERMANENT, kLargestCopyBytes));
  const size_t got = source->in->Copy(source->next, source->window, source->copy_bytes);
  source->copy_bytes = std::min(2 * source->copy_bytes, kLargestCopyBytes);
  if (got) HandOver(source, source->window, got);
  return got > 0;
}

// Hands over all that the source has read, reading on when that is used up.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<SourceManager*>(cinfo->src);
  ByteSource& in = *source->in;
  in.Drop(source->next);
  if (source->next > in.Ready()) {
    if (CopyOn(cinfo, source)) return TRUE;
  } else {
    if (in.Ready() == source->next) in.Need(source->next + 1);
    if (in.Ready() > source->next) {
      HandOver(source, in.Data() + source->next, size_t(in.Ready() - source->next));
      return TRUE;
    }
  }
  static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
  WARNMS(cinfo, JWRN_JPEG_EOF);
  source->mgr.next_input_byte = kEndOfImage;
  source->mgr.bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

// Skipped bytes past those handed over are never read.
void SkipInputData(j_decompress_ptr cinfo, long count) {
  auto* source = reinterpret_cast<SourceManager*>(cinfo->src);
  jpeg_source_mgr* mgr = cinfo->src;
  if (count <= 0) return;
  if (size_t(count) <= mgr->bytes_in_buffer) {
    mgr->next_input_byte += size_t(count);
    mgr->bytes_in_buffer -= size_t(count);
    return;
  }
  source->next += uint64_t(count) - mgr->bytes_in_buffer;
  mgr->bytes_in_buffer = 0;
  source->copy_bytes = kFirstCopyBytes;
}

}  // namespace

void UseByteSource(j_decompress_ptr cinfo, ByteSource& in) {
  if (in.Size() == 0) ERREXIT(cinfo, JERR_INPUT_EMPTY);
  static_assert(offsetof(SourceManager, mgr) == 0);
  auto* source = static_cast<SourceManager*>(
      (*cinfo->mem->alloc_small)(j_common_ptr(cinfo), JPOOL_PERMANENT, sizeof(SourceManager)));
  source->mgr.init_source = InitSource;
  source->mgr.fill_input_buffer = FillInputBuffer;
  source->mgr.skip_input_data = SkipInputData;
  source->mgr.resync_to_restart = jpeg_resync_to_restart;
  source->mgr.term_source = TermSource;
  source->mgr.next_input_byte = nullptr;
  source->mgr.bytes_in_buffer = 0;
  source->in = &in;
  source->next = 0;
  source->window = nullptr;
  source->copy_bytes = kFirstCopyBytes;
  cinfo->src = &source->mgr;
}

}  // namespace pp
