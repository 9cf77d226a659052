#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_identity.h"
#include "app/command_line.h"
#include "app/pass_runner.h"
#include "app/picker.h"

namespace {

void Write(std::FILE* stream, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  pp::TStartup startup = pp::ParseCommandLine(arguments, QDir::currentPath());
  Write(stdout, startup.out);
  Write(stderr, startup.err);
  if (!startup.show_window) return startup.status;
  // Qt sees none of the arguments, so that a folder is never taken for one of
  // its own options.
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  pp::SetProgramIdentity();
  pp::TPickerResult result = pp::RunPicker(startup.line);
  Write(stdout, result.printed);
  // A pass the close stopped may still be waiting on a slow read, which
  // nothing needs any more: the program ends without waiting for it.
  if (pp::TPassRunner::StillFinishing() > 0) std::_Exit(result.status);
  return result.status;
}
