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

}  // namespace pp::test
