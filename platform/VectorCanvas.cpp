/*
 * Records drawing calls as a list of shapes in canvas units and later writes that list as an SVG
 * or PDF text. Lines that continue one another with the same pen grow one Path shape, while texts,
 * boxes and polygons end the open path and add a shape of their own. Colours, pen and font size
 * are copied into the shape at the call, so later changes to the canvas leave earlier shapes
 * alone. Svg and Pdf walk the same list in drawing order, convert dots and points to units, and
 * leave the shapes in place, so both can be written from one drawing.
 */
#include "platform/VectorCanvas.h"

#include "platform/Cp1252.h"

#include <cstdio>

namespace {

// Both constants go from a device measure to millimetres: a dot is about 0.0847 mm, a point about
// 0.3528 mm.
constexpr double kMmPerDot = 25.4 / 300;
constexpr double kMmPerPoint = 25.4 / 72;
// Liberation Sans (and Helvetica, Arial): ascent 0.905 of the size, as the screen places text.
constexpr double kAscent = 0.905;
// The quarter circle as four cubic Béziers.
constexpr double kKappa = 0.5522847498;

// Formats with six decimals, then cuts what carries no value: "0.500000" becomes "0.5" and
// "100.000000" becomes "100", because the cutting of zeros stops at the point.
std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is cut to "-0", which is
    // written as plain zero.
    return s == "-0" ? "0" : s;
}

std::string Hex(TColor c)
{
    // Exactly enough for the hash sign, six digits and the closing zero byte.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

// Going byte by byte is sound for UTF-8, since the bytes of a multi-byte character are all above
// 127 and cannot equal one of the four escaped characters.
std::string XmlText(const std::string& utf8)
{
    std::string out;
    for (char c : utf8) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// On and off lengths of a pen style in dots of a one-dot pen.
std::vector<int> DashOf(TPenStyle s)
{
    switch (s) {
    case TPenStyle::psDash: return {18, 6};
    case TPenStyle::psDot: return {3, 3};
    case TPenStyle::psDashDot: return {9, 6, 3, 6};
    case TPenStyle::psDashDotDot: return {9, 3, 3, 3, 3, 3};
    // An empty pattern makes both writers draw an unbroken line, so a clear pen has to be told
    // apart by its style and not by its dashes.
    default: return {};
    }
}

// PDF takes colour channels from 0 to 1, so 51 becomes 0.2. `op` chooses what the colour is for:
// "RG" sets strokes, "rg" sets fills.
std::string PdfColor(TColor c, const char* op)
{
    return Num(GetRValue(c) / 255.0) + " " + Num(GetGValue(c) / 255.0) + " " + Num(GetBValue(c) / 255.0) + " " + op +
           "\n";
}

// Parentheses delimit a PDF string and the backslash escapes, so these three get a backslash in
// front. Line breaks become spaces. Bytes above 127 pass unchanged, and the page font's
// WinAnsiEncoding reads them as code page 1252.
std::string PdfString(const std::string& cp1252)
{
    std::string out = "(";
    for (char c : cp1252) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        if (c == '\r' || c == '\n')
            c = ' ';
        out += c;
    }
    return out + ")";
}

} // namespace

// Both writers divide by `unitMm`, so it must not be zero.
TVectorCanvas::TVectorCanvas(int width, int height, double unitMm)
    : width_(width), height_(height), unitMm_(unitMm)
{
}

// The shape itself is already in the list; clearing the flag just makes the next line start a new
// one. While the flag is set the last shape is a Path, a rule DoLineTo relies on, so whatever adds
// another kind of shape must call this first.
void TVectorCanvas::EndPath()
{
    pathOpen_ = false;
}

void TVectorCanvas::DoMoveTo(int, int)
{
    // The target is not needed here, because DoLineTo is handed its start point together with its
    // end point.
    EndPath();
}

