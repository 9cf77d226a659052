#include <QCoreApplication>

#include "app/event_table.h"
#include "app/form1.h"
#include "app/window_guards.h"
#include "platform/files/files.h"
#include "platform/widgets/bitmap_image.h"

namespace pp {

namespace {

// Runs the end of a pass whether the loop finished or a file failed.
template <class F>
class AtExit {
 public:
  explicit AtExit(F end) : end_(end) {}
  ~AtExit() { end_(); }
  AtExit(const AtExit&) = delete;
  AtExit& operator=(const AtExit&) = delete;

 private:
  F end_;
};

}  // namespace

void TForm1::ChangeFolder() {
  ++FFolderChanges;
  RunHandler([this] { ShellTreeView1Change(ShellTreeView1); });
  if (--FFolderChanges == 0) CloseIfAsked();
}

void TForm1::ShellTreeView1Change(QObject*) {
  if (!FFolderReady) return;
  std::string path = ShellTreeView1->SelectedPath().toStdString();
  if (!DirectoryExists(path)) return;
  if (!path.empty() && path.back() == '/') path.pop_back();
  ImageFiles->ScanFolder(path);
  // The window's busy state for the whole pass: hourglass, disabled window,
  // the focus given back afterwards.
  TBusyWindow busy(*this);
  BuildThumbnails();
}

void TForm1::BuildThumbnails() {
  FFolderReady = false;
  ListView1->ClearItems();
  ImageList1->Clear();
  FProgressBar->setRange(0, ImageFiles->Count());
  FProgressBar->show();
  ListView1->BeginUpdate();
  FPassRunning = true;
  AtExit end([this] {
    ListView1->EndUpdate();
    FProgressBar->hide();
    FFolderReady = true;
    FPassRunning = false;
  });
  // The catalogue's current entry is the file being worked on, the failing
  // one included.
  int reached = 0;
  const std::vector<std::string> paths = ImageFiles->Paths();
  // Tiles are drawn for the screen the window is on now, at its own
  // resolution; they keep it if the window moves on.
  const double ratio = devicePixelRatioF();
  FThumbPass->SetScale(ratio);
  try {
    FThumbPass->Run(paths, ButtonFaceColor, [&](const PassTile& done) {
      ImageFiles->SetCurrent(done.index);
      int image = ImageList1->Add(done.tile, ratio);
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
