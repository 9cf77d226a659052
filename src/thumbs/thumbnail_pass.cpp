#include "thumbs/thumbnail_pass.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "catalogue/picture_decoders.h"
#include "platform/files/files.h"
#include "platform/memory/blocks.h"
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

// Decodes the file head opened into target once what it holds fits beside
// the other threads' files: what reading the file holds from the first byte
// of its header on, then the decoder's large buffers, which it takes from
// the gate. Throws Abandoned when the pass ends while it waits.
void DecodeWithin(MemoryGate& gate, TPictureDecoders& decoders, FileHead&& head,
                  PictureTarget& target) {
  const int64_t window = FileWindow(head.Size());
  if (!gate.Enter({0, 0, window})) throw Abandoned();
  int64_t held = window;
  try {
    decoders.Open(std::move(head), target, gate);
    WorkingMemory need = decoders.Estimate();
    need.file_bytes = window;
    // A file waiting for room holds nothing: what was read of it is read
    // again once it gets in.
    const bool entered = gate.Enter(need, held, [&] { decoders.GiveBackRead(); });
    held = entered ? need.working_bytes + need.file_bytes : 0;
    if (!entered) throw Abandoned();
    decoders.Decode(target);
  } catch (...) {
    gate.Leave(held);
    throw;
  }
  gate.Leave(held);
}

// What a worker made of one file: its thumbnail or the failure.
struct Decoded {
  int index = -1;  // -1 while the slot waits for its file
  TThumbnailRef thumbnail;
  double decode_ms = 0;
  bool kept = false;
  std::exception_ptr failure;
};

// A file of the look-ahead window opened, its header read, waiting to be
// decoded.
struct Opened {
  int index = -1;  // -1 for none
  int part = -1;   // of the block its head is read into
  std::optional<FileHead> head;
  int64_t work = 0;  // what decoding it will take, as its header tells
  bool stamped = false;
  TKeptPictures::Key key;
  int64_t stamped_at = 0;
  double ms = 0;  // what opening it took
};

// Files of the window opened ahead hold their first bytes (256 KB each, as
// much as a file source reads first) and a descriptor until they are
// decoded: a part each of one block of this size, beside the memory gate.
constexpr int64_t kOpenedBytes = int64_t(8) << 20;
constexpr int64_t kHeadBytes = int64_t(256) << 10;
constexpr int kHeadParts = int(kOpenedBytes / kHeadBytes);

