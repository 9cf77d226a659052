/*
 * Chooses which mounted file systems appear in the folder tree. Each mount is tested by file
 * system type and by location, then reduced to one entry per mount point and sorted. The root is
 * handled apart from the rest. IsUnder serves both the location test here and the tree's search
 * for a starting node.
 */
#include "platform/widgets/shell_tree_volumes.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <set>

#include "platform/files/files.h"

namespace pp {

bool IsUnder(const QString& path, const QString& folder) {
  // Adding a slash to the root would give "//", which ordinary absolute paths do not start with.
  if (folder == QLatin1String("/")) return path.startsWith(folder);
  // The added slash keeps "/srv/ab" from counting as under "/srv/a".
  return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

namespace {

bool IsPseudoFileSystem(const QByteArray& fs_type) {
  // squashfs is how snap packages are mounted; overlay is container plumbing.
  static const std::set<QByteArray> kPseudo = {
      "autofs",          "binfmt_misc", "bpf",         "cgroup",    "cgroup2",
      "configfs",        "debugfs",     "devpts",      "devtmpfs",  "efivarfs",
      "fuse.gvfsd-fuse", "fuse.lxcfs",  "fuse.portal", "fusectl",   "hugetlbfs",
      "mqueue",          "nsfs",        "overlay",     "proc",      "pstore",
      "ramfs",           "rpc_pipefs",  "securityfs",  "selinuxfs", "squashfs",
      "sysfs",           "tmpfs",       "tracefs",     "nfsd"};
  return kPseudo.count(fs_type) != 0;
}

// The exception has to be tested first, because /run/media itself lies under /run:
// "/run/media/u/disk" is kept, while "/run/user/1000" is a system place.
bool IsSystemPlace(const QString& mount_point) {
  // Removable media land under /run/media on several distributions.
  if (IsUnder(mount_point, QStringLiteral("/run/media"))) return false;
  static const std::array<const char*, 8> kSystem = {"/proc", "/sys",  "/dev",     "/run",
                                                     "/snap", "/boot", "/var/lib", "/var/snap"};
  return std::any_of(kSystem.begin(), kSystem.end(), [&](const char* place) {
    return IsUnder(mount_point, QString::fromLatin1(place));
  });
}

// "/mnt/data" is shown as "data"; a path without a last component is shown whole.
QString CaptionOf(const QString& mount_point) {
  QString name = QFileInfo(mount_point).fileName();
  return name.isEmpty() ? mount_point : name;
}

}  // namespace

bool IsUserVolume(const QString& mount_point, const QByteArray& fs_type) {
  if (mount_point.isEmpty() || mount_point == QLatin1String("/")) return false;
  return !IsPseudoFileSystem(fs_type) && !IsSystemPlace(mount_point);
}

std::vector<TreeVolume> RootAndUserVolumes() {
  std::vector<TreeVolume> volumes;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    QString path = info.rootPath();
    if (!info.isValid() || !IsUserVolume(path, info.fileSystemType())) continue;
    // Containers bind-mount single files; only folders belong in the tree.
    if (!QFileInfo(path).isDir()) continue;
    // Several file systems can be mounted on the same point, one over another, and the tree needs
    // that path only once.
    bool seen = std::any_of(volumes.begin(), volumes.end(),
                            [&](const TreeVolume& v) { return v.path == path; });
    if (!seen) volumes.push_back({CaptionOf(path), path});
  }
  std::sort(volumes.begin(), volumes.end(), [](const TreeVolume& a, const TreeVolume& b) {
    return NaturalLess(a.path.toStdString(), b.path.toStdString());
  });
  // Inserted after the sort so that it stays first. IsUserVolume refuses "/", so it cannot appear
  // twice.
  volumes.insert(volumes.begin(), TreeVolume{QStringLiteral("/"), QStringLiteral("/")});
  return volumes;
}

}  // namespace pp
