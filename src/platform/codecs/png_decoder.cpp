#include "platform/codecs/png_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/byte_buffer.h"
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

// A chunk is read whole when it is at most this long; a longer one is
// checked in pieces of this size, each given back once its checksum is
// taken, so its length costs no memory.
constexpr uint32_t kPieceBytes = uint32_t(1) << 20;
// Of a longer chunk only this much is kept: as much as any chunk but the
// image data is ever looked at (a palette of 256 entries).
constexpr uint32_t kKeptBytes = 3 * Sizes::kMaxPaletteEntries;
// Chunk heads are walked in reads of this size.
constexpr size_t kWalkBytes = size_t(64) << 10;

struct Chunk {
  uint32_t type;
  const uint8_t* data;  // the whole content, or its first kKeptBytes for a long chunk
  uint32_t length;
  uint64_t at;  // of the content in the data
  bool Whole() const { return length <= kPieceBytes; }
};

class Decoder {
 public:
  Decoder(ByteSource& in, PictureTarget& out, const DecodeLimits& limits)
      : in_(in), out_(out), limits_(limits) {}
  void Run();

 private:
  enum class State { kHeader, kBeforeData, kData, kEnd };

  Chunk NextChunk();
  void CheckInPieces(const Chunk& c, uint32_t crc);
  void FeedInPieces(const Chunk& c);
  void OnChunk(const Chunk& c);
  void OnPalette(const Chunk& c);
  void OnAncillary(const Chunk& c);
  void OnData(const Chunk& c);
  void OnEnd();
  void BeginData(uint32_t length);
  uint64_t DataBytesAhead(uint32_t current, uint64_t enough);

  ByteSource& in_;
  uint64_t pos_ = 0;  // start of the next chunk
  PictureTarget& out_;
  const DecodeLimits& limits_;
  State state_ = State::kHeader;
  Header header_;
  Extras extras_;
  std::unique_ptr<PixelWriter> writer_;
  std::unique_ptr<RowDecoder> rows_;
  uint8_t kept_[kKeptBytes];
  ByteBuffer piece_;  // a piece of a long image data chunk, copied to be checked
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
  Chunk c{ReadBe32(p + 4), kept_, ReadBe32(p), pos_ + 8};
  if (c.length > Sizes::kMaxChunkLength || c.length > in_.Size() - pos_ - 12)
    Fail(Fault::kUnexpectedEnd);
  const uint32_t crc = uint32_t(crc32(0, p + 4, 4));
  if (c.Whole()) {
    if (!(p = in_.At(c.at, uint64_t(c.length) + 4))) Fail(Fault::kUnexpectedEnd);
    if (uint32_t(crc32(crc, p, uInt(c.length))) != ReadBe32(p + c.length)) Fail(Fault::kCrcError);
    c.data = p;
  } else {
    CheckInPieces(c, crc);
  }
  pos_ = c.at + c.length + 4;
  return c;
}

// A long chunk's checksum, taken piece by piece. Image data is copied, as
// it is read again to be inflated; anything else is read and let go as it
// is counted, all but its first bytes.
void Decoder::CheckInPieces(const Chunk& c, uint32_t crc) {
  const bool copied = c.type == kIDAT;
  if (copied) piece_.resize(kPieceBytes);
  const uint64_t end = c.at + c.length;
  for (uint64_t p = c.at; p < end;) {
    const uint32_t n = uint32_t(std::min<uint64_t>(end - p, kPieceBytes));
    const uint8_t* piece = copied ? piece_.data() : in_.At(p, n);
    if (copied ? in_.Copy(p, piece_.data(), n) != n : !piece) Fail(Fault::kUnexpectedEnd);
    if (p == c.at) std::memcpy(kept_, piece, kKeptBytes);
    crc = uint32_t(crc32(crc, piece, n));
    p += n;
    if (!copied) in_.Drop(p);
  }
  uint8_t stored[4];
  if (in_.Copy(end, stored, 4) != 4) Fail(Fault::kUnexpectedEnd);
  if (crc != ReadBe32(stored)) Fail(Fault::kCrcError);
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
  if (c.length == 0 || c.length % 3 != 0 || c.length / 3 > Sizes::kMaxPaletteEntries)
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
  if (c.type == kTRNS && c.length <= Sizes::kMaxTransparencyBytes) {
    extras_.has_transparency = true;
    extras_.transparency.assign(c.data, c.data + c.length);
  } else if (c.type == kGAMA && c.length == Sizes::kGammaLength) {
    extras_.gamma = ReadBe32(c.data);
  }
}

