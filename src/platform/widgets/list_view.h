#pragma once

#include <QIcon>
#include <QListView>
#include <QMimeData>
#include <QPixmap>
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lists/list_items.h"

namespace pp {

// A list view in icon view over its own items (a TListItems, plain data):
// 80x80 images with captions wrapped underneath, multi-selection shown only
// while the list has the focus, captions editable in place. Each image is
// drawn when its item is painted, and only a few are kept drawn, for what is
// on screen. Items keep the grid cell they were given: deleting leaves a
// hole, and the list never re-flows by itself.
class TListView : public QListView, private TListItemsWatch {
  Q_OBJECT

 public:
  explicit TListView(QWidget* parent = nullptr);
  ~TListView() override;

  // The items shown; changing them changes the list.
  TListItems& Items();
  const TListItems& Items() const;

  // Lets a left press on a selected item start a drag after 5 pixels.
  void SetAutoDrag(bool on) { auto_drag_ = on; }
  // Drops are offered to DragOver and, when accepted there, to DragDrop.
  void SetAcceptsDrops(bool on);

  void AppendItem(TListItem item) { Items().Append(std::move(item)); }
  // The item at index, its caption as edited since; an empty item for an
  // index that names none.
  const TListItem& Item(int index) const;
  int count() const { return Items().Count(); }
  std::vector<int> SelectedIndices() const;
  // The files of the selected items, in index order, each once: the same
  // picture may have been added twice, but is handed on once.
  std::vector<std::string> SelectedPaths() const;
  bool HasSelection() const;
  // Deletes the given items with one repaint at the end; the others keep
  // their places. Deleting items, however it is asked, raises no selection
  // events.
  void DeleteItems(std::vector<int> indices) { Items().Delete(std::move(indices)); }
  void ClearItems() { Items().Clear(); }
  // Selects every item in index order; SelectItem for each that was not.
  void SelectAllItems();
  // Shows no items, and stops laying them out, until EndUpdate: Qt lays
  // out every item again after each append, which would make a long batch
  // of appends cost the square of its length.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return batch_; }
  // Row of the item highlighted as drop target, -1 for none.
  int DropTarget() const { return drop_target_; }

  // The image of item `index` as the list paints it; a null pixmap for an
  // item without one.
  QPixmap Tile(int index) const;
  // Where that image is painted, in the viewport's coordinates.
  QRect TileRect(int index) const;

  // What a drag from this list carries: the selected items' files for other
  // programs, and the list's object name, so that a drop target in the same
  // window can tell where the drag came from.
  QMimeData* DragPayload() const;
  // Puts the selected items' files on the clipboard, to be pasted as copies.
  void CopySelectedFiles() const;
  // The list of this window that a drag's payload names; nullptr for drags
  // from anything else, other programs included.
  QObject* DragSource(const QMimeData* payload) const;
  // The payload of the drag over the list while DragOver or DragDrop is
  // told of it; nullptr otherwise.
  const QMimeData* DragData() const { return drag_data_; }

  // A row as a list widget hands it out, so that code written against one
  // (item(row)->setSelected(true)) reads the same.
  class Row {
   public:
    Row(const TListView& list, int row) : list_(list), row_(row) {}
    Row* operator->() { return this; }
    int row() const { return row_; }
    QString text() const { return QString::fromStdString(list_.Item(row_).caption); }
    bool isSelected() const;
    void setSelected(bool on);

   private:
    const TListView& list_;
    int row_;
  };
  Row item(int row) const { return Row(*this, row); }
  QRect visualItemRect(const Row& row) const;
  using QListView::edit;
  void editItem(const Row& row) { edit(model()->index(row.row(), 0)); }

  // Lays the items out in their own grid cells, holes included.
  void doItemsLayout() override;

 signals:
  // Once per item whose selected state changed, after the change: first every
  // item that lost the selection, then every item that gained it, each group
  // in index order.
  void SelectItem(int index, bool selected);
  // Once after the last SelectItem of one selection change, when the
  // handlers of all its events have run.
  void SelectItemsDone();
  // A left press and release on an item or the background, or a drag start.
  void Click();
  void DragOver(QObject* source, QPoint pos, bool& accept);
  void DragDrop(QObject* source, QPoint pos);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class Model;
  class Delegate;
  class Tiles;
  friend class Delegate;

  // The items' changes, passed on to Qt.
  void ItemsAppending(int first, int last) override;
  void ItemsAppended() override;
  void ItemsDeleting(int first, int last) override;
  void ItemsDeleted() override;
  void ItemsClearing() override;
  void ItemsCleared() override;
  void CaptionChanged(int index) override;

  // The drawn image of item index, as an icon the style paints.
  QIcon TileIcon(int index) const;
  void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  bool AskDragOver(QDropEvent* event);
  static void AcceptAsCopy(QDropEvent* event);
  void SetDropTarget(int row);
  void StartDrag();
  QPoint CellPosition(int cell) const;
  void DrawEmptyFocusMark();
  void ChooseAlone(const QModelIndex& index);

  // What the left button pressed last, until it is released.
  enum class Press {
    kNone,           // not pressed, or not the left button
    kBackground,     // on no item: Qt's own rubber band
    kItem,           // on an item that cannot be dragged: moving does nothing
    kDragCandidate,  // on a selected item of a list that drags by itself
  };

  // Holds the items: a child of the view, it outlives the view's own
  // teardown, as a list widget's model does.
  Model* model_ = nullptr;
  Delegate* delegate_ = nullptr;
  std::unique_ptr<Tiles> tiles_;
  // Per item, the grid cell it was given.
  std::vector<int> cells_;
  int next_cell_ = 0;            // grid cell of the next item appended
  std::pair<int, int> changed_;  // the items of the change being told
  bool auto_drag_ = false;
  Press press_ = Press::kNone;
  bool deleting_ = false;
  QPoint press_pos_;
  // How the item the left button pressed was selected as it went down.
  enum class PressedSelected { kNo, kAlone, kWithOthers };
  PressedSelected pressed_selected_ = PressedSelected::kNo;
  QPersistentModelIndex pressed_;
  int drop_target_ = -1;
  const QMimeData* drag_data_ = nullptr;
  bool batch_ = false;
};

}  // namespace pp
