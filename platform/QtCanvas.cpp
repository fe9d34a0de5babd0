/*
 * Draws lines, text and shapes on a paint device through a painter started on demand, or through a
 * painter that belongs to someone else. Each drawing method first calls Painter(), which decides
 * whether canvas pixels map exactly onto device pixels and sets the scale and bounds the others
 * rely on. Thin lines on such a raster are computed pixel by pixel and, where possible, written
 * straight into the image; the rest goes through Qt's vector drawing. On an image of its own the
 * canvas also records which tiles and long runs were touched, so the next ground fill in the same
 * colour clears only those. End() remembers the image's cache key, by which the next start detects
 * outside writes.
 */
#include "platform/QtCanvas.h"

#include "platform/Cp1252.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPagedPaintDevice>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

// The lengths alternate on, off, on and so on, and total is their sum. A solid line has count and
// total 0, so a total must be tested before it is used as a divisor.
struct TQtCanvas::Pattern {
    int count;
    int lengths[6];
    int total;
};

namespace {

QColor ToQColor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// On/off lengths in pixels of the styles of a one-pixel pen.
using Pattern = TQtCanvas::Pattern;
constexpr Pattern kSolid{0, {}, 0};
constexpr Pattern kDash{2, {18, 6}, 24};
constexpr Pattern kDot{2, {3, 3}, 6};
constexpr Pattern kDashDot{4, {9, 6, 3, 6}, 24};
constexpr Pattern kDashDotDot{6, {9, 3, 3, 3, 3, 3}, 24};

// Returns references to the constants above, not copies, because DashStrip recognises a cached
// pattern by its address. Styles without dashes, psClear among them, get kSolid.
const Pattern& PatternOf(TPenStyle s)
{
    switch (s) {
    case TPenStyle::psDash: return kDash;
    case TPenStyle::psDot: return kDot;
    case TPenStyle::psDashDot: return kDashDot;
    case TPenStyle::psDashDotDot: return kDashDotDot;
    default: return kSolid;
    }
}

// Whether the pixel at distance pos along the line is painted; pos must not be negative. For
// kDashDot and pos 16, 16 - 9 = 7 and 7 - 6 = 1, which is below the third length 3; index 2 is
// even, so the pixel is on.
bool PatternOn(const Pattern& p, long long pos)
{
    if (p.count == 0)
        return true;
    int at = int(pos % p.total);
    for (int i = 0; i < p.count; ++i) {
        if (at < p.lengths[i])
            return i % 2 == 0;
        at -= p.lengths[i];
    }
    return true;
}

// Liang-Barsky: cuts the segment to the rectangle; false when nothing of it is inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom)
{
    // t0 and t1 bound the visible part as fractions of the segment. From x = -10 to 10 against 0
    // .. 5, the left edge gives t0 = -10 / -20 = 0.5 and the right edge t1 = 15 / 20 = 0.75, so x
    // runs from 0 to 5.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge there is no crossing to compute, and the division below would be
        // by zero; the segment is either wholly on the inner side or wholly outside.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // A negative p means the segment enters through this edge and can only raise t0; a
        // positive one means it leaves and can only lower t1.
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // The start is saved because x1 and y1 are overwritten before the new end is computed from
    // them.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

// The pixels of r, which lies inside the image, set to value.
inline void FillRows(uchar* bits, qsizetype stride, const QRect& r, QRgb value)
{
    // QRect's bottom() and right() are the last pixels inside, hence <= here and + 1 below. In an
    // empty rectangle they lie one before top() and left(), so nothing is written.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + r.left(), row + r.right() + 1, value);
    }
}

} // namespace

// Nothing is begun here; Painter() starts the painter at the first drawing call.
TQtCanvas::TQtCanvas(QPaintDevice* device) : device_(device) {}

TQtCanvas::TQtCanvas(QPainter* painter) : external_(painter) {}

TQtCanvas::~TQtCanvas() { End(); }

// Ends only the canvas's own painter; an external one stays active for its owner. In both cases
// clearing begun_ makes the next Painter() call set everything up again.
void TQtCanvas::End()
{
    if (!external_ && own_.isActive()) {
        own_.end();
        // Taken after the painter has ended, so it stands for the image as this canvas left it.
        // Painter() compares it before the next start.
        if (tracking_)
            imageKey_ = static_cast<QImage*>(device_)->cacheKey();
    }
    begun_ = false;
}

// Resets the recorded pixels to an opaque ground colour. When tiles.all is set or there is no tile
// grid, the whole image is filled.
void ClearDrawnTiles(uchar* bits, qsizetype stride, int width, int height, const TDrawnTiles& tiles, QRgb rgb)
{
    const QRgb value = 0xFF000000u | rgb;
    const int T = tiles.size;
    const QRect image(0, 0, width, height);
    if (tiles.all || T <= 0) {
        FillRows(bits, stride, image, value);
        return;
    }
    for (int ty = 0; ty < tiles.rows; ++ty) {
        const std::uint8_t* row = tiles.drawn.data() + std::size_t(ty) * std::size_t(tiles.columns);
        for (int tx = 0; tx < tiles.columns;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            // Neighbouring marked tiles of a row are filled as one rectangle: with 32-pixel tiles,
            // marks at 2, 3 and 4 give x = 64 and a width of 96. Cutting to the image matters
            // because the last column and row may stick out beyond it.
            int end = tx;
            while (end < tiles.columns && row[end])
                ++end;
            FillRows(bits, stride, QRect(tx * T, ty * T, (end - tx) * T, T).intersected(image), value);
            tx = end;
        }
    }
    for (const QRect& r : tiles.runs)
        FillRows(bits, stride, r.intersected(image), value);
}

