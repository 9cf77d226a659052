#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pp {

namespace escape_detail {

// Length of the well-formed UTF-8 sequence starting at s[i] (no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0.
inline size_t Utf8Length(const std::string& s, size_t i) {
  const auto at = [&](size_t k) { return uint8_t(s[k]); };
  const uint8_t b = at(i);
  size_t n = 0;
  uint8_t lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (s.size() - i < n || at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace escape_detail

// A file name as one line of tool output, which no name can forge: "\n",
// "\t" and "\\" for a line feed, a tab and a backslash, "\xHH" for every
// other byte below 0x20 and every byte that is not part of well-formed
// UTF-8; everything else as it is.
inline std::string EscapeName(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const uint8_t b = uint8_t(name[i]);
    if (b == '\n' || b == '\t' || b == '\\') {
      out += b == '\n' ? "\\n" : b == '\t' ? "\\t" : "\\\\";
      ++i;
    } else if (b < 0x20 || (b >= 0x80 && escape_detail::Utf8Length(name, i) == 0)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
    } else {
      const size_t n = b < 0x80 ? 1 : escape_detail::Utf8Length(name, i);
      out.append(name, i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace pp
