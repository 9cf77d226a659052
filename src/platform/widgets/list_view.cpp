#include "platform/widgets/list_view.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/files/file_paths.h"
#include "platform/widgets/file_payload.h"
#include "platform/widgets/image_list.h"

namespace pp {

namespace {

constexpr int kIconSide = TImageList::kSide;
// One grid cell: the image with room for about three lines of caption.
constexpr QSize kCell(100, 124);
constexpr int kDragDistance = 5;
const char kDragMime[] = "application/x-photopick-list-items";
// Other programs may copy or link the files, never move them: a drop must
// not be able to take a picture off the user's disk.
constexpr Qt::DropActions kDragActions = Qt::CopyAction | Qt::LinkAction;

// Draws selected items as selected only while their list has the focus, and
// keeps a long caption inside its grid cell.
class ItemDelegate : public QStyledItemDelegate {
 public:
  explicit ItemDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    return hint.boundedTo(kCell - QSize(4, 4));
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!view_->hasFocus()) option->state &= ~QStyle::State_Selected;
  }

 private:
  QAbstractItemView* view_;
};

// A row of the list: the item as it was appended, and its grid cell.
class Row : public QListWidgetItem {
 public:
  Row(TListItem item, int cell)
      : QListWidgetItem(QIcon(item.picture), item.caption), item_(std::move(item)), cell_(cell) {
    setFlags(flags() | Qt::ItemIsEditable);
  }

  const TListItem& Item() const { return item_; }
  int Cell() const { return cell_; }
  void SetPath(std::string path) { item_.path = std::move(path); }

  // A caption edited in place is the item's caption from then on.
  void setData(int role, const QVariant& value) override {
    QListWidgetItem::setData(role, value);
    if (role == Qt::EditRole || role == Qt::DisplayRole) item_.caption = text();
  }

 private:
  TListItem item_;
  int cell_;
};

const Row* RowOf(const QListWidgetItem* item) { return static_cast<const Row*>(item); }
Row* RowOf(QListWidgetItem* item) { return static_cast<Row*>(item); }

}  // namespace

TListView::TListView(QWidget* parent) : QListWidget(parent) {
  setViewMode(QListView::IconMode);
  setIconSize(QSize(kIconSide, kIconSide));
  // Free movement is what lets every item keep its own place; the user still
  // cannot move items, as all drags and drops are handled here.
  setMovement(QListView::Free);
  setDragEnabled(false);
  SetAcceptsDrops(false);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Fixed);
  setWordWrap(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setItemDelegate(new ItemDelegate(this));
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TListView::OnSelectionChanged);
}

void TListView::SetAcceptsDrops(bool on) {
  // The view's own drop handling is never used; the viewport must still
  // accept drops for ours to be asked.
  setAcceptDrops(on);
  viewport()->setAcceptDrops(on);
}

void TListView::AppendItem(TListItem item) {
  if (item.picture.isNull() && large_images_ && item.image_index >= 0 &&
      item.image_index < large_images_->Count())
    item.picture = large_images_->At(item.image_index);
  addItem(new Row(std::move(item), next_cell_++));
}

const TListItem& TListView::Item(int index) const {
  static const TListItem kNone;
  const QListWidgetItem* row = item(index);
  return row ? RowOf(row)->Item() : kNone;
}

void TListView::AppendCopy(const TItemList& source, int index) {
  if (auto* list = dynamic_cast<const TListView*>(&source)) AppendItem(list->Item(index));
}

std::vector<int> TListView::SelectedIndices() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::string> TListView::SelectedPaths() const {
  std::vector<std::string> paths;
  for (int row : SelectedIndices()) paths.push_back(Item(row).path);
  return EachOnce(paths);
}

std::vector<std::string> TListView::Paths() const {
  std::vector<std::string> paths;
  for (int row = 0; row < count(); ++row) paths.push_back(Item(row).path);
  return EachOnce(paths);
}

