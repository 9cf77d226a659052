// The chosen pictures leave photopick as files: a drag from either list, the
// clipboard, and the keys that stand for the buttons.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDrag>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app/upload_fixture.h"

namespace pp {
namespace {

// Latin-1 "café": a byte that is not UTF-8, which a QString would replace.
const std::string kLatin1Name = "caf\xe9 1.bmp";

// The files named by a text/uri-list, decoded back to the file system's bytes.
std::vector<std::string> UriPaths(const QByteArray& uri_list) {
  std::vector<std::string> paths;
  for (const QByteArray& line : uri_list.split('\n')) {
    QByteArray uri = line.trimmed();
    if (uri.isEmpty()) continue;
    EXPECT_TRUE(uri.startsWith("file:///")) << uri.toStdString();
    paths.push_back(QByteArray::fromPercentEncoding(uri.mid(7)).toStdString());
  }
  return paths;
}

std::string Joined(const std::vector<std::string>& paths, char separator) {
  std::string joined;
  for (const std::string& path : paths)
    joined += (joined.empty() ? "" : std::string(1, separator)) + path;
  return joined;
}

class HandOffTest : public test::UploadListTest {
 protected:
  // p1..p3 and a picture whose name is not UTF-8, listed in the file list.
  void ListPictures() {
    PictureFolder("pics", 3);
    test::WriteSolidBmp(Folder("pics") + "/" + kLatin1Name, 7, 5, {9, 9, 9});
    StartWindow();
    Pick("pics");
    ASSERT_EQ(form_->ListView1->count(), 4);
  }

  std::string PathOf(const std::string& name) const { return Desktop() + "/pics/" + name; }

