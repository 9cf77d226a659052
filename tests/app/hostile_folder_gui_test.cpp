// Each thing nobody checked, picked in the window after a good picture: the
// pass ends with its message in the error box (or shows it), and the window
// is usable again afterwards.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <filesystem>

#include "app/window_fixture.h"
#include "support/hostile_files.h"

namespace pp {
namespace {

using test::HostileEntry;
using test::WindowTest;

class HostileFolderWindow : public WindowTest {
 protected:
  // Folder h<i> holds a good a.bmp and hostile entry i.
  std::vector<HostileEntry> MakeFolders() {
    std::string all = Folder("all");
    std::vector<HostileEntry> entries = test::MakeHostileEntries(all);
    for (size_t i = 0; i < entries.size(); ++i) {
      std::string folder = Folder("h" + std::to_string(i));
      test::WriteSolidBmp(folder + "/a.bmp", 4, 4, {1, 2, 3});
      std::filesystem::rename(all + "/" + entries[i].name, folder + "/" + entries[i].name);
      std::string& m = entries[i].message;
      size_t at = m.find(all + "/");
      if (at != std::string::npos) m.replace(at, all.size(), folder);
    }
    return entries;
  }
};

TEST_F(HostileFolderWindow, EachEntryEndsThePassWithItsMessageAndTheWindowStaysUsable) {
  std::vector<HostileEntry> entries = MakeFolders();
  test::WriteSolidBmp(Folder("good") + "/g.bmp", 4, 4, {9, 9, 9});
  StartWindow();
  for (size_t i = 0; i < entries.size(); ++i) {
    const HostileEntry& e = entries[i];
    std::string folder = Desktop() + "/h" + std::to_string(i);
    QMetaObject::Connection vanish;
    // Removed after the scan, before the pass begins: files are decoded ahead
    // of the tiles before them appearing.
    if (e.name == "gone.png")
      vanish = QObject::connect(form_->ListView1->model(), &QAbstractItemModel::modelReset,
                                [&] { std::filesystem::remove(folder + "/gone.png"); });
    size_t boxes = box_.shown.size();
    Pick(QString::fromStdString("h" + std::to_string(i)));
    QObject::disconnect(vanish);
    QStringList expected_items = {"a.bmp"};
    if (e.message.empty()) {
      EXPECT_EQ(box_.shown.size(), boxes) << e.name;
      expected_items << QString::fromStdString(e.name);
    } else {
      ASSERT_EQ(box_.shown.size(), boxes + 1) << e.name;
      EXPECT_EQ(box_.shown.back().text, ErrorBoxText(QString::fromStdString(e.message)));
    }
    EXPECT_EQ(Captions(form_->ListView1), expected_items) << e.name;
    EXPECT_TRUE(form_->isEnabled()) << e.name;
    EXPECT_TRUE(form_->FolderReady()) << e.name;
    Pick("good");
    EXPECT_EQ(Captions(form_->ListView1), QStringList{"g.bmp"}) << "after " << e.name;
  }
}

}  // namespace
}  // namespace pp
