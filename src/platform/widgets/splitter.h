#pragma once

#include <QWidget>

namespace pp {

// Height of the control above a top-aligned splitter when the splitter is
// dragged to make it `requested` high. `room` is the height the control and
// the controls below the splitter share. Both keep at least min_size; a
// release at min_size or less collapses the control to nothing.
int SplitterControlHeight(int requested, int room, int min_size, bool released);

// A horizontal bar between a control above and one below that fills the
// rest of their parent's contents rectangle; dragging it resizes both.
class TSplitter : public QWidget {
 public:
  TSplitter(QWidget* parent, QWidget* above, QWidget* below);

  static constexpr int kMinSize = 30;
  // Places above, the splitter and below for an above-control of `height`.
  void Arrange(int height);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Follow(QMouseEvent* event, bool released);
  int Room() const;

  QWidget* above_;
  QWidget* below_;
  bool dragging_ = false;
  int grab_offset_ = 0;
};

}  // namespace pp
