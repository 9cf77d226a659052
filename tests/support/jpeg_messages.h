#pragma once

#include <jerror.h>

#include <string>

namespace pp::test {

// The JPEG decoder's message for a fatal library error, by the library's
// name for it; jpeg_image_test pins the numbers the user sees.
inline std::string JpegError(J_MESSAGE_CODE code) {
  return "JPEG error #" + std::to_string(int(code));
}

}  // namespace pp::test
