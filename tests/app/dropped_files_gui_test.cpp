/*
 * Exercises dropping files from another program onto the upload list, ListView2. Each test writes
 * pictures to the desktop folder, starts the window and passes a payload to DragOverUploadList,
 * whose result says whether the drag was accepted. Reading is put off until the drop has ended, so
 * SettleDrop has to run before the list, the error box or the window state can be judged. The
 * tests cover what is accepted, what is refused as a whole, a file that fails halfway, and a close
 * during the reading.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QProgressBar>
#include <QTest>
#include <filesystem>

#include "app/upload_fixture.h"
#include "support/messages.h"

namespace pp {
namespace {

using test::UploadListTest;

// What a file manager offers: the files may be copied, moved or linked.
constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

TEST_F(UploadListTest, PicturesDroppedFromAnotherProgramAreReadAsTheFileListReadsThem) {
  PictureFolder("pics", 3);
  PictureFolder("other", 1);
  const std::string pics = Desktop() + "/pics";
  const std::string latin1 = pics + "/caf\xe9.bmp";  // a name that is not UTF-8
  // The width of 9 marks this file: the preview check at the end of the test looks for it.
  test::WriteSolidBmp(latin1, 9, 30, {10, 220, 30});
  const std::vector<uint8_t> p1_bytes = test::ReadBytes(pics + "/p1.bmp");
  StartWindow();
  Pick("other");
  // Taken before the drop, to show later that dropped files go to the upload list without touching
  // the catalogue of the folder "other".
  const std::vector<std::string> listed = Catalogue();
  const std::vector<std::string> dropped = {pics + "/p3.bmp", latin1, pics + "/p1.bmp"};
  // Offered to be moved, the files are only ever copied.
  EXPECT_TRUE(
      DragOverUploadList(FilesPayload(dropped), {5, 5}, true, kFileManagerActions, Qt::MoveAction));
  EXPECT_EQ(accepted_action_, Qt::CopyAction);
  EXPECT_EQ(form_->ListView2->count(), 0) << "read only once the drop has ended";
  SettleDrop();
  ASSERT_EQ(form_->ListView2->count(), 3);
  // Paths are compared as raw bytes and in the order dropped, which is deliberately not
  // alphabetical: p3, café, p1.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(form_->ListView2->Item(row).path, dropped[row]);
  EXPECT_EQ(form_->ListView2->Item(0).caption, "p3.bmp");
  EXPECT_EQ(form_->ListView2->Item(1).caption, "caf\xe9.bmp");
  EXPECT_EQ(form_->ListView2->Item(2).caption, "p1.bmp");
  EXPECT_EQ(Catalogue(), listed);
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"p1.bmp"});
  // The drag proposed a move, so the sources must still be in place afterwards, p1 byte for byte.
  EXPECT_EQ(test::ReadBytes(pics + "/p1.bmp"), p1_bytes);
  EXPECT_TRUE(std::filesystem::exists(pics + "/p3.bmp"));
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(form_->FolderReady());
  EXPECT_TRUE(box_.shown.empty()) << box_.Texts().join("; ").toStdString();

  // The same tiles as the file list draws of the same files.
  Pick("pics");
  // Captions yields QStrings, so the byte E9 shows up here as U+FFFD (EF BF BD). This order gives
  // the row pairs below: p3 is dropped row 0 and listed row 3, café is 1 and 0, p1 is 2 and 1.
  ASSERT_EQ(Captions(form_->ListView1),
            (QStringList{"caf\xef\xbf\xbd.bmp", "p1.bmp", "p2.bmp", "p3.bmp"}));
  EXPECT_TRUE(PaintedTile(form_->ListView2, 0) == PaintedTile(form_->ListView1, 3));
  EXPECT_TRUE(PaintedTile(form_->ListView2, 1) == PaintedTile(form_->ListView1, 0));
  EXPECT_TRUE(PaintedTile(form_->ListView2, 2) == PaintedTile(form_->ListView1, 1));
  // Guards the three comparisons above, which would also hold if all tiles were painted alike.
  EXPECT_FALSE(PaintedTile(form_->ListView2, 0) == PaintedTile(form_->ListView2, 2));
  ListClicked = true;
  Select(form_->ListView2, {1});
  EXPECT_EQ(form_->Image1->Picture().Width(), 9);
}

TEST_F(UploadListTest, DragsOfAnythingButPictureFilesAreRefusedWhole) {
  PictureFolder("pics", 1);
  const std::string pics = Desktop() + "/pics";
  test::WriteText(pics + "/notes.txt", "not a picture");
  // A directory with a picture's extension shows that the name alone does not get an entry
  // accepted.
  std::filesystem::create_directory(pics + "/folder.jpg");
  StartWindow();
  const std::string picture = pics + "/p1.bmp";
  // Sets the URI list from raw bytes, for addresses that are not local paths and so cannot come
  // from a list of files.
  auto uris = [](const QByteArray& list) {
    auto* payload = new QMimeData;
    payload->setData("text/uri-list", list);
    return payload;
  };
  // A case without its own actions is offered as copy, move or link, so it can only be refused for
  // its contents. The last case holds a good picture and is refused for its actions alone.
  struct Case {
    const char* what;
    QMimeData* payload;
    Qt::DropActions offered = kFileManagerActions;
  } cases[] = {
      {"a folder", FilesPayload({pics})},
      {"a folder named like a picture", FilesPayload({pics + "/folder.jpg"})},
      {"a file of no listed kind", FilesPayload({pics + "/notes.txt"})},
      {"a picture and another file", FilesPayload({picture, pics + "/notes.txt"})},
      {"a picture and a folder", FilesPayload({picture, pics})},
      {"another file, then pictures", FilesPayload({pics + "/notes.txt", picture, picture})},
      {"a file that is gone", FilesPayload({pics + "/gone.bmp"})},
      {"a web address", uris("https://example.org/p1.bmp\r\n")},
      {"another machine's file",
       uris("file://elsewhere.example.org" + QByteArray::fromStdString(picture) + "\r\n")},
      {"a picture offered only to be moved", FilesPayload({picture}), Qt::MoveAction},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DragOverUploadList(c.payload, {5, 5}, true, c.offered)) << c.what;
    EXPECT_EQ(drop_target_while_over_, -1) << c.what;
    // Run after a refusal too, so that a reading wrongly put off until later would show up in the
    // count below.
    SettleDrop();
    EXPECT_EQ(form_->ListView2->count(), 0) << c.what;
  }
  EXPECT_TRUE(box_.shown.empty()) << box_.Texts().join("; ").toStdString();
  // The picture alone, offered as a copy, is taken.
  EXPECT_TRUE(DragOverUploadList(FilesPayload({picture}), {5, 5}, true, kFileManagerActions));
  SettleDrop();
  EXPECT_EQ(Captions(form_->ListView2), QStringList{"p1.bmp"});
}

TEST_F(UploadListTest, ADroppedFileThatFailsShowsItsMessageAndTheItemsBeforeItStay) {
  PictureFolder("pics", 2);
  const std::string pics = Desktop() + "/pics";
  // The name passes the check made during the drag, so the drop is accepted and the fault comes
  // out only when the contents are read.
  test::WriteText(pics + "/broken.bmp", "this is no bitmap");
  StartWindow();
  bool restored_when_shown = false;
  // Samples the window at the moment the box appears. Checking after SettleDrop could not tell
  // whether the window was restored before the message or after it.
  box_.on_show = [&] {
    restored_when_shown =
        form_->isEnabled() && form_->FolderReady() && !form_->ProgressBar()->isVisible();
  };
  EXPECT_TRUE(DragOverUploadList(
      FilesPayload({pics + "/p2.bmp", pics + "/broken.bmp", pics + "/p1.bmp"}), {5, 5}, true));
  SettleDrop();
  EXPECT_EQ(box_.Texts(), QStringList{QString::fromStdString(test::kBmpNotValid + ".")});
  EXPECT_TRUE(restored_when_shown);
  // The order was p2, broken, p1: p2 was read before the failure and stays, while p1 comes after
  // it and is never added.
  EXPECT_EQ(Captions(form_->ListView2), QStringList{"p2.bmp"});
  EXPECT_EQ(ImageFiles->Count(), 0);
}

// While dropped files are read the window is busy as during a folder's
// pass: the tree starts no other pass, and a close stops the reading at once
// and closes the window once the drop's handler has returned.
TEST_F(UploadListTest, ACloseWhileDroppedFilesAreReadStopsThemAndClosesTheWindow) {
  PictureFolder("pics", 3);
  PictureFolder("other", 1);
  const std::string pics = Desktop() + "/pics";
  StartWindow();
  // These start as the opposite of what is expected, so the test fails if the progress bar never
  // reports 0.
  bool enabled = true, ready = true, closed_at_once = true;
  // Runs in the middle of the reading, when the bar reaches 0. Picking a folder and closing the
  // window from here hits the busy state, and only p1 gets into the list.
  QObject::connect(form_->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
    if (value != 0) return;
    enabled = form_->isEnabled();
    ready = form_->FolderReady();
    Pick("other");
    // QWidget::close returns false when the close is not carried out at once. The window goes away
    // later, which the wait at the end checks.
    closed_at_once = form_->close();
  });
  EXPECT_TRUE(DragOverUploadList(
      FilesPayload({pics + "/p1.bmp", pics + "/p2.bmp", pics + "/p3.bmp"}), {5, 5}, true));
  SettleDrop();
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(ready);
  EXPECT_FALSE(closed_at_once);
  EXPECT_EQ(Captions(form_->ListView2), QStringList{"p1.bmp"});
  EXPECT_EQ(form_->ListView1->count(), 0) << "the tree read a folder during the drop";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form_->isVisible(); })) << "the close was lost";
  EXPECT_TRUE(box_.shown.empty());
}

}  // namespace
}  // namespace pp
