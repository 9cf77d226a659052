#pragma once

#include <QPointer>
#include <QWidget>

namespace pp {

// Gives the keyboard focus back, when it ends, to the control of `window`
// that had it when it began. Disabling a window takes the focus from its
// controls and enabling it gives nothing back, and a modal window may be
// closed after the control it covered went away. A control that is gone, or
// can no longer take the focus, gives way to the first control in the
// window's tab order that can. A null window, or one with no focused
// control at the start, is left as it is.
class TKeepFocus {
 public:
  explicit TKeepFocus(QWidget* window);
  ~TKeepFocus();
  TKeepFocus(const TKeepFocus&) = delete;
  TKeepFocus& operator=(const TKeepFocus&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focused_;
  bool had_focus_;
};

// Hourglass and disabled window for as long as it lives, failures included;
// the focus comes back to where it was.
class TBusyWindow {
 public:
  explicit TBusyWindow(QWidget& window);
  ~TBusyWindow();
  TBusyWindow(const TBusyWindow&) = delete;
  TBusyWindow& operator=(const TBusyWindow&) = delete;

 private:
  // Ends after the window is enabled again: a disabled control takes no focus.
  TKeepFocus focus_;
  QWidget& window_;
};

}  // namespace pp
