/*
 * Tests the command line at three levels: ParseCommandLine called directly on a temporary tree,
 * the built program run as a child process, and RunPicker with a real window. What
 * ParseCommandLine makes of the arguments is what RunPicker is given. RunPicker returns only once
 * the window has closed, so the picker tests pass Pick a callback that works the form while it is
 * open, and compare the printed bytes afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <functional>

#include "app/command_line.h"
#include "app/picker.h"
#include "app/window_fixture.h"

namespace pp {
namespace {

using Print = TCommandLine::Print;

// Gives each test a fresh directory with a sample of what an argument can name: folders, one of
// them called like a picture, picture files, a text file and a pipe.
class ArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "pics/sub");
    std::filesystem::create_directories(dir_ / "album.jpg");
    test::WriteText(dir_ / "note.txt", "x");
    test::WriteText(dir_ / "pics/p1.bmp", "x");  // read only once the window lists it
    test::WriteText(dir_ / "pics/UP.JPEG", "x");
    // A named pipe has a picture's extension but is no regular file, and opening one to read can
    // block until somebody writes to it. The cases below need it, so the set-up stops if it cannot
    // be made.
    ASSERT_EQ(mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
  }
  // The program's own name goes first, as in argv, and relative paths are resolved against the
  // temporary directory, not the directory the test runs in.
  TStartup Parse(const QStringList& arguments) const {
    return ParseCommandLine(QStringList{"photopick"} + arguments, Base());
  }
  QString Base() const { return QString::fromStdString(dir_.path()); }

  test::TempDir dir_;
};

// A folder argument fills only the folder; a file argument fills both, the folder being the one
// the file lies in. Paths come out absolute and cleaned: "pics/sub/../UP.JPEG" gives the folder
// "pics" and the file "pics/UP.JPEG" under the base. Options may stand before or after the path.
TEST_F(ArgumentsTest, WhatToPrintAndTheFolderOrFileAsAnAbsolutePath) {
  struct Case {
    QStringList arguments;
    Print print;
    QString folder;
    QString file = {};
  } cases[] = {
      {{}, Print::kNone, ""},
      {{"--print"}, Print::kLines, ""},
      {{"--print0", "pics"}, Print::kNul, Base() + "/pics"},
      {{"pics/sub/..", "--print"}, Print::kLines, Base() + "/pics"},
      {{Base() + "/pics/sub"}, Print::kNone, Base() + "/pics/sub"},
      {{"--", "pics"}, Print::kNone, Base() + "/pics"},
      {{"album.jpg"}, Print::kNone, Base() + "/album.jpg"},  // a folder, whatever its name
      {{"pics/p1.bmp"}, Print::kNone, Base() + "/pics", Base() + "/pics/p1.bmp"},
      {{"--print", "pics/sub/../UP.JPEG"},
       Print::kLines,
       Base() + "/pics",
       Base() + "/pics/UP.JPEG"},
      {{Base() + "/pics/p1.bmp", "--print0"},
       Print::kNul,
       Base() + "/pics",
       Base() + "/pics/p1.bmp"},
  };
  for (const Case& c : cases) {
    std::string what = c.arguments.join(" ").toStdString();
    TStartup startup = Parse(c.arguments);
    EXPECT_TRUE(startup.show_window) << what;
    // Joined so that one comparison shows that neither stream got any text.
    EXPECT_EQ(startup.out + startup.err, "") << what;
    EXPECT_EQ(startup.line.print, c.print) << what;
    EXPECT_EQ(startup.line.folder, c.folder) << what;
    EXPECT_EQ(startup.line.file, c.file) << what;
  }
}

// An empty argument counts as a path that does not exist, unlike no argument at all, which opens
// the window. A missing file is reported as missing even when its name ends like a picture's, and
// the pipe is refused in spite of its extension. Two paths are refused even when both exist.
TEST_F(ArgumentsTest, AFolderThatIsNoneOrAMisuseEndsWithStatusTwoAndOneLine) {
  struct Case {
    QStringList arguments;
    std::string err;
  } cases[] = {
      {{"missing"}, "photopick: missing: No such file or directory\n"},
      {{""}, "photopick: : No such file or directory\n"},
      {{"note.txt"}, "photopick: note.txt: Not a folder or a picture file\n"},
      {{"pipe.png"}, "photopick: pipe.png: Not a folder or a picture file\n"},
      {{"pics/gone.jpg"}, "photopick: pics/gone.jpg: No such file or directory\n"},
      {{"--print", "--print0"}, "photopick: --print and --print0 cannot be used together\n"},
      {{"pics", "pics/sub"}, "photopick: only one FOLDER or FILE can be given\n"},
      {{"pics/p1.bmp", "pics"}, "photopick: only one FOLDER or FILE can be given\n"},
      {{"--prnt"}, "photopick: Unknown option 'prnt'.\n"},
  };
  for (const Case& c : cases) {
    std::string what = c.arguments.join(" ").toStdString();
    TStartup startup = Parse(c.arguments);
    EXPECT_FALSE(startup.show_window) << what;
    EXPECT_EQ(startup.status, 2) << what;
    EXPECT_EQ(startup.err, c.err) << what;
    EXPECT_EQ(startup.out, "") << what;
  }
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutputAndEndTheProgram) {
  for (const char* help : {"--help", "-h"}) {
    // "missing" alone would end with status 2; asking for help wins over it and over the print
    // option.
    TStartup startup = ParseCommandLine({"photopick", "--print0", help, "missing"}, "/");
    EXPECT_FALSE(startup.show_window);
    EXPECT_EQ(startup.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the rest of the help text free.
    EXPECT_EQ(startup.out.rfind("Usage: photopick [--print | --print0] [FOLDER | FILE]\n", 0), 0u);
    EXPECT_EQ(startup.err, "");
  }
  TStartup version = ParseCommandLine({"photopick", "--version"}, "/");
  EXPECT_EQ(version.status, 0);
  // PP_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "photopick " PP_VERSION "\n");
}

// The program itself, with no display at all: what ends before the window
// must not need one.
TEST(CommandLineTest, ProgramAnswersHelpAndRefusesAMissingFolderWithoutADisplay) {
  test::TempDir dir;
  // An absolute path, so the outcome does not depend on the working directory the child process
  // inherits.
  const std::string note = dir.path() + "/note.txt";
  test::WriteText(note, "x");
  struct Case {
    QStringList arguments;
    int status;
    bool usage_out;
    QByteArray err;
  } cases[] = {
      {{"--help"}, 0, true, ""},
      {{"--print0", "/no/such/folder"},
       2,
       false,
       "photopick: /no/such/folder: No such file or directory\n"},
      {{QString::fromStdString(note)},
       2,
       false,
       QByteArray::fromStdString("photopick: " + note + ": Not a folder or a picture file\n")},
  };
  for (const Case& c : cases) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // With the xcb platform forced and no display named, Qt aborts as soon as a GUI application
    // object is made. A program that created one too early would therefore fail the normal-exit
    // check below.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(PP_PHOTOPICK, c.arguments);
    // The time limit turns a program that hangs into a failure; without an end there is no exit
    // code to check.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.status);
    QByteArray out = program.readAllStandardOutput();
    EXPECT_EQ(out.startsWith("Usage: photopick"), c.usage_out) << out.toStdString();
    // For help, only the beginning of the output is compared; a refusal must leave standard output
    // empty, so that a reader of the pipe gets nothing.
    if (!c.usage_out) {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(program.readAllStandardError(), c.err);
  }
}

// Runs the whole picker, from arguments to printed result, on a desktop folder made for the test.
class PickerTest : public test::WindowTest {
 protected:
  // Runs the picker; once the window is ready with `listed` thumbnails,
  // `use` drives it and the window is closed.
  TPickerResult Pick(const QStringList& arguments, int listed,
                     const std::function<void(TForm1&)>& use) {
    // Relative arguments are resolved against the test's desktop, so "pics" names the folder that
    // Folder("pics") makes.
    TStartup startup =
        ParseCommandLine(QStringList{"photopick"} + arguments, QString::fromStdString(Desktop()));
    EXPECT_TRUE(startup.show_window) << startup.err;
    bool used = false;
    // RunPicker blocks this function, so the window is driven by a timer that fires inside its
    // event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // Until the window exists, has read its folder and is enabled, the tick does nothing and the
      // next one looks again.
      if (!Form1 || !Form1->FolderReady() || !Form1->isEnabled()) return;
      // Once: `use` may read folders, whose passes run the event loop.
      poll.stop();
      // On a wrong count `use` is skipped but the window is still closed: the test then fails on
      // `used` below instead of waiting for ever.
      if (Form1->ListView1->count() == listed) {
        used = true;
        use(*Form1);
      }
      Form1->close();
    });
    poll.start(10);
    TPickerResult result = RunPicker(startup.line, QString::fromStdString(Desktop()),
                                     QString::fromStdString(home_.path() + "/home"));
    EXPECT_TRUE(used) << "the folder's thumbnails were not listed at start";
    // The global must be empty again, because the poll of a later Pick takes a non-null Form1 for
    // its own window.
    EXPECT_EQ(Form1, nullptr);
    return result;
  }
};

TEST_F(PickerTest, PrintWritesTheUploadListAsAbsolutePathsOnceTheWindowCloses) {
  std::string folder = Folder("pics");
  // The second name holds a line break and a byte that is not valid UTF-8, so it comes through
  // only if paths are printed as raw bytes.
  const std::vector<std::string> names = {"p1.bmp", "odd\nname\xe9.bmp", "p3.bmp"};
  for (const std::string& name : names) test::WriteSolidBmp(folder + "/" + name, 4, 4, {1, 2, 3});
  // Rows are looked up afresh by path, since adding a picture takes its row out of the file list
  // and moves the later ones up.
  auto row_of = [&](TForm1& form, const std::string& name) {
    for (int row = 0; row < form.ListView1->count(); ++row)
      if (form.ListView1->Item(row).path == folder + "/" + name) return row;
    ADD_FAILURE() << name;
    return 0;
  };
  // p3, then the odd name by a drop; p1 stays behind.
  auto choose = [&](TForm1& form) {
    EXPECT_EQ(form.ShellTreeView1->SelectedPath(), QString::fromStdString(folder));
    form.ListView1->item(row_of(form, names[2]))->setSelected(true);
    form.Button2->click();
    form.ListView1->clearSelection();
    form.ListView1->item(row_of(form, names[1]))->setSelected(true);
    // Emits the list's drop signal directly, in place of a mouse drag, with the file list as its
    // source.
    emit form.ListView2->DragDrop(form.ListView1, {});
  };
  // The line break inside the name is printed as it is, so these two paths make three lines; only
  // the form ended by NUL tells them apart.
  std::string chosen = folder + "/" + names[2] + '\n' + folder + "/" + names[1] + '\n';
  EXPECT_EQ(Pick({"--print", "pics"}, 3, choose).printed, chosen);
  // '\0' is added as a char; as a string literal it would end at once and add nothing.
  std::string chosen0 = folder + "/" + names[2] + '\0' + folder + "/" + names[1] + '\0';
  TPickerResult result = Pick({"pics", "--print0"}, 3, choose);
  EXPECT_EQ(result.printed, chosen0);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Pick({"pics"}, 3, choose).printed, "") << "nothing is printed unless asked for";
  EXPECT_TRUE(box_.shown.empty());
}

// The picture's row in the file list; the file list keeps the folder's order.
int RowOf(TForm1& form, const std::string& path) {
  for (int row = 0; row < form.ListView1->count(); ++row)
    if (form.ListView1->Item(row).path == path) return row;
  // A path that is not listed fails the test, which still goes on with row 0.
  ADD_FAILURE() << "not listed: " << path;
  return 0;
}

// Adds one picture the way a user does, by selecting it and pressing the button. The old selection
// is cleared first, or its items would be added too.
void Add(TForm1& form, const std::string& path) {
  form.ListView1->clearSelection();
  form.ListView1->item(RowOf(form, path))->setSelected(true);
  form.Button2->click();
}

// Gives the folder's node a new name in place, as the user types it.
void RenameInTree(TForm1& form, const QString& caption, const QString& name) {
  QList<QTreeWidgetItem*> found =
      form.ShellTreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  // With two folders of that caption the wrong one might be renamed. A failed ASSERT leaves only
  // this helper; the calling test carries on.
  ASSERT_EQ(found.size(), 1) << caption.toStdString();
  form.ShellTreeView1->editItem(found.front());
  // An earlier rename's editor may linger, hidden, until control is back in
  // the outermost event loop: a folder's pass runs one of its own.
  QLineEdit* editor = nullptr;
  for (QLineEdit* shown : form.ShellTreeView1->viewport()->findChildren<QLineEdit*>())
    if (shown->isVisible()) editor = shown;
  ASSERT_NE(editor, nullptr);
  editor->setText(name);
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt's item delegates queue the commit that Return asks for, so events are run here to have the
  // rename done before the caller looks at the result.
  QCoreApplication::processEvents();
}

// A folder renamed in the tree takes along the files of the upload list
// that lie in it, at any depth, and the catalogue's while it lists the
// folder; a folder whose name merely starts the same keeps its files. The
// names are the same bytes, odd ones included.
TEST_F(PickerTest, FilesOfARenamedFolderArePrintedWhereTheyNowAre) {
  const std::string pics = Folder("pics"), inner = Folder("pics/inner"), pics2 = Folder("pics2");
  const std::string odd = "caf\xe9.bmp";
  for (const std::string& path :
       {pics + "/p1.bmp", pics + "/" + odd, inner + "/q.bmp", pics2 + "/s.bmp"})
    test::WriteSolidBmp(path, 4, 4, {1, 2, 3});
  const std::string fotos = Desktop() + "/fotos", photos = Desktop() + "/photos";
  // Snapshots are taken while the window is open, because the form is gone by the time Pick
  // returns; they are compared after that.
  struct Seen {
    std::vector<std::string> catalogue, file_list;
    QStringList captions;
  } after_first, after_second;
  auto seen = [](TForm1& form) {
    std::vector<std::string> file_list;
    for (int row = 0; row < form.ListView1->count(); ++row)
      file_list.push_back(form.ListView1->Item(row).path);
    QStringList captions;
    for (int row = 0; row < form.ListView2->count(); ++row)
      captions << form.ListView2->item(row)->text();
    return Seen{ImageFiles->Paths(), file_list, captions};
  };
  auto use = [&](TForm1& form) {
    Add(form, pics2 + "/s.bmp");
    form.ShellTreeView1->OpenFolder(QString::fromStdString(inner));
    Add(form, inner + "/q.bmp");
    form.ShellTreeView1->OpenFolder(QString::fromStdString(pics));
    Add(form, pics + "/p1.bmp");
    // The renamed folder is the one listed here. p1 has just left the file list for the upload
    // list, so only the odd name remains to be seen under "fotos".
    RenameInTree(form, "pics", "fotos");
    after_first = seen(form);
    Add(form, fotos + "/" + odd);  // listed before the rename, added after it
    form.ShellTreeView1->OpenFolder(QString::fromStdString(pics2));
    // Now another folder is listed, so this rename can reach the upload list only. q.bmp has by
    // then gone from pics/inner to fotos/inner to photos/inner.
    RenameInTree(form, "fotos", "photos");
    after_second = seen(form);
  };
  TPickerResult result = Pick({"--print0", "pics2"}, 1, use);
  EXPECT_EQ(result.printed, pics2 + "/s.bmp" + '\0' + photos + "/inner/q.bmp" + '\0' + photos +
                                "/p1.bmp" + '\0' + photos + "/" + odd + '\0');
  EXPECT_EQ(after_first.catalogue, (std::vector<std::string>{fotos + "/" + odd}));
  EXPECT_EQ(after_first.file_list, after_first.catalogue);
  // s.bmp was added at the start, yet it is listed again: opening a folder reads it anew, whatever
  // the upload list holds.
  EXPECT_EQ(after_second.catalogue, (std::vector<std::string>{pics2 + "/s.bmp"}))
      << "the folder listed is not the renamed one";
  EXPECT_EQ(after_second.file_list, after_second.catalogue);
  // Captions are bare file names, so renaming a folder leaves them alone. The odd one is decoded
  // with QFile, as its bytes are not valid UTF-8.
  EXPECT_EQ(
      after_second.captions,
      (QStringList{"s.bmp", "q.bmp", "p1.bmp", QFile::decodeName(QByteArray::fromStdString(odd))}));
  // Shows that the printed path exists on disk, so the folder itself was renamed and not just the
  // lists.
  EXPECT_TRUE(std::filesystem::is_regular_file(photos + "/" + odd));
  EXPECT_TRUE(box_.shown.empty()) << box_.Texts().join("; ").toStdString();
}

// The upload list shows a picture added twice twice; it is handed on once,
// where it first came.
TEST_F(PickerTest, APictureAddedTwiceIsPrintedOnce) {
  std::string folder = Folder("pics");
  for (const char* name : {"p1.bmp", "p2.bmp"})
    test::WriteSolidBmp(folder + "/" + name, 4, 4, {1, 2, 3});
  Folder("other");
  QStringList captions;
  TPickerResult result = Pick({"--print0", "pics"}, 2, [&](TForm1& form) {
    Add(form, folder + "/p2.bmp");
    // Adding p2 took it out of the file list; going to another folder and back lists it again, so
    // that it can be added a second time.
    form.ShellTreeView1->OpenFolder(QString::fromStdString(Desktop() + "/other"));
    form.ShellTreeView1->OpenFolder(QString::fromStdString(folder));
    Add(form, folder + "/p1.bmp");
    Add(form, folder + "/p2.bmp");
    for (int row = 0; row < form.ListView2->count(); ++row)
      captions << form.ListView2->item(row)->text();
  });
  EXPECT_EQ(captions, (QStringList{"p2.bmp", "p1.bmp", "p2.bmp"}));
  EXPECT_EQ(result.printed, folder + "/p2.bmp" + '\0' + folder + "/p1.bmp" + '\0');
}

// Without a FOLDER and with an empty desktop, the window becomes ready with no thumbnails, and the
// empty callback still counts as used.
TEST_F(PickerTest, EmptyUploadListPrintsNothingAndExitsWithZero) {
  TPickerResult result = Pick({"--print0"}, 0, [](TForm1&) {});
  EXPECT_EQ(result.printed, "");
  EXPECT_EQ(result.status, 0);
}

TEST_F(PickerTest, FolderThatIsTheDesktopItselfIsReadAtStart) {
  test::WriteSolidBmp(Desktop() + "/on_desktop.bmp", 4, 4, {1, 2, 3});
  // "." resolves to the base directory, which is the desktop itself, so the picture lying directly
  // in it has to be listed.
  TPickerResult result = Pick({"--print", "."}, 1, [](TForm1& form) {
    form.ListView1->item(0)->setSelected(true);
    form.Button2->click();
  });
  EXPECT_EQ(result.printed, Desktop() + "/on_desktop.bmp\n");
}

// `photopick FILE` lists the picture's folder, selects the picture and
// scrolls to it, and shows no preview before the user's first click; what
// is picked is printed as with FOLDER.
TEST_F(PickerTest, AFileOpensItsFolderSelectedAndInViewWithoutAPreview) {
  std::string folder = Folder("many");
  // Numbers from 10 to 39 all have two digits, so the order by name is the order by number and p37
  // stands in row 27 of 30.
  for (int i = 10; i < 40; ++i)
    test::WriteSolidBmp(folder + "/p" + std::to_string(i) + ".bmp", 4, 4, {uint8_t(i), 2, 3});
  const int row = 37 - 10;  // far below the first screen of the list
  TPickerResult result = Pick({"--print", "many/p37.bmp"}, 30, [&](TForm1& form) {
    EXPECT_EQ(form.ShellTreeView1->SelectedPath(), QString::fromStdString(folder));
    EXPECT_EQ(form.ListView1->SelectedIndices(), std::vector<int>{row});
    EXPECT_EQ(form.ListView1->currentIndex().row(), row);
    const QRect shown = form.ListView1->viewport()->rect();
    // The selected row must be visible in full, while not even a part of the first row may be,
    // which proves that the list moved.
    EXPECT_TRUE(shown.contains(form.ListView1->visualItemRect(form.ListView1->item(row))));
    EXPECT_FALSE(shown.intersects(form.ListView1->visualItemRect(form.ListView1->item(0))))
        << "the list was not scrolled";
    EXPECT_EQ(QApplication::focusWidget(), form.ListView1);
    EXPECT_TRUE(form.Image1->Picture().Empty()) << "a preview before the first click";
    // Selecting the picture from the command line must not pass for a click by the user.
    EXPECT_FALSE(ListClicked);
    // Nothing is selected here first: the button takes the picture that was selected at start.
    form.Button2->click();
  });
  EXPECT_EQ(result.printed, folder + "/p37.bmp\n");
}

}  // namespace
}  // namespace pp
