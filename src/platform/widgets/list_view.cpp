#include "platform/widgets/list_view.h"

#include <QAbstractListModel>
#include <QApplication>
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
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/widgets/bitmap_image.h"
#include "platform/widgets/file_payload.h"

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
// Drawn images kept for each list: a few screens' worth.
constexpr size_t kTilesKept = 64;

}  // namespace

// The items, as Qt's views ask for them: a caption to show and edit, and
// the flags a list widget's items have. The image is the delegate's.
class TListView::Model final : public QAbstractListModel {
 public:
  explicit Model(QObject* parent) : QAbstractListModel(parent) {}

  TListItems items;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : items.Count();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= items.Count()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return QString::fromStdString(items.Item(index.row()).caption);
  }
  // A caption edited in place is the item's caption from then on.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || index.row() >= items.Count()) return false;
    if (role != Qt::DisplayRole && role != Qt::EditRole) return false;
    items.SetCaption(index.row(), value.toString().toStdString());
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
           Qt::ItemIsDragEnabled | Qt::ItemIsEditable;
  }

  using QAbstractItemModel::beginInsertRows;
  using QAbstractItemModel::beginRemoveRows;
  using QAbstractItemModel::beginResetModel;
  using QAbstractItemModel::endInsertRows;
  using QAbstractItemModel::endRemoveRows;
  using QAbstractItemModel::endResetModel;
};

// Paints each item as a list widget paints an item with an icon, the icon
// being the item's image drawn now (or kept from a recent paint); draws
// selected items as selected only while their list has the focus, and keeps
// a long caption inside its grid cell. Sizes are taken without drawing any
// image: every image is the same size.
class TListView::Delegate final : public QStyledItemDelegate {
 public:
  explicit Delegate(TListView* view) : QStyledItemDelegate(view), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    return hint.boundedTo(kCell - QSize(4, 4));
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.icon = view_->TileIcon(index.row());
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  }

  // The option that item is painted with, for its geometry.
  void Prepare(QStyleOptionViewItem* option, const QModelIndex& index) const {
    initStyleOption(option, index);
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(kIconSide, kIconSide);
    if (!view_->hasFocus()) option->state &= ~QStyle::State_Selected;
  }

 private:
  TListView* view_;
};

// The images last drawn, the least recently painted dropped first. An image
// is drawn again over another button face.
class TListView::Tiles {
 public:
  struct Drawn {
    QPixmap pixmap;
    QIcon icon;
  };

  const Drawn& Get(const std::shared_ptr<const TListImage>& image, Rgb face) {
    ++clock_;
    for (Entry& entry : entries_)
      if (entry.image == image && entry.face == face) {
        entry.used = clock_;
        return entry.drawn;
      }
    if (entries_.size() >= kTilesKept)
      entries_.erase(
          std::min_element(entries_.begin(), entries_.end(),
                           [](const Entry& a, const Entry& b) { return a.used < b.used; }));
    image->Draw(tile_, face);
    // Kept in the tile's own three bytes a pixel: painting converts them
    // exactly, and at the resolution they were drawn for.
    QPixmap pixmap =
        QPixmap::fromImage(ToQImage(tile_, QImage::Format_RGB888), Qt::NoFormatConversion);
    pixmap.setDevicePixelRatio(image->Scale());
    entries_.push_back({image, face, {pixmap, QIcon(pixmap)}, clock_});
    return entries_.back().drawn;
  }

 private:
  struct Entry {
    std::shared_ptr<const TListImage> image;
    Rgb face;
    Drawn drawn;
    uint64_t used;
  };
  std::vector<Entry> entries_;
  uint64_t clock_ = 0;
  TBitmap tile_;
};

TListView::TListView(QWidget* parent)
    : QListView(parent), model_(new Model(this)), tiles_(std::make_unique<Tiles>()) {
  model_->items.Watch(this);
  setModel(model_);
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
  delegate_ = new Delegate(this);
  setItemDelegate(delegate_);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TListView::OnSelectionChanged);
}

TListView::~TListView() { model_->items.Watch(nullptr); }

TListItems& TListView::Items() { return model_->items; }
const TListItems& TListView::Items() const { return model_->items; }

void TListView::SetAcceptsDrops(bool on) {
  // The view's own drop handling is never used; the viewport must still
  // accept drops for ours to be asked.
  setAcceptDrops(on);
  viewport()->setAcceptDrops(on);
}

// The cells follow the items as Qt sees them: as they were until the end of
// a change is told, as they are from then on.
void TListView::ItemsAppending(int first, int last) {
  changed_ = {first, last};
  model_->beginInsertRows({}, first, last);
}

void TListView::ItemsAppended() {
  for (int row = changed_.first; row <= changed_.second; ++row) cells_.push_back(next_cell_++);
  model_->endInsertRows();
}

void TListView::ItemsDeleting(int first, int last) {
  deleting_ = true;
  changed_ = {first, last};
  model_->beginRemoveRows({}, first, last);
}

void TListView::ItemsDeleted() {
  cells_.erase(cells_.begin() + changed_.first, cells_.begin() + changed_.second + 1);
  if (cells_.empty()) next_cell_ = 0;
  model_->endRemoveRows();
  deleting_ = false;
}

void TListView::ItemsClearing() {
  deleting_ = true;
  model_->beginResetModel();
}

void TListView::ItemsCleared() {
  cells_.clear();
  next_cell_ = 0;
  model_->endResetModel();
  deleting_ = false;
}

void TListView::CaptionChanged(int index) {
  const QModelIndex changed = model_->index(index, 0);
  emit model_->dataChanged(changed, changed);
}

