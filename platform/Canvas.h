#pragma once
// The drawing surface the renderer paints on. It keeps pen, brush and font between calls,
// because each drawing relies on the state the previous one left behind.
#include <cstdint>
#include <string>
#include <vector>

// A colour as 0x00BBGGRR, so RGB(117, 207, 255) is 16764789 (hex FFCF75).
using TColor = std::uint32_t;

constexpr TColor RGB(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLightBlue = 16764789;      // RGB(117, 207, 255), the current term under "Alle"
constexpr TColor clGridGrey = RGB(133, 133, 133);
constexpr TColor clGridSilver = RGB(192, 192, 192);

struct TPoint {
    int x = 0, y = 0;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum class TBrushStyle { bsSolid, bsClear };

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // Pen
    TColor PenColor() const { return penColor_; }
    int PenWidth() const { return penWidth_; }
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenColor(TColor c) { penColor_ = c; }
    void SetPenWidth(int w) { penWidth_ = w; }
    void SetPenStyle(TPenStyle s) { penStyle_ = s; }

    // Brush: choosing a colour makes the brush solid.
    TColor BrushColor() const { return brushColor_; }
    TBrushStyle BrushStyle() const { return brushStyle_; }
    void SetBrushColor(TColor c) { brushColor_ = c; brushStyle_ = TBrushStyle::bsSolid; }
    void SetBrushStyle(TBrushStyle s) { brushStyle_ = s; }

    // Font (the face is the surface's own; only colour and point size change)
    TColor FontColor() const { return fontColor_; }
    int FontSize() const { return fontSize_; }
    void SetFontColor(TColor c) { fontColor_ = c; }
    void SetFontSize(int pt) { fontSize_ = pt; }

    // Current position, moved by MoveTo and LineTo.
    int PenX() const { return penX_; }
    int PenY() const { return penY_; }

    void MoveTo(int x, int y) { penX_ = x; penY_ = y; DoMoveTo(x, y); }
    // A line from the current position to (x, y), the end point itself not painted.
    void LineTo(int x, int y) { DoLineTo(penX_, penY_, x, y); penX_ = x; penY_ = y; }
    // Text with its top-left corner at (x, y); with a clear brush it has no background.
    virtual void TextOut(int x, int y, const std::string& cp1252Text) = 0;
    // Ellipse inside the box, outlined with the pen and filled with the brush.
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // Rectangle from (x1, y1) to (x2, y2), right and bottom edge excluded, outlined and filled.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // A closed polygon, filled with the brush and outlined with the pen (none with psClear).
    // A canvas that cannot fill leaves it out.
    virtual void Polygon(const std::vector<TPoint>& points) { (void)points; }

protected:
    virtual void DoMoveTo(int, int) {}
    virtual void DoLineTo(int x1, int y1, int x2, int y2) = 0;

private:
    TColor penColor_ = clBlack;
    int penWidth_ = 1;
    TPenStyle penStyle_ = TPenStyle::psSolid;
    TColor brushColor_ = clWhite;
    TBrushStyle brushStyle_ = TBrushStyle::bsSolid;
    TColor fontColor_ = clBlack;
    int fontSize_ = 8;
    int penX_ = 0;
    int penY_ = 0;
};
