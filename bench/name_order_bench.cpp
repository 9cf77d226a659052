// Listing a folder of 20,000 pictures in the order of a locale against the
// plain order, and sorting by keys made once a name against collating the
// two names afresh in every comparison.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "timing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kNames = 20000;
constexpr int kRounds = 7;

// Names as cameras, scanners and people give them.
std::vector<std::string> Names() {
  const char* stems[] = {
      "IMG_", "DSC", "Ferien Ärger ", "photo-", "Straße_", "scan.", "\xE4\xB8\xAD\xE6\x96\x87",
      "café "};
  // The fixed seed repeats the same names on every run of one build, so results can be compared.
  std::mt19937 random(1);
  std::vector<std::string> names;
  // The counter i before the extension keeps the names distinct even when stem and random number
  // repeat, so the folder gets exactly kNames files. Names with i = 0, 3, 6 and so on end in .PNG.
  for (int i = 0; i < kNames; ++i)
    names.push_back(std::string(stems[random() % 8]) + std::to_string(random() % 1000000) + "_" +
                    std::to_string(i) + (i % 3 ? ".jpg" : ".PNG"));
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  const char* locale = argc > 1 ? argv[1] : "en_US.UTF-8";
  const pp::NameOrder plain, collated(locale);
  if (!collated.Collates()) {
    std::fprintf(stderr, "locale %s is not installed\n", locale);
    return 1;
  }
  const std::vector<std::string> names = Names();
  const fs::path folder = fs::temp_directory_path() / "photopick-name-order-bench";
  // Clears what an interrupted run may have left, which would lengthen the listing.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const std::string& name : names) std::fclose(std::fopen((folder / name).c_str(), "w"));

  auto [a, b] = bench::AlternateWork(
      kRounds, [&] { pp::ListFolderEntries(folder.string(), plain); },
      [&] { pp::ListFolderEntries(folder.string(), collated); });
  std::printf("listing %d names: plain order %.1f ms, %s %.1f ms\n", kNames, a, locale, b);
  // Above 1 the locale costs time: 30 ms against 20 ms prints 1.50.
  std::printf("ratio %s/plain listing: %.2f\n", locale, b / a);

  auto [keyed, each] = bench::AlternateWork(
      kRounds,
      [&] {
        // Each round sorts a fresh copy, since a vector sorted in place would reach the next round
        // already in order. The other side copies too, so the cost falls on both.
        std::vector<std::string> v = names;
        collated.Sort(v);
      },
      [&] {
        std::vector<std::string> v = names;
        // A sort of 20,000 names needs very roughly 20,000 * 14 = 280,000 comparisons, and each
        // one calls Less.
        std::sort(v.begin(), v.end(),
                  [&](const std::string& x, const std::string& y) { return collated.Less(x, y); });
      });
  std::printf("sorting %d names: keys made once %.1f ms, collated in every comparison %.1f ms\n",
              kNames, keyed, each);
  std::printf("ratio keys once/every comparison: %.2f\n", keyed / each);
  fs::remove_all(folder);
  return 0;
}
