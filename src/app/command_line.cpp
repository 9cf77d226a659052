/*
 * Turns the argument list into a TStartup, which either asks for the window or carries an exit
 * status and the text to print. Each check returns at once, so their order decides the outcome:
 * parse errors first, then help, version, conflicting print options, and finally the place to
 * open. Nothing is printed and the program is not ended here; both are left to the caller.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include "catalogue/picture_kinds.h"

namespace pp {

namespace {

constexpr int kUsageError = 2;

const char kHelp[] =
    "Usage: photopick [--print | --print0] [FOLDER | FILE]\n"
    "Browse folders of pictures as thumbnails and gather the ones you want in\n"
    "the upload list.\n"
    "\n"
    "  FOLDER      open the folder tree at FOLDER and list its pictures\n"
    "  FILE        open the folder tree at the picture FILE's folder, list its\n"
    "              pictures and select FILE\n"
    "  --print     when the window closes, write the files of the upload list\n"
    "              to standard output as absolute paths, one a line\n"
    "  --print0    the same, each path ended by a NUL byte (for xargs -0)\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n";

TStartup Stop(int status, std::string out, std::string err) {
  // show_window keeps its default of false, which marks the program as ending here.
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
  // parse() only reports failure, where process() would print and exit by itself. An unknown
  // option is an error even beside --help.
  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  if (parser.isSet(help)) return Stop(0, kHelp, {});
  if (parser.isSet(version)) return Stop(0, "photopick " PP_VERSION "\n", {});
  if (parser.isSet(print) && parser.isSet(print0))
    return UsageError("--print and --print0 cannot be used together");
  QStringList places = parser.positionalArguments();
  if (places.size() > 1) return UsageError("only one FOLDER or FILE can be given");

  TStartup startup;
  startup.show_window = true;
  startup.line.print = parser.isSet(print0)  ? TCommandLine::Print::kNul
                       : parser.isSet(print) ? TCommandLine::Print::kLines
                                             : TCommandLine::Print::kNone;
  if (places.isEmpty()) return startup;
  const QString& given = places[0];
  QFileInfo place(QDir(working_dir), given);
  // An empty argument would resolve to working_dir itself and pass as an existing folder, so it is
  // refused first.
  if (given.isEmpty() || !place.exists()) return UsageError(given + ": No such file or directory");
  // From /home/u/work, ../pics/a.jpg becomes /home/u/pics/a.jpg, and its folder /home/u/pics.
  // cleanPath works on the text alone and resolves no symbolic links.
  const QString path = QDir::cleanPath(place.absoluteFilePath());
  if (place.isDir()) {
    startup.line.folder = path;
    return startup;
  }
  // Only a regular file: a pipe or device named like a picture would hold
  // up the start.
  if (!place.isFile() || !PictureKindOf(QFile::encodeName(path).toStdString()))
    return UsageError(given + ": Not a folder or a picture file");
  startup.line.file = path;
  startup.line.folder = QFileInfo(path).absolutePath();
  return startup;
}

}  // namespace pp
