#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <functional>

namespace pp {

// Renames the folder at the absolute path `from` to `new_name` in the same
// parent folder. Refuses names that would move it elsewhere and never replaces
// an existing entry. On success returns the new path, otherwise "".
QString RenameFolder(const QString& from, const QString& new_name);

// Hands the text of a finished caption edit to `commit` instead of writing it
// into the model, so the caption changes only once the disk has agreed.
class TRenameDelegate : public QStyledItemDelegate {
 public:
  using Commit = std::function<void(const QModelIndex&, const QString&)>;
  TRenameDelegate(QObject* parent, Commit commit);
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  Commit commit_;
};

}  // namespace pp
