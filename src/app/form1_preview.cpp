#include <utility>

#include "app/form1.h"
#include "catalogue/loaders.h"
#include "catalogue/picture_kinds.h"
#include "thumbs/preview_placement.h"

namespace pp {

namespace {

std::function<void(const std::string&)> preview_decode_watch;

}  // namespace

void WatchPreviewDecodes(std::function<void(const std::string& path)> watch) {
  preview_decode_watch = std::move(watch);
}

void TForm1::ListView1Click(QObject*) { ListClicked = true; }

void TForm1::ListView2Click(QObject*) { ListClicked = true; }

// What a selection change in either list does before it picks a picture:
// nothing before the first click, and no preview without a selection.
bool TForm1::PreviewWanted(const TListView& list) {
  if (!ListClicked) return false;
  if (!list.HasSelection()) {
    Image1->hide();
    FPreviewAsked.reset();
    return false;
  }
  Image1->show();
  return true;
}

void TForm1::ListView1SelectItem(QObject*, int Item, bool) {
  if (!PreviewWanted(*ListView1) || ImageFiles->Count() == 0) return;
  ImageFiles->SetCurrent(Item);
  FPreviewAsked = ImageFiles->CurrentPath();
}

// Upload items have left the catalogue; each remembers its own file.
void TForm1::ListView2SelectItem(QObject*, int Item, bool) {
  if (!PreviewWanted(*ListView2)) return;
  const std::string& path = ListView2->Item(Item).path;
  if (!path.empty()) FPreviewAsked = path;
}

// One change of selection raises an event for every item it touched: the
// item just left, every item select-all takes in. Only the picture of the
// last event is ever painted, since nothing is painted before control goes
// back to the event loop, so the events only note what they would show and
// the one decode is done here, after the last of them and before the loop
// runs again. Decoding each in turn would read whole pictures nobody sees
// (select-all over a folder of photos would freeze the window for minutes),
// and a picture already left could still raise an error box.
void TForm1::ShowAskedPreview() {
  if (!FPreviewAsked) return;
  const std::string path = std::move(*FPreviewAsked);
  FPreviewAsked.reset();
  ShowPreview(path);
}

// By kind: the three named kinds through the preview's named decoders, any
// other file (a bitmap file, or a kind added later) by the decoder its
// extension asks for.
void TForm1::LoadPreview(const std::string& path) {
  switch (KindOf(path)) {
    case PictureKind::kJpeg:
      return LoadJpeg(path, *FPreviewJpeg, *FPreviewSource);
    case PictureKind::kGif:
      return LoadGif(path, *FPreviewGif, *FPreviewSource);
    case PictureKind::kPng:
      return LoadPng(path, *FPreviewPng, *FPreviewSource);
    default:
      break;
  }
  PictureTarget whole(*FPreviewSource);
  FPreviewDecoders->Decode(path, whole);
}

void TForm1::ShowPreview(const std::string& path) {
  Image1->hide();
  if (preview_decode_watch) preview_decode_watch(path);
  LoadPreview(path);
  Image1->TakePicture(*FPreviewSource);
  const TBitmap& picture = Image1->Picture();
  PreviewPlacement place =
      PlacePreview(picture.Width(), picture.Height(), Panel1->width(), Panel1->height());
  Image1->SetAutoSize(place.fits);
  Image1->SetStretch(true);
  Image1->setGeometry(place.left, place.top, place.width, place.height);
  Image1->setAccessibleName(QString::fromStdString(path.substr(path.rfind('/') + 1)));
  Image1->show();
}

}  // namespace pp
