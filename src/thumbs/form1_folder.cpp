#include <QCoreApplication>

#include "app/form1.h"
#include "app/window_guards.h"
#include "platform/files/files.h"
#include "platform/widgets/bitmap_image.h"
#include "platform/widgets/screen_cursor.h"
#include "thumbs/tile.h"

namespace pp {

namespace {

// Runs the end of a pass whether the loop finished or a file failed.
template <class F>
class PassEnd {
 public:
  explicit PassEnd(F end) : end_(end) {}
  ~PassEnd() { end_(); }
  PassEnd(const PassEnd&) = delete;
  PassEnd& operator=(const PassEnd&) = delete;

 private:
  F end_;
};

}  // namespace

void TForm1::ShellTreeView1Change(QObject*) {
  if (!FFolderReady) return;
  std::string path = ShellTreeView1->SelectedPath().toStdString();
  if (!DirectoryExists(path)) return;
  if (!path.empty() && path.back() == '/') path.pop_back();
  ImageFiles->ScanFolder(path);
  TBusyWindow busy(*this);
  BuildThumbnails();
}

void TForm1::BuildThumbnails() {
  FFolderReady = false;
  ListView1->ClearItems();
  ImageList1->Clear();
  SetHourglassCursor();
  FProgressBar->setRange(0, ImageFiles->Count());
  FProgressBar->show();
  ListView1->BeginUpdate();
  FPassRunning = true;
  PassEnd end([this] {
    ListView1->EndUpdate();
    FProgressBar->hide();
    SetDefaultCursor();
    FFolderReady = true;
    FPassRunning = false;
    CloseIfAsked();
  });
  // The catalogue's current entry is the file being worked on, the failing
  // one included.
  int reached = 0;
  const std::vector<std::string> paths = ImageFiles->Paths();
  try {
    FThumbPass->Run(paths, ButtonFaceColor, [&](const PassTile& done) {
      ImageFiles->SetCurrent(done.index);
      int image = ImageList1->Add(done.tile);
      ListView1->AppendItem({QString::fromStdString(ImageFiles->CurrentFileName()),
                             image,
                             {},
                             ImageFiles->CurrentPath(),
                             {}});
      FProgressBar->setValue(done.index);
      QCoreApplication::processEvents();
      reached = done.index + 1;
      // A close asked for meanwhile ends the pass here, as the end of the folder would.
      return !FCloseAsked;
    });
  } catch (...) {
    if (reached < ImageFiles->Count()) ImageFiles->SetCurrent(reached);
    throw;
  }
}

}  // namespace pp
