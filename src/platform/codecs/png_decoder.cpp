#include "platform/codecs/png_decoder.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "platform/codecs/png_format.h"
#include "platform/codecs/png_pixels.h"
#include "platform/codecs/png_rows.h"

namespace pp::png {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

constexpr uint32_t Tag(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 |
         uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}
constexpr uint32_t kIHDR = Tag("IHDR"), kPLTE = Tag("PLTE"), kIDAT = Tag("IDAT"),
                   kIEND = Tag("IEND"), kTRNS = Tag("tRNS"), kGAMA = Tag("gAMA");

// Bit 5 of the first letter: lower case marks an ancillary chunk.
bool IsCritical(uint32_t type) { return !(type & 0x20000000u); }

struct Chunk {
  uint32_t type;
  const uint8_t* data;
  uint32_t length;
};

class Decoder {
 public:
  Decoder(ByteSource& in, PictureTarget& out, const DecodeLimits& limits)
      : in_(in), out_(out), limits_(limits) {}
  void Run();

 private:
  enum class State { kHeader, kBeforeData, kData, kEnd };

  Chunk NextChunk();
  void OnChunk(const Chunk& c);
  void OnPalette(const Chunk& c);
  void OnAncillary(const Chunk& c);
  void OnData(const Chunk& c);
  void OnEnd();
  void BeginData(uint32_t length);
  uint64_t DataBytesAhead(uint32_t current);

  ByteSource& in_;
  uint64_t pos_ = 0;  // start of the next chunk
  PictureTarget& out_;
  const DecodeLimits& limits_;
  State state_ = State::kHeader;
  Header header_;
  Extras extras_;
  std::unique_ptr<PixelWriter> writer_;
  std::unique_ptr<RowDecoder> rows_;
};

void Decoder::Run() {
  const uint8_t* signature = in_.At(0, sizeof kSignature);
  if (!signature || std::memcmp(signature, kSignature, sizeof kSignature) != 0)
    Fail(Fault::kInvalidHeader);
  pos_ = sizeof kSignature;
  while (state_ != State::kEnd) OnChunk(NextChunk());
}

// Chunks before this one are done with: their bytes may go.
Chunk Decoder::NextChunk() {
  in_.Drop(pos_);
  const uint8_t* p = in_.At(pos_, 12);
  if (!p) Fail(Fault::kUnexpectedEnd);
  uint32_t length = ReadBe32(p);
  if (length > Limits::kMaxChunkLength || !(p = in_.At(pos_, uint64_t(length) + 12)))
    Fail(Fault::kUnexpectedEnd);
  uint32_t crc = uint32_t(crc32(0, p + 4, uInt(length) + 4));
  if (crc != ReadBe32(p + 8 + length)) Fail(Fault::kCrcError);
  pos_ += uint64_t(length) + 12;
  return {ReadBe32(p + 4), p + 8, length};
}

void Decoder::OnChunk(const Chunk& c) {
  if (state_ == State::kHeader) {
    if (c.type != kIHDR) Fail(Fault::kHeaderNotFirst);
    header_ = ParseHeader(c.data, c.length);
    state_ = State::kBeforeData;
  } else if (c.type == kIDAT) {
    OnData(c);
  } else if (c.type == kIEND) {
    OnEnd();
  } else if (c.type == kPLTE) {
    OnPalette(c);
  } else if (c.type != kIHDR) {
    if (IsCritical(c.type)) Fail(Fault::kUnknownCritical);
    OnAncillary(c);
  }
}

void Decoder::OnPalette(const Chunk& c) {
  if (c.length == 0 || c.length % 3 != 0 || c.length / 3 > Limits::kMaxPaletteEntries)
    Fail(Fault::kInvalidPalette);
  // The pixel format is fixed once image data has begun.
  if (state_ != State::kBeforeData) return;
  extras_.palette.resize(c.length / 3);
  for (size_t i = 0; i < extras_.palette.size(); ++i)
    extras_.palette[i] = {c.data[3 * i], c.data[3 * i + 1], c.data[3 * i + 2]};
}

// The ancillary chunks that change what is shown are read only before the
// image data and only when their size is right; the rest are skipped unread.
void Decoder::OnAncillary(const Chunk& c) {
  if (state_ != State::kBeforeData) return;
  if (c.type == kTRNS && c.length <= Limits::kMaxTransparencyBytes) {
    extras_.has_transparency = true;
    extras_.transparency.assign(c.data, c.data + c.length);
  } else if (c.type == kGAMA && c.length == Limits::kGammaLength) {
    extras_.gamma = ReadBe32(c.data);
  }
}

void Decoder::OnData(const Chunk& c) {
  if (state_ == State::kBeforeData) BeginData(c.length);
  if (!rows_->Done()) rows_->Feed(c.data, c.length);
}

void Decoder::OnEnd() {
  if (state_ == State::kBeforeData) Fail(Fault::kNoData);
  if (!rows_->Done()) Fail(Fault::kMissingParts);
  state_ = State::kEnd;
}

void Decoder::BeginData(uint32_t length) {
  if (header_.colour_type == kPalette && extras_.palette.empty()) Fail(Fault::kInvalidPalette);
  const uint64_t compressed = DataBytesAhead(length);
  if (RowDecoder::InflatedSize(header_) > compressed * Limits::kMaxInflateRatio + 1032)
    Fail(Fault::kMissingParts);
  writer_ = std::make_unique<PixelWriter>(header_, extras_, out_, limits_.max_pixels);
  rows_ = std::make_unique<RowDecoder>(header_, *writer_);
  state_ = State::kData;
}

// Image data bytes from the chunk just read up to the end chunk, judged by the
// chunk lengths alone, which are copied without reading what lies between;
// checksums are checked as each chunk is read.
uint64_t Decoder::DataBytesAhead(uint32_t current) {
  uint64_t total = current;
  uint8_t head[8];
  for (uint64_t p = pos_; in_.Size() - p >= 12 && in_.Copy(p, head, 8) == 8;) {
    const uint32_t length = ReadBe32(head), type = ReadBe32(head + 4);
    if (length > in_.Size() - p - 12 || type == kIEND) break;
    if (type == kIDAT) total += length;
    p += uint64_t(length) + 12;
  }
  return total;
}

}  // namespace
}  // namespace pp::png

namespace pp {

void PngDecoder::Run(ByteSource& in, PictureTarget& target) {
  png::Decoder(in, target, Limits()).Run();
}

}  // namespace pp
