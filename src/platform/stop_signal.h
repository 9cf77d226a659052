#pragma once

#include <atomic>
#include <exception>
#include <functional>

namespace pp {

// What a decoder throws when it gives up because nobody wants its picture
// any more. It carries no message for the user: whoever raised the signal
// drops it unseen.
struct Abandoned : std::exception {
  const char* what() const noexcept override { return "abandoned"; }
};

// Tells a decoder that its picture is no longer wanted (the thumbnail pass
// it decodes for has ended), so that it gives up at its next row or chunk
// instead of finishing work nobody will see. Decoders ask between rows and
// chunks, never per pixel.
class StopSignal {
 public:
  StopSignal() = default;  // never raised
  // Raised once `raised`, which another thread sets, is true.
  explicit StopSignal(const std::atomic<bool>& raised) : raised_(&raised) {}

  bool Raised() const { return raised_ && raised_->load(std::memory_order_relaxed); }
  // Asked as a decoder begins a row (of pixels, or of a JPEG scan's blocks).
  bool RaisedAtRow() const {
    const bool raised = Raised();
    if (probe) probe(raised);
    return raised;
  }
  void ThrowIfRaisedAtRow() const {
    if (RaisedAtRow()) throw Abandoned();
  }

  // Told of every row a decoder begins and whether the signal was raised by
  // then: how far decoders go once it is raised is counted there, not timed.
  // Must not throw.
  std::function<void(bool raised)> probe;

 private:
  const std::atomic<bool>* raised_ = nullptr;
};

}  // namespace pp
