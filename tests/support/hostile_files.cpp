/*
 * Builds picture files that strain a decoder: small ones that claim or inflate to huge amounts,
 * large ones with long filler before, amid or after a tiny picture's data, and a folder of bad
 * paths with the result expected for each. Builders returning Bytes work in memory, while those
 * taking a path and a picture stream to disk through StreamedFile, whose holes and repeated blocks
 * keep memory use apart from the file's size. Where a size is the whole file's, it must exceed the
 * fixed parts, since the filler is an unsigned difference.
 */
#include "support/hostile_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "corpus/picture_corpus.h"
#include "support/gif_file.h"
#include "support/jpeg_messages.h"
#include "support/messages.h"
#include "support/test_support.h"

namespace pp::test {
namespace {

using corpus::PngChunk;

Bytes PngHeader(uint32_t w, uint32_t h) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  corpus::Put32Be(ihdr, w);
  corpus::Put32Be(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});  // 8-bit grey
  PngChunk(png, "IHDR", ihdr);
  return png;
}

// The header calls for 65535 rows of 65536 bytes, a filter byte and 65535 samples each, nearly 4
// GiB, against five bytes of image data.
Bytes HugePng() {
  Bytes png = PngHeader(65535, 65535);
  PngChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00});
  PngChunk(png, "IEND", {});
  return png;
}

