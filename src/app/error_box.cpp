/*
 * Shows a failure's message in a modal box, or in the replacement that SetErrorBox stores in
 * current_box, a plain pointer that is not owned and must stay valid while set.
 */
#include "app/error_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "app/window_guards.h"

namespace pp {

namespace {

class MessageBox : public TErrorBox {
 public:
  void Show(const QString& text, const QString& caption) override {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  }
};

TErrorBox* current_box = nullptr;

}  // namespace

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar('.')) return message + ".";
  return message;
}

QString ProgramTitle(const QString& executable_path) {
  QString name = QFileInfo(executable_path).fileName();
  // Without a dot indexOf gives -1, and left(-1) keeps the whole name. PhotoPick.bin is cut to
  // PhotoPick and ends as Photopick.
  name = name.left(name.indexOf('.'));
  // A first character outside the basic plane takes two code units, which must stay together.
  int first = name.isEmpty() ? 0 : (name.front().isHighSurrogate() ? 2 : 1);
  return name.left(first) + name.mid(first).toLower();
}

void SetErrorBox(TErrorBox* box) { current_box = box; }

void ShowErrorMessage(const QString& message) {
  static MessageBox message_box;
  TErrorBox* box = current_box ? current_box : &message_box;
  TKeepFocus focus(QApplication::activeWindow());
  box->Show(ErrorBoxText(message), ProgramTitle(QCoreApplication::applicationFilePath()));
}

}  // namespace pp
