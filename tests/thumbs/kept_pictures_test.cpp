#include "thumbs/kept_pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pp {
namespace {

constexpr int64_t kChanged = 1'700'000'000'000000002;
// Long after the files' last change: what they give is kept.
constexpr int64_t kLater = kChanged + TKeptPictures::kSettledNs;

TKeptPictures::Key KeyOf(uint64_t inode, double scale = 1) {
  return {{7, inode, 1000, 1'700'000'000'000000001, kChanged}, scale};
}

// A thumbnail whose first pixel tells it apart.
TThumbnailRef Sampled(uint8_t mark, int width = 64, int height = 48) {
  TBitmap b;
  b.SetSize(width, height, 24);
  b.SetPixel24(0, 0, {mark, 0, 0});
  return std::make_shared<const TThumbnail>(std::move(b), Size{width * 10, height * 10}, 1);
}

// What Find gives for key: the mark of its sampled picture, or -1.
int MarkOf(TKeptPictures& kept, const TKeptPictures::Key& key) {
  const TThumbnailRef found = kept.Find(key);
  return found ? found->Sampled().PixelAt(0, 0).r : -1;
}

// The thumbnail itself, shared with whoever else shows it, never a copy;
// dropped from the kept pictures, it stays with them.
TEST(KeptPictures, GivesBackTheSameThumbnailForTheSameFileAndScale) {
  TKeptPictures kept(TKeptPictures::kBound);
  TBitmap indexed;
  indexed.SetSize(5, 3, 8);
  indexed.Palette() = {{1, 2, 3}, {4, 5, 6}};
  indexed.SetIndex(4, 2, 1);
  indexed.SetTransparent({4, 5, 6});
  auto shown = std::make_shared<const TThumbnail>(indexed, Size{4000, 3000}, 1);
  kept.Keep(KeyOf(1), kLater, shown);
  const TThumbnailRef found = kept.Find(KeyOf(1));
  EXPECT_EQ(found, shown);
  EXPECT_EQ(found->Picture(), (Size{4000, 3000}));
  EXPECT_EQ(found->Sampled().Pixels(), indexed.Pixels());
  std::weak_ptr<const TThumbnail> watched = shown;
  kept.Keep(KeyOf(1), kLater, Sampled(2));
  EXPECT_FALSE(watched.expired()) << "still shown";
  shown.reset();
  EXPECT_EQ(watched.use_count(), 1);  // held by `found` alone
}

// Any part of the stamp that differs is another content; another scale is
// another sample of the same content.
TEST(KeptPictures, AnyDifferenceInTheKeyFindsNothing) {
  const std::function<void(TKeptPictures::Key&)> changes[] = {
      [](auto& k) { k.stamp.device++; },     [](auto& k) { k.stamp.inode++; },
      [](auto& k) { k.stamp.size++; },       [](auto& k) { k.stamp.modified_ns++; },
      [](auto& k) { k.stamp.changed_ns++; }, [](auto& k) { k.scale = 2; },
  };
  TKeptPictures kept;
  kept.Keep(KeyOf(1), kLater, Sampled(1));
  for (size_t i = 0; i < std::size(changes); ++i) {
    TKeptPictures::Key key = KeyOf(1);
    changes[i](key);
    EXPECT_EQ(MarkOf(kept, key), -1) << "change " << i;
  }
  EXPECT_EQ(MarkOf(kept, KeyOf(1)), 1);
}

// File times tick coarsely: a file changed shortly before it was stamped
// could change again within the same tick, unseen by its stamp.
TEST(KeptPictures, AFileChangedJustBeforeItWasStampedIsNotKept) {
  const struct {
    int64_t settled_ns, stamped_at;
    bool kept;
  } cases[] = {
      {TKeptPictures::kSettledNs, kChanged, false},
      {TKeptPictures::kSettledNs, kLater - 1, false},
      {TKeptPictures::kSettledNs, kLater, true},
      {0, kChanged, true},
      {0, kChanged - 1, false},  // a change after the clock was read
  };
  for (const auto& c : cases) {
    TKeptPictures kept(TKeptPictures::kBound, c.settled_ns);
    kept.Keep(KeyOf(1), c.stamped_at, Sampled(1));
    EXPECT_EQ(MarkOf(kept, KeyOf(1)), c.kept ? 1 : -1)
        << "settled after " << c.settled_ns << ", stamped at " << c.stamped_at;
  }
}

TEST(KeptPictures, KeepingAgainReplacesTheOldPicture) {
  TKeptPictures kept;
  kept.Keep(KeyOf(1), kLater, Sampled(1));
  const size_t bytes = kept.Bytes();
  kept.Keep(KeyOf(1), kLater, Sampled(2));
  EXPECT_EQ(MarkOf(kept, KeyOf(1)), 2);
  EXPECT_EQ(kept.Count(), 1u);
  EXPECT_EQ(kept.Bytes(), bytes);
}

// Room for three: the fourth drops the least recently used, and finding a
// picture counts as using it.
TEST(KeptPictures, TheLeastRecentlyUsedIsDroppedFirst) {
  TKeptPictures probe;
  probe.Keep(KeyOf(0), kLater, Sampled(0));
  const size_t one = probe.Bytes();
  ASSERT_GT(one, size_t(64 * 48 * 3));
  TKeptPictures kept(3 * one + one / 2);
  for (uint8_t i = 1; i <= 3; ++i) kept.Keep(KeyOf(i), kLater, Sampled(i));
  EXPECT_EQ(MarkOf(kept, KeyOf(1)), 1);
  kept.Keep(KeyOf(4), kLater, Sampled(4));
  EXPECT_EQ(kept.Count(), 3u);
  EXPECT_LE(kept.Bytes(), 3 * one + one / 2);
  EXPECT_EQ(MarkOf(kept, KeyOf(2)), -1);
  for (uint8_t i : {1, 3, 4}) EXPECT_EQ(MarkOf(kept, KeyOf(i)), i);
  // A picture larger than everything allowed is not kept, and drops nothing.
  kept.Keep(KeyOf(5), kLater, Sampled(5, 200, 200));
  EXPECT_EQ(MarkOf(kept, KeyOf(5)), -1);
  EXPECT_EQ(kept.Count(), 3u);
}

TEST(KeptPictures, TheBoundHoldsWhileThreadsKeepAndFind) {
  TKeptPictures probe;
  probe.Keep(KeyOf(0), kLater, Sampled(0));
  const size_t bound = 50 * probe.Bytes();
  TKeptPictures kept(bound);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&kept, t] {
      for (int i = 0; i < 300; ++i) {
        const uint64_t inode = uint64_t(t * 1000 + i % 80);
        if (const TThumbnailRef found = kept.Find(KeyOf(inode)))
          EXPECT_EQ(found->Sampled().PixelAt(0, 0).r, uint8_t(inode));
        else
          kept.Keep(KeyOf(inode), kLater, Sampled(uint8_t(inode)));
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_LE(kept.Bytes(), bound);
  EXPECT_EQ(kept.Count(), 50u);
}

}  // namespace
}  // namespace pp
