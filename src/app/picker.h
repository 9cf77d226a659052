#pragma once

#include <QString>
#include <string>

#include "app/command_line.h"

namespace pp {

struct TPickerResult {
  int status = 0;
  // What --print or --print0 writes: the upload list's files in list order.
  std::string printed;
};

// Shows the main window, opened at the command line's folder, and runs the
// event loop until the window closes. Needs the application object. Empty
// folders mean the user's real desktop and home.
TPickerResult RunPicker(const TCommandLine& line, const QString& desktop_dir = {},
                        const QString& home_dir = {});

}  // namespace pp
