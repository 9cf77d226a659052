#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/picker.h"
#include "app/window_fixture.h"
#include "catalogue/picture_decoders.h"
#include "corpus/large_pictures.h"
#include "support/hostile_files.h"
#include "support/messages.h"

namespace pp {
namespace {

using test::WindowTest;

class ThumbnailPassTest : public WindowTest {
 protected:
  // A folder with `names` as 8x6 bitmaps of distinct colours.
  std::string PictureFolder(const std::string& name, const std::vector<std::string>& names) {
    std::string folder = Folder(name);
    uint8_t shade = 10;
    for (const std::string& file : names) {
      test::WriteSolidBmp(folder + "/" + file, 8, 6, {shade, 0, 0});
      shade = uint8_t(shade + 40);
    }
    return folder;
  }

  // Sent to the window, as the keyboard does: Qt hands a key to the
  // window's focused control, and to the window itself when none has it.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(form_->windowHandle(), key, modifiers);
  }
};

TEST_F(ThumbnailPassTest, FolderPickFillsCatalogueItemsAndImagesInStep) {
  std::string folder = PictureFolder("pics", {"b.bmp", "a.BMP", "c10.bmp", "c9.bmp"});
  test::WriteText(folder + "/notes.txt", "not a picture");
  StartWindow();
  Pick("pics");
  QStringList expected = {"a.BMP", "b.bmp", "c9.bmp", "c10.bmp"};
  const uint8_t shades[] = {50, 10, 130, 90};  // as written, in the order given above
  ASSERT_EQ(Captions(form_->ListView1), expected);
  ASSERT_EQ(ImageFiles->Count(), 4);
  ASSERT_EQ(form_->ImageList1->Count(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ImageFiles->Path(k), folder + "/" + expected[k].toStdString());
    TListItem item = form_->ListView1->Item(k);
    EXPECT_EQ(item.image_index, k);
    EXPECT_EQ(item.path, ImageFiles->Path(k));
    // The item shows the image list's picture; its own colour sits in the
    // middle of the tile the list paints.
    EXPECT_EQ(item.image, form_->ImageList1->At(k));
    QImage tile = PaintedTile(form_->ListView1, k);
    EXPECT_EQ(tile.size(), QSize(80, 80));
    EXPECT_EQ(test::RgbAt(tile, 40, 40), (Rgb{shades[k], 0, 0}));
  }
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(ThumbnailPassTest, AnotherFolderReplacesListAndRestartsImageIndices) {
  PictureFolder("first", {"1.bmp", "2.bmp", "3.bmp"});
  PictureFolder("second", {"x.bmp"});
  Folder("empty");
  StartWindow();
  Pick("first");
  Pick("second");
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"x.bmp"});
  EXPECT_EQ(form_->ImageList1->Count(), 1);
  EXPECT_EQ(form_->ListView1->Item(0).image_index, 0);
  Pick("empty");
  EXPECT_EQ(form_->ListView1->count(), 0);
  EXPECT_EQ(form_->ImageList1->Count(), 0);
  EXPECT_EQ(ImageFiles->Count(), 0);
  EXPECT_FALSE(form_->ProgressBar()->isVisible());
}

TEST_F(ThumbnailPassTest, VirtualNodeOrVanishedFolderChangesNothing) {
  PictureFolder("pics", {"a.bmp", "b.bmp"});
  std::string gone = Folder("gone");
  StartWindow();
  Pick("pics");
  std::filesystem::remove(gone);
  Pick("gone");
  EXPECT_EQ(Captions(form_->ListView1), (QStringList{"a.bmp", "b.bmp"}));
  Pick("Computer");
  EXPECT_EQ(Captions(form_->ListView1), (QStringList{"a.bmp", "b.bmp"}));
  EXPECT_EQ(ImageFiles->Count(), 2);
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(ThumbnailPassTest, PassDisablesWindowCountsProgressIgnoresFolderChangesAndDefersClosing) {
  PictureFolder("pics", {"a.bmp", "b.bmp", "c.bmp"});
  PictureFolder("other", {"z.bmp"});
  StartWindow();
  struct Seen {
    int value, maximum;
    bool visible, enabled, ready, repainting, hourglass;
  };
  std::vector<Seen> seen;
  bool closed_during_pass = true;
  QObject::connect(form_->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
    QProgressBar* bar = form_->ProgressBar();
    QCursor* cursor = QApplication::overrideCursor();
    seen.push_back({value, bar->maximum(), bar->isVisible(), form_->isEnabled(),
                    form_->FolderReady(), !form_->ListView1->Updating(),
                    cursor && cursor->shape() == Qt::WaitCursor});
    if (value == 1) Pick("other");  // arrives while the pass runs
    if (value == 2) closed_during_pass = form_->close();
  });
  Pick("pics");
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].value, i);
    EXPECT_EQ(seen[i].maximum, 3);
    EXPECT_TRUE(seen[i].visible);
    EXPECT_FALSE(seen[i].enabled);
    EXPECT_FALSE(seen[i].ready);
    EXPECT_FALSE(seen[i].repainting);
    EXPECT_TRUE(seen[i].hourglass);
  }
  EXPECT_EQ(Captions(form_->ListView1), (QStringList{"a.bmp", "b.bmp", "c.bmp"}));
  EXPECT_FALSE(closed_during_pass);
  EXPECT_TRUE(form_->isVisible()) << "the handler that ran the pass has not returned yet";
  EXPECT_FALSE(form_->ProgressBar()->isVisible());
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(form_->FolderReady());
  EXPECT_FALSE(form_->ListView1->Updating());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The refused close was kept, not lost.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); }));
  EXPECT_TRUE(box_.shown.empty());
}

