/*
 * Drives the main window through folder picks and checks that the list view, its image list and
 * the global ImageFiles agree afterwards. The tests lay out their folders on disk first, then call
 * StartWindow, then Pick. A pick runs the whole thumbnail pass before it returns, so the checks
 * can follow it directly. State during the pass is seen only from hooks: the progress bar's signal
 * and the message box's on_show.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "app/window_fixture.h"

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
      // Names get red values 10, 50, 90, 130 in the order given; an eighth would wrap from 290 to
      // 34.
      shade = uint8_t(shade + 40);
    }
    return folder;
  }
};

TEST_F(ThumbnailPassTest, FolderPickFillsCatalogueItemsAndImagesInStep) {
  std::string folder = PictureFolder("pics", {"b.bmp", "a.BMP", "c10.bmp", "c9.bmp"});
  test::WriteText(folder + "/notes.txt", "not a picture");
  StartWindow();
  Pick("pics");
  // The digits compare as numbers, so c9 comes before c10. The upper-case extension is accepted
  // and notes.txt is left out.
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
    // The picture's own colour sits in the middle of its tile.
    QImage tile = form_->ImageList1->At(k).toImage();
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
  // Had the three images of the first folder stayed in the image list, this index would be 3.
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
  // The folder exists while the window starts and vanishes just before its pick. It has to be
  // empty, because remove() throws on a folder that has contents.
  std::filesystem::remove(gone);
  Pick("gone");
  EXPECT_EQ(Captions(form_->ListView1), (QStringList{"a.bmp", "b.bmp"}));
  Pick("Computer");
  EXPECT_EQ(Captions(form_->ListView1), (QStringList{"a.bmp", "b.bmp"}));
  EXPECT_EQ(ImageFiles->Count(), 2);
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(ThumbnailPassTest, PassDisablesWindowCountsProgressAndIgnoresFolderChangesAndClosing) {
  PictureFolder("pics", {"a.bmp", "b.bmp", "c.bmp"});
  PictureFolder("other", {"z.bmp"});
  StartWindow();
  struct Seen {
    int value, maximum;
    bool visible, enabled, ready, repainting, hourglass;
  };
  std::vector<Seen> seen;
  bool closed_during_pass = true;
  // The lambda runs inside the bar's signal, so each record shows the window in mid-pass. The bar
  // signals only changed values: three files give 0, 1 and 2.
  QObject::connect(form_->ProgressBar(), &QProgressBar::valueChanged, [&](int value) {
    QProgressBar* bar = form_->ProgressBar();
    QCursor* cursor = QApplication::overrideCursor();
    seen.push_back({value, bar->maximum(), bar->isVisible(), form_->isEnabled(),
                    form_->FolderReady(), form_->ListView1->updatesEnabled(),
                    cursor && cursor->shape() == Qt::WaitCursor});
    // A nested pass would add records to seen and leave z.bmp in the list.
    if (value == 1) Pick("other");  // arrives while the pass runs
    // The flag starts out true, so the test also fails if the bar never reaches 2.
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
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(form_->ProgressBar()->isVisible());
  EXPECT_TRUE(form_->isEnabled());
  EXPECT_TRUE(form_->FolderReady());
  EXPECT_TRUE(form_->ListView1->updatesEnabled());
  // Override cursors stack in Qt, so null here means that each one set was also restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ThumbnailPassTest, CorruptPictureEndsPassThereAndTheWindowIsRestoredBeforeTheBox) {
  std::string folder = PictureFolder("pics", {"a.bmp", "c.bmp"});
  test::WriteText(folder + "/b.bmp", "this is no bitmap");
  PictureFolder("next", {"n.bmp"});
  StartWindow();
  bool restored_when_shown = false;
  // Sampled at the moment the box appears, since checks after Pick could not tell whether the
  // window was restored before or after it.
  box_.on_show = [&] {
    restored_when_shown = form_->isEnabled() && form_->FolderReady() &&
                          !form_->ProgressBar()->isVisible() &&
                          form_->ListView1->updatesEnabled() && !QApplication::overrideCursor();
  };
  Pick("pics");
  EXPECT_EQ(box_.Texts(), QStringList{"Bitmap image is not valid."});
  EXPECT_TRUE(restored_when_shown);
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"a.bmp"});
  EXPECT_EQ(form_->ImageList1->Count(), 1);
  // The catalogue holds all three names because the folder is listed before decoding starts; only
  // the tiles stop at b.bmp.
  EXPECT_EQ(ImageFiles->Count(), 3);
  Pick("next");
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"n.bmp"});
  EXPECT_EQ(box_.shown.size(), 1u);
}

TEST_F(ThumbnailPassTest, UnreadableEntryNamedLikeAPictureReportsTheFileAndKeepsEarlierTiles) {
  std::string folder = PictureFolder("pics", {"a.bmp"});
  // A directory passes the listing by its name and fails only when it is opened as a file.
  std::filesystem::create_directory(folder + "/b.jpg");
  StartWindow();
  Pick("pics");
  ASSERT_EQ(box_.shown.size(), 1u);
  // Only the start is compared, which leaves the reason that follows the path open.
  EXPECT_TRUE(box_.shown[0].text.startsWith(
      QString::fromStdString("Cannot open file \"" + folder + "/b.jpg\". ")))
      << box_.shown[0].text.toStdString();
  EXPECT_EQ(Captions(form_->ListView1), QStringList{"a.bmp"});
  EXPECT_TRUE(form_->isEnabled());
}

}  // namespace
}  // namespace pp