void TVectorCanvas::DoLineTo(int x1, int y1, int x2, int y2)
{
    // A clear pen leaves the path open; the comparison of end points below still decides whether a
    // later visible line may join it.
    if (PenStyle() == TPenStyle::psClear)
        return;
    const Stroke stroke = CurrentStroke();
    if (pathOpen_ && !shapes_.empty()) {
        Shape& last = shapes_.back();
        const std::size_t n = last.points.size();
        // Joining needs the same colour, width and style, because a shape has one stroke for its
        // whole length.
        if (last.stroke == stroke && last.points[n - 2] == x1 && last.points[n - 1] == y1) {
            // A point on the straight way from the one before to the new one says nothing.
            if (n >= 4) {
                const long long ax = last.points[n - 4], ay = last.points[n - 3];
                const long long dx1 = x1 - ax, dy1 = y1 - ay, dx2 = x2 - x1, dy2 = y2 - y1;
                // The cross product is zero when both pieces are parallel, and the positive dot
                // product rules out a turn back. From (0,0) over (2,1) to (4,2) they are 2*1-1*2=0
                // and 2*2+1*1=5, so (2,1) is replaced by (4,2). A line that doubles back keeps its
                // turning point, which would otherwise be lost from the drawing. The products are
                // taken in long long, as they can exceed an int.
                if (dx1 * dy2 == dy1 * dx2 && dx1 * dx2 + dy1 * dy2 > 0) {
                    last.points[n - 2] = x2;
                    last.points[n - 1] = y2;
                    return;
                }
            }
            last.points.push_back(x2);
            last.points.push_back(y2);
            return;
        }
    }
    Shape s;
    s.kind = Shape::Path;
    s.stroke = stroke;
    s.points = {x1, y1, x2, y2};
    shapes_.push_back(std::move(s));
    pathOpen_ = true;
}

void TVectorCanvas::TextOut(int x, int y, const std::string& cp1252Text)
{
    EndPath();
    Shape s;
    s.kind = Shape::Text;
    s.points = {x, y};
    s.text = cp1252Text;
    s.textColor = FontColor();
    s.fontSize = FontSize();
    shapes_.push_back(std::move(s));
}

void TVectorCanvas::AddBox(int kind, int x1, int y1, int x2, int y2)
{
    EndPath();
    Shape s;
    s.kind = Shape::Kind(kind);
    s.stroke = CurrentStroke();
    s.points = {x1, y1, x2, y2};
    s.filled = BrushStyle() == TBrushStyle::bsSolid;
    s.fill = BrushColor();
    shapes_.push_back(std::move(s));
}

void TVectorCanvas::Ellipse(int x1, int y1, int x2, int y2) { AddBox(Shape::Ellipse, x1, y1, x2, y2); }
void TVectorCanvas::Rectangle(int x1, int y1, int x2, int y2) { AddBox(Shape::Rectangle, x1, y1, x2, y2); }

void TVectorCanvas::Polygon(const std::vector<TPoint>& points)
{
    // Fewer than three points enclose no area: nothing is recorded and an open path stays open.
    if (points.size() < 3)
        return;
    EndPath();
    Shape s;
    s.kind = Shape::Polygon;
    s.stroke = CurrentStroke();
    for (const TPoint& p : points) {
        s.points.push_back(p.x);
        s.points.push_back(p.y);
    }
    s.filled = BrushStyle() == TBrushStyle::bsSolid;
    s.fill = BrushColor();
    shapes_.push_back(std::move(s));
}