// A folder seen again is listed from what the first visit kept, and the
// window shows and does what it did then, up to the broken file's message.
TEST_F(ThumbnailPassTest, AFolderSeenAgainShowsWhatItShowedTheFirstTime) {
  std::string folder = PictureFolder("pics", {"a.bmp", "b.bmp", "c.bmp", "e.bmp"});
  test::WriteText(folder + "/d.bmp", "this is no bitmap");
  PictureFolder("other", {"z.bmp"});
  // What files written just now give is not kept: their times tick coarsely.
  std::this_thread::sleep_for(std::chrono::nanoseconds(TKeptPictures::kSettledNs) +
                              std::chrono::milliseconds(100));
  StartWindow();
  struct Shown {
    std::vector<int> progress, rows;
    QStringList captions, messages;
    std::vector<QImage> tiles;
    std::vector<const TListImage*> pictures;
    std::vector<std::string> catalogue;
  };
  auto visit = [&] {
    Pick("other");  // the progress bar starts from the same value
    box_.shown.clear();
    Shown shown;
    auto progress = QObject::connect(form_->ProgressBar(), &QProgressBar::valueChanged,
                                     [&](int value) { shown.progress.push_back(value); });
    auto rows =
        QObject::connect(form_->ListView1->model(), &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int first, int) { shown.rows.push_back(first); });
    Pick("pics");
    QObject::disconnect(progress);
    QObject::disconnect(rows);
    shown.captions = Captions(form_->ListView1);
    shown.messages = box_.Texts();
    for (int k = 0; k < form_->ListView1->count(); ++k) {
      shown.tiles.push_back(PaintedTile(form_->ListView1, k));
      shown.pictures.push_back(form_->ListView1->Item(k).image.get());
    }
    shown.catalogue = Catalogue();
    return shown;
  };
  const Shown first = visit();
  EXPECT_GE(form_->KeptPictures().Count(), 3u);
  const Shown again = visit();
  EXPECT_EQ(again.progress, first.progress);
  EXPECT_EQ(again.rows, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(again.rows, first.rows);
  EXPECT_EQ(again.captions, (QStringList{"a.bmp", "b.bmp", "c.bmp"}));
  EXPECT_EQ(again.messages, QStringList{QString::fromStdString(test::kBmpNotValid + ".")});
  EXPECT_EQ(again.messages, first.messages);
  EXPECT_EQ(again.catalogue, first.catalogue);
  ASSERT_EQ(again.tiles.size(), 3u);
  EXPECT_TRUE(again.tiles == first.tiles);
  // Each file's picture is the one the first visit kept, not a copy.
  EXPECT_EQ(again.pictures, first.pictures);
  EXPECT_EQ(ImageFiles->Current(), 3);  // the failing file, as after the first visit
}

TEST_F(ThumbnailPassTest, CorruptPictureEndsPassThereAndTheWindowIsRestoredBeforeTheBox) {
  std::string folder = PictureFolder("pics", {"a.bmp", "c.bmp"});
  test::WriteText(folder + "/b.bmp", "this is no bitmap");
  PictureFolder("next", {"n.bmp"});
  StartWindow();
  bool restored_when_shown = false;
  box_.on_show = [&] {
    restored_when_shown = form_->isEnabled() && form_->FolderReady() &&
                          !form_->ProgressBar()->isVisible() && !form_->ListView1->Updating() &&
                          !QApplication::overrideCursor();
  };
  Pick("pics");
  EXPECT_EQ(box_.Texts(), QStringList{QString::fromStdString(test::kBmpNotValid + ".")});
  EXPECT_TRUE(restored_when_shown);
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"a.bmp"});
  EXPECT_EQ(form_->ImageList1->Count(), 1);
  EXPECT_EQ(ImageFiles->Count(), 3);
  Pick("next");
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"n.bmp"});
  EXPECT_EQ(box_.shown.size(), 1u);
}

