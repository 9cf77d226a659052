// Reading the Exif orientation from JPEG byte streams built here: every value
// in both byte orders, where the Exif segment may sit among the others, and
// damaged or hostile Exif that must read as the picture as stored.
#include "platform/codecs/jpeg_exif.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace pp {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4;
constexpr uint16_t kOrientationTag = 0x0112;

struct Entry {
  uint16_t tag, type;
  uint32_t count, value;
};

Entry OrientationEntry(uint32_t value) { return {kOrientationTag, kShort, 1, value}; }

// Writes numbers in one TIFF byte order.
class Writer {
 public:
  explicit Writer(bool big_endian) : big_endian_(big_endian) {}
  void U16(uint32_t v) { Put(v, 2); }
  void U32(uint32_t v) { Put(v, 4); }
  void Raw(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  Bytes bytes;

 private:
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(uint8_t(v >> 8 * (big_endian_ ? n - 1 - i : i)));
  }
  bool big_endian_;
};

void WriteEntry(Writer& w, const Entry& e) {
  w.U16(e.tag);
  w.U16(e.type);
  w.U32(e.count);
  // A SHORT sits left-justified in the four value bytes, in either order.
  if (e.type == kShort) {
    w.U16(e.value);
    w.U16(0);
  } else {
    w.U32(e.value);
  }
}

// One IFD: its entry count (which can lie), entries and next-IFD offset.
void WriteIfd(Writer& w, const std::vector<Entry>& entries, uint32_t count, uint32_t next) {
  w.U16(count);
  for (const Entry& e : entries) WriteEntry(w, e);
  w.U32(next);
}

// An APP1 Exif payload: the signature, the TIFF header, IFD0 right after it
// and IFD1 (when it has entries) right after IFD0. The header's IFD0 offset,
// IFD0's entry count and its next-IFD offset can lie.
struct Exif {
  bool big_endian = false;
  // Make, model and the orientation last, as a camera sorts them.
  std::vector<Entry> entries = {
      {0x010F, kAscii, 4, 0x41424300}, {0x0110, kAscii, 4, 0x44454600}, OrientationEntry(6)};
  uint32_t ifd_offset = 8;
  int entry_count = -1;  // entries.size() when negative
  uint32_t next_ifd = 0;
  std::vector<Entry> ifd1;

  Bytes Payload() const {
    Writer w(big_endian);
    w.Raw(std::string("Exif\0\0", 6));
    w.Raw(big_endian ? std::string("MM\0*", 4) : std::string("II*\0", 4));
    w.U32(ifd_offset);
    WriteIfd(w, entries, entry_count < 0 ? uint32_t(entries.size()) : uint32_t(entry_count),
             next_ifd);
    if (!ifd1.empty()) WriteIfd(w, ifd1, uint32_t(ifd1.size()), 0);
    return w.bytes;
  }
  // Where IFD1 starts in the TIFF data.
  uint32_t Ifd1Offset() const { return uint32_t(8 + 2 + entries.size() * 12 + 4); }
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

const Bytes kSoi = {0xFF, 0xD8};
const Bytes kScanHeader = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
// The scan header, a little entropy-coded data and the end of the picture.
const Bytes kScan = Concat({kScanHeader, {0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9}});

Bytes SegmentWithLength(uint8_t marker, size_t length, const Bytes& payload) {
  return Concat({{0xFF, marker, uint8_t(length >> 8), uint8_t(length)}, payload});
}

Bytes Segment(uint8_t marker, const Bytes& payload) {
  return SegmentWithLength(marker, payload.size() + 2, payload);
}

Bytes App1(const Exif& exif) { return Segment(0xE1, exif.Payload()); }

const Bytes kJfif = Segment(0xE0, Text(std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)));
const Bytes kXmp = Segment(0xE1, Text(std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                      "<x:xmpmeta><tiff:Orientation>3</tiff:Orientation>"));

// A file from SOI to EOI with these segments before its scan.
Bytes Jpeg(std::initializer_list<Bytes> segments) {
  return Concat({kSoi, Concat(segments), kScan});
}

// Hands the reader a buffer of exactly the file's size, so the address
// sanitizer sees any read past its end.
int Read(const Bytes& file) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size()]);
  std::copy(file.begin(), file.end(), exact.get());
  return ReadExifOrientation(exact.get(), file.size());
}

