#include "platform/codecs/bmp_header.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/error.h"

namespace pp {

namespace {

// Limits and layout of the headers.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSizes[] = {40, 52, 56, 108, 124};
constexpr uint32_t kInfoHeaderMasksAt = 40;  // longer headers carry the masks here
constexpr uint32_t kBitFieldsAlpha = 6;      // BI_BITFIELDS with an alpha mask
constexpr uint32_t kDefaultMasks16[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kDefaultMasks32[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// One message per way a file can be refused.
constexpr const char* kNotValid = "Bitmap image is not valid";
constexpr const char* kReadError = "Stream read error";

// Bounds-checked little-endian reads; running off the end is a read error.
class Cursor {
 public:
  explicit Cursor(ByteSource& in) : in_(in) {}
  size_t Position() const { return pos_; }
  const uint8_t* Here() const { return in_.Data() + pos_; }
  void Need(uint64_t bytes) const {
    if (!in_.At(pos_, bytes)) FailBmpReadError();
  }
  uint32_t U16() { return uint32_t(Take(2)); }
  uint32_t U32() { return uint32_t(Take(4)); }
  int32_t I32() { return int32_t(U32()); }
  void Skip(uint64_t bytes) {
    Need(bytes);
    pos_ += size_t(bytes);
  }
  // Moves past bytes that are never looked at, reading none of them; the
  // data must still hold them.
  void Pass(uint64_t bytes) {
    if (in_.Size() - pos_ < bytes) FailBmpReadError();
    pos_ += size_t(bytes);
  }

 private:
  uint64_t Take(int bytes) {
    Need(uint64_t(bytes));
    const uint8_t* p = Here();
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    pos_ += size_t(bytes);
    return v;
  }
  ByteSource& in_;
  size_t pos_ = 0;
};

bool IsInfoHeaderSize(uint32_t size) {
  for (uint32_t s : kInfoHeaderSizes)
    if (s == size) return true;
  return false;
}

// Header fields that only decide how the rest of the file is read.
struct Layout {
  uint32_t planes = 0, compression = 0;
  uint64_t colors = 0;  // 0: as many as the depth can index
  size_t entry_size = 4;
};

void ReadCoreHeader(Cursor& in, BmpHeader& h, Layout& layout) {
  h.width = int(in.U16());
  h.height = int(in.U16());
  layout.planes = in.U16();
  h.bpp = int(in.U16());
  layout.entry_size = 3;
}

void ReadInfoHeader(Cursor& in, uint32_t header_size, BmpHeader& h, Layout& layout) {
  in.Need(header_size - 4);
  int32_t width = in.I32(), height = in.I32();
  layout.planes = in.U16();
  h.bpp = int(in.U16());
  uint32_t compression = layout.compression = in.U32();
  in.Skip(12);  // image size and resolution: not needed to decode
  layout.colors = in.U32();
  in.Skip(4);  // important colours
  if (width < 0 || height == std::numeric_limits<int32_t>::min()) FailBmpNotValid();
  h.width = width;
  h.height = height < 0 ? -height : height;
  h.top_down = height < 0;
  bool has_masks =
      compression == uint32_t(BmpCompression::kBitFields) || compression == kBitFieldsAlpha;
  if (header_size > kInfoHeaderMasksAt || has_masks) {
    for (uint32_t& m : h.masks) m = in.U32();
    if (compression == kBitFieldsAlpha || header_size > kInfoHeaderMasksAt + 12) in.Skip(4);
  }
  uint32_t read = in.Position() - kFileHeaderSize;
  if (header_size > read) in.Skip(header_size - read);
}

void CheckFormat(BmpHeader& h, uint32_t compression) {
  bool indexed = h.bpp == 1 || h.bpp == 4 || h.bpp == 8;
  bool direct = h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
  bool ok = false;
  switch (compression) {
    case uint32_t(BmpCompression::kRgb):
      ok = indexed || direct;
      break;
    case uint32_t(BmpCompression::kRle8):
      ok = h.bpp == 8 && !h.top_down;
      break;
    case uint32_t(BmpCompression::kRle4):
      ok = h.bpp == 4 && !h.top_down;
      break;
    case uint32_t(BmpCompression::kBitFields):
    case kBitFieldsAlpha:
      ok = h.bpp == 16 || h.bpp == 32;
      compression = uint32_t(BmpCompression::kBitFields);
      break;
  }
  if (!ok) FailBmpNotValid();
  h.compression = BmpCompression(compression);
  if (h.compression == BmpCompression::kRgb && h.bpp == 16)
    std::copy(std::begin(kDefaultMasks16), std::end(kDefaultMasks16), h.masks);
  if (h.compression == BmpCompression::kRgb && h.bpp == 32)
    std::copy(std::begin(kDefaultMasks32), std::end(kDefaultMasks32), h.masks);
}

// The table holds B, G, R (and a spare byte in the longer headers); an
// indexed picture gets 2^bpp entries so that every index names a colour.
// Entries no index can name are passed unread, however many the header
// counts: the pixels follow them.
void ReadColorTable(Cursor& in, BmpHeader& h, uint64_t colors, size_t entry_size) {
  const uint64_t used = h.bpp <= 8 ? std::min(colors, uint64_t{1} << h.bpp) : 0;
  in.Need(used * entry_size);
  const uint8_t* table = in.Here();
  if (h.bpp <= 8) {
    h.palette.assign(size_t(1) << h.bpp, Rgb{});
    for (size_t i = 0; i < used; ++i) {
      const uint8_t* e = table + i * entry_size;
      h.palette[i] = {e[2], e[1], e[0]};
    }
  }
  in.Pass(colors * entry_size);
}

uint64_t DefaultColors(int bpp) { return bpp <= 8 ? uint64_t{1} << bpp : 0; }

}  // namespace

BmpHeader ReadBmpHeader(ByteSource& source) {
  Cursor in(source);
  in.Need(kFileHeaderSize);
  if (in.Here()[0] != 'B' || in.Here()[1] != 'M') FailBmpNotValid();
  in.Skip(kFileHeaderSize);
  uint32_t header_size = in.U32();
  BmpHeader h;
  Layout layout;
  if (header_size == kCoreHeaderSize)
    ReadCoreHeader(in, h, layout);
  else if (IsInfoHeaderSize(header_size))
    ReadInfoHeader(in, header_size, h, layout);
  else
    FailBmpNotValid();
  if (layout.planes != 1) FailBmpNotValid();
  CheckFormat(h, layout.compression);
  ReadColorTable(in, h, layout.colors ? layout.colors : DefaultColors(h.bpp), layout.entry_size);
  h.pixel_offset = in.Position();
  return h;
}

void FailBmpNotValid() { throw Error(kNotValid); }
void FailBmpReadError() { throw Error(kReadError); }

}  // namespace pp
