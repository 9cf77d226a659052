#pragma once

namespace pp {

// The program-wide cursor: the hourglass over every window, or the default.
// Setting it twice needs only one reset, like assigning a property.
void SetHourglassCursor();
void SetDefaultCursor();

}  // namespace pp
