#pragma once

// Side-by-side timing on a shared, noisy machine: two measurements taken in
// turn (A B A B), the first pair a warm-up, compared by their medians.

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// a and b each return the milliseconds they measured; returns their medians
// over `rounds` turns after the warm-up.
inline std::pair<double, double> Alternate(int rounds, const std::function<double()>& a,
                                           const std::function<double()>& b) {
  std::vector<double> ta, tb;
  for (int round = 0; round <= rounds; ++round) {
    const double x = a(), y = b();
    if (round > 0) ta.push_back(x), tb.push_back(y);
  }
  return {Median(ta), Median(tb)};
}

// The same for two pieces of work timed whole.
inline std::pair<double, double> AlternateWork(int rounds, const std::function<void()>& a,
                                               const std::function<void()>& b) {
  auto timed = [](const std::function<void()>& work) {
    return [&work] {
      const Clock::time_point start = Clock::now();
      work();
      return MsSince(start);
    };
  };
  return Alternate(rounds, timed(a), timed(b));
}

}  // namespace bench
