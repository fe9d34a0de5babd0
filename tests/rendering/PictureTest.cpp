// The composition of a picture and the tool host, against a recording canvas.
#include "rendering/Picture.h"
#include "rendering/ToolHost.h"
#include "support/RecordingCanvas.h"

#include "evaluation/mathVell.h"

#include <gtest/gtest.h>

namespace {

// Checks how a picture is put together by reading back the drawing calls that a RecordingCanvas
// collects, so no pixels are compared. MakePictureRequest turns surface, texts, list and switches
// into lines, DrawPicture plays them onto the canvas, and the tests compare order, pens and counts
// of the recorded operations. The host tests use FakeHost, which builds a drawing from plain
// fields; AnnounceDrawing then fixes what LastDrawing returns and informs the listeners. Overlays
// reach DrawPicture through the host set with SetHost, so it must be set before drawing and taken
// back before it is destroyed.
struct Curve { TColor color; int width; bool caption; };

// The curves as drawn: colour and width of each line's pen, and whether a caption followed.
std::vector<Curve> Curves(const RecordingCanvas& c)
{
    std::vector<Curve> out;
    for (const CanvasOp& op : c.ops) {
        // A curve is many short lines, so a new entry starts only when colour or width changes.
        // Two neighbouring curves with the same pen would merge into one entry; in the cases below
        // the derivative between them keeps them apart.
        if (op.kind == CanvasOp::LineTo && op.penStyle == TPenStyle::psSolid && op.penColor != clGridSilver &&
            op.penColor != clGridGrey && (out.empty() || out.back().color != op.penColor || out.back().width != op.penWidth))
            out.push_back({op.penColor, op.penWidth, false});
        // rfind from position 0 matches only at the start of the text. The caption goes to the
        // curve drawn last before it, and one that came before any curve would be dropped.
        if (op.kind == CanvasOp::TextOut && op.text.rfind("f(x)=", 0) == 0 && !out.empty())
            out.back().caption = true;
    }
    return out;
}

TEST(Picture, LinesColoursAndCaptionOfEachSurface)
{
    const std::vector<std::string> list = {"x^2", "1", "-1"};
    ScaleTexts texts;
    // The spaces make the typed term differ from "x^2" in the list, so the expected lines show
    // which of the two was taken.
    texts.term = " x^2 ";
    struct Case {
        const char* name;
        Surface surface;
        bool alle, caption;
        std::vector<std::string> lines;
        std::vector<Curve> curves;   // derivatives are on for all
    };
    // Each line gives two entries, first its derivative and then the curve itself, so three lines
    // give six. On paper both are black and only the width tells them apart: 1 for the derivative,
    // 2 for the curve.
    const Case cases[] = {
        {"screen, Alle", Surface::Screen, true, false, list,
         {{clRed, 1, false}, {clLightBlue, 1, false}, {clRed, 1, false}, {clWhite, 1, false}, {clRed, 1, false},
          {clWhite, 1, false}}},
        {"screen, the term as typed", Surface::Screen, false, false, {" x^2 "}, {{clRed, 1, false}, {clWhite, 1, false}}},
        {"clipboard, the promoted first line", Surface::Clipboard, false, false, {"x^2"},
         {{clRed, 1, false}, {clBlack, 1, false}}},
        {"paper, Alle, with text", Surface::Paper, true, true, list,
         {{clBlack, 1, false}, {clBlack, 2, true}, {clBlack, 1, false}, {clBlack, 2, false}, {clBlack, 1, false},
          {clBlack, 2, false}}},
        {"paper, the term alone never has a caption", Surface::Paper, false, true, {" x^2 "},
         {{clBlack, 1, false}, {clBlack, 2, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRequest r = MakePictureRequest(c.surface, texts, list, c.alle, true, c.caption);
        EXPECT_EQ(r.lines, c.lines);
        RecordingCanvas canvas;
        int after = 0;
        // With the list of three lines the callback runs 3·2 + 1 = 7 times on the screen and 6
        // times on paper.
        DrawPicture(canvas, r, {0, 800, 600}, [&] { ++after; });
        const std::vector<Curve> curves = Curves(canvas);
        // Must stop the test on a mismatch, because the loop indexes both vectors with the same i.
        ASSERT_EQ(curves.size(), c.curves.size());
        for (std::size_t i = 0; i < curves.size(); ++i) {
            EXPECT_EQ(curves[i].color, c.curves[i].color) << i;
            EXPECT_EQ(curves[i].width, c.curves[i].width) << i;
            EXPECT_EQ(curves[i].caption, c.curves[i].caption) << i;
        }
        // Once after the ground (not on paper) and once after each curve.
        EXPECT_EQ(after, int(c.lines.size() * 2) + (c.surface == Surface::Paper ? 0 : 1));
        const auto grounds = canvas.OfKind(CanvasOp::Rectangle);
        ASSERT_EQ(grounds.size(), c.surface == Surface::Paper ? 0u : 1u);
        if (!grounds.empty())
            EXPECT_EQ(grounds[0].brushColor, c.surface == Surface::Screen ? clBlack : clWhite);
    }
}

TEST(Picture, GridAndLabelsOnceWhenAsked)
{
    ScaleTexts texts;
    for (const bool once : {false, true}) {
        // Three term lines give 3·27 = 81 labels although derivatives are on, so these add none.
        // Captions are off because they are texts too and would disturb the count.
        PictureRequest r = MakePictureRequest(Surface::Paper, texts, {"Kreis 0 0 1", "x", "x^2", "x^3"}, true, true, false);
        r.gridOnce = once;
        RecordingCanvas canvas;
        DrawPicture(canvas, r, {0, 1600, 1200});
        // 27 labels per term line; the circle draws none and does not count as the first.
        EXPECT_EQ(canvas.Texts().size(), once ? 27u : 81u);
    }
}

class FakeHost : public ToolHost {
public:
    // Plays the part of the input fields: a test changes it as a user would type, without
    // announcing a drawing.
    ScaleTexts now;
    std::vector<std::string> appended;
    int redraws = 0;
    void AppendPlotLines(const std::vector<std::string>& lines) override
    {
        appended.insert(appended.end(), lines.begin(), lines.end());
    }
    void Redraw(bool) override { ++redraws; }
    void DrawIntoPicture(const std::vector<std::string>&) override {}

protected:
    // Built afresh from now on each call. List and size are fixed, and the tests expect exactly
    // these values back.
    DrawingInfo DrawingNow() const override { return MakeDrawingInfo(now, {"a"}, 1024, 768); }
};

TEST(ToolHost, TheLastDrawingStaysUntilTheNextAndEveryListenerHearsOfIt)
{
    FakeHost host;
    host.now.LEx = "2";
    host.now.x0 = "1";
    host.now.term = "x^2";
    // Before any drawing: what a drawing would take now. x0 = 1, LEx = 2: from 1 - 8/2 to 1 + 8/2.
    EXPECT_EQ(host.LastDrawing().texts.term, "x^2");
    EXPECT_EQ(host.LastDrawing().xRange.from, -3);
    EXPECT_EQ(host.LastDrawing().xRange.to, 5);

    std::vector<std::string> heard;
    // The prefixes 1 and 2 show that both listeners are called, in the order they were added.
    host.ListenToDrawings([&](const DrawingInfo& d) { heard.push_back("1:" + d.texts.term); });
    host.ListenToDrawings([&](const DrawingInfo& d) { heard.push_back("2:" + d.texts.term); });
    // A marker: if the message about the unreadable length stayed in LastError, the comparison
    // after the announcement would fail.
    LastError = "vorher";
    // «abc» reads as 0 with a message: a length of 0 is one centimetre per unit and leaves the
    // centre without effect, so -8 ... 8; the message does not replace the drawing's.
    host.now.LEx = "abc";
    host.AnnounceDrawing();
    EXPECT_EQ(LastError, "vorher");
    EXPECT_EQ(heard, (std::vector<std::string>{"1:x^2", "2:x^2"}));
    host.now.term = "sin(x)";
    const DrawingInfo last = host.LastDrawing();
    EXPECT_EQ(last.texts.term, "x^2") << "the fields changed after the drawing, the drawing did not";
    EXPECT_EQ(last.xRange.from, -8);
    EXPECT_EQ(last.xRange.to, 8);
    EXPECT_EQ(last.width, 1024);
    EXPECT_EQ(last.list, std::vector<std::string>{"a"});
}

TEST(ToolHost, OverlaysGoUnderAndOverTheCurvesOfEverySurfaceAndLeaveThePenAsItWas)
{
    FakeHost host;
    // DrawPicture has no host parameter, so this is how it finds the overlays set below.
    SetHost(&host);
    ScaleTexts texts;
    texts.term = "x";
    std::vector<Surface> seen;
    // Under: a green rectangle right after the ground; over: a text after the curve.
    host.SetOverlay("fläche", {false, [&](TCanvas& c, const OverlayFrame& f) {
                                   seen.push_back(f.surface);
                                   c.SetBrushColor(RGB(0, 255, 0));
                                   c.SetPenColor(RGB(0, 255, 0));
                                   // No curve here uses width 5 or green, so the overlay's own
                                   // operations can be told from the curve's, and a pen left
                                   // behind would show.
                                   c.SetPenWidth(5);
                                   c.Rectangle(1, 1, 10, 10);
                               }});
    // The flag true puts the overlay over the curves, false puts it under them.
    host.SetOverlay("schar", {true, [&](TCanvas& c, const OverlayFrame&) { c.TextOut(3, 3, "t=2"); }});
    for (const Surface s : {Surface::Screen, Surface::Clipboard, Surface::Paper}) {
        SCOPED_TRACE(int(s));
        RecordingCanvas canvas;
        DrawPicture(canvas, MakePictureRequest(s, texts, {"x"}, false, false, false), {0, 800, 600});
        const auto rects = canvas.OfKind(CanvasOp::Rectangle);
        ASSERT_FALSE(rects.empty());
        // On screen and clipboard the ground's rectangle comes first, so the overlay's is the
        // last; on paper it is the only one.
        EXPECT_EQ(rects.back().brushColor, RGB(0, 255, 0));
        // Each index keeps the last match. If the curve or the label were missing, its index would
        // stay 0 and one of the two order checks would fail.
        std::size_t rect = 0, curve = 0, label = 0;
        for (std::size_t i = 0; i < canvas.ops.size(); ++i) {
            const CanvasOp& op = canvas.ops[i];
            if (op.kind == CanvasOp::Rectangle && op.brushColor == RGB(0, 255, 0))
                rect = i;
            // A curve drawn with the overlay's width 5 would not be counted here.
            if (op.kind == CanvasOp::LineTo && op.penStyle == TPenStyle::psSolid && op.penWidth != 5 &&
                op.penColor != clGridSilver && op.penColor != clGridGrey)
                curve = i;
            if (op.kind == CanvasOp::TextOut && op.text == "t=2")
                label = i;
        }
        EXPECT_LT(rect, curve);
        EXPECT_LT(curve, label);
        // The pen the overlay set did not reach the curve.
        EXPECT_EQ(canvas.ops[curve].penColor, s == Surface::Screen ? clWhite : clBlack);
    }
    // Exactly one entry per picture: the overlay ran once for each surface and was told the right
    // one.
    EXPECT_EQ(seen, (std::vector<Surface>{Surface::Screen, Surface::Clipboard, Surface::Paper}));
    host.RemoveOverlay("fläche");
    host.RemoveOverlay("schar");
    // With both overlays removed the same term must give an untouched picture; a remaining "t=2"
    // would be a 28th text.
    RecordingCanvas plain;
    DrawPicture(plain, MakePictureRequest(Surface::Screen, texts, {"x"}, false, false, false), {0, 800, 600});
    EXPECT_EQ(plain.OfKind(CanvasOp::Rectangle).size(), 1u) << "the ground only";
    EXPECT_EQ(plain.Texts().size(), 27u);
    // The host is local to this test, so the global pointer must not outlive it.
    SetHost(nullptr);
}

} // namespace
