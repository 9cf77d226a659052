#include "app/event_table.h"

#include <exception>

#include "app/error_box.h"

namespace pp {

void RunHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& failure) {
    ShowErrorMessage(QString::fromUtf8(failure.what()));
  } catch (...) {
    // Nothing of ours throws anything else, but nothing may unwind into Qt.
    ShowErrorMessage("Unknown error");
  }
}

}  // namespace pp
