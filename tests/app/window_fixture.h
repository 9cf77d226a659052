#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/error_box.h"
#include "app/form1.h"
#include "platform/graphics/bitmap.h"
#include "support/qimage_pixels.h"
#include "support/test_support.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace pp::test {

// Keeps what the central error box would show, and lets a test look at the
// program's state at that moment.
class CapturedErrorBox : public TErrorBox {
 public:
  struct Shown {
    QString text, caption;
  };
  std::vector<Shown> shown;
  std::function<void()> on_show;

  void Show(const QString& text, const QString& caption) override {
    shown.push_back({text, caption});
    if (on_show) on_show();
  }
  QStringList Texts() const {
    QStringList texts;
    for (const Shown& s : shown) texts << s.text;
    return texts;
  }
};

// Watches the program's main window, `Form1`: `on_show` runs as it is first
// shown, before any folder is read, and `on_close` as it is hidden.
class WindowWatch : public QObject {
 public:
  WindowWatch(std::function<void(TForm1&)> on_show, std::function<void(TForm1&)> on_close)
      : on_show_(std::move(on_show)), on_close_(std::move(on_close)) {
    qApp->installEventFilter(this);
  }
  ~WindowWatch() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!Form1 || object != Form1) return false;
    if (event->type() == QEvent::Show && !shown_) {
      shown_ = true;
      on_show_(*Form1);
    } else if (event->type() == QEvent::Hide) {
      on_close_(*Form1);
    }
    return false;
  }

 private:
  std::function<void(TForm1&)> on_show_, on_close_;
  bool shown_ = false;
};

// The main window on a made-up desktop and home; the error box captured.
// Folders and files go under Desktop() before StartWindow(), since the tree
// reads the desktop level once, at start-up.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Desktop());
    std::filesystem::create_directories(home_.path() + "/home");
    ListClicked = false;
    SetErrorBox(&box_);
  }

  void TearDown() override {
    form_.reset();
    SetErrorBox(nullptr);
  }

  std::string Desktop() const { return home_.path() + "/Desktop"; }
  std::string Folder(const std::string& name) const {
    std::string path = Desktop() + "/" + name;
    std::filesystem::create_directories(path);
    return path;
  }

  void StartWindow() {
    form_ = std::make_unique<TForm1>(nullptr, QString::fromStdString(Desktop()),
                                     QString::fromStdString(home_.path() + "/home"));
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  QTreeWidgetItem* Node(const QString& caption) const {
    auto found = form_->ShellTreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) ADD_FAILURE() << "no tree node " << caption.toStdString();
    return found.isEmpty() ? nullptr : found.front();
  }

  // Selects a node the way a click does: the tree raises its change event.
  void Pick(const QString& caption) { form_->ShellTreeView1->setCurrentItem(Node(caption)); }

  QStringList Captions(const TListView* list) const {
    QStringList captions;
    for (int i = 0; i < list->count(); ++i) captions << list->item(i)->text();
    return captions;
  }

  // The tile of item `row` as `list` paints it on the screen, in device
  // pixels: the list's own painting, grabbed. An item painted selected is
  // tinted as the style tints it.
  static QImage PaintedTile(TListView* list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    const QImage shown = list->viewport()->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QRect at = list->TileRect(row);
    return shown.copy(qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(at.width() * ratio),
                      qRound(at.height() * ratio));
  }

  std::vector<std::string> Catalogue() const {
    std::vector<std::string> paths;
    for (int i = 0; i < ImageFiles->Count(); ++i) paths.push_back(ImageFiles->Path(i));
    return paths;
  }

  TempDir home_;
  CapturedErrorBox box_;
  std::unique_ptr<TForm1> form_;
};

// The window test with the application palette's button face, the tiles'
// background, set to a colour of the test's own, and put back afterwards.
class ButtonFaceTest : public WindowTest {
 protected:
  explicit ButtonFaceTest(Rgb face) : face_(face) {}
  void SetUp() override {
    WindowTest::SetUp();
    saved_palette_ = QApplication::palette();
    QPalette palette = saved_palette_;
    palette.setColor(QPalette::Button, QColor(face_.r, face_.g, face_.b));
    QApplication::setPalette(palette);
  }
  void TearDown() override {
    WindowTest::TearDown();
    QApplication::setPalette(saved_palette_);
  }

 private:
  Rgb face_;
  QPalette saved_palette_;
};

}  // namespace pp::test
