/*
 * Shows the picture of the item selected in either list. A click on either list sets ListClicked,
 * without which both selection handlers do nothing. The first list finds its file through the
 * catalogue and the second through the path kept in the item; both end in ShowPreview.
 */
#include "app/form1.h"
#include "catalogue/loaders.h"
#include "thumbs/preview_placement.h"

namespace pp {

void TForm1::ListView1Click(QObject*) { ListClicked = true; }

void TForm1::ListView2Click(QObject*) { ListClicked = true; }

void TForm1::ListView1SelectItem(QObject*, int Item, bool) {
  if (!ListClicked) return;
  if (!ListView1->HasSelection()) {
    Image1->hide();
    return;
  }
  Image1->show();
  if (ImageFiles->Count() == 0) return;
  // The row number is used as the catalogue index, so the list must keep the catalogue's order.
  ImageFiles->SetCurrent(Item);
  ShowPreview(ImageFiles->CurrentPath());
}

// Upload items have left the catalogue; each remembers its own file.
void TForm1::ListView2SelectItem(QObject*, int Item, bool) {
  if (!ListClicked) return;
  if (!ListView2->HasSelection()) {
    Image1->hide();
    return;
  }
  Image1->show();
  std::string path = ListView2->Item(Item).path;
  if (!path.empty()) ShowPreview(path);
}

void TForm1::ShowPreview(const std::string& path) {
  // Hidden first, so a decode that throws does not leave the previous picture on show.
  Image1->hide();
  DecodeByKind(path, *FPreviewJpeg, *FPreviewGif, *FPreviewPng, *FPreviewSource);
  Image1->TakePicture(*FPreviewSource);
  const TBitmap& picture = Image1->Picture();
  // Placement needs the decoded size, so it follows TakePicture.
  PreviewPlacement place =
      PlacePreview(picture.Width(), picture.Height(), Panel1->width(), Panel1->height());
  Image1->SetAutoSize(place.fits);
  Image1->SetStretch(true);
  Image1->setGeometry(place.left, place.top, place.width, place.height);
  Image1->show();
}

}  // namespace pp