// A 64 x 64 grey picture whose IDAT inflates to 256 MB.
Bytes DeflateBombPng() {
  // The picture itself needs only 64 rows of 65 bytes, 4160 in all; the rest of the inflated
  // stream is surplus.
  Bytes png = PngHeader(64, 64);
  z_stream z{};
  deflateInit(&z, 9);
  Bytes zeros(1 << 20, 0), out, buf(1 << 16);
  for (int i = 0; i < 256; ++i) {
    z.next_in = zeros.data();
    z.avail_in = uInt(zeros.size());
    // Only the last of the 256 rounds finishes the stream; the earlier ones leave it open, so the
    // same 1 MiB buffer can be fed again.
    int flush = i == 255 ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled output buffer may mean that deflate holds more, so it is called again
    // until some room is left over.
    do {
      z.next_out = buf.data();
      z.avail_out = uInt(buf.size());
      deflate(&z, flush);
      out.insert(out.end(), buf.begin(), buf.end() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  PngChunk(png, "IDAT", out);
  PngChunk(png, "IEND", {});
  return png;
}

// Real files with their size fields patched to a huge picture.
Bytes HugeGif() {
  Bytes gif = ReadBytes(TestData("gif/image-gif/samples/2x2.gif"));
  // Bytes 6 to 9 hold the screen's width and height, 16 bits each, so both become 65535.
  for (int i = 6; i < 10; ++i) gif[size_t(i)] = 0xFF;
  return gif;
}

Bytes HugeJpeg() {
  Bytes jpeg = ReadBytes(TestData("jpeg/libjpeg-turbo/testorig.jpg"));
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    // Finds the first baseline frame header. After the marker come two length bytes and one of
    // precision, so the height is at i + 5 and the width at i + 7, high byte first.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = jpeg[i + 7] = 0xFF;
      jpeg[i + 6] = jpeg[i + 8] = 0xDC;  // 65500 x 65500
      break;
    }
  }
  jpeg.resize(jpeg.size() / 4);
  return jpeg;
}

// LZW codes for `pixels` pixels of index 0 at minimum code size 2, each code
// the longest string the table holds: while the table grows each code is
// the entry the decoder is about to add (one pixel longer than the last),
// then the longest entry again and again. Code widths follow the decoder.
void PlainLzw(uint64_t pixels, CodeWriter& out) {
  constexpr int kClear = 4, kEnd = 5, kTable = 4096;
  int next = kClear + 2, bits = 3, prev = -1;
  // Mirrors the decoder's table: the first code after a clear adds no entry, each later one adds
  // one until the table is full. The width grows only after the code is written, so a code that
  // fills the current range still goes out at the old width.
  auto emit = [&](int code) {
    out.Put(code, bits);
    if (prev >= 0 && next < kTable) ++next;
    prev = code;
    if (next >= (1 << bits) && bits < 12) ++bits;
  };
  // Code c >= 6 stands for c - 4 pixels; code 0 for one.
  auto code_of = [](uint64_t length) { return length == 1 ? 0 : int(length) + 4; };
  emit(kClear);
  // emit has just stored the clear code as the previous one; resetting it keeps the first pixel's
  // code from counting as a new entry.
  prev = -1;
  uint64_t length = 1;
  for (uint64_t left = pixels; left > 0;) {
    // With next at 6 the longest string is 2 pixels, by way of the entry about to be added. Ten
    // pixels thus become codes 0, 6, 7 and 8, for 1 + 2 + 3 + 4. Once the table is full, code 4095
    // covers 4091 pixels at a time, and `left` shortens the last code to fit.
    const uint64_t longest = uint64_t(next < kTable ? next : kTable - 1) - 4;
    length = std::min({length, longest, left});
    emit(code_of(length));
    left -= length;
    ++length;
  }
  emit(kEnd);
}

// A file written piece by piece: bytes, runs of one unit, and holes.
class StreamedFile {
 public:
  explicit StreamedFile(const std::string& path) : path_(path), out_(path, std::ios::binary) {}
  ~StreamedFile() {
    // A failed write leaves the stream in its failed state, so this one check after closing covers
    // the whole file. In a chained call on a temporary, it runs at the end of the statement.
    out_.close();
    if (!out_) ADD_FAILURE() << "cannot write " << path_;
  }
  StreamedFile& Put(const Bytes& bytes) {
    out_.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return *this;
  }
  StreamedFile& Repeat(const Bytes& unit, uint64_t count) {
    constexpr uint64_t kPerWrite = 1 << 16;
    Bytes block;
    // The block holds at most 65536 units. A count of 150000 writes it twice, then cuts it to the
    // remaining 18928 units; a smaller count skips the loop and writes the block once.
    for (uint64_t i = 0; i < std::min(count, kPerWrite); ++i)
      block.insert(block.end(), unit.begin(), unit.end());
    for (; count >= kPerWrite; count -= kPerWrite) Put(block);
    block.resize(size_t(count) * unit.size());
    return Put(block);
  }
  // Must be followed by bytes: a hole at the end does not lengthen the file.
  StreamedFile& Hole(uint64_t size) {
    // Seeking past the end writes nothing; the gap reads as zeros once later bytes land behind it.
    out_.seekp(std::streamoff(size), std::ios::cur);
    return *this;
  }

 private:
  std::string path_;
  std::ofstream out_;
};

// A DC Huffman table of one symbol, as a DHT segment carries it.
Bytes OneSymbolTableBody() {
  // Class and table number, then sixteen counts of codes by length, of which only length 1 has a
  // code, then the symbol: 18 bytes.
  Bytes table = {0x00, 1};
  table.resize(17, 0);
  table.push_back(0);
  return table;
}

Bytes Be32(uint32_t v) {
  Bytes b;
  corpus::Put32Be(b, v);
  return b;
}

// The CRC of what crc covered followed by n zero bytes.
uint32_t CrcThroughZeros(uint32_t crc, uint64_t n) {
  static const Bytes zeros(1 << 20, 0);
  // The checksum of one zero block is computed once and joined on for each further 1 MiB, so a
  // length of gigabytes needs no pass over that many bytes. The remainder, under 1 MiB, is fed in
  // directly.
  const uLong block = crc32(0, zeros.data(), uInt(zeros.size()));
  for (; n >= zeros.size(); n -= zeros.size())
    crc = uint32_t(crc32_combine(crc, block, z_off_t(zeros.size())));
  return uint32_t(crc32(crc, zeros.data(), uInt(n)));
}

Bytes Joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The image data of one grey pixel, then the end chunk.
Bytes OnePixelPngData() {
  // The row's filter byte, then its one sample.
  const Bytes row = {0, 0x80};
  Bytes z(64);
  // compress reads the buffer's capacity from size and leaves the compressed length in it.
  uLongf size = uLongf(z.size());
  if (compress(z.data(), &size, row.data(), uLong(row.size())) != Z_OK) ADD_FAILURE();
  z.resize(size);
  Bytes data;
  PngChunk(data, "IDAT", z);
  return data;
}

Bytes PngEnd() {
  Bytes end;
  PngChunk(end, "IEND", {});
  return end;
}

const std::vector<Rgb> kTwoColours = {{10, 20, 30}, {200, 100, 50}};

// A 1 x 1 GIF screen and its one frame of index 0, split before the frame.
std::pair<Bytes, Bytes> OnePixelGif() {
  const Bytes screen = GifFile(1, 1, kTwoColours).bytes();
  // Both files start with the same screen bytes, so cutting the whole one at the screen's length
  // leaves just the frame. Neither part has a trailer; the callers add it.
  const Bytes whole = GifFile(1, 1, kTwoColours).Image({0, 0, 1, 1}, {0}).bytes();
  return {screen, Bytes(whole.begin() + long(screen.size()), whole.end())};
}

// A 1 x 1 8-bit bitmap file's headers, the colour count and compression as
// given; the pixels' offset says they follow the table.
Bytes OnePixelBmp(uint32_t colours, uint32_t compression) {
  Bytes head = corpus::BmpHeader(1, 1, 0);
  auto put32 = [&](size_t at, uint64_t v) {
    for (int i = 0; i < 4; ++i) head[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  head[28] = 8;
  put32(30, compression);
  put32(46, colours);
  // A colour count of 0 stands for the full 256 entries of 4 bytes, which puts the pixels at 54 +
  // 1024 = 1078. The product is taken in 64 bits, and put32 stores its low 32.
  put32(10, 54 + uint64_t(colours ? colours : 256) * 4);
  return head;
}

// The PNG of `head`, empty ancillary chunks, then `tail`, `size` bytes in all
// or a little less.
void WriteEmptyChunksBetween(const std::string& path, const Bytes& head, const Bytes& tail,
                             uint64_t size) {
  // An empty chunk is still 12 bytes of length, type and checksum, so rounding the count down
  // leaves the file at most 11 bytes short.
  Bytes empty;
  PngChunk(empty, "prVt", {});
  StreamedFile(path)
      .Put(head)
      .Repeat(empty, (size - head.size() - tail.size()) / empty.size())
      .Put(tail);
}

}  // namespace

void WritePngBehindLongChunk(const std::string& path, uint64_t size) {
  const Bytes head = PngHeader(1, 1), tail = Joined(OnePixelPngData(), PngEnd());
  // The 12 bytes are the long chunk's own length, type and checksum fields. The length is a 32-bit
  // field, which limits the size that can be asked for.
  const uint32_t length = uint32_t(size - head.size() - tail.size() - 12);
  const uint8_t type[] = {'p', 'r', 'V', 't'};
  // A PNG checksum covers the type and the data but not the length, and the hole reads as zeros,
  // so the checksum written after it matches.
  const uint32_t crc = CrcThroughZeros(uint32_t(crc32(0, type, 4)), length);
  StreamedFile(path)
      .Put(head)
      .Put(Be32(length))
      .Put(Bytes(std::begin(type), std::end(type)))
      .Hole(length)
      .Put(Be32(crc))
      .Put(tail);
}

void WritePngWithEmptyChunks(const std::string& path, uint64_t size) {
  WriteEmptyChunksBetween(path, Joined(PngHeader(1, 1), OnePixelPngData()), PngEnd(), size);
}

// Splits the compressed stream after its first byte, so a reader must get through the empty chunks
// before it can inflate a single row.
void WritePngWithEmptyChunksAmidData(const std::string& path, uint64_t size) {
  Bytes z(8192);
  uLongf z_size = uLongf(z.size());
  // 64 rows, each a filter byte and 64 samples.
  const Bytes rows(64 * 65, 0);
  if (compress(z.data(), &z_size, rows.data(), uLong(rows.size())) != Z_OK) ADD_FAILURE();
  Bytes head = PngHeader(64, 64), tail;
  PngChunk(head, "IDAT", {z[0]});
  PngChunk(tail, "IDAT", Bytes(z.begin() + 1, z.begin() + long(z_size)));
  WriteEmptyChunksBetween(path, head, Joined(tail, PngEnd()), size);
}

void WriteGifBehindLongComment(const std::string& path, uint64_t size) {
  auto [screen, frame] = OnePixelGif();
  screen.insert(screen.end(), {0x21, 0xFE});
  frame.insert(frame.begin(), 0);  // the comment's terminator
  frame.push_back(0x3B);
  // A full sub-block: its length byte, 255, then that many zeros. The comment is a chain of these,
  // ended by the zero put in front of the frame.
  Bytes block(256, 0);
  block[0] = 255;
  StreamedFile(path)
      .Put(screen)
      .Repeat(block, (size - screen.size() - frame.size()) / block.size())
      .Put(frame);
}

void WriteGifWithEmptyFrames(const std::string& path, uint64_t size) {
  const auto [screen, frame] = OnePixelGif();
  // A 1 x 1 frame at the corner whose data ends at once: after the code size comes the terminator,
  // with no sub-block between. Each costs the reader a whole frame for 12 bytes of file.
  const Bytes empty = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 11, 0};
  StreamedFile(path)
      .Put(screen)
      .Put(frame)
      .Repeat(empty, (size - screen.size() - frame.size() - 1) / empty.size())
      .Put({0x3B});
}

void WriteBmpBehindLongColourTable(const std::string& path, uint64_t size) {
  // Leaves out the headers and the one row of pixels, padded to 4 bytes. A size of 1058 gives 250
  // colours and a hole of 1000 bytes, and the row behind the hole makes the file reach its full
  // length.
  const uint32_t colours = uint32_t((size - 54 - 4) / 4);
  StreamedFile(path).Put(OnePixelBmp(colours, 0)).Hole(uint64_t(colours) * 4).Put({0, 0, 0, 0});
}

// Each pair asks for 255 pixels of index 0 in a row one pixel wide, and no end of line comes
// between the pairs. The last pair, 0 and 1, ends the bitmap, and its 2 bytes are taken off before
// the runs are counted.
void WriteBmpWithRunsPastTheEdge(const std::string& path, uint64_t size) {
  const Bytes head = OnePixelBmp(0, 1), table(256 * 4, 0);
  StreamedFile(path)
      .Put(head)
      .Put(table)
      .Repeat({255, 0}, (size - head.size() - table.size() - 2) / 2)
      .Put({0, 1});
}

void WriteJpegBehindLongSegments(const std::string& path, const Bytes& jpeg, uint64_t size) {
  // The length field counts itself, so its highest value, 65535, leaves 65533 bytes of body, and
  // the marker adds 2.
  constexpr uint64_t kSegment = 65537;  // marker, length, 65533 bytes
  StreamedFile file(path);
  file.Put({jpeg[0], jpeg[1]});
  for (uint64_t left = (size - jpeg.size()) / kSegment; left > 0; --left)
    file.Put({0xFF, 0xE9, 0xFF, 0xFF}).Hole(kSegment - 4);
  file.Put(Bytes(jpeg.begin() + 2, jpeg.end()));
}

// Puts the filler between the start marker and the rest of the picture. Here `size` is the length
// of the filler alone, rounded down to whole units, not that of the file.
void WriteJpegBehindFill(const std::string& path, const Bytes& jpeg, JpegFill fill, uint64_t size) {
  StreamedFile file(path);
  file.Put({jpeg[0], jpeg[1]});
  Bytes unit;
  switch (fill) {
    case JpegFill::kZeros:
      // The unit stays empty, so nothing is repeated below and the zeros come from the hole alone.
      file.Hole(size);
      break;
    case JpegFill::kFF:
      unit = {0xFF};
      break;
    case JpegFill::kGarbage:  // every byte but the marker's 0xFF
      // 97 and 255 share no factor, so the products run through 0 to 254 once each, in the order
      // 0, 97, 194, 36 and so on.
      for (int b = 0; b < 0xFF; ++b) unit.push_back(uint8_t(b * 97 % 255));
      break;
    case JpegFill::kEmptySegments:
      // A length of 2 covers only the length field itself, so the segment has no body.
      unit = {0xFF, 0xE9, 0, 2};
      break;
    case JpegFill::kTables:
      // The length counts itself, 17 bytes of class and counts, and one symbol; with the marker a
      // unit is 22 bytes, and each one defines the same table again.
      unit = {0xFF, 0xC4, 0, 2 + 17 + 1};
      for (uint8_t b : OneSymbolTableBody()) unit.push_back(b);
      break;
  }
  if (!unit.empty()) file.Repeat(unit, size / unit.size());
  file.Put(Bytes(jpeg.begin() + 2, jpeg.end()));
}

Bytes GifPlainFrame(int screen_width, int screen_height, int frame_width, int frame_height,
                    bool interlaced) {
  CodeWriter codes;
  PlainLzw(uint64_t(frame_width) * uint64_t(frame_height), codes);
  // The code size of 2 must match the clear and end codes that PlainLzw writes, 4 and 5.
  return GifFile(screen_width, screen_height, {{10, 20, 30}, {200, 100, 50}})
      .ImageData({0, 0, frame_width, frame_height, {}, interlaced, 2}, codes.Done())
      .Trailer()
      .bytes();
}

Bytes GifScreenOnly(int width, int height) {
  return GifFile(width, height, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}})
      .Trailer()
      .bytes();
}

