#include "app/preview_runner.h"

#include <QEventLoop>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace pp {

// What the decode's thread and the window's share; whichever ends last frees
// it. Only `mutex` guards what both touch; the flags without it belong to
// the window's thread.
struct TPreviewRunner::Shared {
  std::atomic<bool> raised{false};
  StopSignal stop{raised};
  std::thread thread;
  std::mutex mutex;
  bool ended = false;  // the decode has returned or thrown
  bool dropped = false;
  std::exception_ptr failure;
  QEventLoop* loop = nullptr;  // told once the decode has ended; nullptr once nobody listens
  bool gone = false;           // the runner was destroyed
};

TPreviewRunner::~TPreviewRunner() { Finish(); }

void TPreviewRunner::Finish() {
  if (!shared_) return;
  std::shared_ptr<Shared> shared = std::move(shared_);
  shared->gone = true;
  shared->raised = true;
  {
    std::lock_guard lock(shared->mutex);
    if (shared->loop) shared->loop->quit();
  }
  if (shared->thread.joinable()) shared->thread.join();
}

void TPreviewRunner::Stop() {
  if (!shared_) return;
  shared_->raised = true;
}

TPreviewRunner::TEnd TPreviewRunner::Run(const Decode& decode, bool handle_events) {
  if (handle_events) return RunOnThread(decode);
  // Nothing can stop it: no event reaches the window meanwhile.
  try {
    decode(StopSignal());
  } catch (const Abandoned&) {
    return TEnd::kAbandoned;
  }
  return TEnd::kDone;
}

TPreviewRunner::TEnd TPreviewRunner::RunOnThread(const Decode& decode) {
  auto shared = std::make_shared<Shared>();
  QEventLoop loop;
  shared->loop = &loop;
  shared->thread = std::thread([shared, decode] {
    std::exception_ptr failure;
    bool dropped = false;
    try {
      decode(shared->stop);
    } catch (const Abandoned&) {
      dropped = true;
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(shared->mutex);
    shared->failure = failure;
    shared->dropped = dropped;
    shared->ended = true;
    if (shared->loop)
      QMetaObject::invokeMethod(shared->loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  shared_ = shared;
  loop.exec();
  bool ended;
  {
    std::lock_guard lock(shared->mutex);
    shared->loop = nullptr;
    ended = shared->ended;
  }
  // Finish has joined the thread; the owner may be gone with the runner.
  if (shared->gone) return TEnd::kGone;
  // The loop ended early (the application is quitting): the decode stops
  // within a row.
  if (!ended) shared->raised = true;
  shared->thread.join();
  shared_.reset();
  if (shared->raised || shared->dropped) return TEnd::kAbandoned;
  if (shared->failure) std::rethrow_exception(shared->failure);
  return TEnd::kDone;
}

}  // namespace pp
