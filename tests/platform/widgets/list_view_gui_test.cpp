#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "platform/widgets/bitmap_image.h"
#include "platform/widgets/list_view.h"
#include "support/qimage_pixels.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace pp {
namespace {

// An image of one colour inside a border of the button face, that counts
// how often it is drawn.
class Swatch final : public TListImage {
 public:
  explicit Swatch(Rgb colour, double scale = 1) : colour_(colour), scale_(scale) {}
  double Scale() const override { return scale_; }
  void Draw(TBitmap& out, Rgb face) const override {
    ++draws;
    const int side = int(80 * scale_ + 0.5);
    out.SetSize(side, side, 24);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        out.SetPixel24(x, y, x < 4 || y < 4 || x >= side - 4 || y >= side - 4 ? face : colour_);
  }
  mutable int draws = 0;

 private:
  Rgb colour_;
  double scale_;
};

TListItem Picture(int i, Rgb colour) {
  return {"p" + std::to_string(i) + ".bmp",
          i,
          {"sub"},
          "/pics/p" + std::to_string(i) + ".bmp",
          std::make_shared<Swatch>(colour)};
}

class ListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ = std::make_unique<TListView>();
    list_->resize(517, 233);
    for (int i = 0; i < 6; ++i) list_->AppendItem(Picture(i, {uint8_t(40 * i), 0, 0}));
    list_->show();
    list_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list_.get()));
    list_->setFocus();
    QObject::connect(list_.get(), &TListView::SelectItem, [this](int row, bool selected) {
      // The state is already the new one when the event comes.
      bool now = list_->item(row)->isSelected();
      log_ << QString("%1%2%3").arg(selected ? "+" : "-").arg(row).arg(now == selected ? "" : "!");
    });
    QObject::connect(list_.get(), &TListView::SelectItemsDone, [this] { log_ << "done"; });
    QObject::connect(list_.get(), &TListView::Click, [this] { log_ << "click"; });
  }

  QPoint Center(int row) const { return list_->visualItemRect(list_->item(row)).center(); }
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = {},
             Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(list_->viewport(), button, modifiers, at);
  }

  // An editor open on a caption, after any click has had time to open one.
  bool Editing() const {
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    auto* editor = list_->viewport()->findChild<QLineEdit*>();
    return editor && editor->isVisible();
  }

  std::unique_ptr<TListView> list_;
  QStringList log_;
};

// Each change ends with one "done" after its last event, before the click.
TEST_F(ListViewTest, SelectionEventsComeOncePerChangedItemLossesFirstBeforeTheClick) {
  Click(Center(3));
  Click(Center(1));
  Click(Center(4), Qt::ControlModifier);
  Click(Center(5), Qt::ShiftModifier);
  // Shift extends the selection the way Qt does: item 1 stays selected.
  EXPECT_EQ(log_, (QStringList{"+3", "done", "click", "-3", "+1", "done", "click", "+4", "done",
                               "click", "+5", "done", "click"}));
}

