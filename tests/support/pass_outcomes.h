#pragma once

#include <string>
#include <vector>

#include "support/messages.h"
#include "thumbs/thumbnail_pass.h"

namespace pp::test {

// What the thumbnail pass made of one file: its tile and picture size, or
// the message that ended the pass there.
struct PassOutcome {
  std::string message;
  PixelBuffer tile;
  Size picture;
};

// Runs the pass over paths, and after each failure again over the files
// after the failing one, so that every file gets its outcome. A tile handed
// over out of order is a test failure.
inline std::vector<PassOutcome> PassOutcomes(const std::vector<std::string>& paths,
                                             TThumbnailPass::Options options = {},
                                             Rgb face = {240, 240, 240}) {
  std::vector<PassOutcome> outcomes;
  TThumbnailPass pass(options);
  while (outcomes.size() < paths.size()) {
    const size_t start = outcomes.size();
    const std::vector<std::string> rest(paths.begin() + long(start), paths.end());
    std::string message = MessageOf([&] {
      pass.Run(
          rest, [face] { return face; },
          [&](const PassTile& done) {
            EXPECT_EQ(size_t(done.index), outcomes.size() - start) << "out of order";
            outcomes.push_back({"", done.tile.Pixels(), done.picture});
            return true;
          });
    });
    if (message != kNoError) outcomes.push_back({message, {}, {}});
    if (outcomes.size() == start) break;  // nothing handed over and nothing thrown
  }
  return outcomes;
}

}  // namespace pp::test
