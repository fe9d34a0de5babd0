#pragma once
// A canvas that keeps what is drawn as vectors and writes it as an SVG or a PDF document of the
// picture's true size: a curve is one path per connected piece, a text is text. No Qt.
#include "platform/Canvas.h"

#include <string>
#include <vector>

class TVectorCanvas : public TCanvas {
public:
    // A canvas of width x height units, each `unitMm` millimetres; pen widths and patterns count
    // dots of a 300 dpi printer, as on paper.
    TVectorCanvas(int width, int height, double unitMm);

    void TextOut(int x, int y, const std::string& cp1252Text) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<TPoint>& points) override;

    // The documents: a white page of exactly the canvas's size in millimetres.
    std::string Svg(const std::string& title);
    std::string Pdf(const std::string& title);

    // The face of texts, with the fallbacks an SVG reader may need.
    static constexpr const char* kFontFamily = "Liberation Sans, Arial, Helvetica, sans-serif";

protected:
    void DoMoveTo(int x, int y) override;
    void DoLineTo(int x1, int y1, int x2, int y2) override;

private:
    struct Stroke {
        TColor color = clBlack;
        int width = 1;
        TPenStyle style = TPenStyle::psSolid;
        bool operator==(const Stroke&) const = default;
    };
    struct Shape {
        enum Kind { Path, Text, Ellipse, Rectangle, Polygon } kind = Path;
        Stroke stroke;
        std::vector<int> points;   // Path, Polygon: x, y pairs. Ellipse, Rectangle: the box
        bool filled = false;
        TColor fill = clWhite;
        std::string text;          // Text: code page 1252; points are the top-left corner
        TColor textColor = clBlack;
        int fontSize = 8;
    };

    Stroke CurrentStroke() const { return {PenColor(), PenWidth(), PenStyle()}; }
    void EndPath();
    // An ellipse or rectangle in the box, outlined with the pen, filled with a solid brush.
    void AddBox(int kind, int x1, int y1, int x2, int y2);

    int width_, height_;
    double unitMm_;
    std::vector<Shape> shapes_;
    bool pathOpen_ = false;
};
