#pragma once

#include <QProgressBar>

namespace pp {

// A progress bar whose text, while hidden, is never made: Qt formats it on
// every value, to decide whether to repaint, and a pass over thousands of
// small files sets thousands of values.
class TProgressBar : public QProgressBar {
 public:
  using QProgressBar::QProgressBar;
  QString text() const override;
};

}  // namespace pp
