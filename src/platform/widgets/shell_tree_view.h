#pragma once

#include <QString>
#include <QTreeWidget>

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

  // Absolute folder path of the selected node ("/" for the root), a virtual
  // node's display name, or "" when nothing is selected.
  QString SelectedPath() const;

 signals:
  // Raised once for every change of the selected node, by mouse, keyboard or
  // program; never by a rename or the context menu.
  void Change();
  // A rename that the file system refused: "Rename to <name> failed".
  void RenameFailed(const QString& message);
};

}  // namespace pp
