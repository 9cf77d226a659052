#include <gtest/gtest.h>

#include <QProcess>
#include <QTimer>
#include <functional>

#include "app/command_line.h"
#include "app/picker.h"
#include "app/window_fixture.h"

namespace pp {
namespace {

using Print = TCommandLine::Print;

class ArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "pics/sub");
    test::WriteText(dir_ / "note.txt", "x");
  }
  TStartup Parse(const QStringList& arguments) const {
    return ParseCommandLine(QStringList{"photopick"} + arguments, Base());
  }
  QString Base() const { return QString::fromStdString(dir_.path()); }

  test::TempDir dir_;
};

TEST_F(ArgumentsTest, WhatToPrintAndTheFolderAsAnAbsolutePath) {
  struct Case {
    QStringList arguments;
    Print print;
    QString folder;
  } cases[] = {
      {{}, Print::kNone, ""},
      {{"--print"}, Print::kLines, ""},
      {{"--print0", "pics"}, Print::kNul, Base() + "/pics"},
      {{"pics/sub/..", "--print"}, Print::kLines, Base() + "/pics"},
      {{Base() + "/pics/sub"}, Print::kNone, Base() + "/pics/sub"},
      {{"--", "pics"}, Print::kNone, Base() + "/pics"},
  };
  for (const Case& c : cases) {
    std::string what = c.arguments.join(" ").toStdString();
    TStartup startup = Parse(c.arguments);
    EXPECT_TRUE(startup.show_window) << what;
    EXPECT_EQ(startup.out + startup.err, "") << what;
    EXPECT_EQ(startup.line.print, c.print) << what;
    EXPECT_EQ(startup.line.folder, c.folder) << what;
  }
}

TEST_F(ArgumentsTest, AFolderThatIsNoneOrAMisuseEndsWithStatusTwoAndOneLine) {
  struct Case {
    QStringList arguments;
    std::string err;
  } cases[] = {
      {{"missing"}, "photopick: missing: No such file or directory\n"},
      {{""}, "photopick: : No such file or directory\n"},
      {{"note.txt"}, "photopick: note.txt: Not a directory\n"},
      {{"--print", "--print0"}, "photopick: --print and --print0 cannot be used together\n"},
      {{"pics", "pics/sub"}, "photopick: only one FOLDER can be given\n"},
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
    TStartup startup = ParseCommandLine({"photopick", "--print0", help, "missing"}, "/");
    EXPECT_FALSE(startup.show_window);
    EXPECT_EQ(startup.status, 0);
    EXPECT_EQ(startup.out.rfind("Usage: photopick [--print | --print0] [FOLDER]\n", 0), 0u);
    EXPECT_EQ(startup.err, "");
  }
  TStartup version = ParseCommandLine({"photopick", "--version"}, "/");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "photopick " PP_VERSION "\n");
}

// The program itself, with no display at all: what ends before the window
// must not need one.
TEST(CommandLineTest, ProgramAnswersHelpAndRefusesAMissingFolderWithoutADisplay) {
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
  };
  for (const Case& c : cases) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(PP_PHOTOPICK, c.arguments);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.status);
    QByteArray out = program.readAllStandardOutput();
    EXPECT_EQ(out.startsWith("Usage: photopick"), c.usage_out) << out.toStdString();
    if (!c.usage_out) {
      EXPECT_EQ(out, "");
    }
    EXPECT_EQ(program.readAllStandardError(), c.err);
  }
}

class PickerTest : public test::WindowTest {
 protected:
  // Runs the picker; once the window is ready with `listed` thumbnails,
  // `use` drives it and the window is closed.
  TPickerResult Pick(const QStringList& arguments, int listed,
                     const std::function<void(TForm1&)>& use) {
    TStartup startup =
        ParseCommandLine(QStringList{"photopick"} + arguments, QString::fromStdString(Desktop()));
    EXPECT_TRUE(startup.show_window) << startup.err;
    bool used = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!Form1 || !Form1->FolderReady() || !Form1->isEnabled()) return;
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
    EXPECT_EQ(Form1, nullptr);
    return result;
  }
};

TEST_F(PickerTest, PrintWritesTheUploadListAsAbsolutePathsOnceTheWindowCloses) {
  std::string folder = Folder("pics");
  const std::vector<std::string> names = {"p1.bmp", "odd\nname\xe9.bmp", "p3.bmp"};
  for (const std::string& name : names) test::WriteSolidBmp(folder + "/" + name, 4, 4, {1, 2, 3});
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
    emit form.ListView2->DragDrop(form.ListView1, {});
  };
  std::string chosen = folder + "/" + names[2] + '\n' + folder + "/" + names[1] + '\n';
  EXPECT_EQ(Pick({"--print", "pics"}, 3, choose).printed, chosen);
  std::string chosen0 = folder + "/" + names[2] + '\0' + folder + "/" + names[1] + '\0';
  TPickerResult result = Pick({"pics", "--print0"}, 3, choose);
  EXPECT_EQ(result.printed, chosen0);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Pick({"pics"}, 3, choose).printed, "") << "nothing is printed unless asked for";
  EXPECT_TRUE(box_.shown.empty());
}

TEST_F(PickerTest, EmptyUploadListPrintsNothingAndExitsWithZero) {
  TPickerResult result = Pick({"--print0"}, 0, [](TForm1&) {});
  EXPECT_EQ(result.printed, "");
  EXPECT_EQ(result.status, 0);
}

TEST_F(PickerTest, FolderThatIsTheDesktopItselfIsReadAtStart) {
  test::WriteSolidBmp(Desktop() + "/on_desktop.bmp", 4, 4, {1, 2, 3});
  TPickerResult result = Pick({"--print", "."}, 1, [](TForm1& form) {
    form.ListView1->item(0)->setSelected(true);
    form.Button2->click();
  });
  EXPECT_EQ(result.printed, Desktop() + "/on_desktop.bmp\n");
}

}  // namespace
}  // namespace pp
