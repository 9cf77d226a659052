#include "platform/codecs/jpeg_exif.h"

#include <cstring>
#include <span>

#include "platform/graphics/orientation.h"

namespace pp {
namespace {

using Bytes = std::span<const uint8_t>;

// The sizes the format fixes and every limit the reader enforces, in one place. A segment holds at
// most 65533 payload bytes, so IFD0 can never list more than 5460 entries that fit.
struct Sizes {
  static constexpr size_t kMarkerBytes = 2;
  static constexpr size_t kLengthBytes = 2;      // the length counts these two
  static constexpr size_t kSignatureBytes = 6;   // "Exif\0\0"
  static constexpr size_t kTiffHeaderBytes = 8;  // byte order, 42, IFD0 offset
  static constexpr size_t kEntryCountBytes = 2;
  static constexpr size_t kEntryBytes = 12;  // tag, type, count, value
  static constexpr uint16_t kOrientationTag = 0x0112;
  static constexpr uint16_t kShortType = 3;
};

// 0xFF opens every marker, and any more of it before the code is fill.
enum Marker : uint8_t {
  kStuffedZero = 0x00,  // an 0xFF data byte, not a marker
  kTem = 0x01,
  kRst0 = 0xD0,
  kRst7 = 0xD7,
  kSoi = 0xD8,
  kEoi = 0xD9,
  kSos = 0xDA,
  kApp1 = 0xE1,
  kPrefix = 0xFF,
};

// Walks the segments before the first scan and hands out the TIFF data of the
// first Exif APP1.
class SegmentWalk {
 public:
  explicit SegmentWalk(Bytes data) : data_(data) {}

  // The bytes after "Exif\0\0"; empty when there is no Exif segment to read.
  Bytes FindExif() {
    State state = Start();
    while (state != State::kDone) state = state == State::kMarker ? ReadMarker() : ReadSegment();
    return exif_;
  }

 private:
  enum class State { kMarker, kSegment, kDone };

  State Start() {
    if (data_.size() < Sizes::kMarkerBytes || data_[0] != kPrefix || data_[1] != kSoi)
      return State::kDone;
    pos_ = Sizes::kMarkerBytes;
    return State::kMarker;
  }

  // Standalone markers carry no length; anything but a marker ends the walk.
  State ReadMarker() {
    if (pos_ >= data_.size() || data_[pos_] != kPrefix) return State::kDone;
    while (pos_ < data_.size() && data_[pos_] == kPrefix) ++pos_;
    if (pos_ == data_.size()) return State::kDone;
    marker_ = data_[pos_++];
    if (marker_ == kTem || (marker_ >= kRst0 && marker_ <= kRst7)) return State::kMarker;
    if (marker_ == kStuffedZero || marker_ == kSoi || marker_ == kEoi || marker_ == kSos)
      return State::kDone;
    return State::kSegment;
  }

  State ReadSegment() {
    if (data_.size() - pos_ < Sizes::kLengthBytes) return State::kDone;
    const size_t length = size_t(data_[pos_]) << 8 | data_[pos_ + 1];
    if (length < Sizes::kLengthBytes || length > data_.size() - pos_) return State::kDone;
    const Bytes payload = data_.subspan(pos_ + Sizes::kLengthBytes, length - Sizes::kLengthBytes);
    pos_ += length;
    if (marker_ == kApp1 && payload.size() >= Sizes::kSignatureBytes &&
        std::memcmp(payload.data(), "Exif\0\0", Sizes::kSignatureBytes) == 0) {
      exif_ = payload.subspan(Sizes::kSignatureBytes);
      return State::kDone;
    }
    return State::kMarker;
  }

  Bytes data_;
  size_t pos_ = 0;
  uint8_t marker_ = 0;
  Bytes exif_;
};

// Reads the TIFF structure inside one Exif segment, in its byte order.
class Tiff {
 public:
  Tiff(Bytes bytes, bool big_endian) : bytes_(bytes), big_endian_(big_endian) {}

  uint16_t U16(size_t at) const {
    const uint8_t* p = bytes_.data() + at;
    return big_endian_ ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
  }
  uint32_t U32(size_t at) const {
    const uint32_t a = U16(at), b = U16(at + 2);
    return big_endian_ ? a << 16 | b : b << 16 | a;
  }

  // The orientation entry of IFD0, or kUpright.
  int Orientation() const {
    const uint32_t ifd = U32(4);
    if (ifd < Sizes::kTiffHeaderBytes || ifd > bytes_.size() ||
        bytes_.size() - ifd < Sizes::kEntryCountBytes)
      return kUpright;
    const size_t count = U16(ifd), first = ifd + Sizes::kEntryCountBytes;
    if (count > (bytes_.size() - first) / Sizes::kEntryBytes) return kUpright;
    for (size_t i = 0; i < count; ++i) {
      const size_t entry = first + i * Sizes::kEntryBytes;
      if (U16(entry) == Sizes::kOrientationTag) return OrientationValue(entry);
    }
    return kUpright;
  }

 private:
  // A SHORT sits in the first two bytes of the entry's value field.
  int OrientationValue(size_t entry) const {
    if (U16(entry + 2) != Sizes::kShortType || U32(entry + 4) != 1) return kUpright;
    return ValidOrientation(U16(entry + 8));
  }

  Bytes bytes_;
  bool big_endian_;
};

int OrientationOfTiff(Bytes tiff) {
  if (tiff.size() < Sizes::kTiffHeaderBytes) return kUpright;
  if (std::memcmp(tiff.data(), "II*\0", 4) == 0) return Tiff(tiff, false).Orientation();
  if (std::memcmp(tiff.data(), "MM\0*", 4) == 0) return Tiff(tiff, true).Orientation();
  return kUpright;
}

}  // namespace

int ReadExifOrientation(const uint8_t* data, size_t size) noexcept {
  if (data == nullptr) return kUpright;
  return OrientationOfTiff(SegmentWalk(Bytes(data, size)).FindExif());
}

}  // namespace pp
