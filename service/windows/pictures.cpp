/*
 * Draws every picture of the program with QPainter on a 20 by 20 design grid, so one drawing
 * serves any pixel size. The table maps a tool-bar key to a drawing routine, and render turns a
 * routine into a transparent pixmap of the asked logical size and device pixel ratio. The tool-bar
 * pictures, the program icon and the banner all reuse the same sheet, printer and plug shapes. All
 * of them share one small palette, so they stay alike in colour.
 */
#include "service/windows/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace tarq::windows {
namespace {

using Painter = std::function<void(QPainter&)>;

// The shared palette: ink for outlines, paper for page fills, accent for close and warning marks,
// green for open and send marks.
const QColor kInk(40, 60, 110);
const QColor kPaper(250, 250, 245);
const QColor kAccent(200, 50, 40);
const QColor kGreen(40, 140, 60);

// A page with its top right corner cut off: the path turns from (12,2) to (16,6) instead of
// meeting the corner at (16,2).
void sheet(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    QPainterPath path;
    path.moveTo(4, 2);
    path.lineTo(12, 2);
    path.lineTo(16, 6);
    path.lineTo(16, 18);
    path.lineTo(4, 18);
    path.closeSubpath();
    p.drawPath(path);
}

// The printer body, with a paper sheet going in above it and another coming out below it. It is
// drawn in grid units and is reused by other pictures at any scale.
void printer(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(210, 215, 225));
    p.drawRoundedRect(QRectF(2, 8, 16, 8), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 3, 8, 5));
    p.drawRect(QRectF(6, 13, 8, 5));
}

// A plug with two prongs to the right and a short cord to the left. Only the body colour changes,
// green for an open port and accent for a closed one.
void plug(QPainter& p, const QColor& color) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(3, 6, 10, 8), 2, 2);
    p.drawLine(QPointF(13, 8), QPointF(17, 8));
    p.drawLine(QPointF(13, 12), QPointF(17, 12));
    p.drawLine(QPointF(1, 10), QPointF(3, 10));
}

// The table is a function-local static, built once on the first call and reused by every later
// lookup. Each key maps to a routine that draws on the 20-unit grid.
const std::map<QString, Painter>& painters() {
    static const std::map<QString, Painter> table = {
        {"new", [](QPainter& p) { sheet(p); }},
        {"open",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(240, 200, 90));
             p.drawRect(QRectF(2, 6, 16, 11));
             p.drawRect(QRectF(2, 4, 6, 2));
         }},
        {"save",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(90, 110, 170));
             p.drawRoundedRect(QRectF(2, 2, 16, 16), 1.5, 1.5);
             p.setBrush(kPaper);
             p.drawRect(QRectF(5, 2, 10, 6));
             p.drawRect(QRectF(5, 11, 10, 7));
         }},
        {"send",
         [](QPainter& p) {
             printer(p);
             p.setPen(QPen(kGreen, 2));
             p.drawLine(QPointF(8, 10.5), QPointF(12, 10.5));
         }},
        {"cancel",
         [](QPainter& p) {
             p.setPen(QPen(kAccent, 2.4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(4, 4), QPointF(16, 16));
             p.drawLine(QPointF(16, 4), QPointF(4, 16));
         }},
        {"settings",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(180, 185, 195));
             p.drawEllipse(QPointF(10, 10), 7, 7);
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(10, 10), 2.5, 2.5);
         }},
        {"portopen", [](QPainter& p) { plug(p, kGreen); }},
        {"portpick",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(15, 8), QPointF(10, 14)}));
         }},
        {"portclose", [](QPainter& p) { plug(p, kAccent); }},
        {"reset",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
             p.setBrush(Qt::NoBrush);
             // Qt gives arc angles in sixteenths of a degree. Here the arc starts at 60 degrees
             // and runs 280 degrees, leaving an 80 degree gap at the top right where the arrowhead
             // goes.
             p.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 280 * 16);
             p.setBrush(kInk);
             p.drawPolygon(QPolygonF({QPointF(13, 1), QPointF(17, 5), QPointF(12, 6)}));
         }},
        {"panel",
         [](QPainter& p) {
             printer(p);
             p.setPen(QPen(kAccent, 1.5));
             p.drawLine(QPointF(14, 11), QPointF(16, 11));
         }},
        {"dayauto",
         [](QPainter& p) {
             sheet(p);
             p.setFont(QFont("Sans", 7, QFont::Bold));
             p.drawText(QRectF(4, 6, 12, 12), Qt::AlignCenter, "Z");
         }},
        {"daykey",
         [](QPainter& p) {
             sheet(p);
             p.setFont(QFont("Sans", 7, QFont::Bold));
             p.setPen(kAccent);
             p.drawText(QRectF(4, 6, 12, 12), Qt::AlignCenter, "Z?");
         }},
        {"cash",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(150, 200, 150));
             p.drawRect(QRectF(2, 5, 16, 10));
             p.drawEllipse(QPointF(10, 10), 3, 3);
         }},
        {"drawer",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(200, 190, 170));
             p.drawRect(QRectF(2, 4, 16, 12));
             p.drawLine(QPointF(2, 10), QPointF(18, 10));
             p.drawLine(QPointF(8, 13), QPointF(12, 13));
         }},
        {"helpon",
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(QColor(255, 240, 150));
             p.drawEllipse(QPointF(10, 10), 8, 8);
             p.setFont(QFont("Sans", 9, QFont::Bold));
             p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, "?");
         }},
    };
    return table;
}

