#include "app/form2.h"

#include <QKeyEvent>

namespace pp {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Form2");
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  setFont(font);
  // 186 x 261 outside; the client is what remains inside the same borders
  // as the main window's (4 pixels at the sides and bottom, 30 above).
  move(345, 170);
  resize(186 - 8, 261 - 34);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  // QDialog would close on Esc and press a default button on Enter.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace pp
