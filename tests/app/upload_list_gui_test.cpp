/*
 * Drives the real main window with synthetic mouse and drag events and checks how pictures pass
 * from the file list, `ListView1`, to the upload list, `ListView2`. The tests pick a folder in the
 * tree, which fills both the file list and the `ImageFiles` catalogue, then select rows and add
 * them with `Button2` or by a drop. An added picture leaves the file list and the catalogue
 * together, so row and catalogue index must keep naming the same file. Paths and captions are
 * compared at the end, along with the tiles and the preview where these matter.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "app/upload_fixture.h"

namespace pp {
namespace {

using test::UploadListTest;

TEST_F(UploadListTest, AddMovesSelectedItemsInOrderAndKeepsCatalogueAlignedAndPlacesEmpty) {
  PictureFolder("pics", 5);
  StartWindow();
  Pick("pics");
  ListClicked = true;  // selection events while items go must not disturb the move
  // Taken before the move, because the rows are renumbered by it: old rows 0, 2 and 4 become 0, 1
  // and 2, and each tile must still stand where it stood.
  QRect place0 = form_->ListView1->visualItemRect(form_->ListView1->item(0));
  QRect place2 = form_->ListView1->visualItemRect(form_->ListView1->item(2));
  QRect place4 = form_->ListView1->visualItemRect(form_->ListView1->item(4));
  // Given in reverse, yet p2 must arrive before p4: the items are added in row order.
  Select(form_->ListView1, {3, 1});
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  EXPECT_EQ(Captions(form_->ListView2), (QStringList{"p2.bmp", "p4.bmp"}));
  // Row 1 held p2 and row 3 held p4, and both keep those image indexes in the upload list, though
  // they are rows 0 and 1 there.
  EXPECT_EQ(form_->ListView2->Item(0).image_index, 1);
  EXPECT_EQ(form_->ListView2->Item(1).image_index, 3);
  EXPECT_EQ(Captions(form_->ListView1), (QStringList{"p1.bmp", "p3.bmp", "p5.bmp"}));
  EXPECT_EQ(FileNames(Catalogue()), (std::vector<std::string>{"p1.bmp", "p3.bmp", "p5.bmp"}));
  // Deleting from the list and the catalogue in different orders would leave equal counts but
  // mismatched rows, so the paths are compared row by row.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(form_->ListView1->Item(k).path, ImageFiles->Path(k));
  // Pending events and a forced layout come first, so that a tile which would slide into a gap
  // only at the next layout is caught.
  QApplication::processEvents();
  form_->ListView1->doItemsLayout();
  EXPECT_EQ(form_->ListView1->visualItemRect(form_->ListView1->item(0)), place0);
  EXPECT_EQ(form_->ListView1->visualItemRect(form_->ListView1->item(1)), place2);
  EXPECT_EQ(form_->ListView1->visualItemRect(form_->ListView1->item(2)), place4);
  // Two items left the file list, but no image did: dropping one would shift the indexes after it.
  EXPECT_EQ(form_->ImageList1->Count(), 5);
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(UploadListTest, AddWithNothingSelectedDoesNothing) {
  PictureFolder("pics", 2);
  StartWindow();
  Pick("pics");
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  EXPECT_EQ(form_->ListView2->count(), 0);
  EXPECT_EQ(ImageFiles->Count(), 2);
  // The same goes for a drag made with nothing selected. Only the unchanged counts are checked,
  // not whether the drop is accepted.
  DragOverUploadList(form_->ListView1->DragPayload(), {5, 5}, true);
  EXPECT_EQ(form_->ListView2->count(), 0);
  EXPECT_EQ(ImageFiles->Count(), 2);
}

TEST_F(UploadListTest, DropFromTheFileListAppendsTheWholeSelectionAtTheEnd) {
  PictureFolder("pics", 4);
  StartWindow();
  Pick("pics");
  // p1 goes over first, so that the upload list has an item for the drag to hover over.
  Select(form_->ListView1, {0});
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  Select(form_->ListView1, {0, 2});  // p2 and p4 now
  EXPECT_TRUE(
      DragOverUploadList(form_->ListView1->DragPayload(), Center(form_->ListView2, 0), true));
  // The hovered row 0 is marked as the target during the drag, yet it does not decide the
  // position: p1 stays first, and p2 and p4 follow it. The mark is gone after the drop.
  EXPECT_EQ(drop_target_while_over_, 0);
  EXPECT_EQ(accepted_action_, Qt::CopyAction);  // what our drags offer, not a move
  EXPECT_EQ(form_->ListView2->DropTarget(), -1);
  EXPECT_EQ(Captions(form_->ListView2), (QStringList{"p1.bmp", "p2.bmp", "p4.bmp"}));
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"p3.bmp"});
  EXPECT_EQ(FileNames(Catalogue()), std::vector<std::string>{"p3.bmp"});
}

TEST_F(UploadListTest, DropsFromAnywhereButTheFileListAreRefused) {
  PictureFolder("pics", 3);
  StartWindow();
  Pick("pics");
  Select(form_->ListView1, {0});
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // After p1 has moved, row 0 is p2. With a selection in both lists, a drop accepted by mistake
  // would have something to move and would show in the captions below.
  Select(form_->ListView1, {0});
  Select(form_->ListView2, {0});
  auto text = [] {
    auto* data = new QMimeData;
    data->setText("p2.bmp");
    return data;
  };
  auto foreign = [] {  // our format, but from another process
    auto* data = new QMimeData;
    data->setData("application/x-photopick-list-items", "1 ListView1");
    return data;
  };
  struct Case {
    const char* what;
    QMimeData* payload;
  } cases[] = {{"upload list onto itself", form_->ListView2->DragPayload()},
               {"plain text", text()},
               {"another program", foreign()}};
  for (const Case& c : cases) {
    EXPECT_FALSE(DragOverUploadList(c.payload, Center(form_->ListView2, 0), true)) << c.what;
    // A refused drag must not mark a row either, even though it is held over the middle of an
    // existing item.
    EXPECT_EQ(drop_target_while_over_, -1) << c.what;
  }
  EXPECT_EQ(Captions(form_->ListView2), QStringList{"p1.bmp"});
  EXPECT_EQ(Captions(form_->ListView1), (QStringList{"p2.bmp", "p3.bmp"}));
  EXPECT_EQ(ImageFiles->Count(), 2);
}

TEST_F(UploadListTest, DragStartsAfterFivePixelsFromASelectedItemAndCountsAsAClick) {
  PictureFolder("pics", 3);
  StartWindow();
  Pick("pics");
  QSignalSpy clicks(form_->ListView1, &TListView::Click);
  Select(form_->ListView1, {0});
  // Row 2 is not selected yet. The press alone selects it and drops row 0 from the selection,
  // before any movement.
  QPoint at = Center(form_->ListView1, 2);
  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  EXPECT_EQ(form_->ListView1->SelectedIndices(), std::vector<int>{2});
  // The distance counts per axis: 4 and 4 stay below five, although together they make 8, or about
  // 5.7 along the diagonal. The next move, 0 and 5, reaches the limit.
  Mouse(QEvent::MouseMove, at + QPoint(4, 4), Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 0);
  Mouse(QEvent::MouseMove, at + QPoint(0, 5), Qt::LeftButton);
  // The click is raised as the drag starts, with no button release sent, and it sets `ListClicked`
  // as an ordinary click would.
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(ListClicked);

  Select(form_->ListView1, {0, 2});
  // A press on an item that is already selected leaves the others selected, so a drag can carry
  // the whole selection.
  Mouse(QEvent::MouseButtonPress, Center(form_->ListView1, 0), Qt::LeftButton);
  EXPECT_EQ(form_->ListView1->SelectedIndices(), (std::vector<int>{0, 2}));
  // Moving left by five counts too, so the sign of the offset does not matter.
  Mouse(QEvent::MouseMove, Center(form_->ListView1, 0) + QPoint(-5, 0), Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 2);
}

TEST_F(UploadListTest, NoDragWithShiftOrCtrlOrFromTheBackground) {
  PictureFolder("pics", 2);
  StartWindow();
  Pick("pics");
  QSignalSpy clicks(form_->ListView1, &TListView::Click);
  // Both items are selected, so the press lands on a selected one and 20 pixels is well past the
  // limit: only the held key can keep the drag from starting.
  Select(form_->ListView1, {0, 1});
  for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier}) {
    // The release that ends the round before is not checked for a click, so each round counts from
    // zero.
    clicks.clear();
    QPoint at = Center(form_->ListView1, 1);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, held);
    Mouse(QEvent::MouseMove, at + QPoint(20, 0), Qt::LeftButton, held);
    EXPECT_EQ(clicks.count(), 0);
    Mouse(QEvent::MouseButtonRelease, at + QPoint(20, 0), Qt::NoButton, held);
  }
  clicks.clear();
  // Five pixels in from the bottom right corner, a spot the two tiles do not reach.
  QPoint background(form_->ListView1->viewport()->width() - 5,
                    form_->ListView1->viewport()->height() - 5);
  Mouse(QEvent::MouseButtonPress, background, Qt::LeftButton);
  Mouse(QEvent::MouseMove, background - QPoint(30, 30), Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 0);
  Mouse(QEvent::MouseButtonRelease, background - QPoint(30, 30), Qt::NoButton);
  EXPECT_EQ(clicks.count(), 1);  // the release on the background is a click
}

TEST_F(UploadListTest, UploadItemsKeepTheirPicturesAndFilesAcrossFolderChanges) {
  PictureFolder("pics", 3);
  PictureFolder("other", 1);
  StartWindow();
  Pick("pics");
  Select(form_->ListView1, {1});
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // Painted while "pics" is still the open folder, as the reference for the same item after the
  // change.
  const QImage before = PaintedTile(form_->ListView2, 0);
  Pick("other");
  EXPECT_TRUE(PaintedTile(form_->ListView2, 0) == before);
  // Shows that the comparison can tell tiles apart; two blank grabs would pass the line above.
  EXPECT_FALSE(PaintedTile(form_->ListView1, 0) == before);
  // `SetUp()` clears this flag and nothing in this test clicks a list, so it is raised by hand
  // before the selection that should fill the preview.
  ListClicked = true;
  Select(form_->ListView2, {0});
  // The file list shows "other" by now, so the preview has to come from the item's own path, not
  // from the catalogue.
  EXPECT_EQ(form_->Image1->Picture().Width(), 12);  // p2 is 12 x 20
  EXPECT_TRUE(form_->Image1->isVisible());
  form_->ListView2->clearSelection();
  EXPECT_FALSE(form_->Image1->isVisible());
}

TEST_F(UploadListTest, SamePictureCanBeAddedAgainAfterItsFolderIsPickedAgain) {
  PictureFolder("pics", 2);
  Folder("other");
  StartWindow();
  Pick("pics");
  Select(form_->ListView1, {0});
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // Adding p1 took it out of the catalogue. Going to the empty folder and back makes the window
  // read "pics" again, which lists p1 once more.
  Pick("other");
  Pick("pics");
  Select(form_->ListView1, {0});
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // The upload list does not filter duplicates: both items name the same file.
  EXPECT_EQ(Captions(form_->ListView2), (QStringList{"p1.bmp", "p1.bmp"}));
  EXPECT_EQ(form_->ListView2->Item(0).path, form_->ListView2->Item(1).path);
}

TEST_F(UploadListTest, SelectAllAndRemove) {
  PictureFolder("pics", 4);
  StartWindow();
  Pick("pics");
  QTest::mouseClick(form_->Button1, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), form_->ListView1);
  EXPECT_EQ(form_->ListView1->SelectedIndices(), (std::vector<int>{0, 1, 2, 3}));
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  ASSERT_EQ(form_->ListView2->count(), 4);
  // `Button4` with no selection must remove nothing, so the selection is cleared first.
  form_->ListView2->clearSelection();
  QTest::mouseClick(form_->Button4, Qt::LeftButton);
  EXPECT_EQ(form_->ListView2->count(), 4);
  // Removing row 1 first moves p4 from row 3 to row 2. That p1 and p3 remain shows that the shift
  // does not make the wrong item go.
  Select(form_->ListView2, {1, 3});
  QTest::mouseClick(form_->Button4, Qt::LeftButton);
  EXPECT_EQ(Captions(form_->ListView2), (QStringList{"p1.bmp", "p3.bmp"}));
  QTest::mouseClick(form_->Button3, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), form_->ListView2);
  EXPECT_EQ(form_->ListView2->SelectedIndices(), (std::vector<int>{0, 1}));
  QTest::mouseClick(form_->Button4, Qt::LeftButton);
  EXPECT_EQ(form_->ListView2->count(), 0);
  EXPECT_EQ(ImageFiles->Count(), 0);  // removed pictures do not come back
}

TEST_F(UploadListTest, NamesThatAreNotUtf8StayByteExactIntoTheUploadListAndItsPreview) {
  // Latin-1 names as older systems and cameras write them; through a QString
  // the odd bytes would come back as another name.
  std::string folder = Folder("latin1");
  // A lone 0xE9 is not valid UTF-8, and 0xFF and 0xFE never occur in it. The dot also ends each
  // hex escape; a hex digit there would be read as part of it.
  const std::string added = folder + "/caf\xe9.bmp", dropped = folder + "/\xff\xfe\x80.bmp";
  // The widths differ, 17 and 6, so the preview's width tells which of the two files was opened.
  test::WriteSolidBmp(added, 17, 9, {200, 10, 10});
  test::WriteSolidBmp(dropped, 6, 13, {10, 200, 10});
  StartWindow();
  Pick("latin1");
  ASSERT_EQ(form_->ListView1->count(), 2);
  // Finds the row by the exact bytes of the path, so the test does not depend on how such names
  // sort. A miss records a failure and returns row 0.
  auto row_of = [&](const std::string& path) {
    for (int row = 0; row < form_->ListView1->count(); ++row)
      if (form_->ListView1->Item(row).path == path) return row;
    ADD_FAILURE() << "not listed: " << path;
    return 0;
  };
  ListClicked = true;
  Select(form_->ListView1, {row_of(added)});
  QTest::mouseClick(form_->Button2, Qt::LeftButton);
  // Looked up again, because adding the first file removed a row. This one goes by drag and the
  // first by button, so both ways in are covered.
  Select(form_->ListView1, {row_of(dropped)});
  EXPECT_TRUE(
      DragOverUploadList(form_->ListView1->DragPayload(), Center(form_->ListView2, 0), true));
  ASSERT_EQ(form_->ListView2->count(), 2);
  EXPECT_EQ(form_->ListView2->Item(0).path, added);
  EXPECT_EQ(form_->ListView2->Item(1).path, dropped);
  Select(form_->ListView2, {0});
  EXPECT_EQ(form_->Image1->Picture().Width(), 17);
  Select(form_->ListView2, {1});
  EXPECT_EQ(form_->Image1->Picture().Width(), 6);
  EXPECT_TRUE(form_->Image1->isVisible());
  EXPECT_TRUE(box_.shown.empty()) << box_.Texts().join("; ").toStdString();
}

}  // namespace
}  // namespace pp