void TQtCanvas::TrackImage(QPainter* p)
{
    // Tracking needs an exact raster, the canvas's own painter and an image as the device.
    // Elsewhere the ground counts as unknown, so no later fill relies on old marks.
    tracking_ = exact_ && !external_ && p->device() == device_ && device_->devType() == QInternal::Image;
    if (!tracking_) {
        known_ = false;
        return;
    }
    const auto* image = static_cast<const QImage*>(device_);
    // Tiles are measured in device pixels. The division rounds up so that a partial tile at the
    // edge gets its own mark: 100 pixels with 32-pixel tiles make (100 + 31) / 32 = 4 columns.
    const int tile = kTile * scale_;
    const int tx = (image->width() + tile - 1) / tile, ty = (image->height() + tile - 1) / tile;
    // With another grid the old marks no longer say where anything was drawn, so the ground
    // becomes unknown and the next FillBackground fills everything.
    if (tile != drawn_.size || tx != drawn_.columns || ty != drawn_.rows) {
        drawn_.size = tile;
        drawn_.columns = tx;
        drawn_.rows = ty;
        drawn_.drawn.assign(std::size_t(tx) * std::size_t(ty), 0);
        drawn_.runs.clear();
        known_ = false;
    }
}

// From canvas pixels to device pixels: at scale 2 the canvas pixel (3, 4) becomes the 2 by 2 block
// starting at (6, 8).
QRect TQtCanvas::OnDevice(const QRect& r) const
{
    const int k = scale_;
    return QRect(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

void TQtCanvas::ForgetMarks()
{
    std::fill(drawn_.drawn.begin(), drawn_.drawn.end(), std::uint8_t(0));
    drawn_.runs.clear();
}

// Marks the tiles under r, given in device pixels. Marking too much only costs clearing time;
// marking too little would leave remains of old drawing on the next ground.
void TQtCanvas::Mark(const QRect& r)
{
    // Rectangles left of or above the device must be turned away here: integer division rounds
    // towards zero, so -5 / 32 would hit tile 0. Beyond the right or bottom edge the loops below
    // simply stay empty.
    if (!tracking_ || lineBoxed_ || r.isEmpty() || r.right() < 0 || r.bottom() < 0)
        return;
    const int T = drawn_.size;
    const int x0 = std::max(0, r.left()) / T, x1 = std::min(drawn_.columns - 1, r.right() / T);
    const int y0 = std::max(0, r.top()) / T, y1 = std::min(drawn_.rows - 1, r.bottom() / T);
    for (int y = y0; y <= y1; ++y) {
        std::uint8_t* row = drawn_.drawn.data() + std::size_t(y) * std::size_t(drawn_.columns);
        for (int x = x0; x <= x1; ++x)
            row[x] = 1;
    }
}

void TQtCanvas::MarkRun(const QRect& r)
{
    if (!tracking_ || lineBoxed_ || r.isEmpty())
        return;
    // A long straight run (grid lines, axes) covers far fewer pixels than its tiles.
    const int longRun = 8 * drawn_.size;
    // The limit keeps the list from growing without end; after 4096 entries further long runs mark
    // their tiles instead.
    if ((r.width() >= longRun || r.height() >= longRun) && drawn_.runs.size() < 4096) {
        const QRect inside = r.intersected(QRect(0, 0, drawn_.columns * drawn_.size, drawn_.rows * drawn_.size));
        if (!inside.isEmpty())
            drawn_.runs.push_back(inside);
        return;
    }
    Mark(r);
}

// r and margin are in canvas pixels and are scaled here. At scale 2, x = 10 .. 12 with margin 1
// becomes (10 - 1) * 2 = 18 up to (12 + 1 + 1) * 2 - 1 = 27. The sums are 64-bit and clamped, so
// far-away coordinates cannot overflow the int rectangle.
void TQtCanvas::MarkCanvas(const QRect& r, int margin)
{
    if (!tracking_ || r.isEmpty())
        return;
    const long long k = scale_, big = 1LL << 30;
    auto clamp = [big](long long v) { return int(std::clamp(v, -big, big)); };
    const long long l = (r.left() - 1LL * margin) * k, t = (r.top() - 1LL * margin) * k;
    const long long rr = (r.right() + 1LL + margin) * k, b = (r.bottom() + 1LL + margin) * k;
    Mark(QRect(QPoint(clamp(l), clamp(t)), QPoint(clamp(rr - 1), clamp(b - 1))));
}

// x and y must lie inside the image, since nothing is clamped here. lastTile is kept by the caller
// across a line so that neighbouring pixels in one tile write its mark once; it starts at -1,
// which is no tile.
void TQtCanvas::MarkPixel(long long x, long long y, long long& lastTile)
{
    if (!tracking_ || lineBoxed_)
        return;
    const long long tile = (y / drawn_.size) * drawn_.columns + x / drawn_.size;
    if (tile != lastTile) {
        drawn_.drawn[std::size_t(tile)] = 1;
        lastTile = tile;
    }
}

// Returns false when the ground was not painted here, and the caller must then paint it itself.
// known_ is dropped in that case, because that painting bypasses this bookkeeping.
bool TQtCanvas::FillBackground(QPainter* p, QRgb rgb)
{
    QImage* image = DirectImage(p);
    if (!tracking_ || !image) {
        known_ = false;
        return false;
    }
    const QRgb value = 0xFF000000u | rgb;
    // With an unknown ground or another colour every pixel has to change; otherwise the unmarked
    // ones already hold the value.
    drawn_.all = !known_ || background_ != value;
    ClearDrawnTiles(image->bits(), image->bytesPerLine(), image->width(), image->height(), drawn_, rgb);
    ForgetMarks();
    drawn_.all = false;
    known_ = true;
    background_ = value;
    return true;
}

// The opaque value of the pixels that carry no mark, or nothing when it cannot be vouched for.
std::optional<QRgb> TQtCanvas::KnownGround() const
{
    if (tracking_ && known_)
        return background_;
    return std::nullopt;
}

// Hands over the marks and clears them here, so the returned copy is the only record of what was
// drawn. When the ground is unknown, `all` tells the receiver to treat the whole image as drawn
// on.
TDrawnTiles TQtCanvas::TakeDrawnTiles()
{
    TDrawnTiles taken = drawn_;
    taken.all = !(tracking_ && known_);
    ForgetMarks();
    return taken;
}

// Declares that the whole image now holds rgb, without painting anything. The painter is ended
// first, and tracking_ still tells what its last start found.
void TQtCanvas::AssumeGround(QRgb rgb)
{
    End();
    if (!tracking_)
        return;
    ForgetMarks();
    known_ = true;
    background_ = 0xFF000000u | rgb;
    // End() stores the key only if it had an active painter to end. Taking it again accepts writes
    // made since then; otherwise the next Painter() call would discard the ground just declared.
    imageKey_ = static_cast<QImage*>(device_)->cacheKey();
}

// Returns null when there is no device, it has no area or painting cannot begin, so each caller
// has to test the result. The members set here, such as exact_, scale_ and bounds_, may be read
// only after this call.
QPainter* TQtCanvas::Painter()
{
    QPainter* p = external_ ? external_ : &own_;
    const bool fresh = !begun_;
    if (fresh) {
        if (!external_ && !own_.isActive()) {
            // Writes by anyone else since the painter ended make the tiles untrustworthy.
            if (device_ && device_->devType() == QInternal::Image &&
                static_cast<QImage*>(device_)->cacheKey() != imageKey_) {
                known_ = false;
            }
            if (!device_ || device_->width() <= 0 || device_->height() <= 0 || !own_.begin(device_))
                return nullptr;
        }
        if (!p->isActive())
            return nullptr;
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setRenderHint(QPainter::TextAntialiasing, false);
        begun_ = true;
        metrics_.reset();   // the device's resolution sizes the font
        // Screens keep their one-pixel pens; a page counts in dots of a 300 dpi printer.
        const QPaintDevice* d = p->device();
        // Never below 1: a page at 600 dpi gives 2, so a one-pixel pen becomes two dots wide,
        // while one at 200 dpi stays at 1.
        dotScale_ = dynamic_cast<const QPagedPaintDevice*>(d) ? std::max(1.0, d->logicalDpiX() / 300.0) : 1.0;
        penWidth_ = -1;     // rebuild the pen for this scale
    }
    if (!p->isActive())
        return nullptr;
    // An external painter may have been transformed between two calls.
    if (fresh || external_) {
        const QTransform m = p->combinedTransform();
        const QRect device(0, 0, p->device()->width(), p->device()->height());
        // A high-resolution image comes with a scale by its pixel ratio; a whole-number one
        // keeps the exact raster.
        const qreal ratio = p->device()->devicePixelRatio();
        const int k = int(ratio);
        // The exact raster needs the raster engine, a whole-number pixel ratio and a transform
        // that is absent or exactly that scale without a shift. A ratio of 1.5 gives k = 1, which
        // differs from the ratio, so such a device is drawn with vectors.
        exact_ = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster && k >= 1 &&
                 k == ratio &&
                 (m.type() == QTransform::TxNone ||
                  (m.type() == QTransform::TxScale && m.m11() == k && m.m22() == k && m.dx() == 0 &&
                   m.dy() == 0));
        scale_ = exact_ ? k : 1;
        // The visible area in canvas coordinates: an image 800 pixels wide at scale 2 gives 400.
        // Otherwise the device's rectangle is mapped back through the transform.
        bounds_ = exact_ ? QRect(0, 0, device.width() / k, device.height() / k)
                         : m.inverted().mapRect(device);
        // A cosmetic pen ignores the painter's scale, so its width has to follow the pixel ratio
        // itself to stay one canvas pixel wide.
        if (thinPen_ != ratio) {
            thinPen_ = ratio;
            penWidth_ = -1;   // rebuild the pen
        }
        if (fresh)
            TrackImage(p);
    }
    return p;
}

void TQtCanvas::UsePen(QPainter* p)
{
    // The pen is rebuilt only when a property has changed; setting penWidth_ to -1 in Painter()
    // forces this.
    if (PenColor() != penColor_ || PenWidth() != penWidth_ || PenStyle() != penStyle_) {
        penColor_ = PenColor();
        penWidth_ = PenWidth();
        penStyle_ = PenStyle();
        QPen pen(ToQColor(penColor_));
        if (penStyle_ == TPenStyle::psClear) {
            pen.setStyle(Qt::NoPen);
        } else if (penWidth_ <= 1) {
            // Dash lengths count in pen widths, so the pattern grows with the width.
            if (dotScale_ > 1) {
                pen.setWidthF(dotScale_);
            } else {
                pen.setWidthF(thinPen_);
                pen.setCosmetic(true);
            }
            // Flat caps keep each dash at its length; other caps would reach into the gaps.
            pen.setCapStyle(Qt::FlatCap);
            const Pattern& pat = PatternOf(penStyle_);
            if (pat.count > 0) {
                QList<qreal> dashes;
                for (int i = 0; i < pat.count; ++i)
                    dashes << pat.lengths[i];
                pen.setDashPattern(dashes);
            }
        } else {
            // Wide pens draw solid, with round ends and joins.
            pen.setWidthF(penWidth_ * dotScale_);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
        }
        pen_ = pen;
    }
    // The painter's pen is compared as well, because TextOut sets its own and the owner of an
    // external painter may have changed it.
    if (p->pen() != pen_)
        p->setPen(pen_);
}

// The pen's width as UsePen draws it on a page, used for margins: a pen of 3 at 600 dpi gives 6.
// Widths below 1 count as 1.
double TQtCanvas::DeviceWidth() const
{
    return std::max(1, PenWidth()) * dotScale_;
}

void TQtCanvas::UseFont(QPainter* p)
{
    if (FontSize() != fontSize_) {
        fontSize_ = FontSize();
        QFont f(QString::fromLatin1(kFontFace));
        f.setPointSize(std::max(1, fontSize_));
        f.setStyleStrategy(QFont::NoAntialias);
        font_ = f;
        // Dropping the metrics also makes TextOut empty its cached layouts, which belong to the
        // old size.
        metrics_.reset();
    }
    if (p->font() != font_)
        p->setFont(font_);
}

// A move starts the dash pattern anew, whereas consecutive lines continue it through dashPos_.
void TQtCanvas::DoMoveTo(int, int) { dashPos_ = 0; }

void TQtCanvas::DoLineTo(int x1, int y1, int x2, int y2)
{
    if (PenStyle() == TPenStyle::psClear || (x1 == x2 && y1 == y2))
        return;
    QPainter* p = Painter();
    if (!p)
        return;
    if (exact_ && PenWidth() <= 1)
        ExactLine(p, x1, y1, x2, y2);
    else
        VectorLine(p, x1, y1, x2, y2);
}

// The pixels of the line from (x1, y1) towards (x2, y2), the end point left out, painted in
// runs; only the part over the device is walked, so far-away ends cost nothing.
void TQtCanvas::ExactLine(QPainter* p, long long x1, long long y1, long long x2, long long y2)
{
    // The line is walked along its longer, major axis, one pixel per step: a stands for that axis,
    // b for the minor one, and sa and sb are the directions. This way one set of formulas serves
    // all slopes.
    const long long adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
    const bool xMajor = adx >= ady;
    const long long n = xMajor ? adx : ady;          // pixels to paint
    const long long amaj = n, amin = xMajor ? ady : adx;
    const long long a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const long long sa = (xMajor ? x2 - x1 : y2 - y1) < 0 ? -1 : 1;
    const long long sb = (xMajor ? y2 - y1 : x2 - x1) < 0 ? -1 : 1;
    const long long majLo = xMajor ? bounds_.left() : bounds_.top();
    const long long majHi = xMajor ? bounds_.right() : bounds_.bottom();
    const long long minLo = xMajor ? bounds_.top() : bounds_.left();
    const long long minHi = xMajor ? bounds_.bottom() : bounds_.right();

    const Pattern& pat = PatternOf(PenStyle());
    const long long start = dashPos_;
    // Advanced by the full length before any clipping or early return, so the dashes of the next
    // line do not depend on how much of this one is visible. With kDot, 10 pixels from position 0
    // leave (0 + 10) % 6 = 4.
    dashPos_ = pat.total ? (dashPos_ + n) % pat.total : 0;

    // The range of steps whose major coordinate lies on the canvas: a line starting at -1000 and
    // going up begins at step 1000.
    long long iFrom, iTo;
    if (sa > 0) {
        iFrom = std::max(0LL, majLo - a1);
        iTo = std::min(n - 1, majHi - a1);
    } else {
        iFrom = std::max(0LL, a1 - majHi);
        iTo = std::min(n - 1, a1 - majLo);
    }
    // This also catches a line without length, as Rectangle may pass: n = 0 makes iTo at most -1.
    // The divisions by the length further down therefore never see zero.
    if (iFrom > iTo)
        return;
    // A short line (a curve is many of them) is marked once, by its box, not run by run.
    struct Boxed {
        // Resets the flag on every way out of the method. Left set, it would make Mark, MarkRun
        // and MarkPixel ignore all later drawing.
        bool& flag;
        ~Boxed() { flag = false; }
    } boxed{lineBoxed_};
    if (n <= 64) {
        // One pixel's raster lies in the box of its ends; a finer one's band may reach a pixel beyond.
        MarkCanvas(QRect(QPoint(int(std::min(x1, x2)), int(std::min(y1, y2))),
                         QPoint(int(std::max(x1, x2)), int(std::max(y1, y2)))),
                   scale_ > 1 ? 1 : 0);
        // Set only after MarkCanvas, which ends in Mark and would itself be ignored under this
        // flag.
        lineBoxed_ = true;
    }

    const QColor color = ToQColor(PenColor());
    const QRgb rgb = color.rgb();
    // Asked once per line: a curve is many short runs, and the painter's state stays the same.
    QImage* direct = DirectImage(p);
    uchar* directBits = direct ? direct->bits() : nullptr;
    const qsizetype directStride = direct ? direct->bytesPerLine() : 0;
    const QRect directRect = direct ? QRect(0, 0, direct->width(), direct->height()) : QRect();
    // Paints the pixels lo .. hi, both included, at one minor position, all in canvas coordinates,
    // and records them. Without direct access to the image the painter does the filling.
    auto fill = [&](long long minor, long long lo, long long hi) {
        const int len = int(hi - lo + 1);
        const QRect run = xMajor ? QRect(int(lo), int(minor), len, 1) : QRect(int(minor), int(lo), 1, len);
        if (!directBits) {
            p->fillRect(run, color);
            MarkRun(OnDevice(run));
            return;
        }
        const QRect r = OnDevice(run).intersected(directRect);
        MarkRun(r);
        FillRows(directBits, directStride, r, 0xFF000000u | rgb);
    };

    if (amin == 0) {   // horizontal or vertical: one run
        if (b1 < minLo || b1 > minHi)
            return;
        const long long lo = std::min(a1 + sa * iFrom, a1 + sa * iTo);
        const long long hi = std::max(a1 + sa * iFrom, a1 + sa * iTo);
        if (!pat.total) {
            fill(b1, lo, hi);
            return;
        }
        // Copied from a strip of the pattern whose gaps are transparent: one blit per line.
        const long long t = pat.total;
        // The phase of the pattern at lo, made non-negative by adding t. Going left from 10 with
        // kDot and start 2, lo = 5 gives 5 - 10 - 2 = -7 and s0 = 5; read backwards that is
        // position 6 - 5 = 1, the same as (2 + 5) % 6 counted from the line's start.
        const int s0 = int((((sa > 0 ? lo - a1 + start : lo - a1 - start) % t) + t) % t);
        const int len = int(hi - lo + 1);
        MarkRun(OnDevice(xMajor ? QRect(int(lo), int(b1), len, 1) : QRect(int(b1), int(lo), 1, len)));
        if (QImage* image = DirectImage(p)) {
            // The same pixels set one by one: a blit of a one-pixel-wide strip costs a call per
            // row. The run lies inside the canvas's bounds, and so inside the image.
            const int k = scale_;
            const QRgb value = 0xFF000000u | color.rgb();
            uchar* bits = image->bits();
            const qsizetype stride = image->bytesPerLine();
            // Room enough for the pattern tables above, whose longest total is 24.
            bool on[32] = {};
            for (int i = 0; i < t && i < 32; ++i)
                on[i] = PatternOn(pat, i);
            int w = s0 % int(t);   // the strip's pixel under u, modulo the pattern
            for (int u = 0; u < len; ++u) {
                // On a line running towards smaller coordinates the pattern is read backwards, so
                // position w becomes t - w, and 0 stays 0.
                if (on[sa < 0 ? (w == 0 ? 0 : int(t) - w) : w]) {
                    const long long m = lo + u;
                    // One canvas pixel is a block of k by k device pixels, written row by row.
                    for (int d = 0; d < k; ++d) {
                        auto* row = reinterpret_cast<QRgb*>(bits + (xMajor ? b1 * k + d : m * k + d) * stride);
                        const long long left = xMajor ? m * k : b1 * k;
                        std::fill(row + left, row + left + k, value);
                    }
                }
                if (++w == int(t))
                    w = 0;
            }
            return;
        }
        // The strip begins at pattern position 0, so it must reach s0 + len for the part cut out
        // of it below.
        const QImage& strip = DashStrip(pat, xMajor, sa < 0, s0 + len);
        if (xMajor)
            p->drawImage(QPoint(int(lo), int(b1)), strip, QRect(s0, 0, len, 1));
        else
            p->drawImage(QPoint(int(b1), int(lo)), strip, QRect(0, s0, 1, len));
        return;
    }

    if (scale_ > 1) {
        // dashPos_ has already moved on, so the old position is passed along.
        FineSlantedLine(p, x1, y1, x2, y2, start);
        return;
    }

    // Minor offset of pixel i: i*amin/amaj rounded, halves away from the start.
    const long long den = 2 * amaj;
    // The offset at the first visible step is computed directly, giving the same pixels as a walk
    // from the start. For 5 steps across and 2 down, (4i + 5) / 10 yields 0, 0, 1, 1, 2. The
    // product of two long distances can exceed 64 bits, hence the 128-bit type.
    const __int128 num = __int128(2) * iFrom * amin + amaj;
    long long off = static_cast<long long>(num / den);
    long long rem = static_cast<long long>(num % den);
    long long patPos = pat.total ? (start + iFrom) % pat.total : 0;
    // On to the next pixel along the major axis: the minor offset and the pattern follow.
    auto next = [&] {
        // amin is at most amaj, so a step adds no more than den and a single subtraction brings
        // the remainder back into range.
        rem += 2 * amin;
        if (rem >= den) {
            rem -= den;
            ++off;
        }
        if (pat.total && ++patPos == pat.total)
            patPos = 0;
    };

    if (directBits) {
        // Pixel by pixel straight into the image: the same pixels the runs below would fill.
        const QRgb value = 0xFF000000u | rgb;
        long long lastTile = -1;
        for (long long i = iFrom; i <= iTo; ++i) {
            const long long major = a1 + sa * i;
            const long long minor = b1 + sb * off;
            // Only the major axis was clipped beforehand; this test keeps the minor coordinate on
            // the image too, which the unchecked write below depends on.
            if (minor >= minLo && minor <= minHi && (!pat.total || PatternOn(pat, patPos))) {
                const long long x = xMajor ? major : minor, y = xMajor ? minor : major;
                reinterpret_cast<QRgb*>(directBits + y * directStride)[x] = value;
                MarkPixel(x, y, lastTile);
            }
            next();
        }
        return;
    }

    bool inRun = false;
    long long runMinor = 0, runLo = 0, runHi = 0;
    for (long long i = iFrom; i <= iTo; ++i) {
        const long long major = a1 + sa * i;
        const long long minor = b1 + sb * off;
        if (minor >= minLo && minor <= minHi && PatternOn(pat, patPos)) {
            // Pixels join a run while they share the minor position and extend it at either end,
            // since the line may go in both directions. A step, a gap or the canvas's edge ends
            // the run.
            if (inRun && minor == runMinor && (major == runHi + 1 || major == runLo - 1)) {
                runLo = std::min(runLo, major);
                runHi = std::max(runHi, major);
            } else {
                if (inRun)
                    fill(runMinor, runLo, runHi);
                inRun = true;
                runMinor = minor;
                runLo = runHi = major;
            }
        } else if (inRun) {
            fill(runMinor, runLo, runHi);
            inRun = false;
        }
        next();
    }
    if (inRun)
        fill(runMinor, runLo, runHi);
}

// A slanted line on a device with k pixels per canvas pixel: it runs from the centre of its
// first canvas pixel towards the centre of its last one, stepping through device pixels, as a
// band k pixels thick, so the slope is drawn with the finer raster.
void TQtCanvas::FineSlantedLine(QPainter* p, long long x1, long long y1, long long x2, long long y2,
                                long long start)
{
    // The caller has already dealt with straight and empty lines, so n is above 0 and the slope
    // can be divided by it.
    const long long k = scale_;
    const long long adx = std::llabs(x2 - x1), ady = std::llabs(y2 - y1);
    const bool xMajor = adx >= ady;
    const long long n = xMajor ? adx : ady;
    const double slope = double(xMajor ? ady : adx) / double(n);
    const long long a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const long long sa = (xMajor ? x2 - x1 : y2 - y1) < 0 ? -1 : 1;
    const double sb = (xMajor ? y2 - y1 : x2 - x1) < 0 ? -1 : 1;
    const long long majLo = k * (xMajor ? bounds_.left() : bounds_.top());
    const long long majHi = k * (xMajor ? bounds_.right() : bounds_.bottom()) + k - 1;
    const long long minLo = k * (xMajor ? bounds_.top() : bounds_.left());
    const long long minHi = k * (xMajor ? bounds_.bottom() : bounds_.right()) + k - 1;
    const Pattern& pat = PatternOf(PenStyle());

    // k device pixels across, measured along the minor axis, as one canvas pixel is.
    const double width = double(k);
    const long long nd = k * n;
    // The first canvas pixel is entered from the side the line comes from: with k = 2 and a1 = 5
    // the walk starts at device pixel 10 going up and at 11 going down.
    const long long first = k * a1 + (sa < 0 ? k - 1 : 0);
    long long jFrom, jTo;
    if (sa > 0) {
        jFrom = std::max(0LL, majLo - first);
        jTo = std::min(nd - 1, majHi - first);
    } else {
        jFrom = std::max(0LL, first - majHi);
        jTo = std::min(nd - 1, first - majLo);
    }
    if (jFrom > jTo)
        return;

    const QColor color = ToQColor(PenColor());
    const double s = double(k);
    // Asked once per line, not per run.
    QImage* direct = DirectImage(p);
    uchar* directBits = direct ? direct->bits() : nullptr;
    const qsizetype directStride = direct ? direct->bytesPerLine() : 0;
    const QRect directRect = direct ? QRect(0, 0, direct->width(), direct->height()) : QRect();
    const QRgb value = 0xFF000000u | color.rgb();
    // Takes device pixels with both ends included. For the painter they are divided by k again,
    // because its transform multiplies by k.
    auto fill = [&](long long lo, long long hi, long long bandLo, long long bandHi) {
        const int du0 = int(hi - lo + 1), dv0 = int(bandHi - bandLo + 1);
        const QRect device = xMajor ? QRect(int(lo), int(bandLo), du0, dv0) : QRect(int(bandLo), int(lo), dv0, du0);
        Mark(device);
        if (directBits) {
            FillRows(directBits, directStride, device.intersected(directRect), value);
            return;
        }
        const double u = double(lo) / s, v = double(bandLo) / s;
        const double du = double(hi - lo + 1) / s, dv = double(bandHi - bandLo + 1) / s;
        p->fillRect(xMajor ? QRectF(u, v, du, dv) : QRectF(v, u, dv, du), color);
    };
    // The middle of k device pixels: with k = 2 and b1 = 5 they are 10 and 11, and the centre is
    // 10.5.
    const double centre0 = double(k * b1) + (s - 1) / 2;
    bool inRun = false;
    long long runLo = 0, runHi = 0, bandLo = 0, bandHi = 0;
    for (long long j = jFrom; j <= jTo; ++j) {
        const long long major = first + sa * j;
        const double c = centre0 + sb * (double(j) - (s - 1) / 2) * slope;
        // Leaving out the lower limit and including the upper one makes the band exactly k pixels
        // thick before clipping: c = 10.5 and k = 2 give floor(9.5) + 1 = 10 up to floor(11.5) =
        // 11.
        const long long lo = std::max(minLo, (long long)std::floor(c - width / 2) + 1);
        const long long hi = std::min(minHi, (long long)std::floor(c + width / 2));
        // j / k counts canvas pixels, so dashes keep the same length at every scale.
        const bool on = lo <= hi && PatternOn(pat, pat.total ? (start + j / k) % pat.total : 0);
        if (on && inRun && lo == bandLo && hi == bandHi && (major == runHi + 1 || major == runLo - 1)) {
            runLo = std::min(runLo, major);
            runHi = std::max(runHi, major);
            continue;
        }
        if (inRun)
            fill(runLo, runHi, bandLo, bandHi);
        inRun = on;
        runLo = runHi = major;
        bandLo = lo;
        bandHi = hi;
    }
    if (inRun)
        fill(runLo, runHi, bandLo, bandHi);
}

// The pattern in the pen's colour along a line of pixels, its gaps transparent; kept for reuse.
const QImage& TQtCanvas::DashStrip(const Pattern& pat, bool horizontal, bool backward, int length)
{
    const TColor color = PenColor();
    // A longer strip serves as well, because all strips start at pattern position 0.
    for (DashStripCache& d : dashStrips_)
        if (d.pattern == &pat && d.color == color && d.horizontal == horizontal &&
            d.backward == backward && d.length >= length)
            return d.strip;
    // Made long enough for the longer side of the canvas plus one pattern, so that other lines on
    // the same canvas can reuse it.
    const int n = std::max(length, std::max(bounds_.width(), bounds_.height()) + pat.total);
    QImage strip(horizontal ? n : 1, horizontal ? 1 : n, QImage::Format_ARGB32_Premultiplied);
    const QRgb on = qRgba(GetRValue(color), GetGValue(color), GetBValue(color), 255);
    for (int u = 0; u < n; ++u) {
        const int at = backward ? (pat.total - u % pat.total) % pat.total : u % pat.total;
        strip.setPixel(horizontal ? u : 0, horizontal ? 0 : u, PatternOn(pat, at) ? on : 0);
    }
    // The slots are replaced in turn. The returned reference holds only until its slot is
    // overwritten, so it should be used at once.
    DashStripCache& slot = dashStrips_[nextDashStrip_];
    nextDashStrip_ = (nextDashStrip_ + 1) % int(std::size(dashStrips_));
    slot = DashStripCache{&pat, color, horizontal, backward, n, strip};
    return slot.strip;
}

// Null means that pixels must go through the painter. Writing directly would bypass a clip or
// another composition mode, so neither may be in force.
QImage* TQtCanvas::DirectImage(QPainter* p) const
{
    // A line is painted in many short runs; a painter call for each costs more than the pixels.
    if (!exact_ || p->device()->devType() != QInternal::Image || p->hasClipping() ||
        p->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto* image = static_cast<QImage*>(p->device());
    // In these three formats an opaque pixel is the same 32-bit value, so callers need not tell
    // them apart.
    const QImage::Format f = image->format();
    // A shared image would be copied on writing, away from the painter's buffer.
    if (!image->isDetached() ||
        (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    return image;
}

// True means the rectangle is done, even if none of it lies on the image; false means nothing was
// drawn.
bool TQtCanvas::FillDevicePixels(QPainter* p, const QRect& rect, QRgb rgb)
{
    QImage* image = DirectImage(p);
    if (!image)
        return false;
    const QRect r = rect.intersected(QRect(0, 0, image->width(), image->height()));
    if (!r.isEmpty())
        FillRows(image->bits(), image->bytesPerLine(), r, 0xFF000000u | rgb);
    return true;
}

void TQtCanvas::VectorLine(QPainter* p, double x1, double y1, double x2, double y2)
{
    // The cut ends lie far enough outside for the pen's width and round caps to stay invisible
    // there.
    const double margin = 2.0 + DeviceWidth();
    if (!ClipSegment(x1, y1, x2, y2, bounds_.left() - margin, bounds_.top() - margin,
                     bounds_.right() + 1 + margin, bounds_.bottom() + 1 + margin))
        return;
    UsePen(p);
    p->drawLine(QLineF(x1, y1, x2, y2));
    MarkCanvas(QRect(QPoint(int(std::floor(std::min(x1, x2))), int(std::floor(std::min(y1, y2)))),
                     QPoint(int(std::ceil(std::max(x1, x2))), int(std::ceil(std::max(y1, y2))))),
               int(std::ceil(DeviceWidth())) + 2);
}

void TQtCanvas::TextOut(int x, int y, const std::string& cp1252Text)
{
    if (cp1252Text.empty())
        return;
    QPainter* p = Painter();
    if (!p)
        return;
    UseFont(p);
    if (!metrics_) {
        // Layouts are discarded together with the metrics, since both depend on the font and the
        // device; the cache is keyed by the text alone.
        metrics_.emplace(p->fontMetrics());
        staticTexts_.clear();
    }
    QString text;
    text.reserve(qsizetype(cp1252Text.size()));
    for (unsigned char b : cp1252Text)
        text.append(QChar(char16_t(Cp1252ToUnicode(b))));
    const bool solid = BrushStyle() == TBrushStyle::bsSolid;
    // The width is measured only when the background fill or the tile marks need it.
    const int advance = solid || tracking_ ? metrics_->horizontalAdvance(text) : 0;
    const int lineHeight = metrics_->ascent() + metrics_->descent();
    if (tracking_) {
        // Glyphs may reach beyond their advance and line; the device's hinting may move them a pixel.
        const QRect ink = metrics_->boundingRect(text).translated(x, y + metrics_->ascent());
        MarkCanvas(ink.united(QRect(x, y, std::max(advance, 1), std::max(lineHeight, 1))), 2);
    }
    if (solid)
        p->fillRect(QRect(x, y, advance, lineHeight), ToQColor(BrushColor()));
    if (FontColor() != textPenColor_ || textPen_.style() == Qt::NoPen) {
        textPenColor_ = FontColor();
        textPen_ = QPen(ToQColor(textPenColor_));
    }
    if (p->pen() != textPen_)
        p->setPen(textPen_);
    if (!exact_) {
        // drawText takes the baseline, so the ascent is added to y; drawStaticText below takes the
        // top left corner.
        p->drawText(QPoint(x, y + metrics_->ascent()), text);
        return;
    }
    // Labels repeat with every grid: keep their layout.
    auto it = staticTexts_.find(cp1252Text);
    if (it == staticTexts_.end()) {
        // Emptying the whole cache at 512 texts bounds its memory; an entry dropped this way is
        // simply laid out again.
        if (staticTexts_.size() >= 512)
            staticTexts_.clear();
        QStaticText st(text);
        // Keeps Qt from reading a label that looks like markup as rich text.
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), p->font());
        it = staticTexts_.emplace(cp1252Text, st).first;
    }
    p->drawStaticText(QPoint(x, y), it->second);
}

void TQtCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainter* p = Painter();
    if (!p)
        return;
    const double l = std::min(x1, x2), r = std::max(x1, x2);
    const double t = std::min(y1, y2), b = std::max(y1, y2);
    // A box less than 2 wide or high draws nothing.
    if (r - l < 2 || b - t < 2)
        return;
    const double margin = 2.0 + DeviceWidth();
    if (r < bounds_.left() - margin || l > bounds_.right() + margin || b < bounds_.top() - margin ||
        t > bounds_.bottom() + margin)
        return;
    UsePen(p);
    if (BrushStyle() == TBrushStyle::bsSolid)
        p->setBrush(ToQColor(BrushColor()));
    else
        p->setBrush(Qt::NoBrush);
    // The outline runs on the box's pixels l .. r-1 and t .. b-1.
    p->drawEllipse(QRectF(l, t, r - l - 1, b - t - 1));
    MarkCanvas(QRect(QPoint(int(l), int(t)), QPoint(int(r), int(b))), int(std::ceil(DeviceWidth())) + 2);
}

void TQtCanvas::Polygon(const std::vector<TPoint>& points)
{
    QPainter* p = Painter();
    if (!p || points.size() < 3)
        return;
    QPolygon polygon;
    polygon.reserve(int(points.size()));
    for (const TPoint& pt : points)
        polygon << QPoint(pt.x, pt.y);
    // The whole bounding box is marked, widened for the pen, which may include tiles the shape
    // does not touch.
    MarkCanvas(polygon.boundingRect(), int(std::ceil(DeviceWidth())) + 2);
    UsePen(p);
    if (BrushStyle() == TBrushStyle::bsSolid)
        p->setBrush(ToQColor(BrushColor()));
    else
        p->setBrush(Qt::NoBrush);
    p->drawPolygon(polygon);
}

// The corners may come in either order; the larger coordinates are excluded, so an empty box draws
// nothing.
void TQtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter* p = Painter();
    if (!p)
        return;
    long long l = std::min(x1, x2), r = std::max(x1, x2);
    long long t = std::min(y1, y2), b = std::max(y1, y2);
    if (r <= l || b <= t)
        return;
    // Edges far outside the device are invisible; pulling them in keeps Qt's numbers small.
    const long long m = 4 + (long long)std::ceil(DeviceWidth());
    l = std::max(l, (long long)bounds_.left() - m);
    t = std::max(t, (long long)bounds_.top() - m);
    r = std::min(r, (long long)bounds_.right() + 1 + m);
    b = std::min(b, (long long)bounds_.bottom() + 1 + m);
    // A box wholly off the canvas ends here: with bounds 0 .. 99 and m = 5, a box from 500 to 600
    // keeps l = 500 while r becomes 105.
    if (r <= l || b <= t)
        return;
    if (BrushStyle() == TBrushStyle::bsSolid) {
        const QRect area(int(l), int(t), int(r - l), int(b - t));
        const QColor brush = ToQColor(BrushColor());
        // The whole image (the picture's ground): only what was drawn on needs the brush again.
        const qint64 k = scale_;
        const QSize size(p->device()->width(), p->device()->height());
        // Compared in device pixels, so the box has to cover the image to its very last row and
        // column.
        const bool whole = tracking_ && l * k <= 0 && t * k <= 0 && r * k >= size.width() && b * k >= size.height();
        if (!whole || !FillBackground(p, brush.rgb())) {
            p->fillRect(area, brush);
            MarkCanvas(area, 0);
        }
    }
    if (PenStyle() == TPenStyle::psClear)
        return;
    if (exact_ && PenWidth() <= 1) {
        // The pattern starts at the top left corner and runs on around all four sides. As each
        // line leaves out its end, where the next begins, no corner is painted twice: a 4 by 3 box
        // takes 3 + 2 + 3 + 2 = 10 pixels.
        dashPos_ = 0;
        ExactLine(p, l, t, r - 1, t);
        ExactLine(p, r - 1, t, r - 1, b - 1);
        ExactLine(p, r - 1, b - 1, l, b - 1);
        ExactLine(p, l, b - 1, l, t);
        // In a 1 by 1 box all four lines have no length and paint nothing, so the pixel comes from
        // this fill.
        if (r - l == 1 || b - t == 1) {   // a one-pixel-wide box has no closed outline
            p->fillRect(QRect(int(l), int(t), int(r - l), int(b - t)), ToQColor(PenColor()));
            MarkCanvas(QRect(int(l), int(t), int(r - l), int(b - t)), 0);
        }
    } else {
        UsePen(p);
        p->setBrush(Qt::NoBrush);
        // The path ends at r - 1 and b - 1, the same edges the exact outline uses.
        p->drawRect(QRectF(double(l), double(t), double(r - l - 1), double(b - t - 1)));
        MarkCanvas(QRect(int(l), int(t), int(r - l), int(b - t)), int(std::ceil(DeviceWidth())) + 2);
    }
}
