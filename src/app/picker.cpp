#include "app/picker.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "app/form1.h"
#include "app/form2.h"
#include "platform/files/file_paths.h"

namespace pp {

namespace {

void OpenAtStart(TForm1& form, const QString& folder) {
  QTreeWidgetItem* before = form.ShellTreeView1->currentItem();
  if (!form.ShellTreeView1->OpenFolder(folder)) return;
  // The desktop node is selected from the start, but that selection came
  // before the window was ready; asked for again, it must be read now.
  if (form.ShellTreeView1->currentItem() == before) form.ChangeFolder();
}

// Selects the file list's item of file, the picture the command line named,
// and brings it into view, without a preview: that waits for the user's
// first click, as ever.
void SelectAtStart(TForm1& form, const QString& file) {
  const std::string name = QFile::encodeName(QFileInfo(file).fileName()).toStdString();
  TListView& list = *form.ListView1;
  for (int row = 0; row < list.count(); ++row) {
    const std::string& path = list.Item(row).path;
    if (FileNameOf(path) != name) continue;
    const QModelIndex index = list.model()->index(row, 0);
    list.setCurrentIndex(index);
    list.scrollTo(index);
    list.setFocus();
    return;
  }
}

std::string Printed(const TListItems& upload, TCommandLine::Print print) {
  if (print == TCommandLine::Print::kNone) return {};
  char end = print == TCommandLine::Print::kNul ? '\0' : '\n';
  std::string printed;
  // The items' paths are absolute: the tree gives only absolute folders.
  for (const std::string& path : upload.Paths()) printed += path + end;
  return printed;
}

}  // namespace

TPickerResult RunPicker(const TCommandLine& line, const QString& desktop_dir,
                        const QString& home_dir) {
  TForm1 form1(nullptr, desktop_dir, home_dir);
  Form1 = &form1;
  TForm2 form2;
  Form2 = &form2;
  form1.show();
  // After FormCreate, so that the window is ready to read the folder.
  if (!line.folder.isEmpty()) OpenAtStart(form1, line.folder);
  if (!line.file.isEmpty()) SelectAtStart(form1, line.file);
  TPickerResult result;
  result.status = QApplication::exec();
  result.printed = Printed(form1.ListView2->Items(), line.print);
  Form2 = nullptr;
  Form1 = nullptr;
  return result;
}

}  // namespace pp