Bytes BmpHeaderOnly(int width, int height) { return corpus::BmpHeader(width, height, 54); }

void PadWithHole(const std::string& path, uint64_t size) {
  // Sets the file's final length rather than adding to it, and unlike Hole it can leave the zeros
  // at the very end.
  if (truncate(path.c_str(), off_t(size)) != 0) ADD_FAILURE() << "cannot pad " << path;
}

namespace {

void JpegSegment(Bytes& out, uint8_t marker, const Bytes& body) {
  // The length counts its own two bytes but not the marker, so a body can have at most 65533
  // bytes.
  const size_t length = body.size() + 2;
  out.insert(out.end(), {0xFF, marker, uint8_t(length >> 8), uint8_t(length)});
  out.insert(out.end(), body.begin(), body.end());
}

// A Huffman table of class `kind` (0 DC, 1 AC) holding one symbol, coded "0".
Bytes OneSymbolTable(int kind, uint8_t symbol) {
  Bytes table = {uint8_t(kind << 4), 1};
  table.resize(17, 0);
  table.push_back(symbol);
  return table;
}

// One run of `blocks` empty blocks in an AC scan: the run symbol (r << 4),
// coded "0", then r bits of blocks - 2^r, padded with ones; JPEG packs bits
// most significant first.
Bytes EmptyBlocksRun(int r, int blocks) {
  // Needs 2^r <= blocks < 2^(r + 1), so the difference fits in r bits and the bit above it stays
  // 0, which is the run symbol's code. For r = 3 and 10 blocks the bits are 0 and 010; four ones
  // pad them to 0x2F.
  uint32_t count = 1 + uint32_t(r);
  const uint32_t padding = (8 - count % 8) % 8;
  const uint32_t value = uint32_t(blocks - (1 << r)) << padding | ((1u << padding) - 1);
  count += padding;
  Bytes out;
  for (int shift = int(count) - 8; shift >= 0; shift -= 8) {
    out.push_back(uint8_t(value >> shift));
    // A bare 0xFF in coded data would read as the start of a marker.
    if (out.back() == 0xFF) out.push_back(0);  // stuffed
  }
  return out;
}

}  // namespace

