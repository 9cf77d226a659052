#include "platform/codecs/gif_decoder.h"

#include <cstring>

#include "platform/codecs/gif_parser.h"

namespace pp {

int64_t GifDecoder::Work(const uint8_t* head, size_t ready, uint64_t) {
  // "GIF" opens the file or follows a 4-byte prefix; the screen's size is
  // at 6 past it.
  for (size_t at : {size_t(0), size_t(4)}) {
    if (ready < at + 10 || std::memcmp(head + at, "GIF", 3) != 0) continue;
    const int64_t width = head[at + 6] | head[at + 7] << 8,
                  height = head[at + 8] | head[at + 9] << 8;
    return 4 * width * height;
  }
  return 0;
}

void GifDecoder::Run(ByteSource& in, PictureTarget& target) {
  gif::Parser(in, lzw_, target, Budget()).Parse();
}

}  // namespace pp
