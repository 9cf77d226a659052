// The window's own share of the thumbnail pass and of the preview, measured
// offscreen: the pass run by a folder pick in the window against the same
// pass run bare over the same folder (A B A B, medians); a click from one
// large JPEG to another until the preview is painted, against the pass's
// sampled decode of that file and against the click as it was when the
// preview decoded whole, in processor time; select-all over 200 of them
// against the preview's decode of the picture shown alone; a folder of 300
// photos seen again against its first visit; what a folder of 20,000
// pictures costs: resident memory after two visits, and the time of its
// last files against its first ones; the processor time of the pass in the
// window against the bare pass over 3,000 tiny pictures; and how long a
// close, asked for a quarter of a second into a pass that reads one costly
// file (an 8000 x 6000 PNG, a 16000 x 12000 GIF, a photo on a file system
// that takes two seconds a read), takes to close the window. "window_bench
// click", "window_bench revisit", "window_bench many", "window_bench pass"
// and "window_bench close" run only one of those; QT_SCALE_FACTOR=2
// measures them for a screen of twice the resolution.
//
// "window_bench held" and "window_bench band" need a real window system
// (QT_QPA_PLATFORM=xcb, with xdotool): the right arrow held for 5 s over
// 200 photos, and a rubber band dragged across 10 of them, as a user does
// it; they report how the window kept up.
#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "app/form2.h"
#include "catalogue/image_file_list.h"
#include "catalogue/picture_decoders.h"
#include "corpus/picture_corpus.h"
#include "thumbs/kept_pictures.h"
#include "thumbs/last_picture_blocks.h"
#include "thumbs/memory_gate.h"
#include "thumbs/preview_placement.h"
#include "thumbs/thumbnail_pass.h"
#include "thumbs/tile.h"
#include "timing.h"

// Set while reads of the files in folders named "slowfs" take two seconds
// each, as on a slow network share.
std::atomic<bool> slow_reads{false};

