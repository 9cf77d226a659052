#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace pp {

struct TreeVolume {
  QString caption;
  QString path;
};

// Whether path is folder itself or lies below it (absolute paths, no
// trailing slash except the root's).
bool IsUnder(const QString& path, const QString& folder);

// Whether a mount is one a person would recognise as a place for files, as
// opposed to kernel and system plumbing. The file system root is left to the
// caller, which always shows it first.
bool IsUserVolume(const QString& mount_point, const QByteArray& fs_type);

// "/" followed by the user volumes in natural order of their mount points.
std::vector<TreeVolume> RootAndUserVolumes();

}  // namespace pp
