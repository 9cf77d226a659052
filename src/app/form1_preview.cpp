#include <QThread>
#include <utility>

#include "app/event_table.h"
#include "app/form1.h"
#include "platform/files/file_paths.h"
#include "thumbs/preview_placement.h"

namespace pp {

namespace {

std::function<void(const std::string&)> preview_decode_watch;
std::function<void(bool)> preview_row_watch;

}  // namespace

void WatchPreviewDecodes(std::function<void(const std::string& path)> watch) {
  preview_decode_watch = std::move(watch);
}

void WatchPreviewRows(std::function<void(bool abandoned)> watch) {
  preview_row_watch = std::move(watch);
}

void TForm1::ListView1Click(QObject*) { ListClicked = true; }

void TForm1::ListView2Click(QObject*) { ListClicked = true; }

// What a selection change in either list does before it picks a picture:
// nothing before the first click, and no preview without a selection.
bool TForm1::PreviewWanted(const TListView& list) {
  if (!ListClicked) return false;
  // The picture a decode under way is for is no longer the one to show.
  FPreviewRunner.Stop();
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
// last event is ever painted, so the events only note what they would show
// and the one decode is done after the last of them. Decoding each in turn
// would read whole pictures nobody sees (select-all over a folder of photos
// would freeze the window for minutes), and a picture already left could
// still raise an error box.
//
// A change the event loop delivered may have more input queued behind it: a
// held arrow key repeats faster than a photo decodes, and a rubber band
// moves on. Its decode waits until that input has been delivered, so only
// the picture the user ends on is decoded and the list keeps repainting
// meanwhile. A change made outside the event loop (the window driven
// directly) has nothing queued behind it and is shown at once.
void TForm1::ShowAskedPreview() {
  if (!FPreviewAsked) return;
  ++FPreviewChanges;
  if (QThread::currentThread()->loopLevel() > 0) return DeferAskedPreview(FPreviewChanges);
  ShowPreview(TakeAskedPreview());
}

std::string TForm1::TakeAskedPreview() {
  std::string path = std::move(*FPreviewAsked);
  FPreviewAsked.reset();
  return path;
}

// Two turns of posted events: the window system's input that had arrived by
// the first is delivered before the second, so a change that input makes
// supersedes this one, whose turn then does nothing. The repaint of the list
// that the change asked for comes in between. A decode still ending when the
// turn comes was abandoned by this change, and takes it up as it ends (see
// ShowPreview).
void TForm1::DeferAskedPreview(unsigned change) {
  auto second = [this, change] {
    if (change != FPreviewChanges || !FPreviewAsked || !FPreviewDecoders) return;
    RunHandler([this] { ShowPreview(TakeAskedPreview()); });
  };
  QMetaObject::invokeMethod(
      this, [this, second] { QMetaObject::invokeMethod(this, second, Qt::QueuedConnection); },
      Qt::QueuedConnection);
}

// Only what the control will paint is kept (see PreviewStretch), in the
// device pixels of the screen it is on now.
StretchSize TForm1::PreviewStretchHere() const {
  const qreal ratio = Image1->devicePixelRatioF();
  return PreviewStretch(Panel1->width(), Panel1->height(), [ratio](int w, int h) {
    const QSize device = TImage::DeviceSize({w, h}, ratio);
    return Size{device.width(), device.height()};
  });
}

// One decode at a time writes the preview's buffers: a picture asked for
// while one runs abandons it and is decoded once it has ended. A close asked
// for meanwhile waits for that end too.
void TForm1::ShowPreview(const std::string& path) {
  if (FPreviewRunner.Running()) {
    FPreviewAsked = path;
    FPreviewDue = true;
    FPreviewRunner.Stop();
    return;
  }
  std::string next = path;
  for (;;) {
    if (ShowOnePreview(next) == TPreviewRunner::TEnd::kGone) return;
    if (!FPreviewDue || !FPreviewAsked) break;
    FPreviewDue = false;
    next = TakeAskedPreview();
  }
  FPreviewDue = false;
  CloseIfAsked();
}

// Decodes into the storage of the picture shown before, which Image1 hands
// back, and the decoders' buffers of the picture before. The thread that
// decodes touches only those and what the decode's own frame holds.
TPreviewRunner::TEnd TForm1::ShowOnePreview(const std::string& path) {
  Image1->hide();
  if (preview_decode_watch) preview_decode_watch(path);
  FPreviewShown.clear();
  PictureTarget target(*FPreviewSource, PreviewStretchHere());
  TPictureDecoders& decoders = *FPreviewDecoders;
  LastPictureBlocks& blocks = *FPreviewBlocks;
  auto decode = [&path, &target, &decoders, &blocks,
                 probe = preview_row_watch](const StopSignal& stop) {
    StopSignal watched = stop;
    watched.probe = probe;
    target.SetStop(watched);
    DecodeForPreview(decoders, path, target, blocks);
  };
  const TPreviewRunner::TEnd end =
      FPreviewRunner.Run(decode, QThread::currentThread()->loopLevel() > 0);
  if (end != TPreviewRunner::TEnd::kDone) return end;
  // Placed by the upright picture's size as its file gives it, whatever was
  // kept of it.
  const PreviewPlacement place =
      PlacePreview(target.Width(), target.Height(), Panel1->width(), Panel1->height());
  Image1->SwapPicture(*FPreviewSource, !place.fits);
  Image1->SetAutoSize(place.fits);
  Image1->SetStretch(true);
  Image1->setGeometry(place.left, place.top, place.width, place.height);
  Image1->setAccessibleName(QString::fromStdString(FileNameOf(path)));
  FPreviewShown = path;
  Image1->show();
  return end;
}

// The control went to a screen of another ratio: the picture is decoded
// again for its device pixels there.
void TForm1::ResamplePreview() {
  if (FPreviewShown.empty() || !FPreviewDecoders) return;
  ShowPreview(std::string(FPreviewShown));
}

}  // namespace pp