// Every read of a file at a given place, by whatever reads it, goes
// through here.
extern "C" ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  using Read = ssize_t (*)(int, void*, size_t, off_t);
  static const Read read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "pread"));
  if (slow_reads.load()) {
    char name[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (readlink(link.c_str(), name, sizeof name - 1) > 0 && std::strstr(name, "/slowfs/"))
      std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  return read(fd, data, size, offset);
}

namespace {

namespace fs = std::filesystem;
using bench::Clock;
constexpr int kRounds = 9;
// A first visit of 300 photos takes half a minute or more.
constexpr int kRevisitRounds = 3;
constexpr int kManyPictures = 20000;
constexpr int kTinyPictures = 3000;
// Their size, unless "window_bench pass WxH" says otherwise.
pp::Size tiny_size{16, 12};

using bench::MsSince;

std::pair<double, double> Alternate(const std::function<double()>& a,
                                    const std::function<double()>& b) {
  return bench::Alternate(kRounds, a, b);
}

// Processor time of every thread of the process, user and system.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Cost {
  double wall_ms = 0, cpu_ms = 0;
};

Cost Measure(const std::function<void()>& work) {
  const double cpu = CpuMs();
  const Clock::time_point start = Clock::now();
  work();
  return {MsSince(start), CpuMs() - cpu};
}

// Each measurement in turn, round after round, the first round a warm-up;
// the medians of each.
std::vector<Cost> Turns(const std::vector<std::function<Cost()>>& each) {
  std::vector<std::vector<double>> wall(each.size()), cpu(each.size());
  for (int round = 0; round <= kRounds; ++round)
    for (size_t k = 0; k < each.size(); ++k) {
      const Cost cost = each[k]();
      if (round > 0) wall[k].push_back(cost.wall_ms), cpu[k].push_back(cost.cpu_ms);
    }
  std::vector<Cost> medians;
  for (size_t k = 0; k < each.size(); ++k)
    medians.push_back({bench::Median(wall[k]), bench::Median(cpu[k])});
  return medians;
}

// The preview panel as the window lays it out.
constexpr int kPanelWidth = 197, kPanelHeight = 185;

pp::Size DeviceSize(int width, int height) {
  const QSize device = pp::TImage::DeviceSize({width, height}, qApp->devicePixelRatio());
  return {device.width(), device.height()};
}

// A file decoded as a worker of the thumbnail pass decodes it: sampled for
// its tile, its decoders and memory gate kept from file to file.
class PassDecode {
 public:
  Cost operator()(const std::string& path) {
    return Measure([&] {
      pp::PictureTarget target(sampled_, pp::TileStretch(qApp->devicePixelRatio()));
      decoders_.Open(path, target, gate_);
      const pp::WorkingMemory need = decoders_.Estimate();
      gate_.Enter(need);
      decoders_.Decode(target);
      gate_.Leave(need.working_bytes);
    });
  }

 private:
  pp::MemoryGate gate_{int64_t(32) << 20};
  pp::TPictureDecoders decoders_;
  pp::TBitmap sampled_;
};

// The preview's decode alone, as the window does it: what the window keeps
// of the picture shown, into the buffers of the picture before.
class PreviewDecode {
 public:
  Cost operator()(const std::string& path) {
    return Measure([&] {
      pp::PictureTarget target(picture_, pp::PreviewStretch(kPanelWidth, kPanelHeight, DeviceSize));
      pp::DecodeForPreview(decoders_, path, target, blocks_);
    });
  }

 private:
  pp::TPictureDecoders decoders_;
  pp::TBitmap picture_;
  pp::LastPictureBlocks blocks_;
};

// A click as the window made it while the preview decoded whole: the
// picture decoded into fresh memory and handed to the control (the one
// before let go), which stretches it into its device pixels as it paints.
// The list's share of the click is left out.
class WholeClick {
 public:
  WholeClick() {
    panel_.resize(kPanelWidth, kPanelHeight);
    image_ = new pp::TImage(&panel_);
    panel_.show();
  }
  Cost operator()(const std::string& path) {
    return Measure([&] {
      pp::TBitmap picture;
      pp::PictureTarget whole(picture);
      decoders_.Decode(path, whole);
      image_->SwapPicture(picture);
      const pp::PreviewPlacement place =
          pp::PlacePreview(whole.Width(), whole.Height(), kPanelWidth, kPanelHeight);
      image_->SetAutoSize(place.fits);
      image_->SetStretch(true);
      image_->setGeometry(place.left, place.top, place.width, place.height);
      image_->repaint();
    });
  }

 private:
  QWidget panel_;
  pp::TImage* image_;
  pp::TPictureDecoders decoders_;
};

// How the bare pass runs: as the window runs it (keeping what each file
// gave, for a visit to come, and drawing no tiles: the window draws only
// those it shows, afterwards), without keeping anything, or also drawing
// every tile, as photopick-thumbs does.
enum class Bare { kAsTheWindow, kKeepingNothing, kDrawingTiles };

// The scan is timed too, as the window's folder change does it.
double BarePass(const fs::path& folder, Bare how = Bare::kAsTheWindow) {
  Clock::time_point start = Clock::now();
  pp::TImageFileList files;
  files.ScanFolder(folder.string());
  pp::TKeptPictures kept;
  pp::TThumbnailPass::Options options;
  if (how == Bare::kAsTheWindow) options.kept = &kept;
  pp::TThumbnailPass pass(options);
  pp::TThumbnailPass::FaceColour face;
  if (how == Bare::kDrawingTiles) face = [] { return pp::Rgb{240, 240, 240}; };
  pass.Run(files.Paths(), face, [](const pp::PassTile&) { return true; });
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

  const pp::TKeptPictures& Kept() const { return form_->KeptPictures(); }

  // With item `from` selected alone, selects item `to` alone, as a click
  // does, and paints the preview.
  Cost Click(int from, int to) {
    SelectAlone(from);
    return Measure([&] {
      SelectAlone(to);
      form_->Image1->repaint();
    });
  }

  // With item `from` selected alone, presses the select-all button and
  // paints the preview.
  Cost SelectAll(int from) {
    SelectAlone(from);
    return Measure([&] {
      form_->Button1->click();
      form_->Image1->repaint();
    });
  }

  std::string Path(int index) const { return form_->ListView1->Item(index).path; }
  pp::TForm1& Form() { return *form_; }
  int Count() const { return form_->ListView1->count(); }

  void SelectAlone(int index) {
    pp::ListClicked = true;
    pp::TListView* list = form_->ListView1;
    list->selectionModel()->select(list->model()->index(index, 0),
                                   QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
  }

 private:
  std::unique_ptr<pp::TForm1> form_;
};

// `count` pictures of width x height, PNG and JPEG in turn.
void WriteSmall(const fs::path& folder, const char* prefix, int count, int width = 96,
                int height = 64) {
  using namespace pp::corpus;
  fs::create_directories(folder);
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "%s%05d.%s", prefix, i, i % 2 ? "png" : "jpg");
    const std::string path = (folder / name).string();
    if (i % 2)
      WriteFile(path, PhotoPng({.width = width, .height = height, .seed = i}));
    else
      WriteFile(path, PhotoJpeg({.width = width, .height = height, .seed = i}));
  }
}

