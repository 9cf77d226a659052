#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace pp {

// What the user asked for on the command line
// `photopick [--print | --print0] [FOLDER | FILE]`.
struct TCommandLine {
  enum class Print { kNone, kLines, kNul };
  Print print = Print::kNone;
  // Absolute and existing: FOLDER, or FILE's folder; empty when none was given.
  QString folder;
  // FILE, a picture file of a listed kind in folder, absolute; empty when
  // none was given.
  QString file;
};

// The outcome of reading the command line: either the window is to be shown,
// or the program ends at once with `status` (help, version, a usage error).
struct TStartup {
  bool show_window = false;
  int status = 0;
  std::string out, err;  // for standard output and standard error
  TCommandLine line;
};

// Reads the arguments (program name first) without any window system, so
// that help and usage errors work where there is no display. A relative
// FOLDER or FILE is taken from `working_dir`.
TStartup ParseCommandLine(const QStringList& arguments, const QString& working_dir);

}  // namespace pp