// Whichever of the two items has the lower index, the last event is about the
// item that now holds the selection.
TEST_F(ListViewTest, MovingTheSelectionReportsTheLossBeforeTheGain) {
  struct Case {
    int from, to;
    bool key;  // Left or Right from `from`, or else a click on `to`
    QStringList events;
  } cases[] = {
      {2, 0, false, {"-2", "+0", "done"}},
      {0, 2, false, {"-0", "+2", "done"}},
      {2, 1, true, {"-2", "+1", "done"}},
      {1, 2, true, {"-1", "+2", "done"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << (c.key ? " by key" : ""));
    list_->clearSelection();
    Click(Center(c.from));
    log_.clear();
    if (c.key)
      QTest::keyClick(list_.get(), c.to < c.from ? Qt::Key_Left : Qt::Key_Right);
    else
      Click(Center(c.to));
    log_.removeAll("click");
    EXPECT_EQ(log_, c.events);
  }
}

// Qt may name one item among both the selected and the deselected ones of a
// change; it is reported once, with the state it ended in.
TEST_F(ListViewTest, AnItemNamedAsBothGainedAndLostIsReportedOnceByItsFinalState) {
  QItemSelectionModel* model = list_->selectionModel();
  model->select(QItemSelection(list_->model()->index(1, 0), list_->model()->index(2, 0)),
                QItemSelectionModel::ClearAndSelect);
  log_.clear();
  emit model->selectionChanged(
      QItemSelection(list_->model()->index(1, 0), list_->model()->index(3, 0)),
      QItemSelection(list_->model()->index(2, 0), list_->model()->index(4, 0)));
  EXPECT_EQ(log_, (QStringList{"-3", "-4", "+1", "+2", "done"}));
}

TEST_F(ListViewTest, BackgroundClickDeselectsAndCountsKeyboardAndRightButtonDoNot) {
  Click(Center(2));
  log_.clear();
  QTest::keyClick(list_.get(), Qt::Key_Right);
  EXPECT_EQ(log_, (QStringList{"-2", "+3", "done"}));
  Click(Center(3), {}, Qt::RightButton);
  EXPECT_EQ(log_.count("click"), 0);
  log_.clear();
  Click(QPoint(list_->viewport()->width() - 3, list_->viewport()->height() - 3));
  EXPECT_EQ(log_, (QStringList{"-3", "done", "click"}));
}

TEST_F(ListViewTest, SelectAllRaisesTheEventForEachItemNotYetSelected) {
  list_->item(2)->setSelected(true);
  log_.clear();
  list_->SelectAllItems();
  EXPECT_EQ(log_, (QStringList{"+0", "+1", "+3", "+4", "+5", "done"}));
}

TEST_F(ListViewTest, DeletingLeavesTheOtherItemsInPlaceSilentlyAndNewItemsGoAfterTheLast) {
  std::vector<QRect> before;
  for (int row = 0; row < list_->count(); ++row)
    before.push_back(list_->visualItemRect(list_->item(row)));
  list_->item(1)->setSelected(true);
  list_->item(4)->setSelected(true);
  log_.clear();
  list_->DeleteItems(list_->SelectedIndices());
  EXPECT_TRUE(log_.isEmpty());
  list_->AppendItem({"new.bmp", 9, {}, "/pics/new.bmp", nullptr});
  list_->doItemsLayout();
  ASSERT_EQ(list_->count(), 5);
  EXPECT_EQ(list_->Item(1).caption, "p2.bmp");
  EXPECT_EQ(list_->visualItemRect(list_->item(0)), before[0]);
  EXPECT_EQ(list_->visualItemRect(list_->item(1)), before[2]);
  EXPECT_EQ(list_->visualItemRect(list_->item(2)), before[3]);
  EXPECT_EQ(list_->visualItemRect(list_->item(3)), before[5]);
  QRect appended = list_->visualItemRect(list_->item(4));
  for (const QRect& taken : before) EXPECT_FALSE(appended.intersects(taken));
}

TEST_F(ListViewTest, EditingACaptionInPlaceChangesOnlyTheCaption) {
  list_->editItem(list_->item(2));
  auto* editor = list_->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits queued
  const TListItem& item = list_->Items().Item(2);
  EXPECT_EQ(item.caption, "renamed");
  EXPECT_EQ(item.path, "/pics/p2.bmp");
  EXPECT_EQ(item.image_index, 2);
  EXPECT_EQ(item.sub_items, std::vector<std::string>{"sub"});
  EXPECT_EQ(list_->item(2)->text(), "renamed");
}

// A click on one item of several selected leaves it the only one selected,
// on the release, so that the press may still start a drag of them all; it
// edits nothing. All are let go, then the item clicked is chosen, so that
// the last event names it.
TEST_F(ListViewTest, AClickOnAnItemOfASelectionSelectsItAloneOnTheRelease) {
  for (bool drags : {false, true}) {
    SCOPED_TRACE(drags ? "a list that drags" : "a list that does not drag");
    list_->SetAutoDrag(drags);
    list_->SelectAllItems();
    log_.clear();
    QTest::mousePress(list_->viewport(), Qt::LeftButton, {}, Center(3));
    EXPECT_TRUE(log_.isEmpty()) << log_.join(' ').toStdString();
    QTest::mouseRelease(list_->viewport(), Qt::LeftButton, {}, Center(3));
    EXPECT_EQ(log_,
              (QStringList{"-0", "-1", "-2", "-3", "-4", "-5", "done", "+3", "done", "click"}));
    EXPECT_EQ(list_->SelectedIndices(), std::vector<int>{3});
    EXPECT_FALSE(Editing());
  }
}

// Moving a press on an item of several selected drags them all, as it is.
TEST_F(ListViewTest, APressOnAnItemOfASelectionStillDragsThemAll) {
  list_->SetAutoDrag(true);
  list_->SelectAllItems();
  log_.clear();
  // The drag starts as the click is told.
  std::vector<int> dragged;
  QObject::connect(list_.get(), &TListView::Click, [&] { dragged = list_->SelectedIndices(); });
  const QPoint from = Center(3), to = from + QPoint(30, 0);
  QTest::mousePress(list_->viewport(), Qt::LeftButton, {}, from);
  QMouseEvent moved(QEvent::MouseMove, QPointF(to), list_->viewport()->mapToGlobal(QPointF(to)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list_->viewport(), &moved);
  EXPECT_EQ(dragged, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(log_, QStringList{"click"});
  EXPECT_EQ(list_->SelectedIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(Editing());
  // The drag takes the release on a real screen; here it is sent to end the
  // press.
  QTest::mouseRelease(list_->viewport(), Qt::LeftButton, {}, to);
}

// The caption opens for editing on F2, or on a click on the item that was
// already the only one selected; never on the click that selects it, nor on
// a double-click.
TEST_F(ListViewTest, ACaptionIsEditedOnF2OrOnALaterClickOnTheOnlySelectedItem) {
  auto close_editor = [this] {
    auto* editor = list_->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_FALSE(Editing());
  };
  Click(Center(2));
  EXPECT_FALSE(Editing()) << "the click that selects the item";
  QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, Center(2));
  EXPECT_FALSE(Editing()) << "a double-click on it";
  Click(Center(2));
  EXPECT_TRUE(Editing()) << "a later click on it";
  close_editor();
  Click(Center(4), Qt::ControlModifier);
  Click(Center(4));
  EXPECT_FALSE(Editing()) << "a click that leaves it alone of two";
  EXPECT_EQ(list_->SelectedIndices(), std::vector<int>{4});
  QTest::keyClick(list_.get(), Qt::Key_F2);
  EXPECT_TRUE(Editing()) << "F2";
}

// An empty list shows a mark where its first item would come, only while it
// has the focus; a list with items leaves the focus to Qt's own drawing.
TEST_F(ListViewTest, EmptyListWithTheFocusShowsAFocusMarkWhereTheFirstItemGoes) {
  // The viewport's pixels that are not its background colour.
  auto marked = [this] {
    QImage image = list_->viewport()->grab().toImage();
    QRgb base = list_->palette().color(QPalette::Base).rgb();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != base) bounds |= QRect(x, y, 1, 1);
    return bounds;
  };
  list_->ClearItems();
  ASSERT_TRUE(list_->hasFocus());
  QRect mark = marked();
  EXPECT_FALSE(mark.isEmpty());
  EXPECT_TRUE(QRect(0, 0, 100, 124).contains(mark))
      << mark.x() << "," << mark.y() << " " << mark.width() << "x" << mark.height();
  list_->clearFocus();
  EXPECT_TRUE(marked().isEmpty());
  list_->setFocus();
  EXPECT_FALSE(marked().isEmpty());
  list_->AppendItem({"p.bmp", 0, {}, "/pics/p.bmp", nullptr});
  list_->doItemsLayout();
  list_->ClearItems();
  EXPECT_EQ(marked(), mark) << "the mark comes back where it was once the list is empty again";
}

// Each item's image is drawn as the item is painted, over the button face
// of the moment, and painted as drawn.
TEST_F(ListViewTest, EachItemShowsItsImageDrawnOverTheButtonFace) {
  list_->clearSelection();
  const QImage shown = list_->viewport()->grab().toImage();
  const Rgb face = ButtonFaceColor();
  for (int row = 0; row < list_->count(); ++row) {
    SCOPED_TRACE(row);
    const QRect at = list_->TileRect(row);
    ASSERT_EQ(at.size(), QSize(80, 80));
    const QImage tile = shown.copy(at);
    TBitmap want;
    list_->Item(row).image->Draw(want, face);
    for (int y = 0; y < 80; y += 3)
      for (int x = 0; x < 80; x += 3) ASSERT_EQ(test::RgbAt(tile, x, y), want.PixelAt(x, y));
  }
}

// A long list draws the images of the items on screen and no others, once
// each however often they are painted; those scrolled to are drawn then.
TEST_F(ListViewTest, OnlyTheItemsOnScreenAreDrawn) {
  list_->ClearItems();
  std::vector<std::shared_ptr<Swatch>> swatches;
  for (int i = 0; i < 300; ++i) {
    swatches.push_back(std::make_shared<Swatch>(Rgb{uint8_t(i), 1, 2}));
    list_->AppendItem({"p" + std::to_string(i), i, {}, "/p/" + std::to_string(i), swatches.back()});
  }
  list_->doItemsLayout();
  auto drawn = [&] {
    std::vector<int> rows;
    for (int i = 0; i < 300; ++i) {
      EXPECT_LE(swatches[size_t(i)]->draws, 1) << i;
      if (swatches[size_t(i)]->draws > 0) rows.push_back(i);
    }
    return rows;
  };
  auto on_screen = [&] {
    std::vector<int> rows;
    for (int i = 0; i < 300; ++i)
      if (list_->viewport()->rect().intersects(list_->visualItemRect(list_->item(i))))
        rows.push_back(i);
    return rows;
  };
  list_->viewport()->repaint();
  list_->viewport()->repaint();
  EXPECT_EQ(drawn(), on_screen());
  EXPECT_FALSE(on_screen().empty());
  const std::vector<int> first_screen = on_screen();
  list_->scrollToBottom();
  list_->viewport()->repaint();
  std::vector<int> both = first_screen;
  for (int row : on_screen()) both.push_back(row);
  EXPECT_EQ(drawn(), both);
}

}  // namespace
}  // namespace pp
