#include <QFile>

#include "app/form1.h"

namespace pp {

// A folder renamed in the tree takes its pictures with it: the upload list,
// and the catalogue with the file list when they list the folder or one
// inside it, name the files where they now are. The catalogue's entries are
// the files of the folder it lists, so an entry lies under the renamed
// folder exactly when that folder is the listed one or holds it. The paths
// are compared and rebuilt as the file system's bytes, which a name that is
// not UTF-8 would not survive as text.
void TForm1::ShellTreeView1Renamed(QObject*, const QString& From, const QString& To) {
  const std::string from = QFile::encodeName(From).toStdString();
  const std::string to = QFile::encodeName(To).toStdString();
  ListView2->Items().FolderRenamed(from, to);
  ListView1->Items().FolderRenamed(from, to);
  ImageFiles->FolderRenamed(from, to);
}

}  // namespace pp
