#pragma once
// A canvas that paints with QPainter, without antialiasing. On raster devices (QImage, QPixmap)
// one-pixel lines are rasterised here, so a line's end point stays unpainted and pen patterns
// (dot: 3 on, 3 off) are exact; on vector devices (printers) Qt draws them. An image with a
// whole-number device pixel ratio k is painted in its own pixels: coordinates stay logical, a
// one-pixel pen is k pixels wide, slanted lines and text use the finer raster.
// On paper (printers, PDF) pen widths and patterns count dots of a 300 dpi printer and grow
// with the page's resolution: widths 1 and 2 are 4 and 8 dots at 1200 dpi.
#include "platform/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QStaticText>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPaintDevice;

// What was drawn on an image since its ground was laid, in square tiles of `size` pixels and
// long straight runs.
struct TDrawnTiles {
    int size = 0, columns = 0, rows = 0;
    std::vector<std::uint8_t> drawn;   // row by row, 1 where something was drawn
    std::vector<QRect> runs;           // and long straight runs, in pixels
    bool all = true;                   // not known: count the whole image as drawn on
};
// Lays the ground again where something was drawn: the pixels of those tiles and runs become
// the colour.
void ClearDrawnTiles(uchar* bits, qsizetype stride, int width, int height, const TDrawnTiles& tiles, QRgb rgb);

class TQtCanvas : public TCanvas {
public:
    // Paints on the device; a painter is begun on the first operation.
    explicit TQtCanvas(QPaintDevice* device);
    // Paints with a painter that someone else has begun (a printer page); it is not ended here.
    explicit TQtCanvas(QPainter* painter);
    ~TQtCanvas() override;
    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

    // Ends the own painter so the device can be read or shown; the next operation begins again.
    void End();

    // The screen's picture is drawn again and again; its owner may swap in an image with the
    // ground already laid. The ground's colour, when the image is known to be that colour
    // wherever nothing was drawn.
    std::optional<QRgb> KnownGround() const;
    // What was drawn since the ground was laid; the canvas forgets it.
    TDrawnTiles TakeDrawnTiles();
    // The image under the canvas is now all of this colour.
    void AssumeGround(QRgb rgb);

    void TextOut(int x, int y, const std::string& cp1252Text) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<TPoint>& points) override;

    // The canvas's default face, mapped by fontconfig.
    static constexpr const char* kFontFace = "MS Sans Serif";

    struct Pattern;   // on/off lengths of a pen style

protected:
    void DoMoveTo(int x, int y) override;
    void DoLineTo(int x1, int y1, int x2, int y2) override;

private:
    QPainter* Painter();          // nullptr when no painter could be begun
    double DeviceWidth() const;   // the pen's width in device pixels
    void UsePen(QPainter* p);     // the canvas pen as a QPainter pen
    void UseFont(QPainter* p);
    const QImage& DashStrip(const Pattern& pat, bool horizontal, bool backward, int length);
    void ExactLine(QPainter* p, long long x1, long long y1, long long x2, long long y2);
    void FineSlantedLine(QPainter* p, long long x1, long long y1, long long x2, long long y2,
                         long long start);
    void VectorLine(QPainter* p, double x1, double y1, double x2, double y2);
    // The image under the painter when opaque pixels may be set straight in it, with the result
    // fillRect would give; nullptr where the painter's state or the device asks for Qt.
    QImage* DirectImage(QPainter* p) const;
    // Sets a rectangle of device pixels to the opaque colour, as fillRect would; false (nothing
    // done) without a DirectImage.
    bool FillDevicePixels(QPainter* p, const QRect& rect, QRgb rgb);

    // An image drawn on again and again (the screen's picture) is mostly background: only the
    // tiles something was drawn on since the last full background are cleared for the next
    // one. Tiles are 8 canvas pixels square.
    static constexpr int kTile = 8;
    void TrackImage(QPainter* p);        // on beginning: may the tiles be trusted?
    void Mark(const QRect& deviceRect);  // something is drawn there
    void MarkCanvas(const QRect& canvasRect, int margin);
    void MarkRun(const QRect& deviceRect);   // a straight run of pixels
    void ForgetMarks();                      // nothing drawn since the ground
    QRect OnDevice(const QRect& canvasRect) const;
    void MarkPixel(long long x, long long y, long long& lastTile);
    // The whole image filled with the brush; true when done by clearing the drawn tiles.
    bool FillBackground(QPainter* p, QRgb rgb);
    bool tracking_ = false;       // own painter on an image with the exact raster
    bool lineBoxed_ = false;      // the line being drawn is marked already
    bool known_ = false;          // outside the drawn tiles the image is all background_
    QRgb background_ = 0;
    qint64 imageKey_ = 0;         // the image's cache key when the painter last ended
    TDrawnTiles drawn_;

    QPaintDevice* device_ = nullptr;
    QPainter own_;
    QPainter* external_ = nullptr;
    bool begun_ = false;
    bool exact_ = false;          // raster device, no transform but its pixel ratio
    int scale_ = 1;               // device pixels per canvas pixel when exact_
    qreal thinPen_ = 1;           // device pixels of a one-pixel pen
    QRect bounds_;                // canvas pixels, for culling far-away shapes
    double dotScale_ = 1;         // device pixels per pen-width unit on paper

    // Pen and font as last handed to Qt, rebuilt when the canvas state differs.
    QPen pen_;
    TColor penColor_ = 0;
    int penWidth_ = -1;
    TPenStyle penStyle_ = TPenStyle::psSolid;
    QFont font_;
    int fontSize_ = -1;
    std::optional<QFontMetrics> metrics_;   // of the font as the painter resolved it
    std::unordered_map<std::string, QStaticText> staticTexts_;
    QPen textPen_{Qt::NoPen};
    TColor textPenColor_ = 0;

    long long dashPos_ = 0;       // pattern position, carried from one LineTo to the next
    struct DashStripCache {
        const Pattern* pattern = nullptr;
        TColor color = 0;
        bool horizontal = false, backward = false;
        int length = 0;
        QImage strip;
    };
    DashStripCache dashStrips_[4];
    int nextDashStrip_ = 0;
};