void TListView::FolderRenamed(const std::string& from, const std::string& to) {
  for (int row = 0; row < count(); ++row)
    if (std::optional<std::string> moved = PathAfterRename(Item(row).path, from, to))
      RowOf(item(row))->SetPath(std::move(*moved));
}

bool TListView::HasSelection() const { return selectionModel()->hasSelection(); }

void TListView::DeleteItems(std::vector<int> indices) {
  std::sort(indices.begin(), indices.end(), std::greater<int>());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  bool was_enabled = updatesEnabled();
  setUpdatesEnabled(false);
  deleting_ = true;
  for (int row : indices) delete takeItem(row);
  deleting_ = false;
  if (count() == 0) next_cell_ = 0;
  setUpdatesEnabled(was_enabled);
}

void TListView::ClearItems() {
  deleting_ = true;
  clear();
  deleting_ = false;
  next_cell_ = 0;
}

void TListView::SelectAllItems() { selectAll(); }

void TListView::BeginUpdate() {
  batch_ = true;
  viewport()->update();
}

void TListView::EndUpdate() {
  batch_ = false;
  doItemsLayout();
  viewport()->update();
}

void TListView::OnSelectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
  if (deleting_) return;
  std::vector<int> rows;
  for (const QModelIndex& index : selected.indexes()) rows.push_back(index.row());
  for (const QModelIndex& index : deselected.indexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // Grouped by the state each item ended in, which also settles an item that
  // Qt lists as both selected and deselected. Losses come first so that the
  // last event is about an item that holds the selection: handlers that show
  // the item of the latest event then end on what the user went to.
  std::vector<int> lost, gained;
  for (int row : rows)
    (selectionModel()->isSelected(model()->index(row, 0)) ? gained : lost).push_back(row);
  for (int row : lost) emit SelectItem(row, false);
  for (int row : gained) emit SelectItem(row, true);
  if (!rows.empty()) emit SelectItemsDone();
}

QPoint TListView::CellPosition(int cell) const {
  // Counted without the vertical scroll bar, so that its coming and going
  // never moves the items to another grid.
  int inner = width() - 2 * frameWidth();
  int columns = std::max(1, inner / kCell.width());
  return QPoint(cell % columns * kCell.width(), cell / columns * kCell.height());
}

void TListView::doItemsLayout() {
  if (batch_) return;
  QListWidget::doItemsLayout();
  for (int row = 0; row < count(); ++row) {
    QModelIndex index = model()->index(row, 0);
    QPoint cell = CellPosition(RowOf(item(row))->Cell());
    int width = std::min(rectForIndex(index).width(), kCell.width());
    setPositionForIndex(cell + QPoint((kCell.width() - width) / 2, 2), index);
  }
}

void TListView::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  QPoint pos = event->position().toPoint();
  QModelIndex index = indexAt(pos);
  bool modified = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  if (event->button() != Qt::LeftButton)
    press_ = Press::kNone;
  else if (!index.isValid())
    press_ = Press::kBackground;
  else if (auto_drag_ && !modified && selectionModel()->isSelected(index))
    press_ = Press::kDragCandidate;
  else
    press_ = Press::kItem;
  press_pos_ = pos;
}

void TListView::mouseMoveEvent(QMouseEvent* event) {
  // A press on an item never rubber-bands; it may only start a drag.
  const bool on_item = press_ == Press::kItem || press_ == Press::kDragCandidate;
  if (!on_item || !(event->buttons() & Qt::LeftButton)) {
    QListWidget::mouseMoveEvent(event);
    return;
  }
  QPoint moved = event->position().toPoint() - press_pos_;
  if (press_ == Press::kDragCandidate &&
      (std::abs(moved.x()) >= kDragDistance || std::abs(moved.y()) >= kDragDistance)) {
    press_ = Press::kNone;
    StartDrag();
  }
}