void Decoder::OnData(const Chunk& c) {
  if (state_ == State::kBeforeData) BeginData(c.length);
  if (!c.Whole())
    FeedInPieces(c);
  else if (!rows_->Done())
    rows_->Feed(c.data, c.length);
}

// A long chunk's content, its checksum already checked, read piece by piece
// and let go as it is inflated. What follows the last row is read through
// all the same: the next chunk is read from where this one ends.
void Decoder::FeedInPieces(const Chunk& c) {
  for (uint64_t p = c.at, end = c.at + c.length; p < end;) {
    const uint32_t n = uint32_t(std::min<uint64_t>(end - p, kPieceBytes));
    const uint8_t* piece = in_.At(p, n);
    if (!piece) Fail(Fault::kUnexpectedEnd);
    if (!rows_->Done()) rows_->Feed(piece, n);
    p += n;
    in_.Drop(p);
  }
}

void Decoder::OnEnd() {
  if (state_ == State::kBeforeData) Fail(Fault::kNoData);
  if (!rows_->Done()) Fail(Fault::kMissingParts);
  state_ = State::kEnd;
}

void Decoder::BeginData(uint32_t length) {
  if (header_.colour_type == kPalette && extras_.palette.empty()) Fail(Fault::kInvalidPalette);
  const uint64_t inflated = RowDecoder::InflatedSize(header_);
  const uint64_t least = inflated > 1032 ? (inflated - 1032 - 1) / Sizes::kMaxInflateRatio + 1 : 0;
  if (inflated > DataBytesAhead(length, least) * Sizes::kMaxInflateRatio + 1032)
    Fail(Fault::kMissingParts);
  writer_ = std::make_unique<PixelWriter>(header_, extras_, out_, limits_.max_pixels);
  rows_ = std::make_unique<RowDecoder>(header_, *writer_);
  state_ = State::kData;
}

// Image data bytes from the chunk just read up to the end chunk, or as far as
// makes `enough`, judged by the chunk lengths alone; checksums are checked as
// each chunk is read. The heads are copied in large reads without reading
// what lies between them into the source, so many small chunks cost few
// reads.
uint64_t Decoder::DataBytesAhead(uint32_t current, uint64_t enough) {
  uint64_t total = current;
  ByteBuffer window;
  uint64_t start = 0;
  size_t held = 0;
  for (uint64_t p = pos_; total < enough && p <= in_.Size();) {
    if (p < start || p + 8 > start + held) {
      window.resize(kWalkBytes);
      start = p;
      held = in_.Copy(p, window.data(), window.size());
      if (held < 8) break;
    }
    // What was copied is in the data, so the size is at least past the head.
    const uint64_t room = in_.Size() - p;
    const uint8_t* head = window.data() + (p - start);
    const uint32_t length = ReadBe32(head), type = ReadBe32(head + 4);
    if (room < 12 || length > room - 12 || type == kIEND) break;
    if (type == kIDAT) total += length;
    p += uint64_t(length) + 12;
  }
  return total;
}

}  // namespace
}  // namespace pp::png

namespace pp {

int64_t PngDecoder::Work(const uint8_t* head, size_t ready, uint64_t) {
  constexpr size_t kHeaderEnd = 29;  // signature, the header chunk's length, type and data
  if (ready < kHeaderEnd || std::memcmp(head, png::kSignature, sizeof png::kSignature) != 0 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return 0;
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const int64_t width = png::ReadBe32(head + 16), height = png::ReadBe32(head + 20);
  // The decode refuses such a side at once; the product of two would overflow.
  if (width > png::Sizes::kMaxSide || height > png::Sizes::kMaxSide) return 0;
  const int depth = head[24], colour_type = head[25];
  const int channels = colour_type < 7 ? kChannels[colour_type] : 0;
  const int64_t row_bytes = 1 + (width * channels * depth + 7) / 8;
  return 10 * row_bytes * height;
}

void PngDecoder::Run(ByteSource& in, PictureTarget& target) {
  png::Decoder(in, target, Budget()).Run();
}

}  // namespace pp