const TListItem& TListView::Item(int index) const {
  static const TListItem kNone;
  return index >= 0 && index < count() ? Items().Item(index) : kNone;
}

QIcon TListView::TileIcon(int index) const {
  const TListItem& item = Item(index);
  if (!item.image) return {};
  return tiles_->Get(item.image, ButtonFaceColor()).icon;
}

QPixmap TListView::Tile(int index) const {
  const TListItem& item = Item(index);
  if (!item.image) return {};
  return tiles_->Get(item.image, ButtonFaceColor()).pixmap;
}

QRect TListView::TileRect(int index) const {
  const QModelIndex at = model_->index(index, 0);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(at);
  delegate_->Prepare(&option, at);
  return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

bool TListView::Row::isSelected() const {
  return list_.selectionModel()->isSelected(list_.model()->index(row_, 0));
}

void TListView::Row::setSelected(bool on) {
  list_.selectionModel()->select(list_.model()->index(row_, 0),
                                 on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QRect TListView::visualItemRect(const Row& row) const {
  return visualRect(model_->index(row.row(), 0));
}

std::vector<int> TListView::SelectedIndices() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::string> TListView::SelectedPaths() const {
  return Items().Paths(SelectedIndices());
}

bool TListView::HasSelection() const { return selectionModel()->hasSelection(); }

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
  QListView::doItemsLayout();
  for (int row = 0; row < count(); ++row) {
    QModelIndex index = model()->index(row, 0);
    QPoint cell = CellPosition(cells_[size_t(row)]);
    int width = std::min(rectForIndex(index).width(), kCell.width());
    setPositionForIndex(cell + QPoint((kCell.width() - width) / 2, 2), index);
  }
}

// Only a click on the item that was already the one selected opens its
// caption for editing, as in a desktop's file lists; a click on an item of
// several selected chooses it alone.
bool TListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (trigger == SelectedClicked && pressed_selected_ != PressedSelected::kAlone) return false;
  return QListView::edit(index, trigger, event);
}

void TListView::mousePressEvent(QMouseEvent* event) {
  pressed_ = indexAt(event->position().toPoint());
  const QItemSelection selection = selectionModel()->selection();
  if (!pressed_.isValid() || !selection.contains(pressed_))
    pressed_selected_ = PressedSelected::kNo;
  else if (selection.size() == 1 && selection.first().height() == 1)
    pressed_selected_ = PressedSelected::kAlone;
  else
    pressed_selected_ = PressedSelected::kWithOthers;
  QListView::mousePressEvent(event);
  QPoint pos = event->position().toPoint();
  const QModelIndex index = pressed_;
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
    QListView::mouseMoveEvent(event);
    return;
  }
  QPoint moved = event->position().toPoint() - press_pos_;
  if (press_ == Press::kDragCandidate &&
      (std::abs(moved.x()) >= kDragDistance || std::abs(moved.y()) >= kDragDistance)) {
    press_ = Press::kNone;
    StartDrag();
  }
}

// The press left a selection of several alone, so that it could be dragged;
// a release on the same item, with no drag in between, chooses that item.
void TListView::mouseReleaseEvent(QMouseEvent* event) {
  const bool on_item = press_ == Press::kItem || press_ == Press::kDragCandidate;
  const bool modified = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  if (on_item && pressed_selected_ == PressedSelected::kWithOthers && !modified &&
      event->button() == Qt::LeftButton && indexAt(event->position().toPoint()) == pressed_)
    ChooseAlone(pressed_);
  QListView::mouseReleaseEvent(event);
  bool click = press_ != Press::kNone && event->button() == Qt::LeftButton;
  press_ = Press::kNone;
  if (click) emit Click();
}

// Told as two changes, as a desktop list tells it: every item let go, then
// the one clicked chosen. The last event is then about the item the user
// went to, which a single change would not name, as it stays selected.
void TListView::ChooseAlone(const QModelIndex& index) {
  selectionModel()->clearSelection();
  selectionModel()->select(index, QItemSelectionModel::Select);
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
    drag->setPixmap(Tile(rows[0]));
    drag->setHotSpot(QPoint(kIconSide / 2, kIconSide / 2));
  }
  drag->exec(kDragActions, Qt::CopyAction);
}

void TListView::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  viewport()->update();
}

void TListView::focusOutEvent(QFocusEvent* event) {
  QListView::focusOutEvent(event);
  viewport()->update();
}

bool TListView::AskDragOver(QDropEvent* event) {
  // Only a copy or a link: a drop taken as a move would have the program
  // the files came from delete them.
  if (!(event->possibleActions() & kDragActions)) return false;
  bool accept = false;
  drag_data_ = event->mimeData();
  emit DragOver(DragSource(event->mimeData()), event->position().toPoint(), accept);
  drag_data_ = nullptr;
  return accept;
}

void TListView::AcceptAsCopy(QDropEvent* event) {
  event->setDropAction(event->possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
  event->accept();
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
    AcceptAsCopy(event);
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
  AcceptAsCopy(event);
  drag_data_ = event->mimeData();
  emit DragDrop(DragSource(event->mimeData()), event->position().toPoint());
  drag_data_ = nullptr;
}

void TListView::paintEvent(QPaintEvent* event) {
  // During a batch the list shows as it was emptied, its items not yet laid
  // out; it is still painted, so that what the screen shows is never stale
  // or blank.
  if (batch_) {
    QPainter(viewport()).fillRect(event->rect(), palette().color(QPalette::Base));
    return;
  }
  QListView::paintEvent(event);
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
