#pragma once
// The platform half of icons: the picture as a Qt image, and the Qt icon
// made of it (which gives the selected look).

#include <QIcon>
#include <QImage>

#include "Core/Graphics/Icon.h"

namespace NSRavlin {

// The picture in Format_ARGB32; a null image for no icon.
QImage MacGetImage(const CIcon& icon);
// The Qt icon of the picture, made when first asked for (a pixmap needs the
// application); a null icon for no icon.
QIcon MacGetPlatformIcon(const CIcon& icon);

}  // namespace NSRavlin