// 12 MP photos named prefix and their number, the last `progressive` of
// them progressive.
void WritePhotos(const fs::path& folder, const char* prefix, int count, int progressive) {
  fs::create_directories(folder);
  char name[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "%s%0*d.jpg", prefix, count > 100 ? 3 : 2, i);
    pp::corpus::WriteFile(
        (folder / name).string(),
        pp::corpus::PhotoJpeg({.progressive = i >= count - progressive, .seed = i}));
  }
}

// Only the folders that `only` measures; all of them when it is empty.
void Generate(const fs::path& desktop, const std::string& only) {
  if (only.empty()) WriteSmall(desktop / "small", "s", 2000);
  if (only.empty() || only == "click" || only == "held" || only == "band") {
    WritePhotos(desktop / "photos", "photo", 8, 2);
    // 200 photos for select-all: links to the eight, as the pictures'
    // content does not change what the window does with them.
    fs::create_directories(desktop / "photos200");
    char name[32], target[32];
    for (int i = 0; i < 200; ++i) {
      std::snprintf(target, sizeof target, "photo%02d.jpg", i % 8);
      std::snprintf(name, sizeof name, "p%03d.jpg", i);
      fs::create_hard_link(desktop / "photos" / target, desktop / "photos200" / name);
    }
  }
  // A camera's day out, one photo in eight progressive.
  if (only.empty() || only == "revisit") WritePhotos(desktop / "photos300", "p", 300, 37);
  if (only.empty() || only == "many") WriteSmall(desktop / "many", "m", kManyPictures);
  if (only.empty() || only == "pass")
    WriteSmall(desktop / "tiny", "t", kTinyPictures, tiny_size.width, tiny_size.height);
  if (only.empty() || only == "close") {
    // Photos, which take seconds to read where a plain picture of the same
    // size takes a fraction of one.
    fs::create_directories(desktop / "bigpng");
    pp::corpus::WriteFile((desktop / "bigpng" / "big.png").string(),
                          pp::corpus::PhotoPng({.width = 8000, .height = 6000}));
    fs::create_directories(desktop / "costlygif");
    pp::corpus::WriteFile((desktop / "costlygif" / "costly.gif").string(),
                          pp::corpus::PhotoGif({.width = 16000, .height = 12000}));
    fs::create_directories(desktop / "slowfs");
    pp::corpus::WriteFile((desktop / "slowfs" / "photo.jpg").string(), pp::corpus::PhotoJpeg({}));
  }
  fs::create_directories(desktop / "other");
  pp::corpus::WriteFile((desktop / "other" / "o.jpg").string(),
                        pp::corpus::PhotoJpeg({.width = 96, .height = 64}));
  // What files written just now give is not kept, as their times tick
  // coarsely; folders a user browses were written earlier.
  std::this_thread::sleep_for(std::chrono::nanoseconds(pp::TKeptPictures::kSettledNs));
}

long ResidentKib() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double CpuMsOf(const std::function<void()>& work) {
  const double start = CpuMs();
  work();
  return CpuMs() - start;
}

// The pass over many tiny pictures, where what the window adds to each file
// weighs most: in a fresh window each time (its painting afterwards
// included), against the same pass run bare, in processor time.
void ComparePassCpu(const fs::path& home) {
  const fs::path tiny = home / "Desktop" / "tiny";
  auto [in_window, bare] = Alternate(
      [&] {
        Window window(home);
        return CpuMsOf([&] {
          window.Pick("tiny");
          QApplication::processEvents();
        });
      },
      [&] { return CpuMsOf([&] { BarePass(tiny); }); });
  auto median_of = [&](Bare how) {
    std::vector<double> ms;
    for (int round = 0; round < 5; ++round) ms.push_back(CpuMsOf([&] { BarePass(tiny, how); }));
    return bench::Median(ms);
  };
  const double keeping_nothing = median_of(Bare::kKeepingNothing);
  const double drawing = median_of(Bare::kDrawingTiles);
  std::printf(
      "%d pictures of %dx%d: processor time of the pass in the window %.1f ms, bare as the window "
      "runs it %.1f ms (keeping nothing %.1f ms, drawing every tile %.1f ms)\n",
      kTinyPictures, tiny_size.width, tiny_size.height, in_window, bare, keeping_nothing, drawing);
  std::printf("ratio window/bare processor time: %.3f (target <= 1.15)\n", in_window / bare);
}

