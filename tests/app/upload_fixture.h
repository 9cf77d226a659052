#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/window_fixture.h"

namespace pp::test {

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
  bool DragOverUploadList(QMimeData* payload, QPoint at, bool drop) {
    std::unique_ptr<QMimeData> owned(payload);
    const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
    QWidget* viewport = form_->ListView2->viewport();
    QDragEnterEvent enter(at, offered, payload, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, offered, payload, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    drop_target_while_over_ = form_->ListView2->DropTarget();
    accepted_action_ = move.dropAction();
    if (!drop) return move.isAccepted();
    QDropEvent release(at, offered, payload, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &release);
    accepted_action_ = release.dropAction();
    return release.isAccepted();
  }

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