// Writes one scan for the DC values of the components together, then `more_scans` identical AC
// scans of the first component, each a few bytes long yet covering its whole block grid. The
// sampling list must not be empty, as its first pair sizes that grid.
Bytes ProgressiveJpegOfEmptyScans(int width, int height,
                                  const std::vector<std::pair<int, int>>& sampling,
                                  int more_scans) {
  Bytes jpeg = {0xFF, 0xD8};
  // Table number 0, then 64 steps of 1.
  Bytes quant = {0};
  quant.resize(65, 1);
  JpegSegment(jpeg, 0xDB, quant);
  const int n = int(sampling.size());
  Bytes frame = {
      8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), uint8_t(n)};
  for (int c = 0; c < n; ++c)
    frame.insert(
        frame.end(),
        {uint8_t(c + 1), uint8_t(sampling[size_t(c)].first << 4 | sampling[size_t(c)].second), 0});
  JpegSegment(jpeg, 0xC2, frame);
  // The first component's blocks, as a scan of it alone walks them.
  int hmax = 1, vmax = 1;
  for (auto [h, v] : sampling) hmax = std::max(hmax, h), vmax = std::max(vmax, v);
  // Rounds up to whole blocks: a width of 100 with horizontal factor 2, also the highest, gives
  // (200 + 15) / 16 = 13.
  const int64_t across = (int64_t(width) * sampling[0].first + 8 * hmax - 1) / (8 * hmax);
  const int64_t down = (int64_t(height) * sampling[0].second + 8 * vmax - 1) / (8 * vmax);
  // Finds the largest r with 2^r no more than the block count, up to 14. For 13 x 13 = 169 blocks
  // it stops at 7, since 128 fits and 256 does not.
  int r = 0;
  while (r < 14 && (int64_t(2) << r) <= across * down) ++r;
  JpegSegment(jpeg, 0xC4, OneSymbolTable(0, 0));
  JpegSegment(jpeg, 0xC4, OneSymbolTable(1, uint8_t(r << 4)));
  Bytes dc = {uint8_t(n)};
  for (int c = 0; c < n; ++c) dc.insert(dc.end(), {uint8_t(c + 1), 0x00});
  // First and last coefficient 0 make this a DC scan. No coded data follows it, just the next
  // marker.
  dc.insert(dc.end(), {0, 0, 0});
  JpegSegment(jpeg, 0xDA, dc);
  // A run covers at most 2^15 - 1 blocks; a component with more has scans
  // without data, which read as empty blocks all the same.
  const Bytes run =
      across * down < (int64_t(1) << 15) ? EmptyBlocksRun(r, int(across * down)) : Bytes{};
  for (int i = 0; i < more_scans; ++i) {
    // One component, number 1, with coefficients 1 to 63 at full precision; an AC scan in a
    // progressive file can hold only one component.
    JpegSegment(jpeg, 0xDA, {1, 1, 0x00, 1, 63, 0});
    jpeg.insert(jpeg.end(), run.begin(), run.end());
  }
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