// Milliseconds from a close request, made a quarter of a second into the
// pass over `folder` (one costly file), until the window is closed and
// freed.
double CloseDuringPass(const fs::path& home, const std::string& folder) {
  auto window = std::make_unique<Window>(home);
  QWindow* handle = window->Form().windowHandle();
  Clock::time_point asked;
  // From another thread: a window that decodes on its own thread sees no
  // timer until the file is done.
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    asked = Clock::now();
    QCoreApplication::postEvent(handle, new QCloseEvent);
  });
  window->Pick(folder);
  closer.join();
  while (window->Form().isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  window.reset();
  return MsSince(asked);
}

void CompareClose(const fs::path& home) {
  const struct {
    const char* folder;
    const char* what;
  } cases[] = {{"bigpng", "an 8000 x 6000 PNG"},
               {"costlygif", "a 16000 x 12000 GIF"},
               {"slowfs", "a photo read at two seconds a read"}};
  for (const auto& c : cases) {
    slow_reads = std::string(c.folder) == "slowfs";
    const double alone = Window(home).Pick(c.folder);
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) times.push_back(CloseDuringPass(home, c.folder));
    slow_reads = false;
    const double ms = bench::Median(times);
    std::printf(
        "close a quarter second into %s (%.0f ms to read alone): window closed and freed %.0f ms "
        "later\n",
        c.what, alone, ms);
    std::printf("ratio close/500 ms, %s: %.2f (target <= 1.00)\n", c.folder, ms / 500);
  }
}

// The first visit of a folder in a fresh window, which has kept nothing
// yet, against a visit of the same folder after another one.
void CompareRevisit(const fs::path& home) {
  std::vector<double> first, again;
  for (int round = 0; round <= kRevisitRounds; ++round) {
    Window window(home);
    const double a = window.Pick("photos300");
    window.Pick("other");
    const double b = window.Pick("photos300");
    if (round > 0) first.push_back(a), again.push_back(b);
  }
  const double a = bench::Median(first), b = bench::Median(again);
  std::printf("300 photos: first visit %.1f ms, seen again after another folder %.1f ms\n", a, b);
  std::printf("ratio revisit/first visit: %.3f (target <= 0.05)\n", b / a);
}

// Resident memory after the folder of many pictures was visited twice,
// and how the time per file runs from its first files to its last.
void MeasureManyPictures(const fs::path& home) {
  Window window(home);
  window.Pick("other");
  const long base = ResidentKib();
  const std::vector<double> steps = window.Steps("many");
  const long once = ResidentKib();
  window.Pick("other");
  window.Pick("many");
  const long twice = ResidentKib();
  const double n = kManyPictures;
  std::printf(
      "%d pictures at a pixel ratio of %.2f: resident %ld KiB before, %ld KiB after one "
      "visit, %ld KiB after two (%.1f MiB kept of the pictures)\n",
      kManyPictures, qApp->devicePixelRatio(), base, once, twice,
      double(window.Kept().Bytes()) / (1 << 20));
  std::printf("per picture: %.1f KiB of the whole process, %.1f KiB above the window before\n",
              double(twice) / n, double(twice - base) / n);
  std::printf("ratio per-picture memory/28 KiB: %.2f (target <= 1.00 at a pixel ratio of 1)\n",
              double(twice) / n / 28);
  const size_t k = 1000, m = steps.size();
  if (m < 2 * k + 1) return;
  const double head = (steps[k] - steps[0]) / double(k),
               tail = (steps[m - 1] - steps[m - 1 - k]) / double(k);
  std::printf("per file: first %zu files %.3f ms, last %zu files %.3f ms\n", k, head, k, tail);
  std::printf("ratio last/first files: %.2f (target: no growth, about 1)\n", tail / head);
}

// ---- input from a real window system ----

double NowMs() {
  static const Clock::time_point start = Clock::now();
  return MsSince(start);
}

