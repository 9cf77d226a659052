#pragma once

#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/item_list.h"

namespace pp {

class TImageList;

// What a list view shows for one entry. The picture is the item's own copy of
// its image-list entry, so emptying the image list later does not blank it.
struct TListItem {
  QString caption;
  int image_index = -1;
  QStringList sub_items;
  // The picture file the item stands for, as the file system's bytes: a name
  // that is not valid UTF-8 would not come back the same from a QString.
  std::string path;
  QPixmap picture;
};

// A list view in icon view: 80x80 images with captions wrapped underneath,
// multi-selection shown only while the list has the focus, captions editable
// in place. Items keep the grid cell they were given: deleting leaves a
// hole, and the list never re-flows by itself.
class TListView : public QListWidget, public TItemList {
  Q_OBJECT

 public:
  explicit TListView(QWidget* parent = nullptr);

  void SetLargeImages(const TImageList* images) { large_images_ = images; }
  // Lets a left press on a selected item start a drag after 5 pixels.
  void SetAutoDrag(bool on) { auto_drag_ = on; }
  // Drops are offered to DragOver and, when accepted there, to DragDrop.
  void SetAcceptsDrops(bool on);

  // Appends an item; a missing picture is taken from the large images.
  void AppendItem(TListItem item);
  // The item at index as it was appended, its caption as edited since; an
  // empty item for an index that names none.
  const TListItem& Item(int index) const;
  std::vector<int> SelectedIndices() const override;
  void AppendCopy(const TItemList& source, int index) override;
  // The files of the selected items, in index order, each once: the same
  // picture may have been added twice, but is handed on once.
  std::vector<std::string> SelectedPaths() const;
  // The files of every item, in index order, each once.
  std::vector<std::string> Paths() const;
  // Items whose files lie under folder `from` now name them under `to`,
  // byte for byte; the captions stay as they are.
  void FolderRenamed(const std::string& from, const std::string& to);
  bool HasSelection() const;
  // Deletes the given items with one repaint at the end; the others keep
  // their places. Raises no selection events.
  void DeleteItems(std::vector<int> indices) override;
  void ClearItems();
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

  // What a drag from this list carries: the selected items' files for other
  // programs, and the list's object name, so that a drop target in the same
  // window can tell where the drag came from.
  QMimeData* DragPayload() const;
  // Puts the selected items' files on the clipboard, to be pasted as copies.
  void CopySelectedFiles() const;
  // The list of this window that a drag's payload names; nullptr for drags
  // from anything else, other programs included.
  QObject* DragSource(const QMimeData* payload) const;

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
  void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  bool AskDragOver(QDropEvent* event);
  void SetDropTarget(int row);
  void StartDrag();
  QPoint CellPosition(int cell) const;
  void DrawEmptyFocusMark();

  // What the left button pressed last, until it is released.
  enum class Press {
    kNone,           // not pressed, or not the left button
    kBackground,     // on no item: Qt's own rubber band
    kItem,           // on an item that cannot be dragged: moving does nothing
    kDragCandidate,  // on a selected item of a list that drags by itself
  };

  const TImageList* large_images_ = nullptr;
  bool auto_drag_ = false;
  Press press_ = Press::kNone;
  bool deleting_ = false;
  QPoint press_pos_;
  int drop_target_ = -1;
  int next_cell_ = 0;  // grid cell of the next item appended
  bool batch_ = false;
};

}  // namespace pp
