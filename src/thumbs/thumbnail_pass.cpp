#include "thumbs/thumbnail_pass.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "catalogue/picture_decoders.h"
#include "platform/stop_signal.h"
#include "thumbs/kept_pictures.h"
#include "thumbs/memory_gate.h"
#include "thumbs/tile.h"

namespace pp {

namespace {

using Clock = std::chrono::steady_clock;

// Files decoded ahead of the hand-over, per thread. A decoded file waiting
// for its turn is only its tile's sample (at most 64 x 63 pixels at 96 dpi,
// four times that at twice the resolution), so the workers can run far
// enough ahead to stay busy while the thread that takes the tiles is off the
// processor.
constexpr int kAheadPerThread = 16;
// Working memory the threads may hold beyond twice the largest picture: the
// rest of the pass's own memory fits in what is left of 50 MB.
constexpr int64_t kMemorySlack = int64_t(32) << 20;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Decodes path into target once what it holds fits beside the other
// threads' files, its large buffers taken from the gate; throws Abandoned
// when the pass ends while it waits.
void DecodeWithin(MemoryGate& gate, TPictureDecoders& decoders, const std::string& path,
                  PictureTarget& target) {
  decoders.Open(path, target, gate);
  const WorkingMemory need = decoders.Estimate();
  if (!gate.Enter(need)) throw Abandoned();
  try {
    decoders.Decode(target);
  } catch (...) {
    gate.Leave(need.working_bytes);
    throw;
  }
  gate.Leave(need.working_bytes);
}

// What a worker made of one file: its thumbnail or the failure.
struct Decoded {
  int index = -1;  // -1 while the slot waits for its file
  TThumbnailRef thumbnail;
  double decode_ms = 0;
  bool kept = false;
  std::exception_ptr failure;
};

// The worker threads of one pass and the slots they fill. File i goes to
// slot i % ahead, and a worker takes file i only once the tile of file
// i - ahead has been handed over, so a slot is never overwritten unseen.
class Crew {
 public:
  Crew(const std::vector<std::string>& paths, const TThumbnailPass::Options& options)
      : paths_(paths),
        limits_(options.limits),
        probe_(options.stop_probe),
        scale_(options.scale),
        kept_(options.kept),
        slots_(size_t(options.ahead)) {
    try {
      for (int i = 0; i < options.threads; ++i) threads_.emplace_back([this] { Work(); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Crew() { Stop(); }
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // Waits for file index and takes what was made of it; false, taking
  // nothing, once the crew is halted.
  bool Take(int index, Decoded& into) {
    std::unique_lock lock(mutex_);
    Decoded& slot = Slot(index);
    ready_.wait(lock, [&] { return slot.index == index || stop_; });
    if (stop_) return false;
    std::swap(into, slot);
    slot.index = -1;
    return true;
  }
  // Ends the work from any thread without waiting for it: later files are
  // not claimed, the decoders under way give up at their next row, and
  // Take returns false.
  void Halt() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    ended_ = true;
    claimable_.notify_all();
    ready_.notify_all();
    gate_.Close();
  }
  // The tile of file index has been handed over: its slot may take the
  // file `ahead` places on.
  void Handed(int index) {
    {
      std::lock_guard lock(mutex_);
      handed_ = index + 1;
    }
    claimable_.notify_all();
  }

 private:
  void Stop() {
    Halt();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  Decoded& Slot(int index) { return slots_[size_t(index) % slots_.size()]; }
  bool Claimable() const {
    return next_ < int(paths_.size()) && next_ < handed_ + int(slots_.size());
  }

  void Work() {
    TPictureDecoders decoders(limits_);
    Decoded made;
    StopSignal stop(ended_);
    if (probe_) stop.probe = [this, &made](bool ended) { probe_(made.index, ended); };
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        claimable_.wait(lock, [&] { return stop_ || Claimable() || next_ >= int(paths_.size()); });
        if (stop_ || next_ >= int(paths_.size())) return;
        made.index = next_++;
      }
      Decode(decoders, stop, made);
      {
        std::lock_guard lock(mutex_);
        std::swap(Slot(made.index), made);
      }
      ready_.notify_all();
    }
  }

  void Decode(TPictureDecoders& decoders, const StopSignal& stop, Decoded& made) {
    Clock::time_point start = Clock::now();
    made.failure = nullptr;
    try {
      const std::string& path = paths_[size_t(made.index)];
      // Stamped before a byte is read: a file changed while it is decoded
      // is stamped older than its new content and decoded again next time.
      const int64_t now = TKeptPictures::Now();
      TKeptPictures::Key key{{}, scale_};
      const bool stamped = kept_ && ReadFileStamp(path, key.stamp);
      made.thumbnail = stamped ? kept_->Find(key) : nullptr;
      made.kept = made.thumbnail != nullptr;
      if (!made.kept) {
        // Fresh for each file: it is kept as it is, exactly its size.
        TBitmap sampled;
        PictureTarget target(sampled, TileStretch(scale_));
        target.SetStop(stop);
        DecodeWithin(gate_, decoders, path, target);
        made.thumbnail = std::make_shared<const TThumbnail>(
            std::move(sampled), Size{target.Width(), target.Height()}, scale_);
        if (stamped) kept_->Keep(key, now, made.thumbnail);
      }
    } catch (...) {
      made.failure = std::current_exception();
    }
    made.decode_ms = MsSince(start);
  }

  const std::vector<std::string>& paths_;
  const DecodeLimits limits_;
  const std::function<void(int, bool)> probe_;
  // Set as the pass ends: the decoders of later files give up.
  std::atomic<bool> ended_{false};
  const double scale_;
  TKeptPictures* const kept_;  // nullptr to keep nothing
  std::mutex mutex_;
  std::condition_variable claimable_, ready_;
  std::vector<Decoded> slots_;
  MemoryGate gate_{kMemorySlack};
  int next_ = 0, handed_ = 0;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

TThumbnailPass::TThumbnailPass(Options options) : options_(options) {
  if (options_.threads <= 0)
    options_.threads = int(std::max(1u, std::thread::hardware_concurrency()));
  if (options_.ahead <= 0) options_.ahead = kAheadPerThread * options_.threads;
}

void TThumbnailPass::Run(const std::vector<std::string>& paths, const FaceColour& face,
                         const TileHandler& on_tile) {
  if (paths.empty()) return;
  Crew crew(paths, options_);
  // Stop reaches the crew from now until it is gone.
  struct Reachable {
    TThumbnailPass& pass;
    ~Reachable() {
      std::lock_guard lock(pass.stop_mutex_);
      pass.halt_ = nullptr;
    }
  } reachable{*this};
  {
    std::lock_guard lock(stop_mutex_);
    if (stopped_) return;
    halt_ = [&crew] { crew.Halt(); };
  }
  Decoded done;
  if (!face) tile_.Clear();
  for (int i = 0; i < int(paths.size()); ++i) {
    if (!crew.Take(i, done)) return;
    if (done.failure) std::rethrow_exception(done.failure);
    Clock::time_point start = Clock::now();
    const TThumbnail& made = *done.thumbnail;
    if (face) made.Draw(tile_, face());
    const double tile_ms = face ? MsSince(start) : 0;
    if (!on_tile({i, tile_, made.Picture(), done.decode_ms, tile_ms, done.kept, done.thumbnail}))
      return;
    crew.Handed(i);
  }
}

void TThumbnailPass::Stop() {
  std::lock_guard lock(stop_mutex_);
  stopped_ = true;
  if (halt_) halt_();
}

}  // namespace pp
