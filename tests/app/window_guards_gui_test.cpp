/*
 * Checks two scope guards on a live window: `TKeepFocus`, which gives the keyboard focus back, and
 * `TBusyWindow`, which also disables the window and shows the hourglass. The guards restore in
 * their destructors, so each test holds one in an inner block, disturbs the window there and looks
 * at the focus after the block.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "app/window_guards.h"

namespace pp {
namespace {

// A window with three controls in tab order, the middle one focused.
class KeepFocusTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  // Called again for each case, since a case may hide, disable or delete controls. Replacing
  // `window_` destroys the old window together with its controls.
  void Build() {
    window_ = std::make_unique<QWidget>();
    for (int i = 0; i < 3; ++i) {
      controls_[i] = new QLineEdit(window_.get());
      controls_[i]->setGeometry(10, 10 + 30 * i, 100, 24);
    }
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // The application has a focus widget only while one of its windows is active, hence the wait
    // before this.
    controls_[1]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), controls_[1]);
  }

  std::unique_ptr<QWidget> window_;
  // Turns null when its control is deleted, so the case that deletes one leaves no dangling
  // pointer here.
  QPointer<QLineEdit> controls_[3];
};

TEST_F(KeepFocusTest, FocusComesBackToItsControlOrElseToTheFirstThatCanTakeIt) {
  struct Case {
    const char* meanwhile;
    std::function<void(QPointer<QLineEdit>*)> change;
    // Index of the control expected to have the focus after the guard: 1 while that control can
    // still take it, otherwise the first that can, so 2 when 0 and 1 are hidden.
    int focused;
  } cases[] = {
      {"nothing", [](QPointer<QLineEdit>*) {}, 1},
      {"another control took the focus", [](QPointer<QLineEdit>* c) { c[2]->setFocus(); }, 1},
      {"focus cleared", [](QPointer<QLineEdit>* c) { c[1]->clearFocus(); }, 1},
      {"control hidden", [](QPointer<QLineEdit>* c) { c[1]->hide(); }, 0},
      {"control disabled", [](QPointer<QLineEdit>* c) { c[1]->setEnabled(false); }, 0},
      {"control deleted", [](QPointer<QLineEdit>* c) { delete c[1]; }, 0},
      {"it and the first hidden",
       [](QPointer<QLineEdit>* c) {
         c[0]->hide();
         c[1]->hide();
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meanwhile);
    Build();
    {
      TKeepFocus keep(window_.get());
      c.change(controls_);
    }
    EXPECT_EQ(QApplication::focusWidget(), controls_[c.focused].data());
  }
}

TEST_F(KeepFocusTest, AWindowWithoutAFocusedControlIsLeftAsItIs) {
  controls_[1]->clearFocus();
  {
    TKeepFocus keep(window_.get());
    // Something changes under the guard, yet no control may gain the focus, since none had it when
    // the guard was made.
    controls_[0]->hide();
  }
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(KeepFocusTest, BusyWindowDisablesWithHourglassAndGivesTheFocusBack) {
  {
    TBusyWindow busy(*window_);
    EXPECT_FALSE(window_->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // What Qt does to the focus of a disabled window.
    EXPECT_EQ(window_->focusWidget(), nullptr);
  }
  // The window has to be enabled before the focus is returned, because a disabled widget does not
  // accept it.
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), controls_[1]);
}

}  // namespace
}  // namespace pp