Bytes GifLiteralFrame(int width, int height) {
  constexpr int kClear = 256, kEnd = 257, kTable = 4096;
  CodeWriter codes;
  int bits = 9, next = kClear + 2;
  bool first = true;
  codes.Put(kClear, bits);
  for (int64_t i = 0, pixels = int64_t(width) * height; i < pixels; ++i) {
    // Steps by 7 along a row and by one more at each new row. Each pixel is a literal code, so the
    // data stays about as large as the picture, unlike PlainLzw's.
    codes.Put(int((i * 7 + i / width) & 0xFF), bits);
    if (!first) ++next;
    first = false;
    // The first literal after a clear adds no entry, so the 255th brings next to 512 and the 256th
    // is the first written with 10 bits.
    if (next >= (1 << bits) && bits < 12) ++bits;
    if (next == kTable) {
      // The clear code still goes out at 12 bits; only then do both sides start over at 9.
      codes.Put(kClear, bits);
      bits = 9, next = kClear + 2, first = true;
    }
  }
  codes.Put(kEnd, bits);
  std::vector<Rgb> table;
  for (int i = 0; i < 256; ++i) table.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
  return GifFile(width, height, table)
      .ImageData({0, 0, width, height, {}, false, 8}, codes.Done())
      .Trailer()
      .bytes();
}

