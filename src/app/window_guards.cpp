/*
 * Remembers which control of a window has the focus and picks one to give it to at the end. The
 * busy guard builds on this: its focus member is constructed before the window is disabled and
 * destroyed after the destructor's body has enabled it again.
 */
#include "app/window_guards.h"

#include "platform/widgets/screen_cursor.h"

namespace pp {

namespace {

bool CanTakeFocus(const QWidget& control) {
  return control.isVisible() && control.isEnabled() && control.focusPolicy() != Qt::NoFocus;
}

// The first control of `window` in tab order that can take the focus now.
QWidget* FirstInTabOrder(QWidget& window) {
  // The focus chain is a ring, so coming back to `window` ends the walk.
  for (QWidget* control = window.nextInFocusChain(); control && control != &window;
       control = control->nextInFocusChain())
    if (control->window() == &window && (control->focusPolicy() & Qt::TabFocus) &&
        CanTakeFocus(*control))
      return control;
  return nullptr;
}

}  // namespace

TKeepFocus::TKeepFocus(QWidget* window)
    : window_(window),
      focused_(window ? window->focusWidget() : nullptr),
      had_focus_(focused_ != nullptr) {}

TKeepFocus::~TKeepFocus() {
  // Both pointers turn null when their widget is destroyed; had_focus_ still tells a control that
  // went away from one that never was.
  if (!window_ || !had_focus_) return;
  QWidget* control = focused_ && focused_->window() == window_ && CanTakeFocus(*focused_)
                         ? focused_.data()
                         : FirstInTabOrder(*window_);
  if (control) control->setFocus(Qt::OtherFocusReason);
}

TBusyWindow::TBusyWindow(QWidget& window) : focus_(&window), window_(window) {
  SetHourglassCursor();
  window_.setEnabled(false);
}

TBusyWindow::~TBusyWindow() {
  window_.setEnabled(true);
  SetDefaultCursor();
}

}  // namespace pp
