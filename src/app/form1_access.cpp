#include <QAccessible>
#include <QAccessibleWidget>
#include <QSizeGrip>

#include "app/form1.h"

namespace pp {

namespace {

// The preview is a picture to a screen reader, not an empty pane, and the
// window a window, which screen readers announce by its title.
QAccessibleInterface* WindowAccessible(const QString&, QObject* object) {
  if (auto* image = dynamic_cast<TImage*>(object))
    return new QAccessibleWidget(image, QAccessible::Graphic);
  if (auto* form = dynamic_cast<TForm1*>(object))
    return new QAccessibleWidget(form, QAccessible::Window);
  return nullptr;
}

}  // namespace

// What a screen reader says of each control; nothing on screen changes. The
// lists and the tree take their labels' captions, and each label points to
// its control. The two select-all buttons share a caption, so they, and the
// two buttons that move files between the lists, say which list they act on.
// The preview is named by the file it shows, when it shows one.
void TForm1::NameForScreenReaders() {
  static const bool factory_installed = (QAccessible::installFactory(WindowAccessible), true);
  (void)factory_installed;
  const std::pair<QLabel*, QWidget*> labelled[] = {
      {Label2, ShellTreeView1}, {Label1, ListView1}, {Label3, ListView2}};
  for (const auto& [label, control] : labelled) {
    label->setBuddy(control);
    control->setAccessibleName(label->text());
  }
  const std::pair<QWidget*, const char*> names[] = {
      {Splitter1, "分隔線"},      {ScrollBox1, "資料夾與預覽"},
      {Splitter2, "分隔線"},      {Panel1, "預覽"},
      {Image1, "預覽"},           {StatusBar1, "狀態列"},
      {FProgressBar, "縮圖進度"}, {StatusBar1->findChild<QSizeGrip*>(), "調整視窗大小"}};
  for (const auto& [control, name] : names)
    if (control) control->setAccessibleName(name);
  const std::pair<QWidget*, const char*> descriptions[] = {
      {Button1, "選取「選擇檔案」中的全部檔案"},
      {Button2, "將「選擇檔案」中選取的檔案加入「上傳清單」"},
      {Button3, "選取「上傳清單」中的全部檔案"},
      {Button4, "從「上傳清單」移除選取的檔案"},
      {FProgressBar, "資料夾中已製作縮圖的圖片數"}};
  for (const auto& [control, description] : descriptions)
    if (control) control->setAccessibleDescription(description);
}

}  // namespace pp
