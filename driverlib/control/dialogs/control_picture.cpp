/*
 * Paints the control's picture on a transparent square pixmap with the requested side. All drawing
 * is done in a 64-unit space that is scaled to the size, so every coordinate below is in 64ths of
 * the side.
 */
#include "driverlib/control/dialogs/control_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace tarq::dialogs {

QPixmap ControlPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // With size 32 the scale is 0.5, so the 52-unit printer body becomes 26 pixels wide.
    p.scale(size / 64.0, size / 64.0);

    // Paper with printed lines and a torn edge.
    QPainterPath paper;
    paper.moveTo(18, 30);
    paper.lineTo(18, 4);
    // Seven teeth span x 18 to 46. Each step dips to y 7 and comes back to y 4, which makes the
    // torn top edge.
    for (int x = 18; x < 46; x += 4) {
        paper.lineTo(x + 2, 7);
        paper.lineTo(x + 4, 4);
    }
    paper.lineTo(46, 30);
    paper.closeSubpath();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(252, 252, 246));
    p.drawPath(paper);
    p.setPen(QPen(QColor(70, 90, 140), 1.6));
    // Lines are drawn at y 12, 16, 20 and 24. The last one ends at x 34 instead of 42, like the
    // short end of a paragraph.
    for (int y = 12; y <= 24; y += 4)
        p.drawLine(QPointF(22, y), QPointF(y == 24 ? 34 : 42, y));

    // Printer body and slot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 62, 80));
    p.drawRoundedRect(QRectF(6, 26, 52, 30), 6, 6);
    p.setBrush(QColor(24, 32, 42));
    p.drawRoundedRect(QRectF(14, 28, 36, 5), 2, 2);
    // Display window and status light.
    p.setBrush(QColor(120, 200, 190));
    p.drawRoundedRect(QRectF(12, 40, 24, 9), 2, 2);
    p.setBrush(QColor(80, 210, 90));
    p.drawEllipse(QPointF(49, 44.5), 3.5, 3.5);
    return picture;
}

}  // namespace tarq::dialogs
