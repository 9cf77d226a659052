#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <functional>

#include "app/event_table.h"
#include "app/form1.h"

namespace pp {

namespace {

// A key that acts while `list` has the focus; not while a caption is being
// edited in it, where the editor has the focus and the keys are text keys.
void BindKey(TListView* list, const QKeySequence& keys, QObject* context,
             const std::function<void()>& handler) {
  auto* shortcut = new QShortcut(keys, list, nullptr, nullptr, Qt::WidgetShortcut);
  // Qt's own bindings in a list view (Ctrl+A, Ctrl+C) give way to ours.
  QObject::connect(shortcut, &QShortcut::activated, context, Handler<>(handler));
}

// Ctrl+Q asks the window to close, as the window manager's close button
// does: at once, or after the picture at hand while a folder is read. It is
// watched for on the window, where a key ends up that no control takes:
// while a folder is read the window is disabled, and a disabled window's
// shortcuts do not fire, where its close button still does.
class QuitKey : public QObject {
 public:
  explicit QuitKey(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object != window_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) return false;
    window_->close();
    return true;
  }

 private:
  QWidget* window_;
};

}  // namespace

// Each key runs the handler of the button that does the same, so it raises
// the same events.
void TForm1::ConnectKeys() {
  for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Copy)) {
    BindKey(ListView1, keys, this, [this] { ListView1->CopySelectedFiles(); });
    BindKey(ListView2, keys, this, [this] { ListView2->CopySelectedFiles(); });
  }
  BindKey(ListView1, QKeySequence::SelectAll, this, [this] { Button1Click(Button1); });
  for (QKeyCombination add :
       {QKeyCombination(Qt::Key_Insert), QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Enter)})
    BindKey(ListView1, add, this, [this] { Button2Click(Button2); });
  BindKey(ListView2, QKeySequence::SelectAll, this, [this] { Button3Click(Button3); });
  BindKey(ListView2, Qt::Key_Delete, this, [this] { Button4Click(Button4); });
  new QuitKey(this);
}

}  // namespace pp