// The window manager's close request, as the window gets it.
void AskToClose(QWidget& window) {
  QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
}

// A close asked for while a folder with a broken picture is read closes the
// window, whichever comes first: the close, or the failure of the file. A
// close before the broken file is reached, or while it is read, ends the
// pass at once, before it fails; one that comes while the failure's box is
// up waits for the box. The window stays open and usable until then.
TEST_F(ThumbnailPassTest, ACloseDuringAFailingPassClosesTheWindowInEveryOrder) {
  std::string folder = PictureFolder("pics", {"a.bmp", "c.bmp"});
  test::WriteBytes(folder + "/b.png", test::PngFailingLate());
  const std::string broken = test::MessageOf([&] {
    TBitmap bitmap;
    PictureTarget whole(bitmap);
    TPictureDecoders().Decode(folder + "/b.png", whole);
  });
  ASSERT_NE(broken, test::kNoError);
  enum class Order { kBeforeTheBrokenFile, kWhileItIsRead, kWhileTheBoxIsUp };
  for (Order order :
       {Order::kBeforeTheBrokenFile, Order::kWhileItIsRead, Order::kWhileTheBoxIsUp}) {
    SCOPED_TRACE(int(order));
    box_.shown.clear();
    form_.reset();
    StartWindow();
    std::atomic<bool> a_listed{false}, asked{false};
    std::atomic<int> rows_after{0};
    QObject::connect(form_->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
      if (value != 0) return;
      a_listed = true;
      if (order == Order::kBeforeTheBrokenFile) AskToClose(*form_);
    });
    // Once a.bmp is listed and the broken file's rows are under way, the
    // close is asked for, and the rows are slowed until the pass has ended,
    // so that the close surely comes before the file fails.
    QWindow* window = form_->windowHandle();
    if (order == Order::kWhileItIsRead)
      WatchPassRows([&](int index, bool ended) {
        if (index != 1) return;
        if (ended) {
          ++rows_after;
          return;
        }
        if (!asked) {
          while (!a_listed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          asked = true;
          QCoreApplication::postEvent(window, new QCloseEvent);
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      });
    bool open_while_box_up = false;
    box_.on_show = [&] {
      if (order == Order::kWhileTheBoxIsUp) AskToClose(*form_);
      QCoreApplication::processEvents();  // as the modal box does until it is dismissed
      open_while_box_up = form_->isVisible() && form_->isEnabled();
    };
    Pick("pics");
    WatchPassRows(nullptr);
    if (order == Order::kWhileTheBoxIsUp) {
      EXPECT_EQ(box_.Texts(), QStringList{ErrorBoxText(QString::fromStdString(broken))});
      EXPECT_TRUE(open_while_box_up);
    } else {
      EXPECT_TRUE(box_.shown.empty()) << box_.Texts().join("; ").toStdString();
    }
    if (order == Order::kWhileItIsRead) {
      EXPECT_EQ(rows_after, 1) << "rows begun after the close";
    }
    EXPECT_EQ(Captions(form_->ListView1), QStringList{"a.bmp"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); })) << "the close was lost";
  }
}

// A close made while one costly file is decoded reaches its decoder at
// once: it gives up at its next row, long before the picture is done, and
// the window closes. Counted in rows, not timed.
TEST_F(ThumbnailPassTest, ACloseReachesTheDecoderOfACostlyFileAtOnce) {
  const std::string folder = Folder("costly");
  corpus::WritePlainPng(folder + "/a.png", 16384, 16384, 1);
  test::WriteBytes(folder + "/b.gif", test::GifLiteralFrame(4000, 3000));
  for (const char* name : {"a.png", "b.gif"}) {
    SCOPED_TRACE(name);
    const std::string only = Folder(std::string("only_") + name);
    std::filesystem::rename(folder + "/" + name, only + "/" + name);
    form_.reset();
    StartWindow();
    std::atomic<int> rows_before{0}, rows_after{0};
    QWindow* window = form_->windowHandle();
    WatchPassRows([&](int, bool ended) {
      if (ended) {
        ++rows_after;
      } else if (++rows_before == 3) {
        QCoreApplication::postEvent(window, new QCloseEvent);
      } else if (rows_before > 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    Pick(QString::fromStdString(std::string("only_") + name));
    WatchPassRows(nullptr);
    EXPECT_EQ(rows_after, 1) << "rows begun after the close";
    EXPECT_LT(rows_before, 3000) << "the close waited for most of the picture";
    EXPECT_EQ(form_->ListView1->count(), 0);
    EXPECT_TRUE(box_.shown.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); }));
  }
}