Exif WithOrientation(uint32_t value, bool big_endian) {
  Exif exif;
  exif.big_endian = big_endian;
  exif.entries.back() = OrientationEntry(value);
  return exif;
}

TEST(ExifOrientation, ReadsEveryValueInBothByteOrders) {
  for (bool big_endian : {false, true}) {
    for (uint32_t value = 1; value <= 8; ++value)
      EXPECT_EQ(Read(Jpeg({App1(WithOrientation(value, big_endian))})), int(value))
          << value << (big_endian ? " MM" : " II");
    // Values that name no orientation.
    for (uint32_t value : {0u, 9u, 0x0600u, 0xFFFFu})
      EXPECT_EQ(Read(Jpeg({App1(WithOrientation(value, big_endian))})), 1)
          << value << (big_endian ? " MM" : " II");
  }
}

TEST(ExifOrientation, TakesTheFirstExifSegmentBeforeTheScan) {
  Exif without_tag;
  without_tag.entries.pop_back();
  const Bytes turned = App1(WithOrientation(6, false));
  Exif among_others;
  among_others.entries = {{0x0128, kShort, 1, 2}, OrientationEntry(8), {0x8769, kLong, 1, 0x40}};
  struct Case {
    const char* name;
    Bytes file;
    int orientation;
  };
  const Case cases[] = {
      {"after JFIF and an XMP APP1", Jpeg({kJfif, kXmp, turned}), 6},
      {"after an empty APP1", Jpeg({Segment(0xE1, {}), turned}), 6},
      {"after a comment and fill bytes", Jpeg({Segment(0xFE, Text("hi")), {0xFF, 0xFF}, turned}),
       6},
      {"after markers that carry no length", Jpeg({{0xFF, 0x01, 0xFF, 0xD0}, turned}), 6},
      {"the first of two", Jpeg({turned, App1(WithOrientation(3, true))}), 6},
      {"the first has no tag", Jpeg({App1(without_tag), App1(WithOrientation(3, true))}), 1},
      {"the tag among others in IFD0", Jpeg({App1(among_others)}), 8},
      {"no Exif", Jpeg({kJfif, kXmp}), 1},
      {"Exif in APP2", Jpeg({Segment(0xE2, Exif().Payload())}), 1},
      {"Exif right after the scan header", Concat({kSoi, kScanHeader, turned, kScan}), 1},
      {"Exif after a stray byte", Jpeg({kJfif, {0x00}, turned}), 1},
      {"no SOI", Concat({turned, kScan}), 1},
      {"SOI only", kSoi, 1},
      {"empty", {}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.file), c.orientation) << c.name;
  EXPECT_EQ(ReadExifOrientation(nullptr, 0), 1);
}

