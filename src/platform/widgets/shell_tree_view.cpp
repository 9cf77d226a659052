/*
 * Shows folders as a lazily read tree and turns selection changes, renames and menu choices into
 * signals. Each node carries its path, its kind and whether its children have been read as item
 * data. Expanding a node or searching beneath it leads through FillOnce to Fill, which takes the
 * wanted children from ChildNodes and merges them with those present. Selection passes through
 * ReportSelection, which compares it with reported_ and stays silent while a ChangeBatch is open.
 * Populate has to run before OpenFolder can find a starting node.
 */
#include "platform/widgets/shell_tree_view.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QUrl>
#include <exception>
#include <map>
#include <set>
#include <utility>

#include "platform/files/files.h"
#include "platform/widgets/shell_tree_rename.h"
#include "platform/widgets/shell_tree_volumes.h"

namespace pp {
namespace {

// Holds an absolute folder path, except on the Computer node, where it is the display name.
constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
// Unset until Fill has read the node, and an unset value reads as false.
constexpr int kReadRole = Qt::UserRole + 2;

const QString kComputerName = QStringLiteral("Computer");

// Qt is built without unwind tables, so nothing may leave a slot by
// throwing: a failure in the tree's own slots is handed to the window.
template <typename Body>
void Guard(TShellTreeView& tree, Body&& body) noexcept {
  // Guard is noexcept, so a body may throw only types derived from std::exception, and slots
  // connected to Failed must not throw; anything else ends the program.
  try {
    body();
  } catch (const std::exception& e) {
    emit tree.Failed(QString::fromUtf8(e.what()));
  }
}

// Paths are compared as plain strings and by prefix, so they must share one form: "/a/b/../c/"
// becomes "/a/c".
QString CleanDir(const QString& dir) { return QDir::cleanPath(QDir(dir).absolutePath()); }

bool IsFolder(const QString& path) {
  return DirectoryExists(QFile::encodeName(path).toStdString());
}

// Nodes store full paths, so a renamed folder's whole subtree must be rewritten. With "/a/b"
// renamed to "/a/c", a child at "/a/b/d" keeps its tail "/d" and becomes "/a/c/d". Every path
// below must start with old_prefix, as only its length is used.
void Repath(QTreeWidgetItem* item, const QString& old_prefix, const QString& new_prefix) {
  QString path = item->data(0, kPathRole).toString();
  item->setData(0, kPathRole, new_prefix + path.mid(old_prefix.size()));
  for (int i = 0; i < item->childCount(); ++i) Repath(item->child(i), old_prefix, new_prefix);
}

// An item counts as within itself, and a null item is within nothing.
bool IsWithin(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
  for (; item; item = item->parent())
    if (item == ancestor) return true;
  return false;
}

}  // namespace

// Batches nest, as when Refresh calls Fill, so a depth is counted rather than a flag set.
TShellTreeView::ChangeBatch::ChangeBatch(TShellTreeView* tree) : tree_(tree) {
  ++tree_->batch_depth_;
}

// Being a destructor, this also restores the depth when reading a folder throws; otherwise Change
// would stay muted.
TShellTreeView::ChangeBatch::~ChangeBatch() {
  if (--tree_->batch_depth_ == 0) tree_->ReportSelection();
}

TShellTreeView::TShellTreeView(QWidget* parent, const QString& desktop_dir, const QString& home_dir)
    : QTreeWidget(parent),
      desktop_dir_(CleanDir(desktop_dir.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                : desktop_dir)),
      home_dir_(CleanDir(home_dir.isEmpty() ? QDir::homePath() : home_dir)) {
  setHeaderHidden(true);
  setColumnCount(1);
  // Long names scroll sideways instead of being cut off.
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The single column is also the last one, and stretching it would override the resize to
  // contents.
  header()->setStretchLastSection(false);
  setRootIsDecorated(false);
  setIndentation(19);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  // A view does not own its delegate, so the tree is made its parent to have it deleted along with
  // the tree.
  setItemDelegate(new TRenameDelegate(this, [this](const QModelIndex& index, const QString& name) {
    Guard(*this, [&] { CommitRename(index, name); });
  }));
  QFileIconProvider provider;
  // The order must match Kind, because MakeItem uses the kind's number as the index.
  icons_ = {provider.icon(QAbstractFileIconProvider::Desktop),
            provider.icon(QAbstractFileIconProvider::Folder),
            provider.icon(QAbstractFileIconProvider::Computer),
            provider.icon(QAbstractFileIconProvider::Drive),
            provider.icon(QAbstractFileIconProvider::Folder)};
  connect(this, &QTreeWidget::itemSelectionChanged, this, &TShellTreeView::ReportSelection);
  connect(this, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { Guard(*this, [&] { FillOnce(item); }); });
}

void TShellTreeView::Populate() {
  ChangeBatch batch(this);
  // clear() deletes the node this points to. Forgetting it first also makes the new root count as
  // a change, even if it were allocated at the old address.
  reported_ = nullptr;
  clear();
  QString desktop = IsFolder(desktop_dir_) ? desktop_dir_ : home_dir_;
  QTreeWidgetItem* root = MakeItem({QStringLiteral("Desktop"), desktop, Kind::kDesktop});
  addTopLevelItem(root);
  Fill(root);
  // Fill has already marked the root as read, so the expansion handler does not read the folder
  // again.
  root->setExpanded(true);
  setCurrentItem(root);
}

bool TShellTreeView::OpenFolder(const QString& folder) {
  QString target = CleanDir(folder);
  if (!IsFolder(target) || topLevelItemCount() == 0) return false;
  QTreeWidgetItem* node = NearestHolder(target);
  if (!node) return false;
  QString at = PathOf(node);
  // From a node at "/home/u", the target "/home/u/a/b" leaves "a" and "b", so `at` becomes
  // "/home/u/a" and then "/home/u/a/b". From "/" no second slash is added, so "srv" gives "/srv".
  for (const QString& name : target.mid(at.size()).split('/', Qt::SkipEmptyParts)) {
    at = (at == QLatin1String("/") ? at : at + QLatin1Char('/')) + name;
    // Expanding reads the node through the guarded handler, which reports a failure by Failed. The
    // node then still counts as unread, so ChildFor tries again, and a second failure leaves
    // OpenFolder as an exception.
    node->setExpanded(true);
    node = ChildFor(node, at);
  }
  // Scrolling also expands collapsed ancestors that the loop did not touch, such as Computer above
  // a volume.
  scrollToItem(node);
  setCurrentItem(node);
  return true;
}

// The desktop, home and the volumes are the places a user starts from; the
// one with the longest path is the nearest, and on a tie (no desktop folder,
// so the desktop node stands for home) the later place, home, wins.
QTreeWidgetItem* TShellTreeView::NearestHolder(const QString& folder) {
  QTreeWidgetItem* root = topLevelItem(0);
  std::vector<QTreeWidgetItem*> places = {root};
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* child = root->child(i);
    auto kind = Kind(child->data(0, kKindRole).toInt());
    if (kind == Kind::kHome) places.push_back(child);
    if (kind != Kind::kComputer) continue;
    // The volumes are needed as starting places even if the user has never expanded Computer.
    FillOnce(child);
    for (int v = 0; v < child->childCount(); ++v) places.push_back(child->child(v));
  }
  QTreeWidgetItem* nearest = nullptr;
  // For "/home/u/Desktop/x", the places "/home/u/Desktop", "/home/u" and "/" all match, and the
  // first wins by length.
  for (QTreeWidgetItem* place : places)
    if (IsUnder(folder, PathOf(place)) &&
        (!nearest || PathOf(place).size() >= PathOf(nearest).size()))
      nearest = place;
  return nearest;
}

