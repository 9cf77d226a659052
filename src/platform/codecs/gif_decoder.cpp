#include "platform/codecs/gif_decoder.h"

#include "platform/codecs/gif_parser.h"

namespace pp {

void GifDecoder::Run(const uint8_t* data, size_t size, PictureTarget& target) {
  gif::Parser(data, size, lzw_, image_data_, target, Limits()).Parse();
}

}  // namespace pp