TEST_F(ThumbnailPassTest, UnreadableEntryNamedLikeAPictureReportsTheFileAndKeepsEarlierTiles) {
  std::string folder = PictureFolder("pics", {"a.bmp"});
  std::filesystem::create_directory(folder + "/b.jpg");
  StartWindow();
  Pick("pics");
  ASSERT_EQ(box_.shown.size(), 1u);
  EXPECT_TRUE(box_.shown[0].text.startsWith(
      QString::fromStdString(test::CannotOpen(folder + "/b.jpg", ""))))
      << box_.shown[0].text.toStdString();
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"a.bmp"});
  EXPECT_TRUE(form_->isEnabled());
}

// Folders picked with the arrow keys in the tree: after each pass, whether it
// read pictures, none or a broken one, the keys go on to where they went.
TEST_F(ThumbnailPassTest, KeysLandAfterAPassOverAFolderPickedWithTheKeyboard) {
  Folder("a_empty");
  std::string broken = PictureFolder("b_broken", {"1.bmp"});
  test::WriteText(broken + "/2.bmp", "this is no bitmap");
  PictureFolder("c_pics", {"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp"});
  StartWindow();
  ASSERT_EQ(QApplication::focusWidget(), form_->ShellTreeView1);
  // Under the desktop node come home (an empty folder) and Computer first.
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  ASSERT_EQ(form_->ShellTreeView1->SelectedPath(), "Computer");
  struct Step {
    const char* folder;
    int items, boxes;
  } steps[] = {{"a_empty", 0, 0}, {"b_broken", 1, 1}, {"c_pics", 7, 1}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.folder);
    Key(Qt::Key_Down);
    EXPECT_EQ(form_->ShellTreeView1->SelectedPath(),
              QString::fromStdString(Desktop() + "/" + step.folder));
    EXPECT_EQ(form_->ListView1->count(), step.items);
    EXPECT_EQ(box_.shown.size(), size_t(step.boxes));
    EXPECT_EQ(QApplication::focusWidget(), form_->ShellTreeView1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form_->ListView1);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form_->ShellTreeView1);
  }
  // Seven tiles fill the first row of five and two of the next.
  Key(Qt::Key_Tab);
  Key(Qt::Key_Down);
  EXPECT_EQ(form_->ListView1->SelectedIndices(), std::vector<int>{5});
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(form_->ListView1->SelectedIndices().size(), 7u);
}

// The window manager's close request, posted from the third file's
// callback, ends the pass there; the window then closes the normal way and
// the program's end frees the window's objects once. Both ways a pass runs:
// the command line's folder before the event loop, a folder picked in it.
TEST_F(ThumbnailPassTest, CloseRequestEndsThePassAfterTheFileAtHandThenClosesTheWindow) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("p" + std::to_string(10 + i) + ".bmp");
  std::string folder = PictureFolder("many", names);
  for (bool on_command_line : {true, false}) {
    SCOPED_TRACE(on_command_line ? "command line" : "picked in the event loop");
    struct AtClose {
      bool seen = false;
      int items = 0;
      bool ready = false, enabled = false, bar_visible = true;
    } at_close;
    std::vector<int> values;
    int bars_freed = 0;
    bool freed_by_form_destroy = false;
    test::WindowWatch watch(
        [&](TForm1& form) {
          QProgressBar* bar = form.ProgressBar();
          QObject::connect(bar, &QProgressBar::valueChanged, [&values, &form](int value) {
            values.push_back(value);
            if (value == 2) QCoreApplication::postEvent(form.windowHandle(), new QCloseEvent);
          });
          QObject::connect(bar, &QObject::destroyed, [&] {
            ++bars_freed;
            // FormDestroy frees the catalogue before the bar, after the loop.
            freed_by_form_destroy = !ImageFiles && !Form1;
          });
          if (!on_command_line)
            QTimer::singleShot(0, &form, [&form, &folder] {
              form.ShellTreeView1->OpenFolder(QString::fromStdString(folder));
            });
        },
        [&](TForm1& form) {
          at_close = {true, form.ListView1->count(), form.FolderReady(), form.isEnabled(),
                      form.ProgressBar()->isVisible()};
        });
    // Should the close be lost, the loop is ended after a while.
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [] { QApplication::exit(1); });
    timeout.start(30000);
    TCommandLine line;
    if (on_command_line) line.folder = QString::fromStdString(folder);
    TPickerResult result = RunPicker(line, QString::fromStdString(Desktop()),
                                     QString::fromStdString(home_.path() + "/home"));
    EXPECT_EQ(result.status, 0) << "the window was still open after 30 seconds";
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(at_close.seen);
    EXPECT_EQ(at_close.items, 3);
    EXPECT_TRUE(at_close.ready);
    EXPECT_TRUE(at_close.enabled);
    EXPECT_FALSE(at_close.bar_visible);
    EXPECT_EQ(bars_freed, 1);
    EXPECT_TRUE(freed_by_form_destroy);
  }
  EXPECT_TRUE(box_.shown.empty());
}

}  // namespace
}  // namespace pp