std::string TVectorCanvas::Svg(const std::string& title)
{
    EndPath();
    // With units of 0.1 mm a dot is 0.846667 units, so a pen two dots wide is written as 1.693333.
    const double dot = kMmPerDot / unitMm_;   // units per dot
    const double point = kMmPerPoint / unitMm_;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    // Width and height give the true size in millimetres, while the viewBox keeps canvas units, so
    // the coordinates below can be written as they were recorded.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Num(width_ * unitMm_) +
           "mm\" height=\"" + Num(height_ * unitMm_) + "mm\" viewBox=\"0 0 " + std::to_string(width_) + " " +
           std::to_string(height_) + "\">\n";
    out += "<title>" + XmlText(Cp1252ToUtf8(title)) + "</title>\n";
    out += "<rect width=\"" + std::to_string(width_) + "\" height=\"" + std::to_string(height_) +
           "\" fill=\"#ffffff\"/>\n";
    // Dash lengths grow with the pen: an 18-dot dash of a pen two dots wide is 36 dots long.
    // Dashed lines get butt ends, because round ones would reach half a pen width into the gap
    // from both sides.
    auto strokeAttrs = [&](const Stroke& s) {
        std::string a = " stroke=\"" + Hex(s.color) + "\" stroke-width=\"" + Num(s.width * dot) + "\"";
        const std::vector<int> dash = DashOf(s.style);
        if (!dash.empty()) {
            a += " stroke-dasharray=\"";
            for (std::size_t i = 0; i < dash.size(); ++i)
                a += (i ? " " : "") + Num(dash[i] * s.width * dot);
            a += "\" stroke-linecap=\"butt\"";
        } else {
            a += " stroke-linecap=\"round\"";
        }
        return a + " stroke-linejoin=\"round\"";
    };
    for (const Shape& s : shapes_) {
        const auto& p = s.points;
        switch (s.kind) {
        case Shape::Path: {
            out += "<path fill=\"none\"" + strokeAttrs(s.stroke) + " d=\"M" + std::to_string(p[0]) + " " +
                   std::to_string(p[1]);
            // DoLineTo starts a path with two points, so at least one line follows the move.
            for (std::size_t i = 2; i < p.size(); i += 2)
                out += " L" + std::to_string(p[i]) + " " + std::to_string(p[i + 1]);
            out += "\"/>\n";
            break;
        }
        case Shape::Text: {
            // SVG places text by its baseline, but the shape holds the top, so the ascent is
            // added. Size 10 at 0.1 mm per unit is 35.277778 units, and the baseline lies
            // 31.926389 below the top.
            const double size = s.fontSize * point;
            out += "<text x=\"" + std::to_string(p[0]) + "\" y=\"" + Num(p[1] + kAscent * size) +
                   "\" font-family=\"" + kFontFamily + "\" font-size=\"" + Num(size) + "\" fill=\"" +
                   Hex(s.textColor) + "\" xml:space=\"preserve\">" + XmlText(Cp1252ToUtf8(s.text)) + "</text>\n";
            break;
        }
        case Shape::Ellipse:
            // Dividing by 2.0 keeps the half unit of an odd box: from 0 to 5 the centre is 2.5.
            out += "<ellipse cx=\"" + Num((p[0] + p[2]) / 2.0) + "\" cy=\"" + Num((p[1] + p[3]) / 2.0) + "\" rx=\"" +
                   Num((p[2] - p[0]) / 2.0) + "\" ry=\"" + Num((p[3] - p[1]) / 2.0) + "\" fill=\"" +
                   (s.filled ? Hex(s.fill) : std::string("none")) + "\"" + strokeAttrs(s.stroke) + "/>\n";
            break;
        case Shape::Polygon: {
            out += "<polygon fill=\"" + (s.filled ? Hex(s.fill) : std::string("none")) + "\"" +
                   (s.stroke.style == TPenStyle::psClear ? std::string(" stroke=\"none\"") : strokeAttrs(s.stroke)) +
                   " points=\"";
            for (std::size_t i = 0; i < p.size(); i += 2)
                out += (i ? " " : "") + std::to_string(p[i]) + "," + std::to_string(p[i + 1]);
            out += "\"/>\n";
            break;
        }
        case Shape::Rectangle:
            out += "<rect x=\"" + std::to_string(p[0]) + "\" y=\"" + std::to_string(p[1]) + "\" width=\"" +
                   std::to_string(p[2] - p[0]) + "\" height=\"" + std::to_string(p[3] - p[1]) + "\" fill=\"" +
                   (s.filled ? Hex(s.fill) : std::string("none")) + "\"" + strokeAttrs(s.stroke) + "/>\n";
            break;
        }
    }
    out += "</svg>\n";
    return out;
}

