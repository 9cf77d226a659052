#pragma once

#include <QByteArray>
#include <QMimeData>
#include <string>
#include <vector>

namespace pp {

// Adds the files as text/uri-list and as text/plain (one path a line), the
// forms in which desktop programs take files from a drag or the clipboard.
void AddFiles(QMimeData& data, const std::vector<std::string>& paths);

// Adds the files as AddFiles does, plus the file managers' own clipboard
// form, which says that pasting copies them.
void AddCopiedFiles(QMimeData& data, const std::vector<std::string>& paths);

}  // namespace pp
