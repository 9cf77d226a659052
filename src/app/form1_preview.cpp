#include "app/form1.h"
#include "catalogue/loaders.h"
#include "thumbs/preview_placement.h"

namespace pp {

void TForm1::ListView1Click(QObject*) { ListClicked = true; }

void TForm1::ListView2Click(QObject*) { ListClicked = true; }

// What a selection change in either list does before it picks a picture:
// nothing before the first click, and no preview without a selection.
bool TForm1::PreviewWanted(const TListView& list) {
  if (!ListClicked) return false;
  if (!list.HasSelection()) {
    Image1->hide();
    return false;
  }
  Image1->show();
  return true;
}

void TForm1::ListView1SelectItem(QObject*, int Item, bool) {
  if (!PreviewWanted(*ListView1) || ImageFiles->Count() == 0) return;
  ImageFiles->SetCurrent(Item);
  ShowPreview(ImageFiles->CurrentPath());
}

// Upload items have left the catalogue; each remembers its own file.
void TForm1::ListView2SelectItem(QObject*, int Item, bool) {
  if (!PreviewWanted(*ListView2)) return;
  const std::string& path = ListView2->Item(Item).path;
  if (!path.empty()) ShowPreview(path);
}

void TForm1::ShowPreview(const std::string& path) {
  Image1->hide();
  DecodeByKind(path, *FPreviewJpeg, *FPreviewGif, *FPreviewPng, *FPreviewSource);
  Image1->TakePicture(*FPreviewSource);
  const TBitmap& picture = Image1->Picture();
  PreviewPlacement place =
      PlacePreview(picture.Width(), picture.Height(), Panel1->width(), Panel1->height());
  Image1->SetAutoSize(place.fits);
  Image1->SetStretch(true);
  Image1->setGeometry(place.left, place.top, place.width, place.height);
  Image1->show();
}

}  // namespace pp
