/*
 * Asks Qt for the formatted text only when text is visible.
 */
#include "platform/widgets/progress_bar.h"

namespace pp {

QString TProgressBar::text() const { return isTextVisible() ? QProgressBar::text() : QString(); }

}  // namespace pp
