/*
 * Drives the main window and its settings window with synthetic keys, mouse events and resizes,
 * and checks layout, focus and folder selection. The tests call StartWindow first and then read
 * the state from form_ and box_; anything that must exist at start-up is written before that.
 * SplitterControlHeight is tested by itself as plain arithmetic, then again through a real drag of
 * Splitter2. The settings tests point the global Form2 at a local window and have to clear it
 * before that window goes out of scope.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "app/window_fixture.h"
#include "platform/widgets/splitter.h"

namespace pp {
namespace {

using test::WindowTest;

TEST_F(WindowTest, StartsWithDesktopSelectedButNothingReadAndFocusInTheTree) {
  // Without a picture on the desktop the empty lists below would prove nothing.
  test::WriteSolidBmp(Desktop() + "/on_desktop.bmp", 4, 4, {1, 2, 3});
  StartWindow();
  EXPECT_EQ(form_->ShellTreeView1->SelectedPath(), QString::fromStdString(Desktop()));
  EXPECT_EQ(ImageFiles->Count(), 0);
  EXPECT_EQ(form_->ListView1->count(), 0);
  EXPECT_EQ(form_->ListView2->count(), 0);
  EXPECT_EQ(form_->ImageList1->Count(), 0);
  EXPECT_TRUE(form_->FolderReady());
  EXPECT_FALSE(form_->ProgressBar()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), form_->ShellTreeView1);
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(WindowTest, DesktopIsReadOnlyAfterAnotherNodeWasPickedFirst) {
  test::WriteSolidBmp(Desktop() + "/on_desktop.bmp", 4, 4, {1, 2, 3});
  Folder("other");
  StartWindow();
  Pick("Desktop");  // already selected: no change event
  EXPECT_EQ(ImageFiles->Count(), 0);
  // Moves the selection away, so that picking Desktop next is a real change and starts the
  // reading.
  Pick("other");
  Pick("Desktop");
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"on_desktop.bmp"});
}

TEST_F(WindowTest, RefusedTreeRenameReachesTheErrorBox) {
  StartWindow();
  // Raised by hand in place of a refused rename, to test only the path from the tree's signal to
  // the error box.
  emit form_->ShellTreeView1->RenameFailed("Rename to 新資料夾 failed");
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_EQ(box_.shown[0].text, "Rename to 新資料夾 failed.");
  EXPECT_EQ(box_.shown[0].caption, "form1_gui_test");
}

TEST_F(WindowTest, ControlsSitAtTheirDesignPlaces) {
  StartWindow();
  // Places are relative to each control's parent. Inside the scroll box the tree ends at 2 + 337 =
  // 339, the splitter at 342 and the panel at 342 + 185 = 527, so the three fill 525 pixels.
  struct Case {
    QWidget* control;
    QRect place;
  } cases[] = {
      {form_->Splitter1, {0, 0, 3, 585}},       {form_->Label1, {248, 8, 48, 13}},
      {form_->Label2, {24, 8, 60, 13}},         {form_->Label3, {248, 304, 48, 13}},
      {form_->ScrollBox1, {20, 32, 201, 529}},  {form_->ShellTreeView1, {2, 2, 197, 337}},
      {form_->Splitter2, {2, 339, 197, 3}},     {form_->Panel1, {2, 342, 197, 185}},
      {form_->Image1, {1, 1, 195, 215}},        {form_->ListView1, {244, 32, 517, 233}},
      {form_->ListView2, {244, 328, 517, 233}}, {form_->StatusBar1, {0, 566, 869, 19}},
      {form_->Button1, {768, 32, 83, 25}},      {form_->Button2, {768, 64, 83, 25}},
      {form_->Button3, {768, 328, 81, 25}},     {form_->Button4, {768, 360, 81, 25}},
      {form_->Button5, {768, 392, 81, 25}},     {form_->ProgressBar(), {669, 2, 200, 15}},
  };
  EXPECT_EQ(form_->size(), QSize(869, 585));
  EXPECT_EQ(form_->windowTitle(), "Form1");
  for (const Case& c : cases)
    EXPECT_EQ(c.control->geometry(), c.place) << c.control->metaObject()->className();
  EXPECT_EQ(form_->Label1->text(), "選擇檔案");
  EXPECT_EQ(form_->Label2->text(), "選擇資料夾");
  EXPECT_EQ(form_->Label3->text(), "上傳清單");
  EXPECT_EQ(form_->Button4->text(), "移除");
  EXPECT_EQ(form_->Button5->text(), "設定");
}

TEST_F(WindowTest, ResizeMovesOnlyTheStatusBarAndTheLeftSplitter) {
  StartWindow();
  QRect list = form_->ListView1->geometry(), bar = form_->ProgressBar()->geometry();
  QRect box = form_->ScrollBox1->geometry(), button = form_->Button5->geometry();
  form_->resize(1000, 700);
  QApplication::processEvents();
  // The bar keeps its height of 19 and stays at the bottom: 700 - 19 = 681.
  EXPECT_EQ(form_->StatusBar1->geometry(), QRect(0, 681, 1000, 19));
  EXPECT_EQ(form_->Splitter1->geometry(), QRect(0, 0, 3, 700));
  EXPECT_EQ(form_->ListView1->geometry(), list);
  EXPECT_EQ(form_->ScrollBox1->geometry(), box);
  EXPECT_EQ(form_->Button5->geometry(), button);
  EXPECT_EQ(form_->ProgressBar()->geometry(), bar);
}

TEST_F(WindowTest, TabGoesFromTheTreeThroughBothListsToTheButtons) {
  StartWindow();
  // Begins after the tree, which has the focus at the start, and ends with it to show that the tab
  // order wraps round.
  std::vector<QWidget*> order = {form_->ListView1, form_->ListView2,     form_->Button1,
                                 form_->Button2,   form_->Button3,       form_->Button4,
                                 form_->Button5,   form_->ShellTreeView1};
  for (QWidget* expected : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected) << expected->metaObject()->className();
  }
}

// The upper limit is 522 - 30 = 492, so 493 gives 492. At the lower end the result depends on the
// button: a request of 5 is held at 30 while the mouse moves but becomes 0 on release. Even
// exactly 30 collapses on release, while 31 stays.
TEST(SplitterControlHeight, KeepsThirtyPixelsOnBothSidesAndCollapsesOnRelease) {
  // Room 522: the scroll box's 525 inner pixels less the splitter's 3.
  struct Case {
    int requested;
    bool released;
    int height;
  } cases[] = {
      {337, false, 337}, {492, false, 492}, {493, false, 492}, {600, true, 492}, {31, true, 31},
      {30, false, 30},   {30, true, 0},     {5, false, 30},    {5, true, 0},     {-40, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitterControlHeight(c.requested, 522, 30, c.released), c.height)
        << c.requested << (c.released ? " released" : " moving");
}

TEST_F(WindowTest, DraggingSplitter2ResizesTreeAndPreviewPanelAndCollapsesTheTree) {
  StartWindow();
  QWidget* splitter = form_->Splitter2;
  // Straight to the splitter, as the mouse grab would deliver them; `at` is
  // in the scroll box, since the splitter moves under the mouse.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // Mapped anew for each event, because the splitter may have moved since the last one and the
    // same point in the scroll box then has other local coordinates.
    QPoint local = splitter->mapFromParent(at);
    QMouseEvent event(type, local, splitter->mapToGlobal(local), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(splitter, &event);
  };
  auto drag_to = [&](int tree_height) {
    QPoint grab = splitter->geometry().topLeft() + QPoint(50, 1);
    // The tree's top is at 2 and the splitter is grabbed 1 pixel below its own top. For a height
    // of 200 the mouse goes to y = 203, which puts the splitter at 202 and the panel at 205, with
    // 527 - 205 = 322 pixels left.
    QPoint target(grab.x(), 2 + tree_height + 1);
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
  };
  drag_to(200);
  EXPECT_EQ(form_->ShellTreeView1->height(), 200);
  EXPECT_EQ(form_->Panel1->geometry(), QRect(2, 205, 197, 322));
  // 20 is below the minimum of 30, so the release collapses the tree. The panel then starts at 2 +
  // 0 + 3 = 5 and takes all 522 pixels.
  drag_to(20);
  EXPECT_EQ(form_->ShellTreeView1->height(), 0);
  EXPECT_EQ(form_->Panel1->geometry(), QRect(2, 5, 197, 522));
  // Starts from the collapsed tree, so this also shows that it can be pulled open again. 510 is
  // cut to 492, which leaves the panel its 30.
  drag_to(510);
  EXPECT_EQ(form_->ShellTreeView1->height(), 492);
  EXPECT_EQ(form_->Panel1->height(), 30);
}

TEST_F(WindowTest, SettingsWindowIsModalIgnoresEscAndEnterAndKeepsItsGeometry) {
  StartWindow();
  TForm2 settings;
  Form2 = &settings;
  EXPECT_EQ(settings.windowTitle(), "Form2");
  EXPECT_FALSE(settings.isVisible());
  bool was_modal = false, survived_keys = false;
  // Queued before the click because the click does not return until the modal window has closed;
  // the timer fires inside that window's event loop. Without the close at its end the test would
  // hang.
  QTimer::singleShot(0, [&] {
    was_modal = QApplication::activeModalWidget() == &settings;
    QTest::keyClick(&settings, Qt::Key_Escape);
    QTest::keyClick(&settings, Qt::Key_Return);
    survived_keys = settings.isVisible();
    settings.setGeometry(400, 200, 250, 300);
    settings.close();
  });
  QTest::mouseClick(form_->Button5, Qt::LeftButton);
  EXPECT_TRUE(was_modal);
  EXPECT_TRUE(survived_keys);
  EXPECT_FALSE(settings.isVisible());
  QRect reopened;
  // Read while the window is open for the second time, to show that the geometry set before the
  // first close was kept.
  QTimer::singleShot(0, [&] {
    reopened = settings.geometry();
    settings.close();
  });
  QTest::mouseClick(form_->Button5, Qt::LeftButton);
  EXPECT_EQ(reopened, QRect(400, 200, 250, 300));
  Form2 = nullptr;
  EXPECT_TRUE(box_.shown.empty());
}

// The settings window opened and closed from the keyboard: the keys go on
// from the button that opened it.
TEST_F(WindowTest, FocusComesBackFromTheSettingsWindow) {
  StartWindow();
  TForm2 settings;
  Form2 = &settings;
  // Sent to the native window rather than to a widget, so that Qt itself passes the key to
  // whichever control has the focus.
  auto key = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(form_->windowHandle(), key, modifiers);
  };
  // Backwards from the tree, the first in tab order, wraps round to Button5, the last.
  key(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), form_->Button5);
  bool opened = false;
  QTimer close_when_open;
  QObject::connect(&close_when_open, &QTimer::timeout, [&] {
    // Ticks that come before the settings window is up are ignored; the timer keeps trying every
    // 10 ms until it can close it.
    if (QApplication::activeModalWidget() != &settings) return;
    opened = true;
    settings.close();
  });
  close_when_open.start(10);
  key(Qt::Key_Space);
  close_when_open.stop();
  EXPECT_TRUE(opened);
  // What the window manager does once the settings window has gone.
  form_->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  EXPECT_EQ(QApplication::focusWidget(), form_->Button5);
  // One more step back shows that the keyboard really goes on from Button5, and not only that the
  // focus is reported there.
  key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), form_->Button4);
  Form2 = nullptr;
}

}  // namespace
}  // namespace pp