QPixmap render(const Painter& paint, int size, qreal ratio) {
    // The pixmap gets size times ratio physical pixels but keeps size logical pixels. For example,
    // size 64 at ratio 2 makes a 128 by 128 pixmap that lays out as 64 by 64.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap's contents are undefined, so it is cleared first. Without this, the corners
    // around the shapes would show noise.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // This maps the 20-unit grid onto the logical size. For size 64 the factor is 3.2, so the grid
    // point (20,20) lands on the pixmap's far corner.
    p.scale(size / 20.0, size / 20.0);
    paint(p);
    return pixmap;
}

}  // namespace

// An unknown key returns the empty QIcon made above. Otherwise the icon gets a 1x and a 2x pixmap,
// so Qt can pick the sharper one on dense screens.
QIcon toolPicture(const QString& key) {
    QIcon icon;
    const auto it = painters().find(key);
    if (it == painters().end()) return icon;
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(render(it->second, 20, ratio));
    return icon;
}

// The printer drawing at 16, 32 and 64 logical pixels, each at ratios 1 and 2, which makes six
// pixmaps in one icon.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 64})
        for (qreal ratio : {1.0, 2.0})
            icon.addPixmap(render(printer, size, ratio));
    return icon;
}

QPixmap bannerPicture(qreal ratio) {
    // The pixmap is not cleared, because the gradient fill below covers the whole 252 by 62 area.
    QPixmap pixmap(QSize(252, 62) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 252, 0);
    fill.setColorAt(0, QColor(30, 60, 130));
    fill.setColorAt(1, QColor(90, 140, 210));
    p.fillRect(QRectF(0, 0, 252, 62), fill);
    // save and restore keep the doubling and the offset to the printer alone. The two text lines
    // after it are placed in unscaled banner coordinates.
    p.save();
    p.translate(8, 11);
    // Scaled by 2, the printer fills a 40 by 40 area starting at (8,11), which leaves the text
    // free to start at x 56.
    p.scale(2, 2);
    printer(p);
    p.restore();
    p.setPen(Qt::white);
    p.setFont(QFont("Sans", 11, QFont::Bold));
    p.drawText(QRectF(56, 8, 190, 24), Qt::AlignLeft | Qt::AlignVCenter, "fpservice");
    p.setFont(QFont("Sans", 8));
    p.drawText(QRectF(56, 32, 190, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Diagnostyka drukarek fiskalnych"));
    return pixmap;
}

}  // namespace tarq::windows
