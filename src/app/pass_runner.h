#pragma once

#include <QElapsedTimer>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "thumbs/thumbnail_pass.h"

class QEventLoop;

namespace pp {

// Runs a thumbnail pass on a thread of its own while the thread that asked
// for it, the window's, goes on handling its events: a close reaches the
// pass as soon as it is made, not once the file at hand is done. The
// finished files come back on the asking thread strictly in order, with
// its events run between any two of them; a failure comes after the files
// before it, as the pass hands them over.
class TPassRunner {
 public:
  // Takes file `index` of the paths; false ends the pass there.
  using FileHandler = std::function<bool(int index, const TThumbnailRef& thumbnail)>;

  TPassRunner();
  ~TPassRunner();
  TPassRunner(const TPassRunner&) = delete;
  TPassRunner& operator=(const TPassRunner&) = delete;

  // Runs pass, made for this one run, over paths, handing each finished
  // file to on_file, and returns once the pass has ended: after its last
  // file, after on_file said false or Stop was called, or by throwing the
  // failure of the file it ended on (or of on_file).
  void Run(std::shared_ptr<TThumbnailPass> pass, std::vector<std::string> paths,
           const FileHandler& on_file);
  // While Run runs, from the same thread (a close event): the pass ends at
  // once and no further file is handed over, nor its failure. Run returns
  // as soon as the pass's thread is done, or a moment later should it still
  // be waiting on a read that cannot be cut short (a slow disk); that thread
  // then finishes on its own, holding everything it uses, and takes nothing
  // of the window's.
  void Stop();

  // Pass threads that have not ended yet. Once the window is gone, only a
  // stopped pass's can be, still waiting on a read: the program need not
  // wait for it.
  static int StillFinishing();

 private:
  struct Shared;
  static void Work(const std::shared_ptr<Shared>& shared);
  void Take();

  std::shared_ptr<Shared> shared_;  // of the Run under way
  const FileHandler* on_file_ = nullptr;
  std::exception_ptr handler_failure_;
  bool stopping_ = false;
  bool taking_ = false;
  QElapsedTimer since_system_events_;
  QEventLoop* loop_ = nullptr;  // while Run runs
};

}  // namespace pp
