#pragma once

#include <QIcon>

namespace pp {

// photopick's own icon, drawn at the sizes task bars, window lists and
// Alt+Tab ask for.
QIcon ProgramIcon();

// Tells the desktop which program this is: the icon every window carries
// (an X11 task bar reads it from the window) and the desktop entry's name,
// by which a Wayland compositor finds the entry and its icon. Needs the
// application object.
void SetProgramIdentity();

}  // namespace pp
