#include "platform/codecs/jpeg_source.h"

#include <algorithm>

namespace pp {

namespace {

// libjpeg's source pointer is this struct's first member.
struct SourceManager {
  jpeg_source_mgr mgr;
  ByteSource* in;
  uint64_t next;  // first byte not yet handed over
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// Hands over all that the source has read, reading on when that is used up.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<SourceManager*>(cinfo->src);
  ByteSource& in = *source->in;
  in.Drop(source->next);
  if (in.Ready() <= source->next) in.Need(source->next + 1);
  if (in.Ready() > source->next) {
    source->mgr.next_input_byte = in.Data() + source->next;
    source->mgr.bytes_in_buffer = size_t(in.Ready() - source->next);
    source->next = in.Ready();
    return TRUE;
  }
  static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
  WARNMS(cinfo, JWRN_JPEG_EOF);
  source->mgr.next_input_byte = kEndOfImage;
  source->mgr.bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* mgr = cinfo->src;
  if (count <= 0) return;
  while (count > long(mgr->bytes_in_buffer)) {
    count -= long(mgr->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  mgr->next_input_byte += size_t(count);
  mgr->bytes_in_buffer -= size_t(count);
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
  cinfo->src = &source->mgr;
}

}  // namespace pp
