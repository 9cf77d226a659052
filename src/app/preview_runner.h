#pragma once

#include <functional>
#include <memory>

#include "platform/stop_signal.h"

namespace pp {

// Runs the preview's decode on a thread of its own while the window's
// thread goes on handling its events, so that the list keeps repainting and
// a newer selection can abandon a decode nobody will see. One decode at a
// time: the buffers it writes are the window's, and are touched by no other
// thread until Run has returned.
class TPreviewRunner {
 public:
  // How a Run ended.
  enum class TEnd {
    kDone,       // the decode finished, and nothing stopped it meanwhile
    kAbandoned,  // Stop was called while it ran: whatever it made is unwanted
    kGone,       // the runner was destroyed meanwhile: touch nothing of its owner
  };
  using Decode = std::function<void(const StopSignal& stop)>;

  TPreviewRunner() = default;
  // Abandons a decode under way and waits for its thread, which stops within
  // a row; a Run still on the stack then returns kGone.
  ~TPreviewRunner();
  // The same, for an owner that must free what the decode writes before the
  // runner itself goes.
  void Finish();
  TPreviewRunner(const TPreviewRunner&) = delete;
  TPreviewRunner& operator=(const TPreviewRunner&) = delete;

  // Runs decode, which must ask the signal it is given at each row, and
  // returns once it has ended. With handle_events, on a thread of its own
  // while the calling thread's events run; without, on the calling thread,
  // as nothing else can come in meanwhile. Its failure is thrown again,
  // unless it was abandoned.
  TEnd Run(const Decode& decode, bool handle_events);
  // From the events run during Run: the decode is abandoned at its next row.
  void Stop();
  // True while Run is on the stack, its thread ended or not.
  bool Running() const { return shared_ != nullptr; }

 private:
  struct Shared;
  TEnd RunOnThread(const Decode& decode);

  std::shared_ptr<Shared> shared_;  // of the Run under way
};

}  // namespace pp
