#pragma once

#include <array>
#include <optional>
#include <string>

namespace pp {

// Every kind of picture file the program reads.
enum class PictureKind { kJpeg, kGif, kPng, kBitmap };

// The one table of picture kinds: a kind's row is at its place in the
// enumeration, and lists the extensions a folder's files are listed by.
// A new format adds its kind above and its row here; everything that
// counts or walks the kinds takes them from this table.
struct PictureKindRow {
  PictureKind kind;
  std::array<const char*, 2> extensions;  // lower case, dot included; unused ones nullptr
};
inline constexpr PictureKindRow kPictureKindTable[] = {
    {PictureKind::kJpeg, {".jpg", ".jpeg"}},
    {PictureKind::kGif, {".gif", nullptr}},
    {PictureKind::kPng, {".png", nullptr}},
    {PictureKind::kBitmap, {".bmp", nullptr}},
};
inline constexpr int kPictureKinds = int(std::size(kPictureKindTable));

constexpr bool KindsInTableOrder() {
  for (int i = 0; i < kPictureKinds; ++i)
    if (kPictureKindTable[i].kind != PictureKind(i)) return false;
  return true;
}
static_assert(KindsInTableOrder(), "each kind's row stands at its place in the enumeration");

// Lower-cased extension of the last path component, dot included; "" when
// the name has no dot. Only A-Z are folded.
std::string LowerExtension(const std::string& name);

// The kind a file's extension names, from the table; none for a name that
// is not a picture's.
std::optional<PictureKind> PictureKindOf(const std::string& name);

// The decoder a file is read with: the kind its extension names, and any
// other name is read as a bitmap file.
PictureKind KindOf(const std::string& name);

}  // namespace pp
