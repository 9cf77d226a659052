#include "platform/widgets/file_payload.h"

#include <QSysInfo>

namespace pp {

namespace {

// Every byte outside the unreserved set is percent-encoded, so a name that
// is not valid UTF-8 comes back byte for byte.
QByteArray FileUri(const std::string& path) {
  return "file://" + QByteArray::fromStdString(path).toPercentEncoding("/");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes a URI's path stands for; none for a broken escape, or for a NUL
// byte, which no file name holds.
std::optional<std::string> Unescaped(const QByteArray& escaped) {
  std::string bytes;
  for (qsizetype i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c == '%') {
      int high = i + 2 < escaped.size() ? HexDigit(escaped[i + 1]) : -1;
      int low = high >= 0 ? HexDigit(escaped[i + 2]) : -1;
      if (low < 0) return std::nullopt;
      c = char(high * 16 + low);
      i += 2;
    }
    if (c == '\0') return std::nullopt;
    bytes += c;
  }
  return bytes;
}

bool ThisMachine(const QByteArray& host) {
  return host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0 ||
         host.compare(QSysInfo::machineHostName().toUtf8(), Qt::CaseInsensitive) == 0;
}

// The file one entry of a URI list names, when it is a file of this machine.
std::optional<std::string> LocalFile(const QByteArray& uri) {
  const QByteArray kScheme = "file:";
  if (uri.left(kScheme.size()).toLower() != kScheme) return std::nullopt;
  QByteArray rest = uri.mid(kScheme.size());
  if (rest.startsWith("//")) {
    const qsizetype slash = rest.indexOf('/', 2);
    if (slash < 0 || !ThisMachine(rest.mid(2, slash - 2))) return std::nullopt;
    rest = rest.mid(slash);
  }
  // A query or fragment is no part of a file's name: a file manager escapes
  // those characters in names, and anything else is refused.
  if (!rest.startsWith('/') || rest.contains('?') || rest.contains('#')) return std::nullopt;
  return Unescaped(rest);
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

std::optional<std::vector<std::string>> LocalFiles(const QMimeData& data) {
  if (!data.hasFormat("text/uri-list")) return std::nullopt;
  std::vector<std::string> files;
  for (QByteArray line : data.data("text/uri-list").split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    // Blank lines and comments are allowed between the entries.
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    std::optional<std::string> file = LocalFile(line.trimmed());
    if (!file) return std::nullopt;
    files.push_back(std::move(*file));
  }
  if (files.empty()) return std::nullopt;
  return files;
}

}  // namespace pp
