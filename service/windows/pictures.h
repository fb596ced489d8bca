#pragma once
// The program's pictures, drawn by code so they stay sharp at any screen density.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tarq::windows {

// A tool-bar picture by its key in the action table; a blank icon for an unknown key.
QIcon toolPicture(const QString& key);
QIcon programIcon();
// The start-up and about picture (252 x 62 logical pixels).
QPixmap bannerPicture(qreal devicePixelRatio);

}  // namespace tarq::windows
