// The tools' output writers on arbitrary input: a file name escaped for
// photopick-thumbs must be one line of printable, well-formed UTF-8 that
// reads back as the name; a picture written as PPM must be its header and
// exactly its rows, whatever its size, depth, palette or unwritten rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bitmap_invariants.h"
#include "tools/name_escape.h"
#include "tools/ppm.h"

namespace {

using pp::fuzz::Check;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The inverse of EscapeName; checks that the escaped form is well made.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t b = uint8_t(s[i]);
    Check(b >= 0x20);
    if (b != '\\') {
      out += char(b);
      continue;
    }
    Check(i + 1 < s.size());
    const char e = s[++i];
    if (e == 'n' || e == 't' || e == '\\') {
      out += e == 'n' ? '\n' : e == 't' ? '\t' : '\\';
      continue;
    }
    Check(e == 'x' && i + 2 < s.size());
    const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    Check(hi >= 0 && lo >= 0);
    out += char(hi * 16 + lo);
    i += 2;
  }
  return out;
}

void CheckName(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string escaped = pp::EscapeName(name);
  Check(Unescape(escaped) == name);
  // Well-formed UTF-8 throughout: escaping it again changes nothing but the
  // backslashes.
  std::string again = pp::EscapeName(escaped), doubled;
  for (char c : escaped) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
  Check(again == doubled);
}

// A bitmap described by the input: size, depth, palette, pixels, and rows
// left unwritten.
void CheckPpm(const uint8_t* data, size_t size) {
  if (size < 6) return;
  static const int kDepths[] = {1, 4, 8, 24};
  const int width = data[0] % 97, height = data[2] % 97;
  const int bpp = kDepths[data[4] & 3];
  pp::TBitmap b;
  b.Reshape(width, height, bpp);
  if (data[4] & 4) b.LeaveRowsUnwritten(data[5]);
  if (bpp != 24) b.Palette().resize(size_t(data[5]) % (size_t(1) << bpp) + 1, pp::Rgb{1, 2, 3});
  size_t at = 6;
  for (int y = 0; y < height; ++y) {
    if (at < size && data[at++] & 1) continue;  // this row stays as it is
    uint8_t* row = b.ScanLine(y);
    for (size_t i = 0; i < b.Stride(); ++i) row[i] = at < size ? data[at++] : uint8_t(i);
  }
  char* text = nullptr;
  size_t length = 0;
  std::FILE* f = open_memstream(&text, &length);
  Check(f && pp::WritePpm(f, b));
  std::fclose(f);
  const std::string header =
      "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  const size_t row_bytes = size_t(width) * 3;
  Check(length == header.size() + row_bytes * size_t(height));
  Check(std::memcmp(text, header.data(), header.size()) == 0);
  std::string expected(row_bytes, '\0');
  for (int y = 0; y < height && row_bytes; ++y) {
    b.RowToRgb(y, reinterpret_cast<uint8_t*>(expected.data()));
    Check(std::memcmp(text + header.size() + row_bytes * size_t(y), expected.data(), row_bytes) ==
          0);
  }
  std::free(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckName(data, size);
  CheckPpm(data, size);
  return 0;
}
