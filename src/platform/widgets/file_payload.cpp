#include "platform/widgets/file_payload.h"

namespace pp {

namespace {

// Every byte outside the unreserved set is percent-encoded, so a name that
// is not valid UTF-8 comes back byte for byte.
QByteArray FileUri(const std::string& path) {
  return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
}

}  // namespace

void AddFiles(QMimeData& data, const std::vector<std::string>& paths) {
  QByteArray uris, text;
  for (const std::string& path : paths) {
    uris += FileUri(path) + "\r\n";
    if (!text.isEmpty()) text += '\n';
    text += QByteArray::fromStdString(path);
  }
  data.setData("text/uri-list", uris);
  // The bytes as they are. Handed on as text, a name that is not UTF-8
  // loses its odd bytes on the way; only the URIs keep it whole.
  data.setData("text/plain", text);
}

void AddCopiedFiles(QMimeData& data, const std::vector<std::string>& paths) {
  AddFiles(data, paths);
  QByteArray copied = "copy";
  for (const std::string& path : paths) copied += '\n' + FileUri(path);
  data.setData("x-special/gnome-copied-files", copied);
}

}  // namespace pp
