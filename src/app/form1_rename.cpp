#include <QFile>

#include "app/form1.h"

namespace pp {

// A folder renamed in the tree takes its pictures with it: the upload list,
// and the catalogue with the file list when they list the folder or one
// inside it, name the files where they now are. Only paths under the old
// folder change, so the catalogue's test of its own folder is the same as
// the test of each entry. The paths are compared and rebuilt as the file
// system's bytes, which a name that is not UTF-8 would not survive as text.
void TForm1::ShellTreeView1Renamed(QObject*, const QString& From, const QString& To) {
  const std::string from = QFile::encodeName(From).toStdString();
  const std::string to = QFile::encodeName(To).toStdString();
  ListView2->FolderRenamed(from, to);
  ListView1->FolderRenamed(from, to);
  ImageFiles->FolderRenamed(from, to);
}

}  // namespace pp
