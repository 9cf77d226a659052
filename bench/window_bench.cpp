// The window's own share of the thumbnail pass and of the preview, measured
// offscreen: the pass run by a folder pick in the window against the same
// pass run bare over the same folder (A B A B, medians), the cost of the
// last files of a long folder against the first ones, a click from one
// large JPEG to another until the preview is painted, and select-all over
// 200 of them, each against decoding the picture shown alone.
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

  // With item `from` selected alone, selects item `to` alone, as a click
  // does, and paints the preview.
  double Click(int from, int to) {
    SelectAlone(from);
    Clock::time_point start = Clock::now();
    SelectAlone(to);
    form_->Image1->repaint();
    return MsSince(start);
  }

  // With item `from` selected alone, presses the select-all button and
  // paints the preview.
  double SelectAll(int from) {
    SelectAlone(from);
    Clock::time_point start = Clock::now();
    form_->Button1->click();
    form_->Image1->repaint();
    return MsSince(start);
  }

  std::string Path(int index) const { return form_->ListView1->Item(index).path; }
  int Count() const { return form_->ListView1->count(); }

 private:
  void SelectAlone(int index) {
    pp::ListClicked = true;
    pp::TListView* list = form_->ListView1;
    list->selectionModel()->select(list->model()->index(index, 0),
                                   QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
  }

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
  // 200 photos for select-all: links to the eight, as the pictures' content
  // does not change what the window does with them.
  fs::create_directories(desktop / "photos200");
  for (int i = 0; i < 200; ++i) {
    char target[32];
    std::snprintf(target, sizeof target, "photo%02d.jpg", i % 8);
    std::snprintf(name, sizeof name, "p%03d.jpg", i);
    fs::create_hard_link(desktop / "photos" / target, desktop / "photos200" / name);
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
  auto [click, decode] =
      Alternate([&] { return window.Click(0, 1); }, [&] { return PlainDecode(window.Path(1)); });
  std::printf(
      "click from one 4000x3000 JPEG to another: to painted %.1f ms, decode alone %.1f ms\n", click,
      decode);
  std::printf("ratio click/decode: %.2f (target <= 1.10)\n", click / decode);

  window.Pick("photos200");
  const int last = window.Count() - 1;
  auto [all, one] = Alternate([&] { return window.SelectAll(0); },
                              [&] { return PlainDecode(window.Path(last)); });
  std::printf("select-all over %d such photos: to painted %.1f ms, one decode %.1f ms\n",
              window.Count(), all, one);
  std::printf("ratio select-all/decode: %.2f (target <= 1.50)\n", all / one);
  pp::Form2 = nullptr;
  if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(home);
  return 0;
}
