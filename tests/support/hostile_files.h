#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pp::test {

// One thing nobody checked, lying in a picture folder, and the message the
// pass must end with ("" when it decodes: then `picture` is its "WxH").
struct HostileEntry {
  std::string name;
  std::string message;
  std::string picture;
};

// Makes each entry in folder (a FIFO, a directory, dangling and device
// links, empty files, pictures claiming huge sizes, a deflate bomb) and
// says what each must give. "gone.png" is made too, for the caller to
// remove between the scan and the decode.
std::vector<HostileEntry> MakeHostileEntries(const std::string& folder);

// Files that cost far more than they show.
//
// A GIF whose screen is screen_width x screen_height, with a two-colour
// table, and whose only frame lies at (0, 0), frame_width x frame_height,
// all of index 0 (colour 10, 20, 30), with LZW data for every pixel of it:
// about 1.5 MB for 65535 x 65535.
std::vector<uint8_t> GifPlainFrame(int screen_width, int screen_height, int frame_width,
                                   int frame_height, bool interlaced);
// A GIF screen with a four-colour table and no frame: 26 bytes.
std::vector<uint8_t> GifScreenOnly(int width, int height);
// The headers of a 24-bit bitmap file of width x height, without pixels:
// 54 bytes.
std::vector<uint8_t> BmpHeaderOnly(int width, int height);
// Makes the file at path `size` bytes long; what follows its content is a
// hole that takes no room on disk.
void PadWithHole(const std::string& path, uint64_t size);

// Tiny pictures in files of `size` bytes, written as they are made (what
// is never looked at is a hole where the format allows one):
// a 1 x 1 PNG whose one ancillary chunk, all zeros, fills the file before
// the image data;
void WritePngBehindLongChunk(const std::string& path, uint64_t size);
// a 1 x 1 PNG followed by empty ancillary chunks, 12 bytes each, up to its
// end chunk;
void WritePngWithEmptyChunks(const std::string& path, uint64_t size);
// a 64 x 64 PNG whose image data is split after its first byte by empty
// ancillary chunks, so its size is judged across all of them;
void WritePngWithEmptyChunksAmidData(const std::string& path, uint64_t size);
// a 1 x 1 GIF whose comment, in full sub-blocks, fills the file before its
// frame;
void WriteGifBehindLongComment(const std::string& path, uint64_t size);
// a 1 x 1 GIF whose frame is followed by empty 12-byte frames of 1 x 1
// pixel at the largest minimum code size;
void WriteGifWithEmptyFrames(const std::string& path, uint64_t size);
// a 1 x 1 8-bit bitmap file whose colour table count fills the file before
// its one row;
void WriteBmpBehindLongColourTable(const std::string& path, uint64_t size);
// a 1 x 1 run-length coded 8-bit bitmap file whose runs of 255 pixels all
// go past the right edge;
void WriteBmpWithRunsPastTheEdge(const std::string& path, uint64_t size);
// a JPEG file behind application segments of the largest size.
void WriteJpegBehindLongSegments(const std::string& path, const std::vector<uint8_t>& jpeg,
                                 uint64_t size);
// A JPEG file whose start marker is followed by `size` bytes in all of what
// the library passes before the next marker (a hole for zeros), of empty
// application segments, or of one Huffman table over and over, before the
// rest of the file.
enum class JpegFill { kZeros, kFF, kGarbage, kEmptySegments, kTables };
void WriteJpegBehindFill(const std::string& path, const std::vector<uint8_t>& jpeg, JpegFill fill,
                         uint64_t size);
// A progressive JPEG of width x height whose components have the given
// sampling factors (h, v) (one component is gray, four CMYK): a first scan
// of every component's DC coefficients that carries no data, so the
// decoder reads every block as zero (mid grey) and holds all its
// coefficients, then `more_scans` scans of the first component's AC
// coefficients, each a few bytes for one run of empty blocks over the whole
// component, which the decoder still walks block by block.
std::vector<uint8_t> ProgressiveJpegOfEmptyScans(int width, int height,
                                                 const std::vector<std::pair<int, int>>& sampling,
                                                 int more_scans);
// A GIF whose only frame fills its width x height screen with every pixel
// a literal LZW code of an 8-bit index: about 11 bits a pixel, each row
// decoded code by code.
std::vector<uint8_t> GifLiteralFrame(int width, int height);
// A 640 x 480 PNG that fails once some of its rows are decoded: the
// checksum of its last image data chunk is wrong.
std::vector<uint8_t> PngFailingLate();

}  // namespace pp::test