// The worker threads of one pass and the slots they fill. File i goes to
// slot i % ahead, and a worker takes file i only once the tile of file
// i - ahead has been handed over, so a slot is never overwritten unseen.
// The files of that window are opened in order, their headers read, and
// the one whose header tells of the most work is decoded first: a photo
// that takes four times the others starts early rather than last, when
// every other thread would wait for it. Tiles are still handed over in the
// order of the files.
class Crew {
 public:
  Crew(const std::vector<std::string>& paths, const TThumbnailPass::Options& options)
      : paths_(paths),
        limits_(options.limits),
        probe_(options.stop_probe),
        scale_(options.scale),
        kept_(options.kept),
        slots_(size_t(options.ahead)),
        opened_(size_t(options.ahead)) {
    try {
      for (int i = 0; i < options.threads; ++i) threads_.emplace_back([this] { Work(); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Crew() {
    Stop();
    UnmapPages(heads_, size_t(kOpenedBytes));
  }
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
  Opened& OpenedSlot(int index) { return opened_[size_t(index) % opened_.size()]; }
  // The next file may be opened: it is in the window, and a part of the
  // block is free for its head.
  bool CanOpen() const {
    return next_ < int(paths_.size()) && next_ < handed_ + int(slots_.size()) &&
           !free_parts_.empty();
  }
  // The opened file whose decoding is the most work, the first of equals.
  int Heaviest() const {
    const Opened* best = nullptr;
    for (const Opened& o : opened_)
      if (o.index >= 0 && o.head &&
          (!best || o.work > best->work || (o.work == best->work && o.index < best->index)))
        best = &o;
    return best ? best->index : -1;
  }

  void Work() {
    TPictureDecoders decoders(limits_);
    Decoded made;
    Opened file;
    StopSignal stop(ended_);
    if (probe_) stop.probe = [this, &made](bool ended) { probe_(made.index, ended); };
    for (;;) {
      bool open = false;
      {
        std::unique_lock lock(mutex_);
        claimable_.wait(lock, [&] {
          return stop_ || CanOpen() || waiting_ > 0 || next_ >= int(paths_.size());
        });
        if (stop_) return;
        if (CanOpen()) {
          open = true;
          made.index = next_++;
          file.part = free_parts_.back();
          free_parts_.pop_back();
        } else if (waiting_ > 0) {
          Opened& heaviest = OpenedSlot(Heaviest());
          std::swap(file, heaviest);
          heaviest.index = -1;
          heaviest.head.reset();
          --waiting_;
          made.index = file.index;
        } else {
          return;  // every file is opened, and taken by the thread that opened it
        }
      }
      if (open) {
        if (Open(decoders, made, file)) continue;
      } else {
        Decode(decoders, stop, file, made);
      }
      {
        std::lock_guard lock(mutex_);
        std::swap(Slot(made.index), made);
        free_parts_.push_back(file.part);
      }
      claimable_.notify_all();
      ready_.notify_all();
    }
  }

  // Opens file made.index and reads its header, or takes what is kept of
  // it. True when it waits among the opened files; false when made holds
  // all there is of it (what was kept, or the failure to open it).
  bool Open(TPictureDecoders& decoders, Decoded& made, Opened& file) {
    const Clock::time_point start = Clock::now();
    const std::string& path = paths_[size_t(made.index)];
    made.failure = nullptr;
    file.index = made.index;
    // Stamped before a byte is read: a file changed while it is decoded
    // is stamped older than its new content and decoded again next time.
    file.stamped_at = TKeptPictures::Now();
    file.key = {{}, scale_};
    made.kept = false;
    try {
      file.stamped = kept_ && ReadFileStamp(path, file.key.stamp);
      made.thumbnail = file.stamped ? kept_->Find(file.key) : nullptr;
      made.kept = made.thumbnail != nullptr;
      if (!made.kept) {
        file.head.emplace(path, Heads() + file.part * kHeadBytes, size_t(kHeadBytes));
        file.work = decoders.Work(*file.head);
      }
    } catch (...) {
      file.head.reset();
      made.failure = std::current_exception();
    }
    file.ms = MsSince(start);
    const bool waits = file.head.has_value();
    if (waits) {
      {
        std::lock_guard lock(mutex_);
        ++waiting_;
        std::swap(OpenedSlot(file.index), file);
      }
      claimable_.notify_all();
    }
    made.decode_ms = file.ms;
    return waits;
  }

  void Decode(TPictureDecoders& decoders, const StopSignal& stop, Opened& file, Decoded& made) {
    const Clock::time_point start = Clock::now();
    made.failure = nullptr;
    made.kept = false;
    try {
      // Fresh for each file: it is kept as it is, exactly its size.
      TBitmap sampled;
      PictureTarget target(sampled, TileStretch(scale_));
      target.SetStop(stop);
      DecodeWithin(gate_, decoders, std::move(*file.head), target);
      made.thumbnail = std::make_shared<const TThumbnail>(
          std::move(sampled), Size{target.Width(), target.Height()}, scale_);
      if (file.stamped) kept_->Keep(file.key, file.stamped_at, made.thumbnail);
    } catch (...) {
      made.failure = std::current_exception();
    }
    file.head.reset();
    made.decode_ms = file.ms + MsSince(start);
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
  std::vector<Opened> opened_;  // by slot, as slots_
  // One block for the heads of the files opened ahead, taken on first use:
  // large pages, each faulted in once for many heads.
  uint8_t* Heads() {
    std::call_once(heads_taken_, [this] {
      heads_ = static_cast<uint8_t*>(MapPages(size_t(kOpenedBytes)));
      if (!heads_) throw std::bad_alloc();
    });
    return heads_;
  }
  std::once_flag heads_taken_;
  uint8_t* heads_ = nullptr;
  std::vector<int> free_parts_ = FreeParts();  // of the block, each kHeadBytes
  static std::vector<int> FreeParts() {
    std::vector<int> parts;
    for (int i = kHeadParts - 1; i >= 0; --i) parts.push_back(i);
    return parts;
  }
  // The files opened ahead share the pass's memory with the gate.
  MemoryGate gate_{kMemorySlack - kOpenedBytes};
  int next_ = 0, handed_ = 0;  // the next file to open; the next to hand over
  int waiting_ = 0;            // files opened, waiting to be decoded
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