// When the window took in input, painted and decoded, as seen from inside.
class InputProbe : public QObject {
 public:
  struct Decode {
    double at;
    std::string path;
  };

  explicit InputProbe(pp::TForm1& form) : form_(form) {
    qApp->installEventFilter(this);
    pp::WatchPreviewDecodes([this](const std::string& path) {
      decodes.push_back({NowMs(), path});
    });
  }
  ~InputProbe() override {
    qApp->removeEventFilter(this);
    pp::WatchPreviewDecodes(nullptr);
  }

  double LastActivity() const {
    double last = 0;
    for (const std::vector<double>* v : {&inputs, &list_paints, &preview_paints})
      if (!v->empty()) last = std::max(last, v->back());
    if (!decodes.empty()) last = std::max(last, decodes.back().at);
    return last;
  }

  std::vector<double> inputs, list_paints, preview_paints;
  std::vector<Decode> decodes;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((object == form_.ListView1 && type == QEvent::KeyPress) ||
        (object == form_.ListView1->viewport() && type == QEvent::MouseMove))
      inputs.push_back(NowMs());
    else if (type == QEvent::Paint && object == form_.ListView1->viewport())
      list_paints.push_back(NowMs());
    else if (type == QEvent::Paint && object == form_.Image1)
      preview_paints.push_back(NowMs());
    return false;
  }

 private:
  pp::TForm1& form_;
};

void Xdotool(const std::string& arguments) {
  if (std::system(("xdotool " + arguments).c_str()) != 0) {
    std::fprintf(stderr, "xdotool %s failed\n", arguments.c_str());
    std::abort();
  }
}

// Runs the window's event loop while `drive` works on a thread of its own,
// until 3 s after it ended with nothing taken in, painted or decoded (at
// most 3 minutes); gives when `drive` ended.
double RunWhile(const InputProbe& probe, const std::function<void()>& drive) {
  std::atomic<double> ended{-1};
  std::thread driver([&] {
    drive();
    ended = NowMs();
  });
  QEventLoop loop;
  QTimer check;
  const double start = NowMs();
  QObject::connect(&check, &QTimer::timeout, [&] {
    const double end = ended;
    if ((end >= 0 && NowMs() - std::max(end, probe.LastActivity()) > 3000) ||
        NowMs() - start > 180000)
      loop.quit();
  });
  check.start(20);
  loop.exec();
  driver.join();
  return ended;
}

// The longest gap between successive times within [from, to], and how
// many gaps exceed `over` ms.
std::pair<double, int> Gaps(const std::vector<double>& times, double from, double to, double over) {
  double longest = 0, previous = from;
  int count = 0;
  for (double t : times) {
    if (t < from || t > to) continue;
    longest = std::max(longest, t - previous);
    count += t - previous > over;
    previous = t;
  }
  longest = std::max(longest, to - previous);
  count += to - previous > over;
  return {longest, count};
}

// A window on the 200 photos with the first one previewed, active, its
// file list holding the keyboard focus.
void ShowFirstPhoto(Window& window) {
  window.Pick("photos200");
  window.SelectAlone(0);
  pp::TForm1& form = window.Form();
  form.raise();
  form.activateWindow();
  form.ListView1->setFocus();
  for (int i = 0; i < 100 && !form.isActiveWindow(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!form.isActiveWindow()) std::fprintf(stderr, "the window did not become active\n");
}

// What one preview of a photo costs in this window, to the screen: decoded
// at once, as outside the event loop, and as inside it, on the preview's own
// thread while the window runs its events (A B A B, medians).
std::pair<double, double> OnePreviewMs(Window& window, const std::string& path) {
  auto once = [&] {
    return Measure([&] {
             window.Form().ShowPreview(path);
             window.Form().Image1->repaint();
           })
        .wall_ms;
  };
  std::vector<double> at_once, in_loop;
  for (int i = 0; i < 5; ++i) {
    at_once.push_back(once());
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      in_loop.push_back(once());
      loop.quit();
    });
    loop.exec();
  }
  return {bench::Median(at_once), bench::Median(in_loop)};
}

