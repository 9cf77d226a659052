#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp {

// What a list item shows above its caption. It is drawn only when the item
// is painted, so that a list of thousands holds each picture once, as small
// as it is kept, and draws only what is on screen.
class TListImage {
 public:
  virtual ~TListImage() = default;
  // Device pixels to the logical pixel the image is drawn for.
  virtual double Scale() const = 0;
  // Draws the image on `out`, which it makes a 24-bit square of
  // TImageList::kSide logical pixels at Scale(), over `face`, the button-face
  // colour as the item is painted.
  virtual void Draw(TBitmap& out, Rgb face) const = 0;
};

// The images both list views draw from, in the order they were added: each
// file's picture held once, shared with the items that show it (and with
// whatever else keeps it), and gone when the last of them lets it go. An
// item names its image by index and holds it too, so that emptying the list
// for the next folder blanks no item.
class TImageList {
 public:
  // Logical pixels a side.
  static constexpr int kSide = 80;

  // Appends image and returns its index.
  int Add(std::shared_ptr<const TListImage> image) {
    images_.push_back(std::move(image));
    return Count() - 1;
  }
  // Removes every image; the next one added gets index 0.
  void Clear() { images_.clear(); }
  int Count() const { return int(images_.size()); }
  const std::shared_ptr<const TListImage>& At(int index) const { return images_.at(size_t(index)); }

 private:
  std::vector<std::shared_ptr<const TListImage>> images_;
};

}  // namespace pp