// Each case is the file of the first line with one thing broken; whatever a
// broken field says, the picture stays as stored.
TEST(ExifOrientation, DamagedExifReadsAsStored) {
  ASSERT_EQ(Read(Jpeg({App1(Exif())})), 6);
  const Bytes payload = Exif().Payload();
  const uint32_t tiff_size = uint32_t(payload.size() - 6);
  auto with = [](auto change) {
    Exif exif;
    change(exif);
    return Jpeg({App1(exif)});
  };
  // A payload whose segment claims `cut` bytes fewer than it has, the rest of
  // the bytes still following in the file.
  auto short_segment = [&](size_t cut) {
    return Jpeg({SegmentWithLength(0xE1, payload.size() + 2 - cut, payload)});
  };
  // IFD0 at offset 2 takes the 42 of the header for its entry count, and
  // there are 42 entries' worth of bytes with the orientation as the second.
  Writer overlapping(false);
  overlapping.Raw(std::string("Exif\0\0II*\0", 10));
  overlapping.U32(2);
  overlapping.Raw(std::string(8, '\0'));
  WriteEntry(overlapping, OrientationEntry(6));
  overlapping.Raw(std::string(40 * 12 + 4, '\0'));
  auto truncated = [&](size_t keep) {
    return Concat({kSoi, Segment(0xE1, Bytes(payload.begin(), payload.begin() + keep))});
  };
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"segment ends inside the orientation entry", truncated(payload.size() - 10)},
      {"segment ends inside the entry count", truncated(6 + 9)},
      {"segment ends inside the TIFF header", truncated(6 + 7)},
      {"IFD0 reaches past its segment into the file", short_segment(8)},
      {"entry count one too many", with([](Exif& e) { e.entry_count = 4; })},
      {"entry count 65535", with([](Exif& e) { e.entry_count = 0xFFFF; })},
      {"IFD0 offset 2^32-1", with([](Exif& e) { e.ifd_offset = 0xFFFFFFFF; })},
      {"IFD0 offset at the end", with([&](Exif& e) { e.ifd_offset = tiff_size; })},
      {"IFD0 offset one byte before the end", with([&](Exif& e) { e.ifd_offset = tiff_size - 1; })},
      {"IFD0 offset 0", with([](Exif& e) { e.ifd_offset = 0; })},
      {"IFD0 overlapping the header", Jpeg({Segment(0xE1, overlapping.bytes)})},
      {"IFD0 loops to itself without the tag", with([](Exif& e) {
         e.entries.pop_back();
         e.next_ifd = 8;
       })},
      {"the tag only in IFD1", with([](Exif& e) {
         e.entries.pop_back();
         e.ifd1 = {OrientationEntry(6)};
         e.next_ifd = e.Ifd1Offset();
       })},
      {"count 2^32-1", with([](Exif& e) { e.entries.back().count = 0xFFFFFFFF; })},
      {"count 0", with([](Exif& e) { e.entries.back().count = 0; })},
      {"count 2", with([](Exif& e) { e.entries.back().count = 2; })},
      {"type LONG", with([](Exif& e) { e.entries.back().type = kLong; })},
      {"type 65535", with([](Exif& e) { e.entries.back().type = 0xFFFF; })},
      {"segment length past the data",
       Concat({kSoi, SegmentWithLength(0xE1, payload.size() + 3, payload)})},
      {"segment length 65535", Concat({kSoi, SegmentWithLength(0xE1, 0xFFFF, payload)})},
      {"APP1 length 0", Jpeg({SegmentWithLength(0xE1, 0, payload)})},
      {"APP1 length 1", Jpeg({SegmentWithLength(0xE1, 1, payload)})},
      {"APP1 length 2", Jpeg({SegmentWithLength(0xE1, 2, payload)})},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.file), 1) << c.name;
}

TEST(ExifOrientation, RefusesAByteOrderMarkOfNeitherKind) {
  for (const char* mark : {"II\0*", "MM*\0", "IM*\0", "MI\0*", "ii*\0"}) {
    Bytes file = Jpeg({App1(Exif())});
    // After SOI, the marker, the length and "Exif\0\0".
    std::copy(mark, mark + 4, file.begin() + 2 + 4 + 6);
    EXPECT_EQ(Read(file), 1) << mark;
  }
}

// Cutting a good file anywhere before its Exif segment ends loses the tag;
// anywhere after keeps it.
TEST(ExifOrientation, EveryCutOfTheFileReadsSafely) {
  for (bool big_endian : {false, true}) {
    const Bytes exif_segment = App1(WithOrientation(6, big_endian));
    const Bytes file = Jpeg({kJfif, exif_segment});
    const size_t exif_end = kSoi.size() + kJfif.size() + exif_segment.size();
    for (size_t n = 0; n <= file.size(); ++n)
      EXPECT_EQ(Read(Bytes(file.begin(), file.begin() + n)), n < exif_end ? 1 : 6) << n;
  }
}

// The fuzz seeds are real files whose Exif another writer made: the good ones
// must read as their names say, the damaged ones as stored.
TEST(ExifOrientation, FuzzSeedsReadAsNamed) {
  const std::pair<const char*, int> seeds[] = {
      {"exif-orientation-6.jpg", 6},
      {"exif-orientation-8-big-endian.jpg", 8},
      {"exif-after-xmp.jpg", 6},
      {"exif-truncated-ifd.jpg", 1},
      {"exif-ifd-offset-past-end.jpg", 1},
      {"exif-ifd-loop.jpg", 1},
      {"exif-entry-count-65535.jpg", 1},
      {"exif-tag-count-4294967295.jpg", 1},
      {"exif-tag-type-long.jpg", 1},
      {"exif-app1-length-0.jpg", 1},
      {"exif-app1-length-past-data.jpg", 1},
  };
  for (const auto& [name, orientation] : seeds) {
    const Bytes file =
        test::ReadBytes(std::string(PP_SOURCE_DIR) + "/fuzz/regressions/jpeg/" + name);
    ASSERT_FALSE(file.empty()) << name;
    EXPECT_EQ(Read(file), orientation) << name;
  }
}

}  // namespace
}  // namespace pp
