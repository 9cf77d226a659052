#pragma once

#include <cstdint>
#include <string>

#include "platform/error.h"

namespace pp::test {

// What MessageOf gives when nothing was thrown.
inline const std::string kNoError = "(no error)";

// The message of the pp::Error that fn throws, or kNoError. Any other
// exception passes through and fails the test.
template <typename Fn>
std::string MessageOf(Fn&& fn) {
  try {
    fn();
  } catch (const Error& e) {
    return e.what();
  }
  return kNoError;
}

// The messages that no decoder keeps in a table of its own, each written
// out once: the tests of their faults and every other test compare with
// these.

// The bitmap-file reader's two messages: a header it cannot decode, and a
// file that ends inside its headers or colour table.
inline const std::string kBmpNotValid = "Bitmap image is not valid";
inline const std::string kBmpReadError = "Stream read error";

// A picture over the pixel cap, from whichever decoder.
inline std::string TooLarge(int64_t width, int64_t height) {
  return "Picture too large (" + std::to_string(width) + " x " + std::to_string(height) +
         " pixels)";
}

// A picture file that cannot be opened; reason is the system's text.
inline std::string CannotOpen(const std::string& path, const std::string& reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}

}  // namespace pp::test
