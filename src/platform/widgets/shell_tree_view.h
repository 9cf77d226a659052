#pragma once

#include <QAbstractItemDelegate>
#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <array>
#include <vector>

namespace pp {

// The folder tree: a "Desktop" root (the user's desktop directory, or home
// when there is none) holding the home folder, a virtual "Computer" node
// (the file system root and the mounted volumes) and the desktop's own
// sub-folders. Folders only, dot-folders hidden, natural order, filled
// lazily on expansion and never refreshed by itself.
class TShellTreeView : public QTreeWidget {
  Q_OBJECT

 public:
  // Empty arguments mean the user's real desktop and home directories.
  explicit TShellTreeView(QWidget* parent = nullptr, const QString& desktop_dir = {},
                          const QString& home_dir = {});

  // Reads the desktop level, expands the desktop node and selects it; the
  // selection raises Change like any other.
  void Populate();

  // Expands the tree down to a folder, given as an absolute path, and selects
  // it; the selection raises Change like any other. The way down starts at
  // the node whose folder is the nearest one holding it: the desktop, home,
  // or a volume under "Computer" ("/" when no other holds it). A folder the
  // tree would not show, such as a dot-folder, gets a node of its own on the
  // way, as the user asked for it by name. False when `folder` is not an
  // existing directory or the tree has not been populated.
  bool OpenFolder(const QString& folder);

  // Absolute folder path of the selected node ("/" for the root), a virtual
  // node's display name, or "" when nothing is selected.
  QString SelectedPath() const;

  // The path of any node, by the same rule as SelectedPath.
  static QString PathOf(const QTreeWidgetItem* item);

  // Re-reads the children of a node that has been read, keeping the nodes
  // (and their expansion) of the folders that are still there.
  void Refresh(QTreeWidgetItem* item);

 signals:
  // Raised once for every change of the selected node, by mouse, keyboard or
  // program; never by a rename or the context menu.
  void Change();
  // A folder renamed in place: it and everything in it have moved from `from`
  // to `to` (absolute paths).
  void Renamed(const QString& from, const QString& to);
  // A rename that the file system refused: "Rename to <name> failed".
  void RenameFailed(const QString& message);
  // A failure inside the tree's own handling (reading a folder, a rename, a
  // refresh), for the window to show as it shows every failure.
  void Failed(const QString& message);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  enum class Kind { kDesktop, kHome, kComputer, kVolume, kFolder };
  struct NodeInfo {
    QString caption;
    QString path;
    Kind kind;
  };
  // Holds back Change while the tree is rebuilt; the last one to end reports
  // the selection once if it differs from the one last reported.
  class ChangeBatch {
   public:
    explicit ChangeBatch(TShellTreeView* tree);
    ~ChangeBatch();
    ChangeBatch(const ChangeBatch&) = delete;
    ChangeBatch& operator=(const ChangeBatch&) = delete;

   private:
    TShellTreeView* tree_;
  };

  QTreeWidgetItem* SelectedItem() const;
  QTreeWidgetItem* NearestHolder(const QString& folder);
  QTreeWidgetItem* ChildFor(QTreeWidgetItem* item, const QString& path);
  void ReportSelection();
  QTreeWidgetItem* MakeItem(const NodeInfo& info) const;
  std::vector<NodeInfo> ChildNodes(const QTreeWidgetItem* item) const;
  std::vector<NodeInfo> SubFolderNodes(const QString& folder) const;
  void Fill(QTreeWidgetItem* item);
  void RemoveChild(QTreeWidgetItem* parent, int index);
  void FillOnce(QTreeWidgetItem* item);
  void CommitRename(const QModelIndex& index, const QString& name);
  void ShowMenu(QTreeWidgetItem* item, const QPoint& global_pos);

  QString desktop_dir_;
  QString home_dir_;
  QTreeWidgetItem* reported_ = nullptr;
  int batch_depth_ = 0;
  QString pending_failure_;
  std::array<QIcon, 5> icons_;
};

}  // namespace pp
