// What a screen reader is told of the window's controls, read through Qt's
// accessibility interface as the desktop's bridge reads it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSizeGrip>

#include "app/window_fixture.h"

namespace pp {
namespace {

using test::WindowTest;

QAccessibleInterface* Accessible(QObject* control) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
  EXPECT_NE(iface, nullptr) << control->objectName().toStdString();
  return iface;
}

class AccessibilityTest : public WindowTest {};

TEST_F(AccessibilityTest, EachControlSaysWhatItIs) {
  StartWindow();
  TForm1& f = *form_;
  const struct {
    QWidget* control;
    QString name;
    QAccessible::Role role;
  } cases[] = {
      {f.ShellTreeView1, "選擇資料夾", QAccessible::Tree},
      {f.ListView1, "選擇檔案", QAccessible::List},
      {f.ListView2, "上傳清單", QAccessible::List},
      {f.Button1, "全選", QAccessible::PushButton},
      {f.Button2, "加入", QAccessible::PushButton},
      {f.Button3, "全選", QAccessible::PushButton},
      {f.Button4, "移除", QAccessible::PushButton},
      {f.Button5, "設定", QAccessible::PushButton},
      {f.Image1, "預覽", QAccessible::Graphic},
      {f.ProgressBar(), "縮圖進度", QAccessible::ProgressBar},
      {&f, "Form1", QAccessible::Window},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    QAccessibleInterface* iface = Accessible(c.control);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), c.name);
    EXPECT_EQ(iface->role(), c.role);
  }
  // Every control of the window has a name, the panes, splitters and the
  // status bar's size grip too.
  ASSERT_NE(f.StatusBar1->findChild<QSizeGrip*>(), nullptr);
  EXPECT_FALSE(
      Accessible(f.StatusBar1->findChild<QSizeGrip*>())->text(QAccessible::Name).isEmpty());
  for (QWidget* control : f.findChildren<QWidget*>()) {
    const QString name = control->objectName();
    if (name.isEmpty() || name.startsWith("qt_")) continue;  // Qt's own parts of a control
    QAccessibleInterface* iface = Accessible(control);
    ASSERT_NE(iface, nullptr);
    EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << control->objectName().toStdString();
  }
}

// The tree and the lists are their labels' controls: the label is linked
// to them, and its caption names them.
TEST_F(AccessibilityTest, LabelsNameTheirControls) {
  StartWindow();
  const std::pair<QLabel*, QWidget*> pairs[] = {{form_->Label2, form_->ShellTreeView1},
                                                {form_->Label1, form_->ListView1},
                                                {form_->Label3, form_->ListView2}};
  for (const auto& [label, control] : pairs) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_EQ(label->buddy(), control);
    bool labels_it = false;
    for (const auto& [other, relation] : Accessible(label)->relations(QAccessible::Labelled))
      labels_it = labels_it || other->object() == control;
    EXPECT_TRUE(labels_it);
    EXPECT_EQ(Accessible(control)->text(QAccessible::Name), label->text());
  }
  // The captions themselves stay as they were.
  EXPECT_EQ(form_->Label1->text(), "選擇檔案");
  EXPECT_EQ(form_->Label2->text(), "選擇資料夾");
  EXPECT_EQ(form_->Label3->text(), "上傳清單");
}

// The two select-all buttons look alike; each one's description names the
// list it selects, by that list's own name, and not the other list.
TEST_F(AccessibilityTest, TheTwoSelectAllButtonsSayWhichListTheySelect) {
  StartWindow();
  const QString files = form_->Label1->text(), upload = form_->Label3->text();
  const QString first = Accessible(form_->Button1)->text(QAccessible::Description);
  const QString second = Accessible(form_->Button3)->text(QAccessible::Description);
  EXPECT_TRUE(first.contains(files) && !first.contains(upload)) << first.toStdString();
  EXPECT_TRUE(second.contains(upload) && !second.contains(files)) << second.toStdString();
  EXPECT_EQ(form_->Button1->text(), "全選");
  EXPECT_EQ(form_->Button3->text(), "全選");
}

// The preview is named by the picture it shows, each time it shows another.
TEST_F(AccessibilityTest, ThePreviewIsNamedByTheFileItShows) {
  const std::string folder = Folder("pics");
  test::WriteSolidBmp(folder + "/sunset.bmp", 4, 3, {200, 90, 10});
  test::WriteSolidBmp(folder + "/\xE5\xB1\xB1.bmp", 3, 4, {10, 90, 200});
  StartWindow();
  for (const std::string name : {"sunset.bmp", "\xE5\xB1\xB1.bmp"}) {
    form_->ShowPreview(folder + "/" + name);
    QAccessibleInterface* preview = Accessible(form_->Image1);
    EXPECT_EQ(preview->text(QAccessible::Name), QString::fromStdString(name));
    EXPECT_EQ(preview->role(), QAccessible::Graphic);
    EXPECT_FALSE(preview->state().invisible);
  }
}

}  // namespace
}  // namespace pp
