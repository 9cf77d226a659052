#include "platform/codecs/gif_decoder.h"

#include "platform/codecs/gif_parser.h"

namespace pp {

void GifDecoder::Run(ByteSource& in, PictureTarget& target) {
  gif::Parser(in, lzw_, target, Budget()).Parse();
}

}  // namespace pp
