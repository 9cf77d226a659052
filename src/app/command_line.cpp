#include "app/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace pp {

namespace {

constexpr int kUsageError = 2;

const char kHelp[] =
    "Usage: photopick [--print | --print0] [FOLDER]\n"
    "Browse folders of pictures as thumbnails and gather the ones you want in\n"
    "the upload list.\n"
    "\n"
    "  FOLDER      open the folder tree at FOLDER and list its pictures\n"
    "  --print     when the window closes, write the files of the upload list\n"
    "              to standard output as absolute paths, one a line\n"
    "  --print0    the same, each path ended by a NUL byte (for xargs -0)\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n";

TStartup Stop(int status, std::string out, std::string err) {
  TStartup startup;
  startup.status = status;
  startup.out = std::move(out);
  startup.err = std::move(err);
  return startup;
}

TStartup UsageError(const QString& message) {
  return Stop(kUsageError, {}, ("photopick: " + message + "\n").toStdString());
}

}  // namespace

TStartup ParseCommandLine(const QStringList& arguments, const QString& working_dir) {
  QCommandLineParser parser;
  QCommandLineOption print("print"), print0("print0"), help(QStringList{"h", "help"}),
      version("version");
  parser.addOptions({print, print0, help, version});
  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  if (parser.isSet(help)) return Stop(0, kHelp, {});
  if (parser.isSet(version)) return Stop(0, "photopick " PP_VERSION "\n", {});
  if (parser.isSet(print) && parser.isSet(print0))
    return UsageError("--print and --print0 cannot be used together");
  QStringList folders = parser.positionalArguments();
  if (folders.size() > 1) return UsageError("only one FOLDER can be given");

  TStartup startup;
  startup.show_window = true;
  startup.line.print = parser.isSet(print0)  ? TCommandLine::Print::kNul
                       : parser.isSet(print) ? TCommandLine::Print::kLines
                                             : TCommandLine::Print::kNone;
  if (folders.isEmpty()) return startup;
  QFileInfo folder(QDir(working_dir), folders[0]);
  if (folders[0].isEmpty() || !folder.exists())
    return UsageError(folders[0] + ": No such file or directory");
  if (!folder.isDir()) return UsageError(folders[0] + ": Not a directory");
  startup.line.folder = QDir::cleanPath(folder.absoluteFilePath());
  return startup;
}

}  // namespace pp