  // The rows of the named files; the file list keeps the folder's order.
  std::vector<int> Rows(TListView* list, const std::vector<std::string>& names) const {
    std::vector<int> rows;
    for (const std::string& name : names)
      for (int row = 0; row < list->count(); ++row)
        if (list->Item(row).path == PathOf(name)) rows.push_back(row);
    EXPECT_EQ(rows.size(), names.size());
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Moves the named pictures into the upload list, which then holds them in
  // file-list order.
  void Upload(const std::vector<std::string>& names) {
    Select(form_->ListView1, Rows(form_->ListView1, names));
    QTest::mouseClick(form_->Button2, Qt::LeftButton);
  }

  std::vector<std::string> Paths(TListView* list, const std::vector<int>& rows) const {
    std::vector<std::string> paths;
    for (int row : rows) paths.push_back(list->Item(row).path);
    return paths;
  }

  // The drag a list started and has not yet handed back to the event loop.
  QDrag* StartedDrag(TListView* list) const {
    QList<QDrag*> drags = list->findChildren<QDrag*>();
    return drags.isEmpty() ? nullptr : drags.back();
  }
};

TEST_F(HandOffTest, DragPayloadOfEachListNamesItsFilesAndItsList) {
  ListPictures();
  Upload({"p2.bmp", "p3.bmp"});
  for (TListView* list : {form_->ListView1, form_->ListView2}) {
    std::vector<int> rows =
        list == form_->ListView1 ? Rows(list, {"p1.bmp", kLatin1Name}) : std::vector<int>{0, 1};
    Select(list, rows);
    std::vector<std::string> paths = Paths(list, rows);
    std::unique_ptr<QMimeData> payload(list->DragPayload());
    QByteArray uris = payload->data("text/uri-list");
    EXPECT_EQ(UriPaths(uris), paths) << list->objectName().toStdString();
    EXPECT_EQ(uris.count("\r\n"), qsizetype(paths.size()));
    // Only the unreserved characters and "/" stay as they are.
    for (char c : uris.replace("file://", "").replace("\r\n", ""))
      EXPECT_TRUE(std::isalnum(uchar(c)) || QByteArray("-._~/%").contains(c)) << c;
    EXPECT_EQ(payload->data("text/plain").toStdString(), Joined(paths, '\n'));
    EXPECT_EQ(list->DragSource(payload.get()), list);
  }
  Select(form_->ListView1, Rows(form_->ListView1, {kLatin1Name}));
  std::unique_ptr<QMimeData> payload(form_->ListView1->DragPayload());
  EXPECT_TRUE(payload->data("text/uri-list").endsWith("/pics/caf%E9%201.bmp\r\n"));
}

TEST_F(HandOffTest, DragFromEitherListOffersOtherProgramsCopyOrLinkButNeverMove) {
  ListPictures();
  Upload({"p1.bmp", "p3.bmp"});
  for (TListView* list : {form_->ListView1, form_->ListView2}) {
    SCOPED_TRACE(list->objectName().toStdString());
    QSignalSpy clicks(list, &TListView::Click);
    Select(list, {0, 1});
    QPoint at = Center(list, 1);
    Mouse(list, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(list, QEvent::MouseMove, at + QPoint(4, -4), Qt::LeftButton);
    EXPECT_EQ(StartedDrag(list), nullptr);
    Mouse(list, QEvent::MouseMove, at + QPoint(5, 0), Qt::LeftButton);
    QDrag* drag = StartedDrag(list);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list->SelectedIndices(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(drag->supportedActions() & Qt::CopyAction);
    EXPECT_TRUE(drag->supportedActions() & Qt::LinkAction);
    EXPECT_FALSE(drag->supportedActions() & Qt::MoveAction);
    EXPECT_EQ(drag->defaultAction(), Qt::CopyAction);
    EXPECT_EQ(UriPaths(drag->mimeData()->data("text/uri-list")), Paths(list, {0, 1}));
    EXPECT_EQ(list->DragSource(drag->mimeData()), list);
    Mouse(list, QEvent::MouseButtonRelease, at + QPoint(5, 0), Qt::NoButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(HandOffTest, CtrlCPutsTheSelectedFilesOnTheClipboardToBePastedAsCopies) {
  ListPictures();
  Upload({"p1.bmp"});
  Upload({kLatin1Name});
  for (TListView* list : {form_->ListView1, form_->ListView2}) {
    SCOPED_TRACE(list->objectName().toStdString());
    QGuiApplication::clipboard()->clear();
    Select(list, {0, 1});
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    std::vector<std::string> paths = Paths(list, {0, 1});
    QByteArray uris = copied->data("text/uri-list");
    EXPECT_EQ(UriPaths(uris), paths);
    EXPECT_EQ(copied->data("text/plain").toStdString(), Joined(paths, '\n'));
    EXPECT_EQ(copied->data("x-special/gnome-copied-files"),
              "copy\n" + uris.trimmed().replace("\r\n", "\n"));
  }
  // What another program reads back opens the very file, odd name and all.
  Select(form_->ListView2, {1});
  QTest::keyClick(form_->ListView2, Qt::Key_C, Qt::ControlModifier);
  std::vector<std::string> pasted =
      UriPaths(QGuiApplication::clipboard()->mimeData()->data("text/uri-list"));
  ASSERT_EQ(pasted, std::vector<std::string>{PathOf(kLatin1Name)});
  EXPECT_TRUE(std::filesystem::is_regular_file(pasted[0]));
  EXPECT_EQ(test::ReadBytes(pasted[0]).size(), 54u + 5 * 24);

  form_->ListView2->clearSelection();
  QTest::keyClick(form_->ListView2, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(UriPaths(QGuiApplication::clipboard()->mimeData()->data("text/uri-list")), pasted)
      << "copying nothing leaves the clipboard alone";
  EXPECT_TRUE(box_.shown.empty());
}

// The upload list shows a picture added twice twice, but other programs are
// given each file once, where its first selected item is.
TEST_F(HandOffTest, APictureAddedTwiceIsDraggedAndCopiedOnce) {
  Folder("other");
  ListPictures();
  Upload({"p2.bmp"});
  Pick("other");
  Pick("pics");
  Upload({"p1.bmp", "p2.bmp"});
  TListView* list = form_->ListView2;
  ASSERT_EQ(Captions(list), (QStringList{"p2.bmp", "p1.bmp", "p2.bmp"}));
  struct Case {
    std::vector<int> selected;
    std::vector<std::string> files;
  } cases[] = {
      {{0, 1, 2}, {PathOf("p2.bmp"), PathOf("p1.bmp")}},
      {{1, 2}, {PathOf("p1.bmp"), PathOf("p2.bmp")}},
      {{0, 2}, {PathOf("p2.bmp")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.selected));
    Select(list, c.selected);
    std::unique_ptr<QMimeData> dragged(list->DragPayload());
    EXPECT_EQ(UriPaths(dragged->data("text/uri-list")), c.files);
    EXPECT_EQ(dragged->data("text/plain").toStdString(), Joined(c.files, '\n'));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(UriPaths(copied->data("text/uri-list")), c.files);
    EXPECT_EQ(copied->data("x-special/gnome-copied-files").count('\n'), qsizetype(c.files.size()));
  }
}

class KeyTest : public HandOffTest {
 protected:
  // A fresh window with the pictures listed, p3 then p1 in the upload list,
  // p2 selected in the file list, p1 in the upload list, previews on.
  void Prepare() {
    form_.reset();
    box_.shown.clear();
    ListClicked = false;
    ListPictures();
    Upload({"p3.bmp"});
    Upload({"p1.bmp"});
    ListClicked = true;
    Select(form_->ListView1, Rows(form_->ListView1, {"p2.bmp"}));
    Select(form_->ListView2, {1});
  }

  // What `act` did: every selection event of both lists, what each list
  // and the catalogue then hold, the preview and the error box.
  QStringList Run(const std::function<void()>& act) {
    Prepare();
    QStringList trace;
    for (TListView* list : {form_->ListView1, form_->ListView2})
      QObject::connect(list, &TListView::SelectItem, [&trace, list](int row, bool on) {
        trace << QString("%1 %2%3").arg(list->objectName()).arg(on ? "+" : "-").arg(row);
      });
    act();
    for (TListView* list : {form_->ListView1, form_->ListView2})
      trace << list->objectName() + ": " + Captions(list).join(",");
    trace << QString("catalogue %1").arg(ImageFiles->Count());
    trace << QString("preview %1 %2x%3")
                 .arg(form_->Image1->isVisible())
                 .arg(form_->Image1->Picture().Width())
                 .arg(form_->Image1->Picture().Height());
    for (const QString& text : box_.Texts()) trace << "error " + text;
    return trace;
  }
};

TEST_F(KeyTest, EachKeyRaisesTheSameEventsAsItsButton) {
  struct Case {
    const char* what;
    int list;  // 1 or 2
    QKeyCombination key;
    QPushButton* TForm1::*button;  // nullptr: the key does nothing there
    QString shows;                 // a line of the trace
  } cases[] = {
      {"Ctrl+A in the file list", 1, Qt::ControlModifier | Qt::Key_A, &TForm1::Button1,
       "preview 1 7x5"},
      {"Insert in the file list",
       1,
       {Qt::Key_Insert},
       &TForm1::Button2,
       "ListView2: p3.bmp,p1.bmp,p2.bmp"},
      {"Ctrl+Return in the file list", 1, Qt::ControlModifier | Qt::Key_Return, &TForm1::Button2,
       "ListView2: p3.bmp,p1.bmp,p2.bmp"},
      {"Ctrl+A in the upload list", 2, Qt::ControlModifier | Qt::Key_A, &TForm1::Button3,
       "ListView2 +0"},
      {"Delete in the upload list", 2, {Qt::Key_Delete}, &TForm1::Button4, "ListView2: p3.bmp"},
      {"Delete in the file list", 1, {Qt::Key_Delete}, nullptr, "ListView2: p3.bmp,p1.bmp"},
      {"Insert in the upload list", 2, {Qt::Key_Insert}, nullptr, "ListView2: p3.bmp,p1.bmp"},
  };
  for (const Case& c : cases) {
    QStringList by_button = Run([&] {
      if (c.button) QTest::mouseClick(form_.get()->*c.button, Qt::LeftButton);
    });
    QStringList by_key = Run([&] {
      TListView* list = c.list == 1 ? form_->ListView1 : form_->ListView2;
      list->setFocus();
      QTest::keyClick(list, c.key.key(), c.key.keyboardModifiers());
    });
    EXPECT_EQ(by_key, by_button) << c.what;
    EXPECT_TRUE(by_key.contains(c.shows)) << c.what << ": " << by_key.join(" | ").toStdString();
  }
}

TEST_F(HandOffTest, ACaptionBeingEditedKeepsItsKeys) {
  ListPictures();
  Upload({"p1.bmp"});
  form_->ListView2->setFocus();
  form_->ListView2->editItem(form_->ListView2->item(0));
  auto* editor = form_->ListView2->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), editor);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_EQ(form_->ListView2->count(), 1);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "p1.bmp");
  EXPECT_EQ(editor->text(), "");
}

}  // namespace
}  // namespace pp
