#include "app/picker.h"

#include <QApplication>

#include "app/form1.h"
#include "app/form2.h"

namespace pp {

namespace {

void OpenAtStart(TForm1& form, const QString& folder) {
  QTreeWidgetItem* before = form.ShellTreeView1->currentItem();
  if (!form.ShellTreeView1->OpenFolder(folder)) return;
  // The desktop node is selected from the start, but that selection came
  // before the window was ready; asked for again, it must be read now.
  if (form.ShellTreeView1->currentItem() == before) form.ChangeFolder();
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
  TPickerResult result;
  result.status = QApplication::exec();
  result.printed = Printed(form1.ListView2->Items(), line.print);
  Form2 = nullptr;
  Form1 = nullptr;
  return result;
}

}  // namespace pp