Bytes PngFailingLate() {
  Bytes png = corpus::PhotoPng({.width = 640, .height = 480});
  size_t crc = 0;
  // Steps from chunk to chunk behind the 8-byte signature. Each IDAT overwrites the position found
  // before, so the checksum of the last one remains.
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length =
        size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
    if (std::equal(png.begin() + long(at) + 4, png.begin() + long(at) + 8, "IDAT"))
      crc = at + 8 + length;
    at += length + 12;
  }
  // One flipped bit spoils the checksum that follows the last image data, so the error shows only
  // after the rows' data has been read.
  png[crc] ^= 1;
  return png;
}

// The folder must exist and not yet hold these names. gone.png is created here but listed as
// missing, so it has to be deleted before the entries are opened.
std::vector<HostileEntry> MakeHostileEntries(const std::string& folder) {
  namespace fs = std::filesystem;
  auto path = [&](const std::string& name) { return folder + "/" + name; };
  auto cannot_open = [&](const std::string& name, const char* reason) {
    return CannotOpen(path(name), reason);
  };
  // Opening a FIFO for reading normally blocks until a writer comes, so a reader has to check the
  // file type first.
  if (mkfifo(path("a.jpg").c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed";
  fs::create_directory(path("b.png"));
  fs::create_symlink(path("nowhere"), path("c.gif"));
  // A link to a device that never runs out of bytes: reading it to the end would not finish.
  fs::create_symlink("/dev/zero", path("d.bmp"));
  for (const char* name : {"empty.jpg", "empty.gif", "empty.png", "empty.bmp", "gone.png"})
    WriteBytes(path(name), {});
  WriteBytes(path("huge.png"), HugePng());
  WriteBytes(path("huge.gif"), HugeGif());
  WriteBytes(path("huge.jpg"), HugeJpeg());
  WriteBytes(path("bomb.png"), DeflateBombPng());
  return {
      {"a.jpg", cannot_open("a.jpg", "Not a regular file"), ""},
      {"b.png", cannot_open("b.png", "Is a directory"), ""},
      {"c.gif", cannot_open("c.gif", "No such file or directory"), ""},
      {"d.bmp", cannot_open("d.bmp", "Not a regular file"), ""},
      {"gone.png", cannot_open("gone.png", "No such file or directory"), ""},
      {"empty.jpg", JpegError(JERR_INPUT_EMPTY), ""},
      {"empty.gif", "Invalid GIF signature", ""},
      {"empty.png",
       "The file being readed is not a valid \"Portable Network Graphics\" image because it "
       "contains an invalid header. This file may be corruped, try obtaining it again.",
       ""},
      {"empty.bmp", "", "0x0"},
      // Too little data for the picture: refused before anything is allocated.
      {"huge.png",
       "This \"Portable Network Graphics\" image is invalid because it has missing image parts.",
       ""},
      {"huge.gif", TooLarge(65535, 65535), ""},
      {"huge.jpg", TooLarge(65500, 65500), ""},
      {"bomb.png", "", "64x64"},
  };
}

}  // namespace pp::test
