#include "app/form1.h"
#include "upload/move_items.h"

namespace pp {

void TForm1::Button2Click(QObject*) {
  if (!ListView1->HasSelection()) return;
  const std::vector<int> selected = ListView1->SelectedIndices();
  DeleteEntries(*ImageFiles, selected);
  MoveSelectedItems(ListView1->Items(), selected, ListView2->Items());
}

void TForm1::ListView2DragOver(QObject*, QObject* Source, int, int, bool& Accept) {
  Accept = Source == ListView1;
}

void TForm1::ListView2DragDrop(QObject* Sender, QObject*, int, int) { Button2Click(Sender); }

void TForm1::Button1Click(QObject*) {
  ListView1->setFocus();
  ListView1->SelectAllItems();
}

void TForm1::Button3Click(QObject*) {
  ListView2->setFocus();
  ListView2->SelectAllItems();
}

void TForm1::Button4Click(QObject*) { ListView2->DeleteItems(ListView2->SelectedIndices()); }

}  // namespace pp
