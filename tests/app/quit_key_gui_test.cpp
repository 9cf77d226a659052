// Ctrl+Q closes the window as the window manager's close request does.
#include <gtest/gtest.h>

#include <QProgressBar>

#include "app/window_fixture.h"

namespace pp {
namespace {

using test::WindowTest;

class QuitKeyTest : public WindowTest {
 protected:
  // Sent as the keyboard sends it: to the focused control, or to the window
  // when none has the focus, as while a folder is read.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(form_->windowHandle(), key, modifiers);
  }
};

// From whichever control has the focus; Q alone, or with another modifier
// besides Ctrl, is no quit key.
TEST_F(QuitKeyTest, CtrlQClosesTheWindowFromAnyControl) {
  test::WriteSolidBmp(Folder("pics") + "/a.bmp", 4, 4, {1, 2, 3});
  for (const char* focused : {"ShellTreeView1", "ListView1", "ListView2", "Button5"}) {
    SCOPED_TRACE(focused);
    form_.reset();  // one window at a time: each frees what the program shares
    StartWindow();
    Pick("pics");
    auto* control = form_->findChild<QWidget*>(focused);
    control->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
    Key(Qt::Key_Q);
    Key(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(form_->isVisible());
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form_->isVisible());
  }
  EXPECT_TRUE(box_.shown.empty());
}

// Pressed while a folder is read, with the window disabled: the pass ends
// after the picture at hand, and the window closes once the handler that
// ran it has returned, as after a close request.
TEST_F(QuitKeyTest, CtrlQDuringAPassClosesTheWindowAfterThePictureAtHand) {
  const std::string folder = Folder("many");
  for (int i = 0; i < 20; ++i)
    test::WriteSolidBmp(folder + "/p" + std::to_string(10 + i) + ".bmp", 8, 6, {uint8_t(i), 0, 0});
  StartWindow();
  std::vector<int> values;
  bool enabled_at_key = true;
  QObject::connect(form_->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
    values.push_back(value);
    if (value != 1) return;
    enabled_at_key = form_->isEnabled();
    Key(Qt::Key_Q, Qt::ControlModifier);
  });
  Pick("many");
  EXPECT_FALSE(enabled_at_key);
  EXPECT_EQ(values, (std::vector<int>{0, 1}));
  EXPECT_EQ(form_->ListView1->count(), 2);
  EXPECT_TRUE(form_->FolderReady());
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); })) << "the Ctrl+Q was lost";
  EXPECT_TRUE(box_.shown.empty());
}

}  // namespace
}  // namespace pp
