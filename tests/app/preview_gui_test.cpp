#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>

#include "app/window_fixture.h"
#include "support/messages.h"
#include "support/preview_placements.h"

namespace pp {
namespace {

using test::WindowTest;

class PreviewTest : public WindowTest {
 protected:
  // One bitmap per size, named p1, p2, ... so they list in that order; the
  // folder is picked and the pass has run.
  void ListPictures(const std::vector<QSize>& sizes) {
    std::string folder = Folder("pics");
    for (size_t i = 0; i < sizes.size(); ++i)
      test::WriteSolidBmp(folder + "/p" + std::to_string(i + 1) + ".bmp", sizes[i].width(),
                          sizes[i].height(), {uint8_t(20 * i), 100, 100});
    StartWindow();
    Pick("pics");
    ASSERT_EQ(form_->ListView1->count(), int(sizes.size()));
  }

  void ClickItem(TListView* list, int index, Qt::KeyboardModifiers modifiers = {}) {
    QPoint at = list->visualItemRect(list->item(index)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
  }

  // Presses the left button on the background below `from` and drags the
  // rubber band to the centre of each item of `over` in turn.
  void DragBandFromBelow(TListView* list, int from, const std::vector<int>& over) {
    QRect below = list->visualItemRect(list->item(from));
    QPoint start(below.center().x(), below.bottom() + 3);
    ASSERT_FALSE(list->indexAt(start).isValid()) << "no background under the item";
    Mouse(list, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int item : over)
      Mouse(list, QEvent::MouseMove, list->visualItemRect(list->item(item)).center(),
            Qt::LeftButton);
    Mouse(list, QEvent::MouseButtonRelease, list->visualItemRect(list->item(over.back())).center(),
          Qt::NoButton);
  }

  void Mouse(TListView* list, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QWidget* viewport = list->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(viewport, &event);
  }

  // Runs an event loop in which `post` queues input, as the window system
  // delivers it to a window that is busy, and ends it `turns` passes of
  // posted events later.
  void RunLoop(const std::function<void()>& post, int turns = 4) {
    QEventLoop loop;
    std::function<void(int)> turn = [&](int left) {
      if (left == 0) return loop.quit();
      QMetaObject::invokeMethod(
          &loop, [&turn, left] { turn(left - 1); }, Qt::QueuedConnection);
    };
    QTimer::singleShot(0, &loop, [&] {
      post();
      turn(turns);
    });
    loop.exec();
  }

  void PostKey(TListView* list, Qt::Key key, bool repeat) {
    QCoreApplication::postEvent(list,
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, {}, repeat));
  }

  void PostMouse(TListView* list, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QWidget* viewport = list->viewport();
    QCoreApplication::postEvent(viewport, new QMouseEvent(type, at, viewport->mapToGlobal(at),
                                                          Qt::LeftButton, buttons, {}));
  }

  // Runs an event loop in which `post` queues input until `done` holds, or
  // 20 s at most: a decode off the window's thread ends when it ends, not
  // after a number of turns.
  void RunLoopUntil(const std::function<void()>& post, const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (done()) loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &loop, [&] {
      post();
      look.start(2);
    });
    loop.exec();
    EXPECT_TRUE(done()) << "gave up waiting";
  }