QTreeWidgetItem* TShellTreeView::ChildFor(QTreeWidgetItem* item, const QString& path) {
  FillOnce(item);
  for (int i = 0; i < item->childCount(); ++i)
    if (PathOf(item->child(i)) == path) return item->child(i);
  // The extra node goes after the listed children, outside their order. The next Refresh of its
  // parent removes it unless the folder is listed by then.
  QTreeWidgetItem* child = MakeItem({QFileInfo(path).fileName(), path, Kind::kFolder});
  item->addChild(child);
  return child;
}

QString TShellTreeView::SelectedPath() const { return PathOf(SelectedItem()); }

// No item gives an empty path, which is how SelectedPath reports that nothing is selected.
QString TShellTreeView::PathOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kPathRole).toString() : QString();
}

void TShellTreeView::Refresh(QTreeWidgetItem* item) {
  // An unread node needs no refresh, since its first expansion reads the disk anyway.
  if (!item || !item->data(0, kReadRole).toBool()) return;
  ChangeBatch batch(this);
  // RemoveChild clears reported_ when the reported node goes away, so a pointer that was set
  // before Fill and is null after it means the selection was lost. The batch outlives the check
  // below, so the replacement is reported once.
  bool had_selection = reported_ != nullptr;
  Fill(item);
  // The selected folder has gone from the disk: the nearest node that is
  // still there takes its place.
  if (had_selection && !reported_) setCurrentItem(item);
}

QTreeWidgetItem* TShellTreeView::SelectedItem() const {
  QList<QTreeWidgetItem*> items = selectedItems();
  return items.isEmpty() ? nullptr : items.first();
}