// The right arrow held for 5 s over 200 photos, as a user holds it.
void MeasureHeldKey(const fs::path& home) {
  Window window(home);
  ShowFirstPhoto(window);
  pp::TForm1& form = window.Form();
  InputProbe probe(form);
  std::atomic<double> pressed{0}, released{0};
  RunWhile(probe, [&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    pressed = NowMs();
    Xdotool("keydown Right");
    std::this_thread::sleep_for(std::chrono::seconds(5));
    released = NowMs();
    Xdotool("keyup Right");
  });
  const double down = pressed, up = released;
  const std::vector<int> selected = form.ListView1->SelectedIndices();
  const int ended = selected.empty() ? -1 : selected.back();
  int while_held = 0, after = 0;
  for (const auto& d : probe.decodes) (d.at <= up ? while_held : after) += 1;
  const std::string ended_path = ended < 0 ? "" : window.Path(ended);
  double shown = -1;
  if (!probe.decodes.empty() && probe.decodes.back().path == ended_path)
    for (double t : probe.preview_paints)
      if (t >= probe.decodes.back().at) {
        shown = t;
        break;
      }
  // From the first repeat on: the first press waits for the key to repeat.
  const double repeating = probe.inputs.size() > 1 ? probe.inputs[1] : down;
  const auto [gap, stalls] = Gaps(probe.list_paints, repeating, up, 250);
  const double last_key = probe.inputs.empty() ? 0 : probe.inputs.back();
  std::printf(
      "held right arrow, %.1f s: %zu key presses taken in, the last %.0f ms after the release; "
      "the list painted %zu times while held, from the first repeat on its longest gap %.0f ms "
      "(%d over 250 ms)\n",
      (up - down) / 1000, probe.inputs.size(), last_key - up, probe.list_paints.size(), gap,
      stalls);
  std::printf("decodes: %d while held, %d after the release; ended on photo %d\n", while_held,
              after, ended);
  const double final_decode = probe.decodes.empty() ? 0 : probe.decodes.back().at;
  const auto [one, one_in_loop] = OnePreviewMs(window, ended_path);
  if (shown < 0) {
    std::printf("the preview does not show the photo the selection ended on\n");
  } else {
    std::printf(
        "its preview painted %.0f ms after the release, its decode begun at %.0f ms; one "
        "preview %.0f ms (%.0f ms inside the event loop)\n",
        shown - up, final_decode - up, one, one_in_loop);
    std::printf("ratio release-to-preview/one preview: %.2f (target <= 1)\n", (shown - up) / one);
  }
}

// A rubber band dragged across 10 photos, in small steps, as a hand drags.
void MeasureRubberBand(const fs::path& home) {
  Window window(home);
  ShowFirstPhoto(window);
  pp::TForm1& form = window.Form();
  pp::TListView* list = form.ListView1;
  // From the background between the first two rows to the tenth photo of
  // the rows below: the band then holds ten photos.
  QRect first = list->visualItemRect(list->item(0));
  int per_row = 1;
  while (per_row < list->count() && list->visualItemRect(list->item(per_row)).top() == first.top())
    ++per_row;
  const int columns = std::min(per_row, 10), rows = (10 + columns - 1) / columns;
  const QPoint from(first.left() + 2, first.bottom() + 3);
  const QPoint to = list->visualItemRect(list->item(rows * per_row + columns - 1)).center();
  const qreal ratio = form.devicePixelRatioF();
  auto screen = [&](QPoint p) {
    const QPoint g = list->viewport()->mapToGlobal(p);
    return std::to_string(int(g.x() * ratio)) + " " + std::to_string(int(g.y() * ratio));
  };
  InputProbe probe(form);
  constexpr int kSteps = 100;
  double start = 0;
  const double end = RunWhile(probe, [&] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Xdotool("mousemove " + screen(from));
    start = NowMs();
    // One command for the whole drag, so that its steps come at an even pace.
    std::string drag = "mousedown 1";
    for (int i = 1; i <= kSteps; ++i)
      drag += " sleep 0.01 mousemove " + screen(from + (to - from) * i / kSteps);
    Xdotool(drag);
    Xdotool("mouseup 1");
  });
  const auto [gap, stalls] = Gaps(probe.inputs, start, end, 150);
  int during = 0;
  for (const auto& d : probe.decodes) during += d.at <= end;
  std::printf(
      "rubber band over %zu photos in %.1f s: %zu moves taken in, %d stalls over 150 ms, the "
      "longest %.0f ms; %d decodes while dragging, %zu after\n",
      list->SelectedIndices().size(), (end - start) / 1000, probe.inputs.size(), stalls, gap,
      during, probe.decodes.size() - size_t(during));
}

