#pragma once
// The control's picture, drawn rather than stored: a small receipt printer with paper coming out.
#include <QPixmap>

namespace tarq::dialogs {

QPixmap ControlPicture(int size);

}  // namespace tarq::dialogs