std::string TVectorCanvas::Pdf(const std::string& title)
{
    EndPath();
    const double dot = kMmPerDot / unitMm_;
    const double point = kMmPerPoint / unitMm_;
    // PDF counts points upwards from the bottom edge, so the matrix built from this scale flips y
    // and shifts it by the page height. With 0.1 mm units and a height of 1000, the scale is
    // 0.283465 and the page 283.464567 points high: y=0 lands at the top edge and y=1000 at 0.
    const double scale = unitMm_ / kMmPerPoint;   // points per unit
    const double pageW = width_ * scale, pageH = height_ * scale;

    // Units with y downwards, as the canvas counts them.
    std::string c = Num(scale) + " 0 0 " + Num(-scale) + " 0 " + Num(pageH) + " cm\n";
    c += "1 j\n";
    // The graphics state lasts from shape to shape, so colour, width, dash and line ends are all
    // written anew, and a solid line needs its empty dash array to cancel an earlier pattern. The
    // width is in canvas units, since the matrix scales it too.
    auto stroke = [&](const Stroke& s) {
        std::string a = PdfColor(s.color, "RG") + Num(s.width * dot) + " w\n";
        const std::vector<int> dash = DashOf(s.style);
        a += "[";
        for (std::size_t i = 0; i < dash.size(); ++i)
            a += (i ? " " : "") + Num(dash[i] * s.width * dot);
        a += dash.empty() ? "] 0 d 1 J\n" : "] 0 d 0 J\n";
        return a;
    };
    for (const Shape& s : shapes_) {
        const auto& p = s.points;
        switch (s.kind) {
        case Shape::Path:
            c += stroke(s.stroke) + std::to_string(p[0]) + " " + std::to_string(p[1]) + " m\n";
            for (std::size_t i = 2; i < p.size(); i += 2)
                c += std::to_string(p[i]) + " " + std::to_string(p[i + 1]) + " l\n";
            c += "S\n";
            break;
        case Shape::Text: {
            // The colour set for the text stays the fill colour after it, which is why filled
            // shapes write their own before painting.
            const double size = s.fontSize * point;
            // The text matrix turns the page's upside-down units upright again.
            c += "BT\n" + PdfColor(s.textColor, "rg") + "/F1 " + Num(size) + " Tf\n1 0 0 -1 " + std::to_string(p[0]) +
                 " " + Num(p[1] + kAscent * size) + " Tm\n" + PdfString(s.text) + " Tj\nET\n";
            break;
        }
        case Shape::Ellipse: {
            const double cx = (p[0] + p[2]) / 2.0, cy = (p[1] + p[3]) / 2.0;
            const double rx = (p[2] - p[0]) / 2.0, ry = (p[3] - p[1]) / 2.0;
            // PDF has no ellipse operator. Four curves run from the rightmost point by way of the
            // bottom, left and top back to the start, with control points at kKappa times the
            // radius: for a radius of 10, 5.522847 from the axis.
            const double kx = rx * kKappa, ky = ry * kKappa;
            c += stroke(s.stroke);
            if (s.filled)
                c += PdfColor(s.fill, "rg");
            c += Num(cx + rx) + " " + Num(cy) + " m\n";
            c += Num(cx + rx) + " " + Num(cy + ky) + " " + Num(cx + kx) + " " + Num(cy + ry) + " " + Num(cx) + " " +
                 Num(cy + ry) + " c\n";
            c += Num(cx - kx) + " " + Num(cy + ry) + " " + Num(cx - rx) + " " + Num(cy + ky) + " " + Num(cx - rx) + " " +
                 Num(cy) + " c\n";
            c += Num(cx - rx) + " " + Num(cy - ky) + " " + Num(cx - kx) + " " + Num(cy - ry) + " " + Num(cx) + " " +
                 Num(cy - ry) + " c\n";
            c += Num(cx + kx) + " " + Num(cy - ry) + " " + Num(cx + rx) + " " + Num(cy - ky) + " " + Num(cx + rx) + " " +
                 Num(cy) + " c\n";
            // Both operators close the path before they stroke it; "b" also fills.
            c += s.filled ? "b\n" : "s\n";
            break;
        }
        case Shape::Polygon: {
            const bool outline = s.stroke.style != TPenStyle::psClear;
            if (outline)
                c += stroke(s.stroke);
            if (s.filled)
                c += PdfColor(s.fill, "rg");
            c += std::to_string(p[0]) + " " + std::to_string(p[1]) + " m\n";
            for (std::size_t i = 2; i < p.size(); i += 2)
                c += std::to_string(p[i]) + " " + std::to_string(p[i + 1]) + " l\n";
            // A path has to end with a painting operator, so a polygon with neither fill nor
            // outline ends with "n", which paints nothing. With a fill alone it is closed and
            // filled by "h f".
            c += s.filled ? (outline ? "b\n" : "h f\n") : (outline ? "s\n" : "n\n");
            break;
        }
        case Shape::Rectangle:
            c += stroke(s.stroke);
            if (s.filled)
                c += PdfColor(s.fill, "rg");
            c += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2] - p[0]) + " " +
                 std::to_string(p[3] - p[1]) + " re\n" + (s.filled ? "B\n" : "S\n");
            break;
        }
    }

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    // An object's number is its place in the order of these calls, while references such as "5 0
    // R" are fixed text. Adding or moving an object means changing the references, and /Root and
    // /Info in the trailer.
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(pageW) + " " + Num(pageH) +
           "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(c.size()) + " >>\nstream\n" + c + "endstream");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    object("<< /Title " + PdfString(title) + " /Producer (Schaubild) >>");
    const std::size_t xref = out.size();
    // The table has one entry more than there are objects, for the free entry 0: six objects give
    // a size of 7.
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char buf[24];
        // The format demands entries of exactly 20 bytes, line end included, so the space before
        // the line break has to stay.
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", o);
        out += buf;
    }
    // Offsets count bytes of this string, so it must reach the file unchanged; converting its line
    // ends would make them point to the wrong places.
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info 6 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}
