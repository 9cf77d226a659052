/*
 * Lets the user drag a bar to divide a parent's height between two widgets. A left press records
 * where the bar was grabbed, and moves and the release go through Follow, which limits the height
 * and has Arrange place all three. The three widgets must share one parent, whose coordinates are
 * used throughout.
 */
#include "platform/widgets/splitter.h"

#include <QMouseEvent>
#include <algorithm>

namespace pp {

// With room 400 and min_size 30, a request for 500 gives 370. A request for 20 gives 30 during the
// drag and 0 on release.
int SplitterControlHeight(int requested, int room, int min_size, bool released) {
  int height = std::min(requested, room - min_size);
  if (height <= min_size) return released ? 0 : min_size;
  return height;
}

TSplitter::TSplitter(QWidget* parent, QWidget* above, QWidget* below)
    : QWidget(parent), above_(above), below_(below) {
  setCursor(Qt::SplitVCursor);
}

int TSplitter::Room() const { return parentWidget()->contentsRect().height() - height(); }

void TSplitter::Arrange(int height) {
  QRect area = parentWidget()->contentsRect();
  above_->setGeometry(area.left(), area.top(), area.width(), height);
  setGeometry(area.left(), area.top() + height, area.width(), this->height());
  int below_top = area.top() + height + this->height();
  // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge below
  // it.
  below_->setGeometry(area.left(), below_top, area.width(), area.bottom() + 1 - below_top);
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  grab_offset_ = event->position().toPoint().y();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) Follow(event, false);
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  Follow(event, true);
  dragging_ = false;
}

void TSplitter::Follow(QMouseEvent* event, bool released) {
  // Subtracting the grab point keeps the bar from jumping its top edge to the pointer.
  int top = mapToParent(event->position().toPoint()).y() - grab_offset_;
  int requested = top - parentWidget()->contentsRect().top();
  Arrange(SplitterControlHeight(requested, Room(), kMinSize, released));
}

}  // namespace pp
