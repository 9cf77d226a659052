/*
 * Renames a folder on disk from a caption edited in a tree. The delegate passes the typed text to
 * its callback and leaves the model alone; RenameFolder checks the name, builds the sibling path
 * and asks the kernel for a rename that cannot overwrite.
 */
#include "platform/widgets/shell_tree_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <cerrno>

namespace pp {
namespace {

bool IsPlainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
  if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
    return true;
  // Any other error, such as EEXIST for a taken name, is final and must not reach the plain rename
  // below.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Some file systems lack RENAME_NOREPLACE; plain rename would silently
  // replace an empty directory, so look first.
  struct stat st;
  // lstat does not follow links, so even a dangling symbolic link counts as a taken name.
  if (lstat(to.constData(), &st) == 0) return false;
  return ::rename(from.constData(), to.constData()) == 0;
}

}  // namespace

QString RenameFolder(const QString& from, const QString& new_name) {
  if (!IsPlainName(new_name)) return {};
  QString parent = QFileInfo(from).path();
  // The root already ends in a slash: "/" and "b" give "/b", while "/a" and "b" give "/a/b".
  QString to = parent == QLatin1String("/") ? parent + new_name : parent + '/' + new_name;
  if (!RenameNoReplace(QFile::encodeName(from), QFile::encodeName(to))) return {};
  return to;
}

TRenameDelegate::TRenameDelegate(QObject* parent, Commit commit)
    : QStyledItemDelegate(parent), commit_(std::move(commit)) {}

void TRenameDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                   const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) commit_(index, line->text());
}

}  // namespace pp
