/*
 * Sets and clears Qt's application-wide override cursor.
 */
#include "platform/widgets/screen_cursor.h"

#include <QApplication>
#include <QCursor>

namespace pp {

void SetHourglassCursor() {
  // Changing the top entry instead of pushing another keeps the stack from growing.
  if (QApplication::overrideCursor())
    QApplication::changeOverrideCursor(Qt::WaitCursor);
  else
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Each restore pops one entry, so this loops until none is left.
void SetDefaultCursor() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace pp
