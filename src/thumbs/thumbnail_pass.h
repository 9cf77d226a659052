#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/codecs/picture_decoder.h"
#include "platform/graphics/bitmap.h"
#include "thumbs/thumbnail.h"

namespace pp {

class TKeptPictures;

// One finished file, as the pass hands it over.
struct PassTile {
  int index;  // in the list of files
  // TileSide(scale) a side, 24 bits, when the pass was given a face to draw
  // tiles on; else empty. Valid during the hand-over only.
  const TBitmap& tile;
  Size picture;             // the decoded picture's own size
  double decode_ms;         // reading and decoding the file, on the thread that did it
  double tile_ms;           // drawing the tile; 0 when none was drawn
  bool kept;                // taken from what an earlier pass made of the same file
  TThumbnailRef thumbnail;  // what the tile is drawn from, to keep
};

// The thumbnail pass: each file decoded by kind, its tile drawn, the
// tiles handed over strictly in the order of the files. Only the rows and
// columns the tile shows are decoded into pixels, and files are decoded
// ahead on worker threads (one per core, each with its own decoders and
// buffers, a bounded number of files ahead), but what the caller sees is
// the same as with one decoder on one thread: the same tiles, in order; the
// first file that fails ends the pass with its exception after the tiles
// before it were handed over, and work on later files is dropped unseen:
// their decoders give up at their next row or chunk, so the end waits at
// most that long for them.
// Files whose decoding holds much memory (multi-scan JPEG pictures) are
// decoded side by side only while their buffers together stay within twice
// the largest picture announced so far, so the pass's peak memory does not
// grow with the number of cores.
class TThumbnailPass {
 public:
  struct Options {
    int threads = 0;  // decoding threads; 0 for one per core
    int ahead = 0;    // files decoded ahead of the hand-over; 0 for 16 a thread
    DecodeLimits limits;
    // Told, on the thread that decodes file `index`, of every row its
    // decoder begins (of pixels, or of a JPEG scan's blocks) and whether the
    // pass had ended by then: how far decoders go once it has is counted
    // there. Must not throw.
    std::function<void(int index, bool ended)> stop_probe;
    double scale = 1;  // device pixels to the 96-dpi pixel the tiles are drawn for
    // Where what each file gave is kept, and an unchanged file's taken
    // from instead of decoding it again; nullptr keeps nothing.
    TKeptPictures* kept = nullptr;
  };
  // The background of the next tile, asked as it is drawn; an empty one
  // draws no tiles, for a caller that draws them itself from the files'
  // thumbnails.
  using FaceColour = std::function<Rgb()>;
  // Takes one tile, on the thread that runs the pass; false ends the pass
  // there, as if there were no more files.
  using TileHandler = std::function<bool(const PassTile&)>;

  TThumbnailPass() : TThumbnailPass(Options{}) {}
  explicit TThumbnailPass(Options options);

  // For the passes from now on: a window on another screen draws its tiles
  // at that screen's resolution.
  void SetScale(double scale) { options_.scale = scale; }

  // No thread outlives the call, whichever way it ends.
  void Run(const std::vector<std::string>& paths, const FaceColour& face,
           const TileHandler& on_tile);
  // Ends the pass, from any thread, as soon as it is told: Run hands over
  // no further file and returns as if there were no more, without the
  // failure of any file it had not handed over yet, and the decoders give
  // up at their next row or read. For good: a Run after it returns at once.
  void Stop();

 private:
  Options options_;
  TBitmap tile_;
  std::mutex stop_mutex_;
  bool stopped_ = false;
  // Ends the Run under way; empty while none runs.
  std::function<void()> halt_;
};

}  // namespace pp