  QSize Shown() const {
    return QSize(form_->Image1->Picture().Width(), form_->Image1->Picture().Height());
  }
};

TEST_F(PreviewTest, FirstClickSelectsWithoutPreviewAndTheNextShowsOne) {
  ListPictures({{30, 20}, {40, 50}, {60, 10}});
  ClickItem(form_->ListView1, 0);
  EXPECT_TRUE(form_->ListView1->item(0)->isSelected());
  EXPECT_TRUE(form_->Image1->Picture().Empty());
  ClickItem(form_->ListView1, 1);
  EXPECT_EQ(Shown(), QSize(40, 50));
  EXPECT_TRUE(form_->Image1->isVisible());
  EXPECT_EQ(ImageFiles->Current(), 1);
}

// The preview, the catalogue's current entry and the files decoded after
// each kind of selection change: only the picture the change ends on is
// decoded, once, whatever the list reported on the way there. The rubber
// band changes the selection at each move that reaches another item, and
// each of those changes shows its own picture.
TEST_F(PreviewTest, EachSelectionChangeDecodesOnlyThePictureItShows) {
  enum class Act { Click, CtrlClick, Left, Right, SelectAll, RubberBand };
  struct Case {
    const char* what;
    std::vector<int> start;  // clicked in this order, the first one plainly
    Act act;
    int item;                  // the item clicked, for the mouse
    int shown;                 // -1: the preview is hidden and the current entry stays
    std::vector<int> decoded;  // the items whose files were decoded, in order
  } cases[] = {
      {"click a lower item", {2}, Act::Click, 0, 0, {0}},
      {"click a higher item", {0}, Act::Click, 2, 2, {2}},
      {"click the middle item of three selected", {0, 2, 4}, Act::Click, 2, 2, {2}},
      {"click the lowest item of three selected", {4, 0, 2}, Act::Click, 0, 0, {0}},
      {"left arrow", {2}, Act::Left, -1, 1, {1}},
      {"right arrow", {0}, Act::Right, -1, 1, {1}},
      {"ctrl+click to add", {0}, Act::CtrlClick, 2, 2, {2}},
      {"ctrl+click removes the lower of two", {0, 2}, Act::CtrlClick, 0, 0, {0}},
      {"ctrl+click removes the higher of two", {2, 0}, Act::CtrlClick, 2, 2, {2}},
      {"ctrl+click removes the last", {1}, Act::CtrlClick, 1, -1, {}},
      {"select-all over 50 pictures", {3}, Act::SelectAll, -1, 49, {49}},
      {"rubber band over item 2, then 1 too", {0}, Act::RubberBand, -1, 1, {2, 1}},
  };
  std::vector<QSize> sizes;
  for (int i = 0; i < 50; ++i) sizes.push_back({10 + i, 20});
  ListPictures(sizes);
  TListView* list = form_->ListView1;
  std::vector<int> decoded;
  const std::vector<std::string> files = Catalogue();
  WatchPreviewDecodes([&](const std::string& path) {
    decoded.push_back(int(std::find(files.begin(), files.end(), path) - files.begin()));
  });
  ClickItem(list, 1);  // the first click on a list only arms the preview
  ASSERT_TRUE(ListClicked);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->clearSelection();
    for (size_t i = 0; i < c.start.size(); ++i)
      ClickItem(list, c.start[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    std::vector<int> start = c.start;
    std::sort(start.begin(), start.end());
    ASSERT_EQ(list->SelectedIndices(), start);
    int current = ImageFiles->Current();
    decoded.clear();
    switch (c.act) {
      case Act::Click:
        ClickItem(list, c.item);
        break;
      case Act::CtrlClick:
        ClickItem(list, c.item, Qt::ControlModifier);
        break;
      case Act::Left:
        QTest::keyClick(list, Qt::Key_Left);
        break;
      case Act::Right:
        QTest::keyClick(list, Qt::Key_Right);
        break;
      case Act::SelectAll:
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        break;
      case Act::RubberBand:
        DragBandFromBelow(list, 2, {2, 1});
        break;
    }
    EXPECT_EQ(decoded, c.decoded);
    if (c.shown < 0) {
      EXPECT_FALSE(list->HasSelection());
      EXPECT_FALSE(form_->Image1->isVisible());
      EXPECT_EQ(ImageFiles->Current(), current);
      continue;
    }
    EXPECT_TRUE(form_->Image1->isVisible());
    EXPECT_EQ(Shown(), sizes[size_t(c.shown)]);
    EXPECT_EQ(ImageFiles->Current(), c.shown);
  }
  WatchPreviewDecodes(nullptr);
  EXPECT_TRUE(box_.shown.empty());
}

// Input the event loop had queued behind a change of selection, as a held
// arrow key or a rubber band queues it for a window that is decoding: only
// the picture the last change ends on is decoded, once that input has been
// delivered; a change the queued input undoes decodes nothing.
TEST_F(PreviewTest, InputQueuedBehindAChangeDecodesOnlyThePictureItEndsOn) {
  std::vector<QSize> sizes;
  for (int i = 0; i < 12; ++i) sizes.push_back({10 + i, 20});
  ListPictures(sizes);
  TListView* list = form_->ListView1;
  std::vector<int> decoded;
  const std::vector<std::string> files = Catalogue();
  WatchPreviewDecodes([&](const std::string& path) {
    decoded.push_back(int(std::find(files.begin(), files.end(), path) - files.begin()));
  });
  ClickItem(list, 0);
  ClickItem(list, 1);
  ASSERT_EQ(decoded, std::vector<int>{1});

  decoded.clear();
  RunLoop([&] {
    for (int i = 0; i < 6; ++i) PostKey(list, Qt::Key_Right, i > 0);
  });
  EXPECT_EQ(decoded, std::vector<int>{7}) << "held right arrow";
  EXPECT_EQ(Shown(), sizes[7]);
  EXPECT_EQ(ImageFiles->Current(), 7);
  EXPECT_TRUE(form_->Image1->isVisible());

  decoded.clear();
  const QRect below = list->visualItemRect(list->item(2));
  const QPoint start(below.center().x(), below.bottom() + 3);
  RunLoop([&] {
    PostMouse(list, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int item : {2, 1, 0})
      PostMouse(list, QEvent::MouseMove, list->visualItemRect(list->item(item)).center(),
                Qt::LeftButton);
  });
  EXPECT_EQ(list->SelectedIndices(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(decoded, std::vector<int>{0}) << "rubber band";
  EXPECT_EQ(Shown(), sizes[0]);
  PostMouse(list, QEvent::MouseButtonRelease, list->visualItemRect(list->item(0)).center(),
            Qt::NoButton);
  QApplication::processEvents();

  // The queued input clears the selection again: nothing to decode.
  decoded.clear();
  RunLoop([&] {
    PostKey(list, Qt::Key_Right, false);
    QMetaObject::invokeMethod(
        list, [list] { list->clearSelection(); }, Qt::QueuedConnection);
  });
  EXPECT_EQ(decoded, std::vector<int>{});
  EXPECT_FALSE(form_->Image1->isVisible());
  WatchPreviewDecodes(nullptr);
  EXPECT_TRUE(box_.shown.empty());
}

// A deferred decode fails as one done at once does: its message in the box,
// the preview hidden.
TEST_F(PreviewTest, ADeferredDecodeThatFailsShowsTheMessage) {
  ListPictures({{30, 20}, {40, 50}, {60, 10}});
  test::WriteText(ImageFiles->Path(2), "no longer a bitmap");
  ClickItem(form_->ListView1, 0);
  ClickItem(form_->ListView1, 1);
  ASSERT_EQ(Shown(), QSize(40, 50));
  RunLoop([&] { PostKey(form_->ListView1, Qt::Key_Right, false); });
  EXPECT_EQ(box_.Texts(), QStringList{QString::fromStdString(test::kBmpNotValid + ".")});
  EXPECT_FALSE(form_->Image1->isVisible());
  EXPECT_EQ(ImageFiles->Current(), 2);
}

TEST_F(PreviewTest, KeyboardAndSelectAllBeforeAnyClickShowNothing) {
  ListPictures({{30, 20}, {40, 50}});
  form_->ListView1->setFocus();
  QTest::keyClick(form_->ListView1, Qt::Key_Right);
  QTest::keyClick(form_->ListView1, Qt::Key_Right);
  EXPECT_TRUE(form_->ListView1->HasSelection());
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(form_->ListView1->SelectedIndices(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(form_->Image1->Picture().Empty());
  EXPECT_FALSE(ListClicked);
}

TEST_F(PreviewTest, DeselectingTheLastSelectedItemHidesThePreview) {
  ListPictures({{30, 20}, {40, 50}});
  ClickItem(form_->ListView1, 0);
  ClickItem(form_->ListView1, 1);
  ClickItem(form_->ListView1, 0, Qt::ControlModifier);
  // Item 0's state changed and item 1 is still selected: item 0 is shown.
  EXPECT_EQ(Shown(), QSize(30, 20));
  EXPECT_TRUE(form_->Image1->isVisible());
  ClickItem(form_->ListView1, 1, Qt::ControlModifier);
  ClickItem(form_->ListView1, 0, Qt::ControlModifier);
  EXPECT_FALSE(form_->ListView1->HasSelection());
  EXPECT_FALSE(form_->Image1->isVisible());
}

TEST_F(PreviewTest, PictureIsPlacedAtNaturalSizeOrScaledIntoThePanelSquareAndHeldSo) {
  std::vector<QSize> sizes;
  for (const test::PlacementCase& c : test::kPreviewPlacements)
    sizes.push_back({c.width, c.height});
  ListPictures(sizes);
  ASSERT_EQ(form_->Panel1->size(), QSize(test::kPanelWidth, test::kPanelHeight));
  ListClicked = true;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const PreviewPlacement& placed = test::kPreviewPlacements[i].placed;
    SCOPED_TRACE(std::to_string(sizes[i].width()) + "x" + std::to_string(sizes[i].height()));
    form_->ListView1->clearSelection();
    form_->ListView1->item(int(i))->setSelected(true);
    // A picture that fits is held whole; any other only as the pixels of its
    // placed size on this screen of 96 dpi, none when a side rounds to 0.
    QSize held = placed.fits ? sizes[i] : QSize(placed.width, placed.height);
    if (held.isEmpty()) held = QSize(0, 0);
    EXPECT_EQ(Shown(), held);
    EXPECT_EQ(form_->Image1->Sampled(), !placed.fits);
    EXPECT_EQ(form_->Image1->geometry(),
              QRect(placed.left, placed.top, placed.width, placed.height));
    EXPECT_TRUE(form_->Image1->isVisible());
  }
}

// Image1 painted over other device pixels than its sample holds, as when
// the window goes to a screen of another ratio (here, by a resize nothing in
// the window does): the picture shown is decoded again for them.
TEST_F(PreviewTest, APreviewThatNeedsOtherPixelsIsDecodedAgain) {
  ListPictures({{30, 20}, {800, 600}});
  ClickItem(form_->ListView1, 0);
  ClickItem(form_->ListView1, 1);
  const QRect placed = form_->Image1->geometry();
  ASSERT_EQ(Shown(), placed.size());
  ASSERT_TRUE(form_->Image1->Sampled());
  std::vector<std::string> decoded;
  WatchPreviewDecodes([&](const std::string& path) { decoded.push_back(path); });
  form_->Image1->resize(placed.width() + 7, placed.height() - 3);
  form_->Image1->grab();
  QApplication::processEvents();
  WatchPreviewDecodes(nullptr);
  EXPECT_EQ(decoded, std::vector<std::string>{ImageFiles->Path(1)});
  EXPECT_EQ(form_->Image1->geometry(), placed);
  EXPECT_EQ(Shown(), placed.size());
  EXPECT_TRUE(form_->Image1->isVisible());
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(PreviewTest, UnreadableFileLeavesPreviewHiddenAndReportsTheMessage) {
  ListPictures({{30, 20}, {40, 50}});
  test::WriteText(ImageFiles->Path(1), "no longer a bitmap");
  ClickItem(form_->ListView1, 0);
  ClickItem(form_->ListView1, 0, Qt::ControlModifier);
  ClickItem(form_->ListView1, 0);
  ASSERT_EQ(Shown(), QSize(30, 20));
  ClickItem(form_->ListView1, 1);
  EXPECT_TRUE(box_.Texts().contains(QString::fromStdString(test::kBmpNotValid + ".")));
  EXPECT_FALSE(form_->Image1->isVisible());
  EXPECT_EQ(Shown(), QSize(30, 20));
}

// Only the picture shown is read: one that has become unreadable raises
// nothing while it is left or passed over.
TEST_F(PreviewTest, UnreadablePictureLeftOrPassedOverRaisesNoErrorBox) {
  ListPictures({{30, 20}, {40, 50}, {60, 10}});
  TListView* list = form_->ListView1;
  ClickItem(list, 0);
  ClickItem(list, 1);
  ASSERT_EQ(Shown(), QSize(40, 50));
  test::WriteText(ImageFiles->Path(1), "no longer a bitmap");
  ClickItem(list, 2);
  EXPECT_EQ(Shown(), QSize(60, 10));
  ClickItem(list, 0);
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(list->SelectedIndices(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Shown(), QSize(60, 10));
  EXPECT_TRUE(form_->Image1->isVisible());
  EXPECT_EQ(box_.Texts(), QStringList());
}

TEST_F(PreviewTest, SelectAllAfterTheFirstClickRaisesAnEventForEachNewItemAndShowsTheLast) {
  ListPictures({{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}});
  ClickItem(form_->ListView1, 1);
  std::vector<int> shown;
  QObject::connect(form_->ListView1, &TListView::SelectItem,
                   [&](int index, bool) { shown.push_back(index); });
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(shown, (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(Shown(), QSize(50, 10));
  EXPECT_EQ(QApplication::focusWidget(), form_->ListView1);
}

// The upload list's items know their own files; a change there too decodes
// only the picture it ends on.
TEST_F(PreviewTest, UploadListSelectionDecodesOnlyThePictureItShows) {
  ListPictures({{30, 20}, {40, 50}, {60, 10}, {70, 10}});
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  TListView* list = form_->ListView2;
  ASSERT_EQ(list->count(), 4);
  std::vector<std::string> decoded;
  WatchPreviewDecodes([&](const std::string& path) { decoded.push_back(path); });
  ClickItem(list, 0);
  ClickItem(list, 3);
  EXPECT_EQ(Shown(), QSize(70, 10));
  QTest::mouseClick(form_->Button3, Qt::LeftButton);
  EXPECT_EQ(Shown(), QSize(60, 10)) << "the last item select-all took in";
  WatchPreviewDecodes(nullptr);
  EXPECT_EQ(decoded, (std::vector<std::string>{list->Item(3).path, list->Item(2).path}));
  EXPECT_TRUE(box_.shown.empty());
}

// Holds the preview's first decode at its first row, for `longest` at most,
// until the window has acted (`act`, queued to the window's thread from
// there) and opened it: whatever the window does meanwhile meets a decode
// under way.
class HeldDecode {
 public:
  HeldDecode(std::chrono::milliseconds longest, std::function<void()> act)
      : longest_(longest), act_(std::move(act)) {
    WatchPreviewRows([this](bool abandoned) {
      std::unique_lock lock(mutex_);
      rows_[decoding_].push_back(abandoned);
      if (decoding_ != 0 || rows_[0].size() != 1) return;
      QMetaObject::invokeMethod(qApp, act_, Qt::QueuedConnection);
      opened_.wait_for(lock, longest_, [this] { return open_; });
    });
  }
  ~HeldDecode() { WatchPreviewRows(nullptr); }

  // As the window begins decode `index` (0 for the first), before its thread.
  void Begin(size_t index) {
    std::lock_guard lock(mutex_);
    decoding_ = index;
    rows_.resize(index + 1);
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  // For each row the first decode began, whether it had been abandoned by then.
  std::vector<bool> FirstRows() {
    std::lock_guard lock(mutex_);
    return rows_.empty() ? std::vector<bool>{} : rows_[0];
  }

 private:
  const std::chrono::milliseconds longest_;
  const std::function<void()> act_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  size_t decoding_ = 0;
  std::vector<std::vector<bool>> rows_{1};
};

// What may come while a preview decodes off the window's thread, each while
// the decode of item 2 is held at its first row: the decode is abandoned at
// its next row and nothing of it is shown, nor any error; the window goes on
// as it would have without it.
TEST_F(PreviewTest, WhatComesDuringADecodeAbandonsIt) {
  enum class Act { NewerSelection, Close, FolderChange, WindowFreed };
  struct Case {
    const char* what;
    Act act;
    std::vector<int> decoded;  // the items whose files were decoded, in order
  } cases[] = {
      {"a newer selection", Act::NewerSelection, {2, 3}},
      {"a close", Act::Close, {2}},
      {"a folder change", Act::FolderChange, {2}},
      {"the window freed", Act::WindowFreed, {2}},
  };
  const std::vector<QSize> sizes = {{30, 20}, {40, 50}, {60, 40}, {70, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder("other");
    test::WriteSolidBmp(Folder("other") + "/z.bmp", 5, 5, {1, 2, 3});
    ListPictures(sizes);
    if (HasFatalFailure()) return;
    TListView* list = form_->ListView1;
    ClickItem(list, 0);
    ClickItem(list, 1);
    ASSERT_EQ(Shown(), sizes[1]);
    const std::vector<std::string> files = Catalogue();
    // Freed, the window waits for the held decode, which no one opens.
    HeldDecode held(c.act == Act::WindowFreed ? std::chrono::milliseconds(1000)
                                              : std::chrono::milliseconds(20000),
                    [&, act = c.act] {
                      switch (act) {
                        case Act::NewerSelection:
                          PostKey(list, Qt::Key_Right, true);
                          break;
                        case Act::Close:
                          form_->close();
                          break;
                        case Act::FolderChange:
                          Pick("other");
                          break;
                        case Act::WindowFreed:
                          form_.reset();
                          return;
                      }
                      QMetaObject::invokeMethod(
                          qApp, [&] { held.Open(); }, Qt::QueuedConnection);
                    });
    std::vector<int> decoded;
    WatchPreviewDecodes([&](const std::string& path) {
      decoded.push_back(int(std::find(files.begin(), files.end(), path) - files.begin()));
      held.Begin(decoded.size() - 1);
    });
    std::function<bool()> done;
    switch (c.act) {
      case Act::NewerSelection:
        done = [&] { return form_->Image1->isVisible() && Shown() == sizes[3]; };
        break;
      case Act::Close:
        done = [&] { return !form_->isVisible(); };
        break;
      case Act::FolderChange:
        done = [&] { return Captions(list) == QStringList{"z.bmp"}; };
        break;
      case Act::WindowFreed:
        done = [&] { return !form_; };
        break;
    }
    RunLoopUntil([&] { PostKey(list, Qt::Key_Right, false); }, done);
    WatchPreviewDecodes(nullptr);
    EXPECT_EQ(decoded, c.decoded);
    EXPECT_EQ(held.FirstRows(), (std::vector<bool>{false, true})) << "stopped at its next row";
    EXPECT_TRUE(box_.shown.empty());
    if (form_) {
      EXPECT_EQ(!form_->Image1->isHidden(), c.act == Act::NewerSelection);
      if (c.act != Act::NewerSelection) {
        EXPECT_EQ(Shown(), sizes[1]) << "the abandoned picture";
      }
    }
    form_.reset();
    std::filesystem::remove_all(Desktop());
    std::filesystem::create_directories(Desktop());
    ListClicked = false;
  }
}

}  // namespace
}  // namespace pp
