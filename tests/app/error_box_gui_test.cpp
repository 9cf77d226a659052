/*
 * Checks how a failure inside an event handler turns into a message for the user. RunHandler
 * catches what the handler throws, after the handler's own clean-up, and passes a text and a
 * caption to the box set with SetErrorBox. ErrorBoxText decides whether the text gets a closing
 * period, and ProgramTitle makes a title from a program path. The captured box records what it is
 * shown and calls on_show at that moment, which lets the tests look at the state in between.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/error_box.h"
#include "app/event_table.h"
#include "app/window_fixture.h"
#include "platform/codecs/gif_format.h"
#include "platform/codecs/png_format.h"
#include "platform/error.h"
#include "support/jpeg_messages.h"
#include "support/messages.h"

namespace pp {
namespace {

using test::WindowTest;

// The last character is compared with "." (2E hex). "/" (2F) and ":" (3A) sort after it and get a
// period, as do letters; space, "!", ")", "," and "-" sort before it and do not. A text already
// ending in a period and an empty one stay as they are.
TEST(ErrorBoxText, PeriodAddedOnlyAfterCharactersSortingAfterThePeriod) {
  const std::string jpeg_text = test::JpegError(JERR_NO_SOI);
  const std::string gif_text = gif::Message(gif::Fault::kSignature);
  const std::string png_text = png::Message(png::Fault::kHeaderNotFirst);  // ends in ")"
  struct Case {
    std::string message;
    std::string shown;
  } cases[] = {
      {jpeg_text, jpeg_text + "."},
      {gif_text, gif_text + "."},
      {"key:", "key:."},
      {"Rename to 資料 failed", "Rename to 資料 failed."},
      {"Ends with a period.", "Ends with a period."},
      {"Circular (table)", "Circular (table)"},
      {"Stop!", "Stop!"},
      {"comma,", "comma,"},
      {"dash-", "dash-"},
      {"space ", "space "},
      {"slash/", "slash/."},
      {"", ""},
      {png_text, png_text},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorBoxText(QString::fromStdString(c.message)), QString::fromStdString(c.shown))
        << c.message;
}

// Only the file name is cut, so the dot in "/home/a.b/Tool" does no harm. "PHOTO.PICK.bin" is cut
// to "PHOTO" and becomes "Photo". The first character keeps its case, so "photopick" is not
// capitalized, and ".hidden" leaves nothing.
TEST(ProgramTitle, FileNameCutAtFirstDotAndLowerCasedAfterTheFirstCharacter) {
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/photopick", "photopick"},
      {"/opt/PhotoPick", "Photopick"},
      {"/opt/PHOTO.PICK.bin", "Photo"},
      {"/home/a.b/Tool", "Tool"},
      {"/x/.hidden", ""},
      {"/x/Élan", "Élan"},
      {"/x/ÅBC", "Åbc"},
      {"relative/Name.exe", "Name"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgramTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

// The box is a member of the fixture, so TearDown takes the global pointer back before the object
// it points to is destroyed.
class RunHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetErrorBox(&box_); }
  void TearDown() override { SetErrorBox(nullptr); }
  test::CapturedErrorBox box_;
};

TEST_F(RunHandlerTest, FailureReachesTheBoxWithTextRuleAndProgramTitle) {
  RunHandler([] { throw Error(test::JpegError(JERR_INPUT_EMPTY)); });
  // A plain standard exception must be reported in the same way as the program's own Error.
  RunHandler([] { throw std::runtime_error(test::kBmpReadError); });
  ASSERT_EQ(box_.shown.size(), 2u);
  EXPECT_EQ(box_.shown[0].text, QString::fromStdString(test::JpegError(JERR_INPUT_EMPTY) + "."));
  EXPECT_EQ(box_.shown[1].text, QString::fromStdString(test::kBmpReadError + "."));
  // The caption comes from the name of the running test program, so renaming that program means
  // changing this text.
  EXPECT_EQ(box_.shown[0].caption, "error_box_gui_test");
}

TEST_F(RunHandlerTest, CleanUpRunsBeforeTheBoxAndTheRestOfTheHandlerDoesNot) {
  // Stands for a handler's clean-up: its destructor runs while the exception unwinds the handler,
  // and on_show records whether that came before the box.
  struct Restore {
    bool& flag;
    ~Restore() { flag = true; }
  };
  bool restored = false, restored_when_shown = false, went_on = false;
  box_.on_show = [&] { restored_when_shown = restored; };
  RunHandler([&] {
    Restore restore{restored};
    throw Error(gif::Message(gif::Fault::kCutOff));
    went_on = true;
  });
  EXPECT_TRUE(restored_when_shown);
  EXPECT_FALSE(went_on);
}

TEST_F(RunHandlerTest, HandlerThatSucceedsShowsNothing) {
  int runs = 0;
  RunHandler([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(box_.shown.empty());
}

// The box gives the keys back to the control that had them; one that went
// away meanwhile gives way to the folder tree, the first in tab order.
TEST_F(WindowTest, TheErrorBoxGivesTheFocusBackOrToTheTreeWhenItsControlWentAway) {
  StartWindow();
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "control hidden meanwhile" : "control still there");
    form_->Button4->show();
    form_->Button4->setFocus();
    // The captured box takes no focus; the test takes it instead.
    box_.on_show = [&] {
      form_->Button4->clearFocus();
      if (gone) form_->Button4->hide();
    };
    RunHandler([] { throw Error("Failed"); });
    // The cast gives both branches of the conditional a common type, since the tree and the button
    // are different widget classes.
    EXPECT_EQ(QApplication::focusWidget(),
              gone ? static_cast<QWidget*>(form_->ShellTreeView1) : form_->Button4);
  }
  EXPECT_EQ(box_.shown.size(), 2u);
}

}  // namespace
}  // namespace pp
