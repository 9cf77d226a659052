#include "app/pass_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace pp {

namespace {

// How long a stopped pass's thread is waited for before it is left to
// finish on its own: long enough for a decoder to reach its next row, short
// beside what a user waits for a window to close.
constexpr int kStopWaitMs = 200;

// How often the window looks for finished files while a pass runs. Files
// are not each announced to it by the pass's thread: with thousands of
// small files, waking it for every one would cost more than the files.
constexpr int kLookEveryMs = 10;
// How often, at least, the window system's events run while files are
// taken one after another.
constexpr int kSystemEventsEveryMs = 2;

// Pass threads that have not ended yet, joined or left to finish.
std::atomic<int> threads_alive{0};

}  // namespace

// What the pass's thread and the window's share; whichever ends last frees
// it.
struct TPassRunner::Shared {
  std::shared_ptr<TThumbnailPass> pass;
  std::vector<std::string> paths;
  std::mutex mutex;
  struct File {
    int index;
    TThumbnailRef thumbnail;
  };
  std::deque<File> files;  // handed over by the pass, not yet taken
  bool ended = false;      // the pass has returned, or thrown
  std::exception_ptr failure;
  // Told once the pass has ended, on the window's thread; nullptr once
  // nobody listens.
  QEventLoop* receiver = nullptr;
  TPassRunner* runner = nullptr;  // valid while receiver is
};

TPassRunner::TPassRunner() = default;
TPassRunner::~TPassRunner() = default;

int TPassRunner::StillFinishing() { return threads_alive.load(); }

void TPassRunner::Work(const std::shared_ptr<Shared>& shared) {
  std::exception_ptr failure;
  try {
    shared->pass->Run(shared->paths, {}, [&shared](const PassTile& done) {
      std::lock_guard lock(shared->mutex);
      shared->files.push_back({done.index, done.thumbnail});
      return true;
    });
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard lock(shared->mutex);
  shared->failure = failure;
  shared->ended = true;
  if (shared->receiver) {
    TPassRunner* runner = shared->runner;
    QMetaObject::invokeMethod(
        shared->receiver, [runner] { runner->Take(); }, Qt::QueuedConnection);
  }
}

void TPassRunner::Run(std::shared_ptr<TThumbnailPass> pass, std::vector<std::string> paths,
                      const FileHandler& on_file) {
  QEventLoop loop;
  shared_ = std::make_shared<Shared>();
  shared_->pass = std::move(pass);
  shared_->paths = std::move(paths);
  shared_->receiver = &loop;
  shared_->runner = this;
  on_file_ = &on_file;
  handler_failure_ = nullptr;
  stopping_ = false;
  loop_ = &loop;
  ++threads_alive;
  std::thread thread;
  try {
    thread = std::thread([shared = shared_] {
      Work(shared);
      --threads_alive;
    });
  } catch (...) {
    --threads_alive;
    throw;
  }
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [this] { Take(); });
  look.start(kLookEveryMs);
  loop.exec();
  look.stop();
  bool ended;
  std::exception_ptr failure;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->receiver = nullptr;
    ended = shared_->ended;
    failure = shared_->failure;
  }
  loop_ = nullptr;
  on_file_ = nullptr;
  // A thread that has not ended was stopped and waits on a read, or the
  // application is quitting; it holds what it uses, so it may finish
  // unwatched, once told to stop.
  if (ended) {
    thread.join();
  } else {
    stopping_ = true;
    shared_->pass->Stop();
    thread.detach();
  }
  shared_.reset();
  if (handler_failure_) std::rethrow_exception(handler_failure_);
  if (failure && !stopping_) std::rethrow_exception(failure);
}

// Takes the files finished so far, in order, and lets the window's events
// run after each, as a turn of the event loop would: a close made meanwhile
// reaches the pass before the next file is taken.
void TPassRunner::Take() {
  if (taking_) return;  // asked again by the events run between two files
  taking_ = true;
  since_system_events_.start();
  for (;;) {
    std::optional<Shared::File> file;
    bool ended = false;
    {
      std::lock_guard lock(shared_->mutex);
      if (!shared_->files.empty()) {
        file = std::move(shared_->files.front());
        shared_->files.pop_front();
      }
      ended = shared_->ended && shared_->files.empty();
    }
    if (!file) {
      if (ended) loop_->quit();
      break;
    }
    if (stopping_) continue;
    bool go_on = false;
    try {
      go_on = (*on_file_)(file->index, file->thumbnail);
    } catch (...) {
      handler_failure_ = std::current_exception();
    }
    if (!go_on) Stop();
    // What the window posted to itself (a close, a repaint) runs after every
    // file; the window system's events at least every few milliseconds, as
    // looking for them costs a call to the system each time.
    if (since_system_events_.hasExpired(kSystemEventsEveryMs)) {
      QCoreApplication::processEvents();
      since_system_events_.start();
    } else {
      QCoreApplication::sendPostedEvents();
    }
  }
  taking_ = false;
}

void TPassRunner::Stop() {
  if (!loop_ || stopping_) return;
  stopping_ = true;
  shared_->pass->Stop();
  {
    std::lock_guard lock(shared_->mutex);
    shared_->files.clear();
  }
  QTimer::singleShot(kStopWaitMs, loop_, &QEventLoop::quit);
}

}  // namespace pp