void TListView::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  bool click = press_ != Press::kNone && event->button() == Qt::LeftButton;
  press_ = Press::kNone;
  if (click) emit Click();
}

QMimeData* TListView::DragPayload() const {
  auto* payload = new QMimeData;
  QByteArray source =
      QByteArray::number(QCoreApplication::applicationPid()) + ' ' + objectName().toUtf8();
  payload->setData(kDragMime, source);
  AddFiles(*payload, SelectedPaths());
  return payload;
}

void TListView::CopySelectedFiles() const {
  if (!HasSelection()) return;
  auto* payload = new QMimeData;
  AddCopiedFiles(*payload, SelectedPaths());
  QGuiApplication::clipboard()->setMimeData(payload);
}

QObject* TListView::DragSource(const QMimeData* payload) const {
  if (!payload || !payload->hasFormat(kDragMime)) return nullptr;
  QByteArray source = payload->data(kDragMime);
  int space = source.indexOf(' ');
  if (space < 0 || source.left(space) != QByteArray::number(QCoreApplication::applicationPid()))
    return nullptr;
  QString name = QString::fromUtf8(source.mid(space + 1));
  if (name.isEmpty()) return nullptr;
  return window()->findChild<TListView*>(name);
}

void TListView::StartDrag() {
  emit Click();
  auto* drag = new QDrag(this);
  drag->setMimeData(DragPayload());
  std::vector<int> rows = SelectedIndices();
  if (rows.size() == 1) {
    drag->setPixmap(Item(rows[0]).picture);
    drag->setHotSpot(QPoint(kIconSide / 2, kIconSide / 2));
  }
  drag->exec(kDragActions, Qt::CopyAction);
}

void TListView::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  viewport()->update();
}

void TListView::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}

bool TListView::AskDragOver(QDropEvent* event) {
  bool accept = false;
  emit DragOver(DragSource(event->mimeData()), event->position().toPoint(), accept);
  return accept;
}

void TListView::SetDropTarget(int row) {
  if (row == drop_target_) return;
  drop_target_ = row;
  viewport()->update();
}

void TListView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TListView::dragMoveEvent(QDragMoveEvent* event) {
  if (AskDragOver(event)) {
    // The items move between our lists whatever the action; what matters is
    // that it is one the drag offers, or the drop would be refused.
    event->acceptProposedAction();
    SetDropTarget(indexAt(event->position().toPoint()).row());
  } else {
    event->ignore();
    SetDropTarget(-1);
  }
}

void TListView::dragLeaveEvent(QDragLeaveEvent*) { SetDropTarget(-1); }

void TListView::dropEvent(QDropEvent* event) {
  SetDropTarget(-1);
  if (!AskDragOver(event)) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  emit DragDrop(DragSource(event->mimeData()), event->position().toPoint());
}

void TListView::paintEvent(QPaintEvent* event) {
  // During a batch the list shows as it was emptied, its items not yet laid
  // out; it is still painted, so that what the screen shows is never stale
  // or blank.
  if (batch_) {
    QPainter(viewport()).fillRect(event->rect(), palette().color(QPalette::Base));
    return;
  }
  QListWidget::paintEvent(event);
  if (count() == 0 && hasFocus()) DrawEmptyFocusMark();
  if (drop_target_ < 0) return;
  QPainter painter(viewport());
  QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
  highlight.setAlpha(110);
  painter.fillRect(visualRect(model()->index(drop_target_, 0)), highlight);
}

void TListView::DrawEmptyFocusMark() {
  // Without items Qt shows nothing for the focus; the mark sits where the
  // first item would, drawn whatever moved the focus here, so that a
  // keyboard user can see where the keys go.
  QPainter painter(viewport());
  QStyleOptionFocusRect mark;
  mark.initFrom(this);
  mark.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
  mark.rect = QRect(CellPosition(0), kCell).adjusted(2, 2, -2, -2);
  mark.backgroundColor = palette().color(QPalette::Base);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
}

}  // namespace pp