void TShellTreeView::ReportSelection() {
  if (batch_depth_ > 0) return;
  QTreeWidgetItem* now = SelectedItem();
  // Nodes are compared, not paths, so renaming the selected folder raises no Change.
  if (now == reported_) return;
  // Stored before the signal, so a slot that selects another node re-enters with the right value
  // to compare.
  reported_ = now;
  emit Change();
}

// The new item has no owner until the caller adds it to the tree.
QTreeWidgetItem* TShellTreeView::MakeItem(const NodeInfo& info) const {
  auto* item = new QTreeWidgetItem(QStringList{info.caption});
  item->setIcon(0, icons_[size_t(info.kind)]);
  item->setData(0, kPathRole, info.path);
  item->setData(0, kKindRole, int(info.kind));
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Renaming home, a mount point or the desktop itself would pull the floor
  // out from under the session; only ordinary folders take a new name.
  if (info.kind == Kind::kFolder) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  // Whether a folder has sub-folders is only known by reading it.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  return item;
}

std::vector<TShellTreeView::NodeInfo> TShellTreeView::ChildNodes(
    const QTreeWidgetItem* item) const {
  // Only gathers data and leaves the tree untouched, so a failed read cannot leave a node half
  // filled. Computer returns early because its path is a display name, not a folder that could be
  // listed.
  auto kind = Kind(item->data(0, kKindRole).toInt());
  if (kind == Kind::kComputer) {
    std::vector<NodeInfo> nodes;
    for (const TreeVolume& v : RootAndUserVolumes())
      nodes.push_back({v.caption, v.path, Kind::kVolume});
    return nodes;
  }
  std::vector<NodeInfo> nodes;
  if (kind == Kind::kDesktop) {
    // A home of "/" has no file name, so the whole path serves as its caption.
    QString home_name = QFileInfo(home_dir_).fileName();
    nodes.push_back({home_name.isEmpty() ? home_dir_ : home_name, home_dir_, Kind::kHome});
    nodes.push_back({kComputerName, kComputerName, Kind::kComputer});
  }
  std::vector<NodeInfo> folders = SubFolderNodes(PathOf(item));
  nodes.insert(nodes.end(), folders.begin(), folders.end());
  return nodes;
}

std::vector<TShellTreeView::NodeInfo> TShellTreeView::SubFolderNodes(const QString& folder) const {
  // The files layer names the file system root "".
  std::string base = folder == QLatin1String("/") ? "" : QFile::encodeName(folder).toStdString();
  std::vector<NodeInfo> nodes;
  for (const std::string& name : ListSubFolders(base)) {
    if (name[0] == '.') continue;
    // With base "" the name "srv" gives "/srv"; with "/home/u" the name "a" gives "/home/u/a". The
    // joining is done on the encoded bytes, and only the results are decoded for Qt.
    std::string full = base + '/' + name;
    nodes.push_back({QFile::decodeName(QByteArray::fromStdString(name)),
                     QFile::decodeName(QByteArray::fromStdString(full)), Kind::kFolder});
  }
  return nodes;
}

void TShellTreeView::Fill(QTreeWidgetItem* item) {
  ChangeBatch batch(this);
  // Reading comes before any change to the item: if it throws, the old children and the read mark
  // stay as they were.
  std::vector<NodeInfo> nodes = ChildNodes(item);
  item->setData(0, kReadRole, true);
  item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  // With no children there is nothing to merge, so the whole list goes in at once.
  if (item->childCount() == 0) {
    QList<QTreeWidgetItem*> children;
    for (const NodeInfo& info : nodes) children.append(MakeItem(info));
    item->addChildren(children);
    return;
  }
  // Maps each wanted path to its position in the new list; children whose path is missing here
  // have gone from the disk.
  std::map<QString, int> rank;
  for (size_t i = 0; i < nodes.size(); ++i) rank[nodes[i].path] = int(i);
  // Runs backwards so that a removal does not shift the indexes still to be visited.
  for (int i = item->childCount() - 1; i >= 0; --i)
    if (!rank.count(PathOf(item->child(i)))) RemoveChild(item, i);
  std::set<QString> kept;
  for (int i = 0; i < item->childCount(); ++i) kept.insert(PathOf(item->child(i)));
  // Each new node goes before the first child that ranks after it. With a, b, c, d wanted and a, d
  // kept, b passes a and stops at d, then c passes a and b and stops at d. Kept nodes are not
  // reordered among themselves.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (kept.count(nodes[i].path)) continue;
    int at = 0;
    while (at < item->childCount() && rank[PathOf(item->child(at))] < int(i)) ++at;
    item->insertChild(at, MakeItem(nodes[i]));
  }
}

