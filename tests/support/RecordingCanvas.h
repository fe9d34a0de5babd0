#pragma once
// A canvas that paints nothing and logs every operation with the state in force at that moment.
#include "platform/Canvas.h"

#include <string>
#include <vector>

struct CanvasOp {
    enum Kind { MoveTo, LineTo, TextOut, Ellipse, Rectangle, Polygon };
    Kind kind;
    // MoveTo: (x1, y1) is the point. LineTo: from (x1, y1) to (x2, y2).
    // TextOut: (x1, y1) is the top-left corner. Ellipse, Rectangle: the box as passed.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;   // TextOut only, code page 1252
    std::vector<TPoint> points;   // Polygon only; (x1, y1) is its first point
    TColor penColor;
    int penWidth;
    TPenStyle penStyle;
    TColor brushColor;
    TBrushStyle brushStyle;
    TColor fontColor;
    int fontSize;
};

class RecordingCanvas : public TCanvas {
public:
    std::vector<CanvasOp> ops;

    void TextOut(int x, int y, const std::string& text) override
    {
        CanvasOp op = Op(CanvasOp::TextOut, x, y, x, y);
        op.text = text;
        ops.push_back(op);
    }
    void Ellipse(int x1, int y1, int x2, int y2) override { ops.push_back(Op(CanvasOp::Ellipse, x1, y1, x2, y2)); }
    void Rectangle(int x1, int y1, int x2, int y2) override { ops.push_back(Op(CanvasOp::Rectangle, x1, y1, x2, y2)); }
    void Polygon(const std::vector<TPoint>& points) override
    {
        CanvasOp op = Op(CanvasOp::Polygon, points.empty() ? 0 : points[0].x, points.empty() ? 0 : points[0].y,
                         points.empty() ? 0 : points[0].x, points.empty() ? 0 : points[0].y);
        op.points = points;
        ops.push_back(op);
    }

    // The operations of one kind, in order.
    std::vector<CanvasOp> OfKind(CanvasOp::Kind kind) const
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : ops)
            if (op.kind == kind)
                out.push_back(op);
        return out;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const CanvasOp& op : ops)
            if (op.kind == CanvasOp::TextOut)
                out.push_back(op.text);
        return out;
    }

protected:
    void DoMoveTo(int x, int y) override { ops.push_back(Op(CanvasOp::MoveTo, x, y, x, y)); }
    void DoLineTo(int x1, int y1, int x2, int y2) override { ops.push_back(Op(CanvasOp::LineTo, x1, y1, x2, y2)); }

private:
    CanvasOp Op(CanvasOp::Kind kind, int x1, int y1, int x2, int y2) const
    {
        return CanvasOp{kind, x1, y1, x2, y2, {}, {}, PenColor(), PenWidth(), PenStyle(),
                        BrushColor(), BrushStyle(), FontColor(), FontSize()};
    }
};