// A click from one photo to another, baseline and then progressive, and
// select-all over 200 photos, each against what it is held to; in processor
// time, the wall-clock time beside it.
void ComparePreview(const fs::path& home) {
  Window window(home);
  window.Pick("photos");
  PassDecode pass;
  WholeClick whole;
  PreviewDecode decode_only;
  const struct {
    const char* what;
    int from, to;
    bool target;
  } clicks[] = {{"4000x3000 JPEG", 0, 1, true}, {"progressive 4000x3000 JPEG", 6, 7, false}};
  for (const auto& c : clicks) {
    const std::string path = window.Path(c.to);
    const std::vector<Cost> m =
        Turns({[&] { return window.Click(c.from, c.to); }, [&] { return pass(path); },
               [&] { return whole(path); }, [&] { return decode_only(path); }});
    std::printf(
        "click from one %s to another, to painted: %.1f ms of processor time (%.1f ms wall); "
        "the pass's sampled decode of it %.1f ms (%.1f ms); the click that decoded it whole "
        "%.1f ms (%.1f ms)\n",
        c.what, m[0].cpu_ms, m[0].wall_ms, m[1].cpu_ms, m[1].wall_ms, m[2].cpu_ms, m[2].wall_ms);
    std::printf("the preview's decode alone %.1f ms; ratio to the pass's decode %.2f\n",
                m[3].cpu_ms, m[3].cpu_ms / m[1].cpu_ms);
    std::printf("ratio click/pass decode, %s: %.2f%s\n", c.what, m[0].cpu_ms / m[1].cpu_ms,
                c.target ? " (target <= 1.20)" : "");
    std::printf("ratio click/whole-decode click, %s: %.2f%s\n", c.what, m[0].cpu_ms / m[2].cpu_ms,
                c.target ? " (target <= 0.30)" : "");
  }

  window.Pick("photos200");
  const int last = window.Count() - 1;
  PreviewDecode preview;
  const std::vector<Cost> m =
      Turns({[&] { return window.SelectAll(0); }, [&] { return preview(window.Path(last)); }});
  std::printf(
      "select-all over %d such photos, to painted: %.1f ms of processor time (%.1f ms wall); "
      "the preview's decode of the last %.1f ms (%.1f ms)\n",
      window.Count(), m[0].cpu_ms, m[0].wall_ms, m[1].cpu_ms, m[1].wall_ms);
  std::printf("ratio select-all/preview decode: %.2f (target <= 1.50)\n",
              m[0].cpu_ms / m[1].cpu_ms);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  const fs::path home = fs::temp_directory_path() / "photopick-window-bench";
  fs::remove_all(home);
  fs::create_directories(home / "home");
  const std::string only = argc > 1 ? argv[1] : "";
  if (only == "pass" && argc > 2 &&
      std::sscanf(argv[2], "%dx%d", &tiny_size.width, &tiny_size.height) != 2)
    return 2;
  std::printf("generating the folders in %s\n", home.c_str());
  Generate(home / "Desktop", only);
  pp::TForm2 form2;
  pp::Form2 = &form2;
  // Memory first, before other work leaves the heap larger.
  if (only.empty() || only == "many") MeasureManyPictures(home);
  if (only.empty() || only == "revisit") CompareRevisit(home);
  if (only == "click") ComparePreview(home);
  if (only == "held") MeasureHeldKey(home);
  if (only == "band") MeasureRubberBand(home);
  if (only.empty() || only == "pass") ComparePassCpu(home);
  if (only.empty() || only == "close") CompareClose(home);
  if (!only.empty()) {
    pp::Form2 = nullptr;
    if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(home);
    return 0;
  }
  // Each time in a fresh window, which has kept nothing of the folder yet;
  // one window at a time, as the program has.
  for (const char* folder : {"small", "photos"}) {
    auto [in_window, bare] = Alternate([&] { return Window(home).Pick(folder); },
                                       [&] { return BarePass(home / "Desktop" / folder); });
    std::printf("%s: pass in the window %.1f ms, bare %.1f ms\n", folder, in_window, bare);
    std::printf("ratio window/bare %s: %.2f (target <= 1.10)\n", folder, in_window / bare);
  }

  ComparePreview(home);
  pp::Form2 = nullptr;
  if (!std::getenv("PP_BENCH_KEEP")) fs::remove_all(home);
  return 0;
}
