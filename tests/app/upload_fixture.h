#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/window_fixture.h"
#include "platform/widgets/file_payload.h"

namespace pp::test {

// A drag event proposing `proposed`, unless that is none; otherwise what
// the keys held would propose.
template <class Event>
struct Proposing : Event {
  template <class... Args>
  explicit Proposing(Qt::DropAction proposed, Args&&... args) : Event(std::forward<Args>(args)...) {
    if (proposed != Qt::IgnoreAction) this->m_defaultAction = proposed;
  }
};

// The main window with helpers to fill a folder, select list items and drag
// over the upload list.
class UploadListTest : public WindowTest {
 protected:
  // Bitmaps p1..pN of distinct sizes and colours in folder `name`.
  void PictureFolder(const std::string& name, int count) {
    std::string folder = Folder(name);
    for (int i = 1; i <= count; ++i)
      WriteSolidBmp(folder + "/p" + std::to_string(i) + ".bmp", 10 + i, 20,
                    {uint8_t(40 * i), 0, uint8_t(200 - 30 * i)});
  }

  void Select(TListView* list, const std::vector<int>& rows) {
    list->clearSelection();
    for (int row : rows) list->item(row)->setSelected(true);
  }

  std::vector<std::string> FileNames(const std::vector<std::string>& paths) const {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(path.substr(path.rfind('/') + 1));
    return names;
  }

  QPoint Center(TListView* list, int row) const {
    return list->visualItemRect(list->item(row)).center();
  }

  // Enter, move and, with `drop`, release over the upload list at `at`,
  // offering what a drag from our lists offers; gives whether the drop (or
  // else the last move) was accepted.
  // `offered` is what the drag offers and `proposed`, unless none, the
  // action it proposes, as another program's drag may propose a move.
  bool DragOverUploadList(QMimeData* payload, QPoint at, bool drop,
                          Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction,
                          Qt::DropAction proposed = Qt::IgnoreAction) {
    std::unique_ptr<QMimeData> owned(payload);
    QWidget* viewport = form_->ListView2->viewport();
    Proposing<QDragEnterEvent> enter(proposed, at, offered, payload, Qt::LeftButton,
                                     Qt::KeyboardModifiers());
    QApplication::sendEvent(viewport, &enter);
    Proposing<QDragMoveEvent> move(proposed, at, offered, payload, Qt::LeftButton,
                                   Qt::KeyboardModifiers());
    QApplication::sendEvent(viewport, &move);
    drop_target_while_over_ = form_->ListView2->DropTarget();
    accepted_action_ = move.dropAction();
    if (!drop) return move.isAccepted();
    Proposing<QDropEvent> release(proposed, QPointF(at), offered, payload, Qt::LeftButton,
                                  Qt::KeyboardModifiers());
    QApplication::sendEvent(viewport, &release);
    accepted_action_ = release.dropAction();
    return release.isAccepted();
  }

  // What a file manager's drag of these files carries.
  static QMimeData* FilesPayload(const std::vector<std::string>& paths) {
    auto* payload = new QMimeData;
    AddFiles(*payload, paths);
    return payload;
  }

  // A drop from another program is read once it has ended, after the
  // events queued behind it.
  static void SettleDrop() { QApplication::processEvents(); }

  void Mouse(TListView* list, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = {}) {
    QWidget* viewport = list->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = {}) {
    Mouse(form_->ListView1, type, at, buttons, modifiers);
  }

  int drop_target_while_over_ = -2;
  Qt::DropAction accepted_action_ = Qt::IgnoreAction;
};

}  // namespace pp::test
