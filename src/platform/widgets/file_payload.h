#pragma once

#include <QByteArray>
#include <QMimeData>
#include <optional>
#include <string>
#include <vector>

namespace pp {

// Adds the files as text/uri-list and as text/plain (one path a line), the
// forms in which desktop programs take files from a drag or the clipboard.
void AddFiles(QMimeData& data, const std::vector<std::string>& paths);

// Adds the files as AddFiles does, plus the file managers' own clipboard
// form, which says that pasting copies them.
void AddCopiedFiles(QMimeData& data, const std::vector<std::string>& paths);

// The files that data's text/uri-list names, as the file system's bytes, in
// its order: each entry a file URI of this machine (file:///path,
// file://localhost/path or file:/path), percent escapes decoded byte for
// byte. None when there is no list, when it names nothing, or when any
// entry is anything else (another host, another scheme, a query, a bad
// escape): a list is taken whole or not at all.
std::optional<std::vector<std::string>> LocalFiles(const QMimeData& data);

}  // namespace pp
