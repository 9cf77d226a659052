// The window's own share of the thumbnail pass and of the preview, measured
// offscreen: the pass run by a folder pick in the window against the same
// pass run bare over the same folder (A B A B, medians), the cost of the
// last files of a long folder against the first ones, and a click on a
// large JPEG until its preview is painted against decoding it alone.
#include <QApplication>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form2.h"
#include "catalogue/image_file_list.h"
#include "catalogue/loaders.h"
#include "corpus/picture_corpus.h"
#include "thumbs/thumbnail_pass.h"
#include "timing.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
constexpr int kRounds = 9;

using bench::MsSince;

std::pair<double, double> Alternate(const std::function<double()>& a,
                                    const std::function<double()>& b) {
  return bench::Alternate(kRounds, a, b);
}

// The scan is timed too, as the window's folder change does it.
double BarePass(const fs::path& folder) {
  Clock::time_point start = Clock::now();
  pp::TImageFileList files;
  files.ScanFolder(folder.string());
  pp::TThumbnailPass pass;
  pass.Run(
      files.Paths(),
      [] {
        return pp::Rgb{240, 240, 240};
      },
      [](const pp::PassTile&) { return true; });
  return MsSince(start);
}

class Window {
 public:
  explicit Window(const fs::path& home) {
    form_ =
        std::make_unique<pp::TForm1>(nullptr, QString::fromStdString((home / "Desktop").string()),
                                     QString::fromStdString((home / "home").string()));
    form_->show();
    QApplication::processEvents();
  }

  // Picks the folder as a click in the tree does; the pass runs inside.
  double Pick(const std::string& name) {
    auto found = form_->ShellTreeView1->findItems(QString::fromStdString(name),
                                                  Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) std::abort();
    form_->ShellTreeView1->setCurrentItem(form_->ShellTreeView1->topLevelItem(0));
    Clock::time_point start = Clock::now();
    form_->ShellTreeView1->setCurrentItem(found.front());
    return MsSince(start);
  }

  // Milliseconds from the start of a pass to each progress step.
  std::vector<double> Steps(const std::string& name) {
    std::vector<double> at;
    Clock::time_point start;
    auto c = QObject::connect(form_->ProgressBar(), &QProgressBar::valueChanged,
                              [&](int) { at.push_back(MsSince(start)); });
    form_->ShellTreeView1->setCurrentItem(form_->ShellTreeView1->topLevelItem(0));
    auto found = form_->ShellTreeView1->findItems(QString::fromStdString(name),
                                                  Qt::MatchExactly | Qt::MatchRecursive);
    start = Clock::now();
    form_->ShellTreeView1->setCurrentItem(found.front());
    QObject::disconnect(c);
    return at;
  }

  // Selects item index alone, as a click does, and paints the preview.
  double Preview(int index) {
    pp::ListClicked = true;
    pp::TListView* list = form_->ListView1;
    list->clearSelection();
    QApplication::processEvents();
    Clock::time_point start = Clock::now();
    list->selectionModel()->select(list->model()->index(index, 0),
                                   QItemSelectionModel::ClearAndSelect);
    form_->Image1->repaint();
    return MsSince(start);
  }

 private:
  std::unique_ptr<pp::TForm1> form_;
};

void Generate(const fs::path& desktop) {
  using namespace pp::corpus;
  fs::create_directories(desktop / "small");
  fs::create_directories(desktop / "photos");
  char name[32];
  for (int i = 0; i < 2000; ++i) {
    std::snprintf(name, sizeof name, "s%04d.%s", i, i % 2 ? "png" : "jpg");
    const std::string path = (desktop / "small" / name).string();
    if (i % 2)
      WriteFile(path, PhotoPng({.width = 96, .height = 64, .seed = i}));
    else
      WriteFile(path, PhotoJpeg({.width = 96, .height = 64, .seed = i}));
  }
  for (int i = 0; i < 8; ++i) {
    std::snprintf(name, sizeof name, "photo%02d.jpg", i);
    WriteFile((desktop / "photos" / name).string(), PhotoJpeg({.progressive = i >= 6, .seed = i}));
  }
}

double PlainDecode(const std::string& path) {
  pp::TJPEGImage jpeg;
  pp::TBitmap bitmap;
  Clock::time_point start = Clock::now();
  pp::LoadJpeg(path, jpeg, bitmap);
  return MsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const fs::path home = fs::temp_directory_path() / "photopick-window-bench";
  fs::remove_all(home);
  fs::create_directories(home / "home");
  std::printf("generating the folders in %s\n", home.c_str());
  Generate(home / "Desktop");
  Window window(home);
  pp::TForm2 form2;
  pp::Form2 = &form2;

  for (const char* folder : {"small", "photos"}) {
    auto [in_window, bare] = Alternate([&] { return window.Pick(folder); },
                                       [&] { return BarePass(home / "Desktop" / folder); });
    std::printf("%s: pass in the window %.1f ms, bare %.1f ms\n", folder, in_window, bare);
    std::printf("ratio window/bare %s: %.2f (target <= 1.10)\n", folder, in_window / bare);
  }

  std::vector<double> steps = window.Steps("small");
  const size_t n = steps.size(), k = 400;
  if (n >= 2 * k + 1) {
    double first = (steps[k] - steps[0]) / double(k),
           last = (steps[n - 1] - steps[n - 1 - k]) / double(k);
    std::printf("per file: first %zu files %.3f ms, last %zu files %.3f ms\n", k, first, k, last);
    std::printf("ratio last/first files: %.2f (target: no growth, about 1)\n", last / first);
  }

  window.Pick("photos");
  const std::string photo = (home / "Desktop" / "photos" / "photo00.jpg").string();
  auto [preview, decode] =
      Alternate([&] { return window.Preview(0); }, [&] { return PlainDecode(photo); });
  std::printf("preview of a 4000x3000 JPEG: click to painted %.1f ms, decode alone %.1f ms\n",
              preview, decode);
  std::printf("ratio preview/decode: %.2f (target <= 1.30)\n", preview / decode);
  pp::Form2 = nullptr;
  if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(home);
  return 0;
}
