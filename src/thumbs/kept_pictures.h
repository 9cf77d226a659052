#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <unordered_map>

#include "platform/files/files.h"
#include "thumbs/thumbnail.h"

namespace pp {

// What the thumbnail passes of this run made of each file, in memory only,
// so that a folder seen again costs no decoding: a file's thumbnail, which
// is all its tile is drawn from, shared with the lists that show it. A tile
// drawn from it is the tile a decode gives, whatever the background is by
// then, so the background is no part of what identifies it; the file's
// stamp and the scale the picture was sampled for are. At most a bound's
// worth is kept, the least recently used dropped first; what the lists
// still show stays in memory with them. Safe to use from several threads
// at once.
//
// File times tick coarsely (a scheduler tick, a second or two on some file
// systems), so a file that changed just before it was stamped may change
// again without its stamp changing: what such a file gave is not kept until
// it has been left alone for a while.
class TKeptPictures {
 public:
  // 64 MB holds over 5,000 pictures sampled for 96-dpi tiles, and a
  // quarter of that for tiles of twice the resolution.
  static constexpr size_t kBound = size_t(64) << 20;

  struct Key {
    FileStamp stamp;
    double scale;
    friend bool operator==(const Key&, const Key&) = default;
  };

  // How long a file must have been left alone before it was stamped.
  static constexpr int64_t kSettledNs = 2'000'000'000;

  explicit TKeptPictures(size_t bound = kBound, int64_t settled_ns = kSettledNs)
      : bound_(bound), settled_ns_(settled_ns) {}
  TKeptPictures(const TKeptPictures&) = delete;
  TKeptPictures& operator=(const TKeptPictures&) = delete;

  // What is kept for key; nullptr when nothing is.
  TThumbnailRef Find(const Key& key);
  // Keeps thumbnail, in place of anything kept for key before, unless the
  // file changed less than the settling time before stamped_at, when its
  // stamp was about to be read (the wall clock, as Now gives it).
  void Keep(const Key& key, int64_t stamped_at, TThumbnailRef thumbnail);
  // The wall clock that file times are taken from, in nanoseconds.
  static int64_t Now();
  // What is kept now, as counted against the bound.
  size_t Bytes() const;
  size_t Count() const;

 private:
  struct Entry {
    Key key;
    TThumbnailRef thumbnail;
    size_t bytes;
  };
  struct Hash {
    size_t operator()(const Key& key) const;
  };
  using Order = std::list<Entry>;  // most recently used first

  void Drop(Order::iterator entry);

  const size_t bound_;
  const int64_t settled_ns_;
  mutable std::mutex mutex_;
  Order order_;
  std::unordered_map<Key, Order::iterator, Hash> index_;
  size_t bytes_ = 0;
};

}  // namespace pp
