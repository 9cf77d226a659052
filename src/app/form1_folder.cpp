#include <functional>
#include <memory>
#include <utility>

#include "app/event_table.h"
#include "app/form1.h"
#include "app/window_guards.h"
#include "platform/files/files.h"
#include "thumbs/thumbnail_pass.h"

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

std::function<void(int, bool)> pass_row_watch;

// A pass and the kept pictures it refers to, together for as long as the
// pass lives: a stopped pass may finish a slow read after the window is gone.
struct KeepingPass {
  KeepingPass(const TThumbnailPass::Options& options, std::shared_ptr<TKeptPictures> kept)
      : kept(std::move(kept)), pass(options) {}
  std::shared_ptr<TKeptPictures> kept;
  TThumbnailPass pass;
};

}  // namespace

void WatchPassRows(std::function<void(int index, bool ended)> watch) {
  pass_row_watch = std::move(watch);
}

void TForm1::ChangeFolder() {
  ++FFolderChanges;
  RunHandler([this] { ShellTreeView1Change(ShellTreeView1); });
  if (--FFolderChanges == 0) CloseIfAsked();
}

void TForm1::ShellTreeView1Change(QObject*) {
  if (!FFolderReady()) return;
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
  FState = TFormState::kReadingFolder;
  ListView1->ClearItems();
  ListView1->Items().Reserve(ImageFiles->Count());
  ImageList1->Clear();
  ListView1->BeginUpdate();
  AtExit end([this] { ListView1->EndUpdate(); });
  // The catalogue's current entry is the file being worked on, the failing
  // one included.
  int reached = 0;
  try {
    RunPass(ImageFiles->Paths(), [&](int index, const TThumbnailRef& thumbnail) {
      ImageFiles->SetCurrent(index);
      const int image = ImageList1->Add(thumbnail);
      ListView1->AppendItem(
          {ImageFiles->CurrentFileName(), image, {}, ImageFiles->CurrentPath(), thumbnail});
      reached = index + 1;
      return true;
    });
  } catch (...) {
    if (reached < ImageFiles->Count()) ImageFiles->SetCurrent(reached);
    throw;
  }
}

// Whatever the pass reads (a folder, files dropped in), the window is busy
// reading until it ends, failures included: no other pass starts, a close
// stops this one, and the progress bar counts each file once it is taken.
void TForm1::RunPass(const std::vector<std::string>& paths,
                     const TPassRunner::FileHandler& on_file) {
  FState = TFormState::kReadingFolder;
  FProgressBar->setRange(0, int(paths.size()));
  FProgressBar->show();
  AtExit idle([this] {
    FProgressBar->hide();
    FState = TFormState::kIdle;
  });
  TThumbnailPass::Options options;
  // Tiles are drawn for the screen the window is on now, at its own
  // resolution; they keep it if the window moves on.
  options.scale = devicePixelRatioF();
  options.kept = FKeptPictures.get();
  options.stop_probe = pass_row_watch;
  auto keeping = std::make_shared<KeepingPass>(options, FKeptPictures);
  FPassRunner.Run(std::shared_ptr<TThumbnailPass>(keeping, &keeping->pass), paths,
                  [&](int index, const TThumbnailRef& thumbnail) {
                    if (!on_file(index, thumbnail)) return false;
                    FProgressBar->setValue(index);
                    return true;
                  });
}

}  // namespace pp
