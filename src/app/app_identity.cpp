#include "app/app_identity.h"

#include <QGuiApplication>
#include <QString>

// Outside any namespace, as Qt's resource start-up must be.
static void LoadIconResource() { Q_INIT_RESOURCE(icons); }

namespace pp {

// Drawn from packaging's SVG into the resource: rendering an SVG at run time
// would need Qt's SVG module, which the window does not otherwise use. Drawn
// again after a change to the SVG, for each side N, with
//   convert -background none -density $((96*N/64)) org.photopick.photopick.svg
//           -resize NxN -depth 8 -strip PNG32:photopick-N.png
QIcon ProgramIcon() {
  LoadIconResource();
  QIcon icon;
  for (int side : {16, 32, 48, 64, 128, 256})
    icon.addFile(QString(":/icons/photopick-%1.png").arg(side), QSize(side, side));
  return icon;
}

void SetProgramIdentity() {
  QGuiApplication::setDesktopFileName(PP_APP_ID);
  QGuiApplication::setWindowIcon(ProgramIcon());
}

}  // namespace pp
