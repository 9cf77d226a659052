#include "catalogue/picture_kinds.h"

#include <utility>

namespace pp {

namespace {

// A folder lists the files named so; a new format adds its rows here.
constexpr std::pair<const char*, PictureKind> kExtensions[] = {
    {".jpg", PictureKind::kJpeg}, {".jpeg", PictureKind::kJpeg},  {".gif", PictureKind::kGif},
    {".png", PictureKind::kPng},  {".bmp", PictureKind::kBitmap},
};

}  // namespace

std::string LowerExtension(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) return "";
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

std::optional<PictureKind> PictureKindOf(const std::string& name) {
  const std::string ext = LowerExtension(name);
  for (const auto& [wanted, kind] : kExtensions)
    if (ext == wanted) return kind;
  return std::nullopt;
}

PictureKind KindOf(const std::string& name) {
  return PictureKindOf(name).value_or(PictureKind::kBitmap);
}

}  // namespace pp