void TShellTreeView::RemoveChild(QTreeWidgetItem* parent, int index) {
  QTreeWidgetItem* child = parent->child(index);
  // Must come before the delete: the walk needs live nodes, and reported_ would otherwise dangle
  // if the reported node lies anywhere in the removed subtree.
  if (IsWithin(reported_, child)) reported_ = nullptr;
  delete parent->takeChild(index);
}

// A read that threw left the mark unset, so the next call tries again.
void TShellTreeView::FillOnce(QTreeWidgetItem* item) {
  if (!item->data(0, kReadRole).toBool()) Fill(item);
}

void TShellTreeView::CommitRename(const QModelIndex& index, const QString& name) {
  QTreeWidgetItem* item = itemFromIndex(index);
  // An emptied caption reads as a change of mind, not as a wish for a
  // nameless folder.
  if (!item || name.isEmpty() || name == item->text(0)) return;
  QString from = PathOf(item);
  QString to = RenameFolder(from, name);
  if (to.isEmpty()) {
    // Reported once the editor has closed, so that a message box shown for it
    // opens over the old caption rather than over a live editor.
    pending_failure_ = QStringLiteral("Rename to ") + name + QStringLiteral(" failed");
    return;
  }
  item->setText(0, name);
  // Descendants already read hold the old location, so they are corrected before listeners of
  // Renamed can ask for a path.
  Repath(item, from, to);
  emit Renamed(from, to);
}

void TShellTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Tab in the editor would otherwise move the selection to the next node.
  if (hint == QAbstractItemDelegate::EditNextItem ||
      hint == QAbstractItemDelegate::EditPreviousItem)
    hint = QAbstractItemDelegate::NoHint;
  QTreeWidget::closeEditor(editor, hint);
  // The message is emptied before the signal goes out, so closing another editor from within a
  // slot does not send it twice.
  if (!pending_failure_.isEmpty()) emit RenameFailed(std::exchange(pending_failure_, QString()));
}

// The right button only opens the menu; it never selects.
void TShellTreeView::mousePressEvent(QMouseEvent* event) {
  // The base class would select the node under the pointer. The context menu arrives as an event
  // of its own, so it is not lost here.
  if (event->button() == Qt::RightButton) return event->ignore();
  QTreeWidget::mousePressEvent(event);
}

void TShellTreeView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return event->ignore();
  QTreeWidget::mouseReleaseEvent(event);
}

void TShellTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return event->ignore();
  QTreeWidget::mouseDoubleClickEvent(event);
}

void TShellTreeView::mouseMoveEvent(QMouseEvent* event) {
  // In a move event button() is Qt::NoButton; the buttons held down are found only in buttons().
  if (event->buttons() & Qt::RightButton) return event->ignore();
  QTreeWidget::mouseMoveEvent(event);
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event) {
  // A mouse request acts on the node under the pointer, which need not be the selected one. A
  // request from the keyboard acts on the selected node and opens the menu at its lower left
  // corner.
  bool by_mouse = event->reason() == QContextMenuEvent::Mouse;
  QTreeWidgetItem* item = by_mouse ? itemAt(event->pos()) : SelectedItem();
  if (!item) return;
  QPoint at =
      by_mouse ? event->globalPos() : viewport()->mapToGlobal(visualItemRect(item).bottomLeft());
  ShowMenu(item, at);
  event->accept();
}

void TShellTreeView::ShowMenu(QTreeWidgetItem* item, const QPoint& global_pos) {
  // popup() returns at once, so the menu has to outlive this method and deletes itself on closing.
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The node may be gone by the time an action runs.
  QPersistentModelIndex index = indexFromItem(item);
  // Copied now, so opening works even if the node disappears, but it uses the path as it was when
  // the menu was shown.
  QString path = PathOf(item);
  bool virtual_node = Kind(item->data(0, kKindRole).toInt()) == Kind::kComputer;

  QAction* open = menu->addAction(QStringLiteral("Open in File Manager"));
  open->setEnabled(!virtual_node);
  connect(open, &QAction::triggered, this,
          [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
  QAction* rename = menu->addAction(QStringLiteral("Rename"));
  // Reads the flag set by MakeItem, so the menu and in-place editing allow the same nodes.
  rename->setEnabled(item->flags() & Qt::ItemIsEditable);
  connect(rename, &QAction::triggered, this, [this, index] {
    if (index.isValid()) editItem(itemFromIndex(index));
  });
  QAction* refresh = menu->addAction(QStringLiteral("Refresh"));
  connect(refresh, &QAction::triggered, this, [this, index] {
    // Refresh reads the disk and may throw, which must not pass through Qt's signal call.
    Guard(*this, [&] {
      if (index.isValid()) Refresh(itemFromIndex(index));
    });
  });
  menu->popup(global_pos);
}

}  // namespace pp
