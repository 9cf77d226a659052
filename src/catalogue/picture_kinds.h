#pragma once

#include <optional>
#include <string>

namespace pp {

// Every kind of picture file the program reads.
enum class PictureKind { kJpeg, kGif, kPng, kBitmap };
inline constexpr int kPictureKinds = 4;

// Lower-cased extension of the last path component, dot included; "" when
// the name has no dot. Only A-Z are folded.
std::string LowerExtension(const std::string& name);

// The kind a file's extension names, from the one table of picture
// extensions; none for a name that is not a picture's.
std::optional<PictureKind> PictureKindOf(const std::string& name);

// The decoder a file is read with: the kind its extension names, and any
// other name is read as a bitmap file.
PictureKind KindOf(const std::string& name);

}  // namespace pp
