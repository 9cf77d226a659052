/*
 * Maps a file name to a picture kind by comparing its lower-cased extension with the table's rows,
 * with the bitmap kind as KindOf's fallback.
 */
#include "catalogue/picture_kinds.h"

namespace pp {

std::string LowerExtension(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.rfind('.');
  // A dot before start belongs to a folder: for "a.b/c" dot is 1 and start is 4, so the result is
  // empty.
  if (dot == std::string::npos || dot < start) return "";
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

std::optional<PictureKind> PictureKindOf(const std::string& name) {
  const std::string ext = LowerExtension(name);
  for (const PictureKindRow& row : kPictureKindTable)
    for (const char* wanted : row.extensions)
      if (wanted && ext == wanted) return row.kind;
  return std::nullopt;
}

PictureKind KindOf(const std::string& name) {
  return PictureKindOf(name).value_or(PictureKind::kBitmap);
}

}  // namespace pp
