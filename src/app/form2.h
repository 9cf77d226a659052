#pragma once

#include <QDialog>

namespace pp {

// The settings window: empty, shown modally. Esc and Enter do nothing;
// closing hides it and it keeps its place and size for the next time.
class TForm2 : public QDialog {
 public:
  explicit TForm2(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace pp
