// photopick-decode FILE [OUT.ppm]: decodes one picture file exactly as the
// program does and prints "WIDTHxHEIGHT BPP[ transparent RRGGBB]", or the
// error message alone on standard error.
#include <cstdio>
#include <exception>
#include <string>

#include "catalogue/picture_decoders.h"
#include "tools/ppm.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: photopick-decode FILE [OUT.ppm]\n");
    return 2;
  }
  try {
    pp::TBitmap bitmap;
    pp::PictureTarget whole(bitmap);
    pp::TPictureDecoders().Decode(argv[1], whole);
    std::printf("%dx%d %d", bitmap.Width(), bitmap.Height(), bitmap.Bpp());
    if (bitmap.Transparent()) {
      pp::Rgb c = bitmap.TransparentColor();
      std::printf(" transparent %02X%02X%02X", c.r, c.g, c.b);
    }
    std::printf("\n");
    if (argc == 3) pp::WritePpm(argv[2], bitmap);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
