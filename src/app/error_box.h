#pragma once

#include <QString>

namespace pp {

// The box's text: the message, with a "." added when its last character
// sorts after "." (letters, digits, ":"); nothing after ".", "!", ")" and
// the like.
QString ErrorBoxText(const QString& message);

// The program's title: the executable's file name without its folder, cut
// before its first ".", every character after the first in lower case.
QString ProgramTitle(const QString& executable_path);

// Where the central error box goes. The program shows a modal critical
// message box; tests put in their own to read what would be shown.
class TErrorBox {
 public:
  virtual ~TErrorBox() = default;
  virtual void Show(const QString& text, const QString& caption) = 0;
};

// nullptr brings back the message box.
void SetErrorBox(TErrorBox* box);

// Shows a failure's message in the central error box, with its text and
// title rules applied.
void ShowErrorMessage(const QString& message);

}  // namespace pp
