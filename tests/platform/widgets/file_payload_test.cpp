#include "platform/widgets/file_payload.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pp {
namespace {

using Files = std::optional<std::vector<std::string>>;

// A drop's data as another program hands it over: its bytes as they are.
// (QMimeData::setData would read a URI list into URLs and write them out
// again, mending what it finds.)
class ForeignData : public QMimeData {
 public:
  explicit ForeignData(QByteArray uris) : uris_(std::move(uris)) {}
  QStringList formats() const override { return {"text/uri-list"}; }

 protected:
  QVariant retrieveData(const QString& type, QMetaType) const override {
    return type == "text/uri-list" ? QVariant(uris_) : QVariant();
  }

 private:
  QByteArray uris_;
};

Files FromUriList(const QByteArray& uris) { return LocalFiles(ForeignData(uris)); }

TEST(LocalFiles, TakesEveryFormOfALocalFileUriAndDecodesItsBytes) {
  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  struct Case {
    QByteArray uris;
    std::vector<std::string> files;
  } cases[] = {
      {"file:///tmp/a.jpg\r\n", {"/tmp/a.jpg"}},
      {"file:///tmp/a.jpg", {"/tmp/a.jpg"}},  // the last line unended
      {"file://localhost/tmp/a%20b.png", {"/tmp/a b.png"}},
      {"file://" + host + "/tmp/c.gif", {"/tmp/c.gif"}},
      {"file:/tmp/short.bmp\n", {"/tmp/short.bmp"}},
      {"FILE:///tmp/UPPER.JPG", {"/tmp/UPPER.JPG"}},
      {"# dragged from somewhere\r\nfile:///a.png\r\n\r\nfile:///b%2Fc.png\r\n",
       {"/a.png", "/b/c.png"}},
      {"file:///caf%E9%ff.bmp\r\n", {"/caf\xe9\xff.bmp"}},
      {"file:///x%3Fy%23z%25.png", {"/x?y#z%.png"}},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUriList(c.uris), Files(c.files)) << c.uris.data();
}

TEST(LocalFiles, RefusesTheWholeListForAnyEntryThatIsNoLocalFile) {
  const QByteArray refused[] = {
      "",
      "# nothing but a comment\r\n",
      "http://example.org/a.jpg",
      "file://elsewhere.example.org/tmp/a.jpg",
      "file:///tmp/a.jpg\r\nhttps://example.org/b.jpg\r\n",  // one good, one not
      "file:relative.jpg",
      "file:///tmp/a%zz.jpg",
      "file:///tmp/a%4",
      "file:///tmp/a%00b.jpg",
      "file:///tmp/a.jpg?size=big",
      "file:///tmp/a.jpg#part",
      "smb://server/share/a.jpg",
      "/tmp/a.jpg",  // a path, not a URI
  };
  for (const QByteArray& uris : refused) EXPECT_EQ(FromUriList(uris), std::nullopt) << uris.data();
  QMimeData text_only;
  text_only.setText("/tmp/a.jpg");
  EXPECT_EQ(LocalFiles(text_only), std::nullopt);
}

// Names with every awkward byte come back as they went out, in our own
// drags and in Qt's (a Qt file manager's) list of the same files.
TEST(LocalFiles, ReadsBackWhatOurDragsAndQtsWriteByteForByte) {
  const std::vector<std::string> awkward = {"/tmp/plain.jpg",          "/tmp/with space/a b.png",
                                            "/tmp/latin1-caf\xe9.bmp", "/tmp/\xff\xfe\x80.gif",
                                            "/tmp/line\nbreak.png",    "/tmp/100%?#&;.jpg",
                                            "/tmp/\xe4\xb8\xad.png"};
  QMimeData ours;
  AddFiles(ours, awkward);
  EXPECT_EQ(LocalFiles(ours), Files(awkward));

  const std::vector<std::string> utf8 = {"/tmp/with space/a b.png", "/tmp/\xc3\xa9t\xc3\xa9.jpg",
                                         "/tmp/100%?#&;.jpg"};
  QList<QUrl> urls;
  for (const std::string& path : utf8) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  QMimeData qts;
  qts.setUrls(urls);
  EXPECT_EQ(LocalFiles(qts), Files(utf8));
}

}  // namespace
}  // namespace pp
