#pragma once

#include <functional>

namespace pp {

// Runs one event handler. A failure ends the handler (its destructors run on
// the way out) and its message goes to the central error box; nothing
// unwinds into Qt, whose frames are not built to pass exceptions.
void RunHandler(const std::function<void()>& handler) noexcept;

// The slot through which every handler is connected: Handler<int, bool>(f)
// gives a slot taking (int, bool) that runs f inside RunHandler.
template <class... Args, class F>
auto Handler(F handler) {
  return [handler](Args... args) { RunHandler([&] { handler(args...); }); };
}

}  // namespace pp
