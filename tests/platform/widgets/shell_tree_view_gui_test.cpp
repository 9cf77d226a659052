/*
 * Drives the folder tree in a real window against a small desktop and home built on disk for each
 * test, and checks what the tree shows, selects and signals. Most tests find a node by caption,
 * act on it with synthetic mouse or keyboard input or a direct call, then compare captions, paths
 * and signal counts. Nodes come into being as folders are expanded, so a test has to expand a
 * parent before it can look up a child. Signal spies are attached after the setup steps whose
 * signals should not count. One table test needs no window and checks the rule that decides which
 * mounted volumes are offered.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/files/files.h"
#include "platform/widgets/shell_tree_view.h"
#include "platform/widgets/shell_tree_volumes.h"
#include "support/test_support.h"

// Readable failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace pp {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Lists direct children only, in tree order, and expands nothing, so a folder that has not been
// read yet gives an empty list.
QStringList Captions(const QTreeWidgetItem* item) {
  QStringList captions;
  for (int i = 0; i < item->childCount(); ++i) captions << item->child(i)->text(0);
  return captions;
}

// A missing caption records a failure and returns null, but does not stop the calling test.
// Callers use the result unchecked, so a wrong caption here can end in a crash after the message.
QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& caption) {
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->text(0) == caption) return item->child(i);
  ADD_FAILURE() << "no node " << caption.toStdString();
  return nullptr;
}

// Desktop and home of a made-up user, with the kinds of entries a real
// desktop holds: mixed-case and numbered folders, a dot-folder, a file, and
// symlinks to a folder, to a file and to nothing.
class ShellTreeViewTest : public ::testing::Test {
 protected:
  // The entries are made before Populate, which lists the desktop's folders. The folder
  // "elsewhere" lies outside both desktop and home, so it can be reached by the symlink or by its
  // own path from the root.
  void SetUp() override {
    for (const char* folder : {"desk/b10", "desk/B2", "desk/a/inner", "desk/.hidden",
                               "home/alice/Pictures/2024", "elsewhere/viaLink"})
      fs::create_directories(dir_ / folder);
    test::WriteText(dir_ / "desk/file.txt", "x");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "desk/link");
    fs::create_symlink(dir_ / "desk/file.txt", dir_ / "desk/filelink");
    fs::create_symlink(dir_ / "missing", dir_ / "desk/dangling");
    tree_ = std::make_unique<TShellTreeView>(nullptr, Q("desk"), Q("home/alice"));
    tree_->resize(300, 400);
    tree_->show();
    tree_->activateWindow();
    // Key presses and the in-place editor depend on focus, so the window has to be active first. A
    // fatal failure here skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(tree_.get()));
    tree_->Populate();
  }

  QString Q(const std::string& relative) const { return QString::fromStdString(dir_ / relative); }
  QTreeWidgetItem* Root() const { return tree_->topLevelItem(0); }

  void Click(QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton) {
    // The item's rectangle is in viewport coordinates, so an item scrolled out of view would put
    // the click outside the viewport.
    tree_->scrollToItem(item);
    QPoint at = tree_->visualItemRect(item).center();
    QTest::mouseClick(tree_->viewport(), button, {}, at);
    // The window system follows a right button with a menu request; QTest
    // delivers the mouse events straight to the widget, so it is sent here.
    if (button == Qt::RightButton) {
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree_->viewport()->mapToGlobal(at));
      QApplication::sendEvent(tree_->viewport(), &request);
    }
  }

  // Types a new caption into the in-place editor and ends the edit with `key`.
  void Rename(QTreeWidgetItem* item, const QString& name, Qt::Key key = Qt::Key_Return) {
    tree_->editItem(item);
    // This takes the first line edit found under the viewport, so an editor left over from an
    // earlier edit must be gone by now.
    auto* editor = tree_->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(name);
    QTest::keyClick(editor, key);
    // The delegate commits on a queued call and deletes the editor later.
    QCoreApplication::processEvents();
    // Processing events leaves deferred deletions pending, so they are flushed explicitly.
    // Otherwise the next call could find the old editor and type into that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Members are destroyed in reverse order, so the tree goes before the directory it shows.
  TempDir dir_;
  std::unique_ptr<TShellTreeView> tree_;
};

TEST_F(ShellTreeViewTest, PopulateSelectsTheExpandedDesktopAndReportsItOnce) {
  // The fixture's tree is already populated, so a fresh one is needed to attach the spy before the
  // first Change.
  TShellTreeView tree(nullptr, Q("desk"), Q("home/alice"));
  QSignalSpy changes(&tree, &TShellTreeView::Change);
  tree.Populate();
  EXPECT_EQ(changes.count(), 1);
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "Desktop");
  EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
  EXPECT_EQ(tree.SelectedPath(), Q("desk"));
  EXPECT_FALSE(tree.rootIsDecorated());
  EXPECT_EQ(tree.indentation(), 19);
}

TEST_F(ShellTreeViewTest, DesktopLevelIsHomeComputerThenTheDesktopFoldersInNaturalOrder) {
  // Home and Computer come first, outside the sort. The rest ignores case and compares digits as
  // numbers: "B2" precedes "b10" because 2 < 10, and "a" precedes "B2", which byte order would
  // reverse. The dot-folder, the file, the link to a file and the dangling link are left out.
  EXPECT_EQ(Captions(Root()), (QStringList{"alice", "Computer", "a", "B2", "b10", "link"}));
  EXPECT_EQ(TShellTreeView::PathOf(Root()->child(0)), Q("home/alice"));
  // A symlinked folder keeps the path the user reached it by.
  EXPECT_EQ(TShellTreeView::PathOf(Child(Root(), "link")), Q("desk/link"));
}

TEST_F(ShellTreeViewTest, MissingDesktopFallsBackToHome) {
  TShellTreeView tree(nullptr, Q("no-such-desktop"), Q("home/alice"));
  tree.Populate();
  EXPECT_EQ(tree.SelectedPath(), Q("home/alice"));
  // The desktop node now lists home's own folders, so "Pictures" appears directly below it, beside
  // the node for home itself.
  EXPECT_EQ(Captions(tree.topLevelItem(0)), (QStringList{"alice", "Computer", "Pictures"}));
}

TEST_F(ShellTreeViewTest, FoldersAreReadOnExpansionAndOnlyRefreshedOnRequest) {
  QTreeWidgetItem* a = Child(Root(), "a");
  EXPECT_EQ(a->childCount(), 0);
  // An unread folder shows the expander without knowing whether it has children. Once read and
  // found empty, as with "inner" below, it loses it.
  EXPECT_EQ(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  fs::create_directory(dir_ / "desk/a/10");
  fs::create_directory(dir_ / "desk/a/9");
  tree_->expandItem(a);
  // Both folders were made after Populate and still appear, because "a" is first read at this
  // expansion.
  EXPECT_EQ(Captions(a), (QStringList{"9", "10", "inner"}));

  QTreeWidgetItem* inner = Child(a, "inner");
  tree_->expandItem(inner);
  EXPECT_EQ(inner->childCount(), 0);
  EXPECT_EQ(inner->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

  fs::create_directory(dir_ / "desk/a/Middle");
  fs::remove(dir_ / "desk/a/9");
  tree_->collapseItem(a);
  tree_->expandItem(a);
  // Collapsing and expanding again does not reread the disk: the removed "9" is still listed and
  // the new "Middle" is not. Only the Refresh that follows brings both changes in.
  EXPECT_EQ(Captions(a), (QStringList{"9", "10", "inner"}));
  tree_->Refresh(a);
  EXPECT_EQ(Captions(a), (QStringList{"10", "inner", "Middle"}));
  EXPECT_EQ(Child(a, "inner"), inner) << "a folder still there keeps its node";

  QTreeWidgetItem* link = Child(Root(), "link");
  tree_->expandItem(link);
  ASSERT_EQ(Captions(link), QStringList{"viaLink"});
  EXPECT_EQ(TShellTreeView::PathOf(link->child(0)), Q("desk/link/viaLink"));
}

TEST_F(ShellTreeViewTest, SelectedPathOfEachKindOfNode) {
  QTreeWidgetItem* home = Child(Root(), "alice");
  tree_->expandItem(home);
  QTreeWidgetItem* pictures = Child(home, "Pictures");
  tree_->expandItem(pictures);
  QTreeWidgetItem* computer = Child(Root(), "Computer");
  tree_->expandItem(computer);
  ASSERT_GT(computer->childCount(), 0);

  struct Case {
    QTreeWidgetItem* node;
    QString path;
  } cases[] = {{Root(), Q("desk")},
               {Child(pictures, "2024"), Q("home/alice/Pictures/2024")},
               {computer, "Computer"},
               {computer->child(0), "/"}};
  for (const Case& c : cases) {
    tree_->setCurrentItem(c.node);
    EXPECT_EQ(tree_->SelectedPath(), c.path);
  }
  // Clearing the selection leaves Qt's current item in place, so an empty path shows that
  // SelectedPath follows the selection and not the current item.
  tree_->clearSelection();
  EXPECT_EQ(tree_->SelectedPath(), "");
}

TEST_F(ShellTreeViewTest, VirtualNodePathIsNoDirectoryEvenBesideOneOfThatName) {
  fs::create_directory(dir_ / "Computer");
  fs::path was = fs::current_path();
  // A relative path is looked up from the working directory, which now holds a real folder named
  // "Computer". The directory belongs to the whole process, so it is put back before the result is
  // checked.
  fs::current_path(dir_.path());
  tree_->setCurrentItem(Child(Root(), "Computer"));
  bool exists = DirectoryExists(tree_->SelectedPath().toStdString());
  fs::current_path(was);
  EXPECT_FALSE(exists);
}

TEST_F(ShellTreeViewTest, ComputerHoldsTheRootThenRecognisableFolders) {
  QTreeWidgetItem* computer = Child(Root(), "Computer");
  tree_->expandItem(computer);
  ASSERT_GT(computer->childCount(), 0);
  EXPECT_EQ(computer->child(0)->text(0), "/");
  // What else is listed varies with the machine, so the loop checks rules instead of names: each
  // path exists, none repeats and none lies in a system tree.
  QStringList paths;
  for (int i = 0; i < computer->childCount(); ++i) {
    QString path = TShellTreeView::PathOf(computer->child(i));
    EXPECT_TRUE(DirectoryExists(path.toStdString())) << path.toStdString();
    for (const char* system : {"/proc", "/sys", "/dev"})
      EXPECT_FALSE(path.startsWith(system)) << path.toStdString();
    EXPECT_FALSE(paths.contains(path)) << path.toStdString();
    paths << path;
  }
}

// Mount point and file system type can each rule a volume out. "/run/lock" is refused despite
// being ext4, while "/media/alice/snapshot" is refused for squashfs although a vfat stick beside
// it is shown.
TEST(UserVolumeTest, KeepsPlacesForFilesAndLeavesOutPlumbing) {
  struct Case {
    const char* mount_point;
    const char* fs_type;
    bool shown;
  } cases[] = {
      {"/media/alice/USB STICK", "vfat", true},
      {"/run/media/bob/Camera", "exfat", true},
      {"/mnt/data", "ext4", true},
      {"/home", "btrfs", true},
      {"/srv/share", "nfs4", true},
      {"/runner", "ext4", true},  // only whole components count
      {"/", "ext4", false},       // shown anyway, always first
      {"/proc", "proc", false},
      {"/sys/fs/cgroup", "cgroup2", false},
      {"/dev/shm", "tmpfs", false},
      {"/run/user/1000", "tmpfs", false},
      {"/run/lock", "ext4", false},
      {"/snap/core22/864", "squashfs", false},
      {"/media/alice/snapshot", "squashfs", false},
      {"/boot/efi", "vfat", false},
      {"/var/lib/docker/overlay2/x/merged", "overlay", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsUserVolume(c.mount_point, c.fs_type), c.shown) << c.mount_point;
}

TEST_F(ShellTreeViewTest, ChangeIsRaisedOncePerChangeOfTheSelectedNode) {
  QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
  Click(Child(Root(), "B2"));
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(tree_->SelectedPath(), Q("desk/B2"));

  // The pause keeps the two clicks further apart than a double-click, so the second stands as a
  // click of its own.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  Click(Child(Root(), "B2"));
  EXPECT_EQ(changes.count(), 1) << "a click on the selected node";

  QTest::keyClick(tree_.get(), Qt::Key_Down);
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(tree_->SelectedPath(), Q("desk/b10"));

  tree_->setCurrentItem(Root());
  EXPECT_EQ(changes.count(), 3);
  tree_->setCurrentItem(Root());
  EXPECT_EQ(changes.count(), 3);
}

TEST_F(ShellTreeViewTest, RightClickOpensTheMenuWithoutMovingTheSelection) {
  QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
  Click(Child(Root(), "B2"), Qt::RightButton);
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(tree_->SelectedPath(), Q("desk"));
  // The menu has to open without blocking, since Click returns while it is still up. It is closed
  // at the end so that it does not outlive the test as an open popup.
  auto* menu = tree_->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  QStringList actions;
  for (QAction* action : menu->actions()) actions << action->text();
  EXPECT_EQ(actions, (QStringList{"Open in File Manager", "Rename", "Refresh"}));
  menu->close();
}

TEST_F(ShellTreeViewTest, MenuRefreshRereadsTheClickedNodeWithoutRaisingChange) {
  QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
  fs::create_directory(dir_ / "desk/b3");
  Click(Root(), Qt::RightButton);
  auto* menu = tree_->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  // Index 2 is "Refresh", by the action order the previous test pins down. Reordering the menu
  // breaks this line too.
  menu->actions().at(2)->trigger();
  menu->close();
  EXPECT_EQ(Captions(Root()), (QStringList{"alice", "Computer", "a", "B2", "b3", "b10", "link"}));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(tree_->SelectedPath(), Q("desk"));
}

TEST_F(ShellTreeViewTest, RefreshThatRemovesTheSelectedFolderSelectsTheRefreshedNode) {
  QTreeWidgetItem* a = Child(Root(), "a");
  tree_->expandItem(a);
  tree_->setCurrentItem(Child(a, "inner"));
  QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
  fs::remove(dir_ / "desk/a/inner");
  // Rereading "a" drops the node of the deleted "inner", which was selected. The selection moves
  // to "a" itself, with a single Change for the whole step.
  tree_->Refresh(a);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(tree_->SelectedPath(), Q("desk/a"));
}

TEST_F(ShellTreeViewTest, RefusedRenameReportsItAndKeepsTheCaption) {
  fs::create_directory(dir_ / "desk/a/x");  // so the slash case could not land by accident
  QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
  QTreeWidgetItem* a = Child(Root(), "a");
  // The window shows the message in a modal box, which takes the focus; that
  // must not commit the same edit a second time.
  QObject::connect(tree_.get(), &TShellTreeView::RenameFailed, tree_.get(),
                   [this] { tree_->setFocus(); });
  QSignalSpy renames(tree_.get(), &TShellTreeView::Renamed);
  // The names cover a path with a slash, a name already taken, the parent folder and a path that
  // climbs out of the desktop. The last would land at "a2" in the temporary directory, which is
  // checked below.
  for (const char* name : {"x/y", "B2", "..", "../a2"}) {
    // A new spy for each name keeps index 0 the failure of that name.
    QSignalSpy failures(tree_.get(), &TShellTreeView::RenameFailed);
    Rename(a, name);
    ASSERT_EQ(failures.count(), 1) << name;
    EXPECT_EQ(failures.at(0).at(0).toString(), QString("Rename to %1 failed").arg(name));
    EXPECT_EQ(a->text(0), "a");
    EXPECT_EQ(TShellTreeView::PathOf(a), Q("desk/a"));
  }
  // On POSIX systems a rename may replace an empty folder, and "B2" is empty. Finding "inner"
  // still under "a" shows that "a" was not moved over it.
  EXPECT_TRUE(fs::is_directory(dir_ / "desk/a/inner"));
  EXPECT_TRUE(fs::is_directory(dir_ / "desk/B2"));
  EXPECT_FALSE(fs::exists(dir_ / "a2"));
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(renames.count(), 0);
}

TEST_F(ShellTreeViewTest, RenameMovesTheFolderAndRepathsItsNodes) {
  QTreeWidgetItem* a = Child(Root(), "a");
  tree_->expandItem(a);
  tree_->setCurrentItem(Child(a, "inner"));
  QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
  QSignalSpy failures(tree_.get(), &TShellTreeView::RenameFailed);
  QSignalSpy renames(tree_.get(), &TShellTreeView::Renamed);

  Rename(a, "renamed");
  EXPECT_EQ(a->text(0), "renamed");
  EXPECT_EQ(TShellTreeView::PathOf(a), Q("desk/renamed"));
  // The selected node is a child of the renamed folder, so its path changes while the node stays
  // selected. No Change is raised for that, which leaves Renamed as the signal that tells a
  // listener the path is out of date.
  EXPECT_EQ(tree_->SelectedPath(), Q("desk/renamed/inner"));
  EXPECT_TRUE(fs::is_directory(dir_ / "desk/renamed/inner"));
  EXPECT_FALSE(fs::exists(dir_ / "desk/a"));

  // Tab ends the edit like Enter but must not walk the selection on.
  Rename(a, "again", Qt::Key_Tab);
  EXPECT_TRUE(fs::is_directory(dir_ / "desk/again"));
  EXPECT_EQ(tree_->SelectedPath(), Q("desk/again/inner"));

  // An empty name counts as giving up the edit: the caption returns, and neither Renamed nor
  // RenameFailed is raised.
  Rename(a, "");
  EXPECT_EQ(a->text(0), "again");
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(failures.count(), 0);
  // Each rename that took place is told once, with the folder's paths.
  ASSERT_EQ(renames.count(), 2);
  EXPECT_EQ(renames.at(0), (QVariantList{Q("desk/a"), Q("desk/renamed")}));
  EXPECT_EQ(renames.at(1), (QVariantList{Q("desk/renamed"), Q("desk/again")}));
}

// Captions from the root down to `item`; each node above it expanded.
QStringList Chain(const QTreeWidgetItem* item) {
  // Walking up by parent and prepending puts the root first. A collapsed ancestor adds a marker
  // that makes the comparison fail: with "a" collapsed, the chain to "inner" reads "Desktop",
  // "(collapsed)", "a", "inner". The item itself may be collapsed.
  QStringList chain;
  for (const QTreeWidgetItem* up = item; up; up = up->parent()) {
    chain.prepend(up->text(0));
    if (up != item && !up->isExpanded()) chain.prepend("(collapsed)");
  }
  return chain;
}

TEST_F(ShellTreeViewTest, OpenFolderExpandsDownFromTheNearestPlaceAndSelectsIt) {
  QStringList to_dir;  // the way from "/" down to dir_
  for (const QString& name : Q("").split('/', Qt::SkipEmptyParts)) to_dir << name;
  struct Case {
    QString folder;
    QStringList chain;
  } cases[] = {
      {Q("desk/a/inner"), {"Desktop", "a", "inner"}},
      {Q("home/alice/Pictures/2024"), {"Desktop", "alice", "Pictures", "2024"}},
      {Q("desk/a/../B2/"), {"Desktop", "B2"}},
      {Q("desk/link/viaLink"), {"Desktop", "link", "viaLink"}},
      {Q("desk/.hidden"), {"Desktop", ".hidden"}},  // asked for by name, so shown
      {"/", {"Desktop", "Computer", "/"}},
      {Q("elsewhere"), QStringList{"Desktop", "Computer", "/"} + to_dir + QStringList{"elsewhere"}},
  };
  // The cases share one tree, each starting from the selection the last one left. Neighbouring
  // cases must therefore name different folders, or the count of one Change would not hold.
  // "elsewhere" is reached through Computer although the desktop link leads to the same folder,
  // because places are matched by path and not by link target.
  for (const Case& c : cases) {
    QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
    EXPECT_TRUE(tree_->OpenFolder(c.folder)) << c.folder.toStdString();
    EXPECT_EQ(Chain(tree_->currentItem()), c.chain) << c.folder.toStdString();
    EXPECT_EQ(tree_->SelectedPath(), QDir::cleanPath(c.folder));
    EXPECT_EQ(changes.count(), 1) << c.folder.toStdString();
  }
  EXPECT_EQ(Captions(Root()).count(".hidden"), 1);
  tree_->OpenFolder(Q("desk/.hidden"));
  EXPECT_EQ(Captions(Root()).count(".hidden"), 1) << "the node is found again, not added twice";
}

TEST_F(ShellTreeViewTest, OpenFolderRefusesWhatIsNoFolderAndKeepsTheSelection) {
  QSignalSpy changes(tree_.get(), &TShellTreeView::Change);
  for (const char* path : {"desk/none", "desk/file.txt", "desk/dangling"})
    EXPECT_FALSE(tree_->OpenFolder(Q(path))) << path;
  EXPECT_EQ(tree_->SelectedPath(), Q("desk"));
  EXPECT_EQ(changes.count(), 0);
  // A tree that was never populated has no nodes to start from, so even an existing folder is
  // refused.
  TShellTreeView empty(nullptr, Q("desk"), Q("home/alice"));
  EXPECT_FALSE(empty.OpenFolder(Q("desk/a")));
}

TEST_F(ShellTreeViewTest, OpenFolderPrefersTheDeeperOfDesktopAndHome) {
  // A desktop inside home opens from the desktop node; with no desktop
  // folder, the desktop node stands for home, and the home node is used.
  struct Case {
    QString desktop, folder;
    QStringList chain;
  } cases[] = {{Q("home/alice/Pictures"), Q("home/alice/Pictures/2024"), {"Desktop", "2024"}},
               {Q("no-such-desktop"), Q("home/alice/Pictures"), {"Desktop", "alice", "Pictures"}}};
  // In the first case both home and the desktop contain the folder, and the deeper desktop gives
  // the shorter chain. In the second both nodes stand for the same path, and the home node wins
  // the tie although "Pictures" also sits directly below the desktop node.
  for (const Case& c : cases) {
    TShellTreeView tree(nullptr, c.desktop, Q("home/alice"));
    tree.Populate();
    ASSERT_TRUE(tree.OpenFolder(c.folder));
    EXPECT_EQ(Chain(tree.currentItem()), c.chain) << c.folder.toStdString();
  }
}

TEST_F(ShellTreeViewTest, OnlyOrdinaryFoldersCanBeRenamed) {
  QTreeWidgetItem* computer = Child(Root(), "Computer");
  tree_->expandItem(computer);
  // Home is a real folder on disk, yet it is fixed like the desktop, Computer and the root, so
  // being a directory is not enough to be editable.
  for (QTreeWidgetItem* node : {Root(), Child(Root(), "alice"), computer, computer->child(0)})
    EXPECT_FALSE(node->flags() & Qt::ItemIsEditable) << node->text(0).toStdString();
  EXPECT_TRUE(Child(Root(), "B2")->flags() & Qt::ItemIsEditable);
}

}  // namespace
}  // namespace pp
