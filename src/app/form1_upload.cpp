#include <QMetaObject>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/event_table.h"
#include "app/form1.h"
#include "app/window_guards.h"
#include "catalogue/picture_kinds.h"
#include "platform/files/file_paths.h"
#include "platform/widgets/file_payload.h"
#include "upload/move_items.h"

namespace pp {

namespace {

// A regular file, symlinks followed, of a kind the file list shows.
bool IsPictureFile(const std::string& path) {
  std::error_code error;
  return PictureKindOf(path).has_value() &&
         std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

}  // namespace

void TForm1::Button2Click(QObject*) {
  if (!ListView1->HasSelection()) return;
  const std::vector<int> selected = ListView1->SelectedIndices();
  DeleteEntries(*ImageFiles, selected);
  MoveSelectedItems(ListView1->Items(), selected, ListView2->Items());
}

// Pictures come from the file list, or as files from another program; a
// drag from the upload list itself, or one offering anything but picture
// files, is refused whole, so that a drop never leaves part of what was
// dragged behind without a word.
void TForm1::ListView2DragOver(QObject*, QObject* Source, int, int, bool& Accept) {
  if (Source) {
    Accept = Source == ListView1;
    return;
  }
  Accept = FFolderReady() && DroppedPictures(ListView2->DragData()).has_value();
}

void TForm1::ListView2DragDrop(QObject* Sender, QObject* Source, int, int) {
  if (Source == ListView1) {
    Button2Click(Sender);
    return;
  }
  std::optional<std::vector<std::string>> files = DroppedPictures(ListView2->DragData());
  // The next drag looks at its files afresh, even should it name the same.
  FDragUris.clear();
  if (!files || !FFolderReady()) return;
  // Read once the drop has ended: the program the files came from waits for
  // that end, and must not wait for the pictures to be read.
  QMetaObject::invokeMethod(
      this, [this, paths = std::move(*files)] { AddDroppedFiles(paths); }, Qt::QueuedConnection);
}

std::optional<std::vector<std::string>> TForm1::DroppedPictures(const QMimeData* payload) {
  if (!payload) return std::nullopt;
  const QByteArray uris = payload->data("text/uri-list");
  if (uris.isEmpty()) return std::nullopt;
  if (uris == FDragUris) return FDragPictures;
  FDragUris = uris;
  FDragPictures = LocalFiles(*payload);
  if (FDragPictures && !std::all_of(FDragPictures->begin(), FDragPictures->end(), IsPictureFile))
    FDragPictures.reset();
  return FDragPictures;
}

void TForm1::AddDroppedFiles(const std::vector<std::string>& paths) {
  ++FFolderChanges;
  RunHandler([&] { AppendDroppedFiles(paths); });
  if (--FFolderChanges == 0) CloseIfAsked();
}

void TForm1::AppendDroppedFiles(const std::vector<std::string>& paths) {
  if (!FFolderReady()) return;
  // Busy as during a folder's pass: the tree cannot start another pass, and
  // a close stops this one.
  TBusyWindow busy(*this);
  RunPass(paths, [&](int index, const TThumbnailRef& thumbnail) {
    const std::string& path = paths[size_t(index)];
    const int image = ImageList1->Add(thumbnail);
    ListView2->AppendItem({FileNameOf(path), image, {}, path, thumbnail});
    return true;
  });
}

void TForm1::Button1Click(QObject*) {
  ListView1->setFocus();
  ListView1->SelectAllItems();
}

void TForm1::Button3Click(QObject*) {
  ListView2->setFocus();
  ListView2->SelectAllItems();
}

void TForm1::Button4Click(QObject*) { ListView2->DeleteItems(ListView2->SelectedIndices()); }

}  // namespace pp
