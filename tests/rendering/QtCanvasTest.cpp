#include "platform/QtCanvas.h"
#include "platform/VectorCanvas.h"

#include "evaluation/mathVell.h"
#include "rendering/Picture.h"
#include "rendering/Renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGrey = 0x858585;

QImage Black(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

int Count(const QImage& img, QRgb color, QRect area = QRect())
{
    if (area.isNull())
        area = img.rect();
    area &= img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += At(img, x, y) == color;
    return n;
}

// Bounding box of the pixels that are not black.
QRect Painted(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (At(img, x, y) != kBlack)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(QtCanvas, LinesLeaveTheirEndPointUnpainted)
{
    struct Case { int x1, y1, x2, y2; };
    const Case cases[] = {
        {2, 2, 10, 2}, {10, 2, 2, 2}, {5, 1, 5, 9}, {5, 9, 5, 1},
        {1, 1, 9, 5}, {9, 5, 1, 1}, {3, 20, 8, 35}, {8, 35, 3, 20},
        {0, 0, 7, 7}, {7, 7, 0, 0}, {30, 10, 20, 14},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2);
        QImage img = Black(40, 40);
        {
            TQtCanvas c(&img);
            c.SetPenColor(clWhite);
            c.MoveTo(k.x1, k.y1);
            c.LineTo(k.x2, k.y2);
            EXPECT_EQ(std::make_pair(c.PenX(), c.PenY()), std::make_pair(k.x2, k.y2));
        }
        EXPECT_EQ(At(img, k.x1, k.y1), kWhite);
        EXPECT_EQ(At(img, k.x2, k.y2), kBlack);
        const int n = std::max(std::abs(k.x2 - k.x1), std::abs(k.y2 - k.y1));
        EXPECT_EQ(Count(img, kWhite), n);   // one pixel per step of the longer axis
        const QRect box = Painted(img);
        EXPECT_LE(box.width(), std::abs(k.x2 - k.x1) + 1);
        EXPECT_LE(box.height(), std::abs(k.y2 - k.y1) + 1);
    }
}

// An image with two device pixels per canvas pixel: the same lines, drawn with its own pixels.
TEST(QtCanvas, LinesOnAnImageOfPixelRatioTwo)
{
    struct Case { int x1, y1, x2, y2; TPenStyle style; };
    const Case cases[] = {
        {2, 2, 10, 2, TPenStyle::psSolid}, {5, 9, 5, 1, TPenStyle::psSolid},
        {1, 1, 9, 5, TPenStyle::psSolid}, {9, 5, 1, 1, TPenStyle::psSolid},
        {3, 20, 8, 35, TPenStyle::psSolid}, {8, 35, 3, 20, TPenStyle::psSolid},
        {0, 0, 7, 7, TPenStyle::psSolid}, {30, 10, 20, 14, TPenStyle::psSolid},
        {0, 30, 39, 30, TPenStyle::psDot}, {4, 4, 34, 34, TPenStyle::psDot},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2);
        QImage low = Black(40, 40);
        QImage hi = Black(80, 80);
        hi.setDevicePixelRatio(2);
        for (QImage* img : {&low, &hi}) {
            TQtCanvas c(img);
            c.SetPenColor(clWhite);
            c.SetPenStyle(k.style);
            c.MoveTo(k.x1, k.y1);
            c.LineTo(k.x2, k.y2);
        }
        // The first canvas pixel is painted, the last one stays free.
        EXPECT_EQ(At(hi, 2 * k.x1, 2 * k.y1), kWhite);
        for (int d : {0, 1, 80, 81})
            EXPECT_EQ(At(hi, 2 * k.x2 + d % 80, 2 * k.y2 + d / 80), kBlack) << d;
        // As heavy as the line at ratio 1, two device pixels across, and never more than half
        // a canvas pixel away from it.
        const int lowCount = Count(low, kWhite), hiCount = Count(hi, kWhite);
        EXPECT_GE(hiCount, 4 * lowCount - 4);
        EXPECT_LE(hiCount, 4 * lowCount + 4);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (At(hi, x, y) == kWhite) {
                    const int lx = x / 2, ly = y / 2;
                    EXPECT_EQ(Count(low, kWhite, QRect(lx - 1, ly - 1, 3, 3)) > 0, true) << x << "," << y;
                }
        // Slopes are stepped in device pixels: finer than blown-up canvas pixels.
        if (k.x1 != k.x2 && k.y1 != k.y2 && k.style == TPenStyle::psSolid) {
            int fine = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    const QRgb c = At(hi, 2 * x, 2 * y);
                    fine += At(hi, 2 * x + 1, 2 * y) != c || At(hi, 2 * x, 2 * y + 1) != c ||
                            At(hi, 2 * x + 1, 2 * y + 1) != c;
                }
            EXPECT_GT(fine, 0);
        }
    }
}

TEST(QtCanvas, PolylineJoinsWithoutGapsAndNullLinesPaintNothing)
{
    QImage img = Black(20, 20);
    TQtCanvas c(&img);
    c.SetPenColor(clWhite);
    c.MoveTo(2, 3);
    c.LineTo(2, 3);
    c.End();
    EXPECT_EQ(Count(img, kWhite), 0);
    c.MoveTo(2, 3);
    c.LineTo(10, 3);
    c.LineTo(10, 12);
    c.LineTo(4, 12);
    c.End();
    for (int x = 2; x <= 10; ++x)
        EXPECT_EQ(At(img, x, 3), kWhite) << x;
    for (int y = 3; y <= 12; ++y)
        EXPECT_EQ(At(img, 10, y), kWhite) << y;
    EXPECT_EQ(At(img, 5, 12), kWhite);
    EXPECT_EQ(At(img, 4, 12), kBlack);
    EXPECT_EQ(Count(img, kWhite), 8 + 9 + 6);
}

TEST(QtCanvas, PatternsRunInPixels)
{
    QImage img = Black(60, 60);
    TQtCanvas c(&img);
    c.SetPenColor(clWhite);
    c.SetPenStyle(TPenStyle::psDot);
    c.MoveTo(0, 5);
    c.LineTo(60, 5);
    c.MoveTo(59, 10);   // right to left, the pattern starts at the first point
    c.LineTo(0, 10);
    c.MoveTo(7, 0);
    c.LineTo(7, 60);
    c.SetPenStyle(TPenStyle::psDash);
    c.MoveTo(0, 20);
    c.LineTo(60, 20);
    c.SetPenStyle(TPenStyle::psDot);
    c.MoveTo(20, 30);   // a diagonal counts the pattern per pixel
    c.LineTo(50, 60);
    c.MoveTo(0, 25);    // the pattern runs on from one LineTo to the next
    c.LineTo(4, 25);
    c.LineTo(5, 25);
    c.LineTo(40, 25);
    c.End();
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(At(img, 20 + i, 30 + i), i % 6 < 3 ? kWhite : kBlack) << i;
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(At(img, x, 25), x % 6 < 3 || x == 7 ? kWhite : kBlack) << x;
    for (int i = 0; i < 60; ++i) {
        const QRgb dot = i % 6 < 3 ? kWhite : kBlack;
        if (i != 7) {
            EXPECT_EQ(At(img, i, 5), dot) << i;
            EXPECT_EQ(At(img, 59 - i, 10), dot) << i;
        }
        if (i != 5 && i != 10 && i != 20) {
            EXPECT_EQ(At(img, 7, i), dot) << i;
        }
        if (i != 7) {
            EXPECT_EQ(At(img, i, 20), i % 24 < 18 ? kWhite : kBlack) << i;
        }
    }
}

TEST(QtCanvas, RectangleExcludesRightAndBottomEdge)
{
    QImage a = Black(12, 10), b = Black(12, 10);
    for (QImage* img : {&a, &b}) {
        TQtCanvas c(img);
        c.SetPenColor(clWhite);
        c.SetBrushColor(clRed);
        if (img == &a)
            c.Rectangle(2, 2, 8, 6);
        else
            c.Rectangle(8, 6, 2, 2);   // corners in any order
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(Painted(a), QRect(2, 2, 6, 4));
    for (int x = 2; x <= 7; ++x) {
        EXPECT_EQ(At(a, x, 2), kWhite);
        EXPECT_EQ(At(a, x, 5), kWhite);
    }
    EXPECT_EQ(At(a, 2, 3), kWhite);
    EXPECT_EQ(At(a, 7, 4), kWhite);
    EXPECT_EQ(Count(a, kRed), 4 * 2);

    // Clear brush: only the outline; clear pen: only the fill.
    QImage d = Black(12, 10);
    TQtCanvas c(&d);
    c.SetPenColor(clWhite);
    c.SetBrushStyle(TBrushStyle::bsClear);
    c.Rectangle(1, 1, 5, 5);
    c.SetPenStyle(TPenStyle::psClear);
    c.SetBrushColor(clRed);
    c.Rectangle(6, 1, 9, 4);
    c.End();
    EXPECT_EQ(Count(d, kWhite), 12);
    EXPECT_EQ(At(d, 2, 2), kBlack);
    EXPECT_EQ(Count(d, kRed), 9);
}

TEST(QtCanvas, EllipseFillsItsBoxWithoutTheRightAndBottomEdge)
{
    QImage a = Black(30, 30), b = Black(30, 30);
    for (QImage* img : {&a, &b}) {
        TQtCanvas c(img);
        c.SetPenColor(RGB(133, 133, 133));
        c.SetBrushColor(clRed);
        if (img == &a)
            c.Ellipse(10, 10, 20, 20);
        else
            c.Ellipse(20, 10, 10, 20);   // as the renderer passes a box with y1 below y2
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(Painted(a), QRect(10, 10, 10, 10));
    EXPECT_EQ(At(a, 15, 15), kRed);
    EXPECT_EQ(At(a, 10, 10), kBlack);
    EXPECT_EQ(At(a, 19, 19), kBlack);
    EXPECT_GT(Count(a, kGrey), 20);
    // Every rim pixel lies on the box's border or next to the outside.
    EXPECT_EQ(Count(a, kGrey, QRect(12, 12, 6, 6)), 0);
}

TEST(QtCanvas, PolygonFilledWithTheBrushOutlinedWithThePen)
{
    const std::vector<TPoint> triangle{{10, 10}, {30, 10}, {10, 30}};
    QImage plain = Black(40, 40), outlined = Black(40, 40);
    {
        TQtCanvas c(&plain);
        c.SetPenStyle(TPenStyle::psClear);
        c.SetBrushColor(clRed);
        c.Polygon(triangle);
        c.Polygon({{1, 1}, {5, 5}});   // no area: nothing
    }
    EXPECT_EQ(At(plain, 12, 12), kRed);
    EXPECT_EQ(At(plain, 25, 12), kRed);
    EXPECT_EQ(At(plain, 25, 25), kBlack);
    EXPECT_EQ(At(plain, 2, 2), kBlack);
    EXPECT_EQ(Count(plain, kGrey), 0);
    EXPECT_TRUE(QRect(9, 9, 23, 23).contains(Painted(plain)));
    {
        TQtCanvas c(&outlined);
        c.SetPenColor(RGB(133, 133, 133));
        c.SetBrushColor(clRed);
        c.Polygon(triangle);
    }
    EXPECT_EQ(At(outlined, 12, 12), kRed);
    EXPECT_EQ(At(outlined, 20, 10), kGrey);
    EXPECT_EQ(At(outlined, 10, 20), kGrey);

    // As vectors: one filled shape, without an outline for a clear pen.
    TVectorCanvas v(40, 40, 0.25);
    v.SetPenStyle(TPenStyle::psClear);
    v.SetBrushColor(clRed);
    v.Polygon(triangle);
    EXPECT_NE(v.Svg("").find("<polygon fill=\"#ff0000\" stroke=\"none\" points=\"10,10 30,10 10,30\"/>"),
              std::string::npos);
    EXPECT_NE(v.Pdf("").find("1 0 0 rg\n10 10 m\n30 10 l\n10 30 l\nh f\n"), std::string::npos);
}

TEST(QtCanvas, TextFromTheTopLeftCornerInCodePage1252)
{
    QImage img = Black(120, 40);
    TQtCanvas c(&img);
    c.SetFontColor(clWhite);
    c.SetBrushStyle(TBrushStyle::bsClear);
    c.TextOut(5, 5, "8");
    c.End();
    const QRect box = Painted(img);
    ASSERT_FALSE(box.isNull());
    EXPECT_GE(box.top(), 5);
    EXPECT_GE(box.left(), 5);
    EXPECT_LE(box.bottom(), 5 + 14);   // 8 pt at 96 dpi: 11 px font
    EXPECT_GE(box.height(), 6);
    EXPECT_EQ(Count(img, kWhite), Count(img, kWhite, box));
    for (int y = 0; y < img.height(); ++y)   // no antialiasing: only the font colour
        for (int x = 0; x < img.width(); ++x)
            ASSERT_TRUE(At(img, x, y) == kWhite || At(img, x, y) == kBlack);

    // The corner is the top of the font's cell: the baseline lies one ascent below it.
    QImage ref = Black(120, 40);
    {
        QPainter p(&ref);
        QFont f(TQtCanvas::kFontFace);
        f.setPointSize(8);
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QPoint(5, 5 + p.fontMetrics().ascent()), QStringLiteral("8"));
    }
    EXPECT_EQ(img, ref);

    // A solid brush paints the text's background from the corner on.
    QImage bg = Black(120, 40);
    TQtCanvas d(&bg);
    d.SetFontColor(clWhite);
    d.SetBrushColor(RGB(0, 0, 255));
    d.TextOut(5, 5, "\x80 \xE4");   // euro sign and a-umlaut
    d.End();
    EXPECT_EQ(At(bg, 5, 5), 0x0000FFu);
    EXPECT_EQ(At(bg, 4, 5), kBlack);
    EXPECT_GT(Count(bg, kWhite), 10);
}

TEST(QtCanvas, FontGrowsWithTheDeviceResolution)
{
    auto height = [](int dpi) {
        QImage img = Black(400, 400);
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        TQtCanvas c(&img);
        c.SetFontColor(clWhite);
        c.SetBrushStyle(TBrushStyle::bsClear);
        c.SetFontSize(8);
        c.TextOut(0, 0, "8");
        c.End();
        return Painted(img).height();
    };
    const int h96 = height(96), h1200 = height(1200);
    ASSERT_GT(h96, 0);
    EXPECT_NEAR(double(h1200) / h96, 12.5, 2.0);
}

// Heights of the runs of dark pixels down column x.
std::vector<int> RunsDown(const QImage& img, int x)
{
    std::vector<int> runs;
    int run = 0;
    for (int y = 0; y < img.height(); ++y) {
        if (qGray(img.pixel(x, y)) < 128) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

TEST(QtCanvas, OnPaperPenWidthsCountDotsOfA300DpiPrinter)
{
    // A PDF page at 600 dpi: widths 2 and 1 become 4 and 2 dots.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("pens.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        TQtCanvas c(&painter);
        for (auto [width, y] : {std::pair{2, 300}, std::pair{1, 600}}) {
            c.SetPenWidth(width);
            c.MoveTo(100, y);
            c.LineTo(1000, y);
        }
    }
    const QString png = dir.filePath("pens");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "600", "-aaVector", "no", "-x", "0", "-y", "0", "-W", "1100",
                                             "-H", "700", "-png", "-singlefile", pdf, png}), 0);
    const QImage page = QImage(png + ".png").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(RunsDown(page, 500), (std::vector<int>{4, 2}));

    // The screen keeps its pixels, whatever resolution an image claims.
    QImage img(1100, 700, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(qRound(1200 / 0.0254));
    img.setDotsPerMeterY(qRound(1200 / 0.0254));
    {
        TQtCanvas c(&img);
        for (auto [width, y] : {std::pair{2, 300}, std::pair{1, 600}}) {
            c.SetPenWidth(width);
            c.MoveTo(100, y);
            c.LineTo(1000, y);
        }
    }
    EXPECT_EQ(RunsDown(img, 500), (std::vector<int>{2, 1}));
}

TEST(QtCanvas, FontSizeFollowsTheCanvasFromTextToText)
{
    QImage img = Black(300, 100);
    TQtCanvas c(&img);
    c.SetFontColor(clWhite);
    c.SetBrushStyle(TBrushStyle::bsClear);
    const int sizes[] = {8, 24, 8};
    for (int k = 0; k < 3; ++k) {
        c.SetFontSize(sizes[k]);
        c.TextOut(100 * k, 0, "8");
    }
    c.End();
    const int h8 = Painted(img.copy(0, 0, 100, 100)).height();
    EXPECT_GT(h8, 0);
    EXPECT_GT(Painted(img.copy(100, 0, 100, 100)).height(), 2 * h8);
    EXPECT_EQ(Painted(img.copy(200, 0, 100, 100)).height(), h8);
}

TEST(QtCanvas, FarCoordinatesAreClippedNotOverflowed)
{
    QImage img = Black(1024, 768);
    TQtCanvas c(&img);
    c.SetPenColor(clWhite);
    c.MoveTo(512, 384);
    c.LineTo(2147483584, 384);
    c.MoveTo(-2000000000, -2000000000);
    c.LineTo(2000000000, 2000000000);
    c.End();
    EXPECT_EQ(At(img, 511, 384), kBlack);
    EXPECT_EQ(Count(img, kWhite, QRect(512, 384, 512, 1)), 512);
    for (int i : {0, 100, 383, 767})
        EXPECT_EQ(At(img, i, i), kWhite) << i;

    QImage disc = Black(1024, 768);
    TQtCanvas d(&disc);
    d.SetPenColor(RGB(133, 133, 133));
    d.SetBrushColor(clRed);
    d.Ellipse(-2000000000, 2000000000, 2000000000, -2000000000);   // covers the image
    d.Ellipse(2000000000, 2000000000, 2000000010, 2000000010);     // far away
    d.Ellipse(-1000, 5000, 1000, 3000);                             // below the image
    d.End();
    EXPECT_EQ(Count(disc, kRed), 1024 * 768);

    QImage box = Black(100, 100);
    TQtCanvas e(&box);
    e.SetPenColor(clWhite);
    e.SetBrushColor(clRed);
    e.Rectangle(-2000000000, 50, 2000000000, 2000000000);
    e.End();
    EXPECT_EQ(Count(box, kWhite), 100);        // only the top edge is on the image
    EXPECT_EQ(Count(box, kRed), 100 * 49);
}

// Pixels set straight in the image and runs filled by Qt (a clipped painter takes that way)
// must be the same, also for lines that leave the image and for patterns running on.
TEST(QtCanvas, StraightPixelsEqualQtsRuns)
{
    struct Line { int x1, y1, x2, y2; };
    const Line lines[] = {
        {-30, 5, 70, 33}, {3, -40, 17, 90}, {59, 0, 0, 59}, {10, 50, 45, 2},
        {-5, -5, 64, 64}, {20, 20, 21, 45}, {40, 10, 12, 11}, {5, 30, 80, 31},
    };
    for (const int k : {1, 2})
        for (const TPenStyle style : {TPenStyle::psSolid, TPenStyle::psDot, TPenStyle::psDashDot}) {
            SCOPED_TRACE(testing::Message() << "ratio " << k << " style " << int(style));
            auto draw = [&](TCanvas& c) {
                c.SetPenColor(clWhite);
                c.SetPenStyle(style);
                c.MoveTo(lines[0].x1, lines[0].y1);
                for (const Line& l : lines) {
                    c.LineTo(l.x1, l.y1);   // a polyline through all ends: the pattern runs on
                    c.LineTo(l.x2, l.y2);
                }
            };
            QImage direct = Black(60 * k, 60 * k), viaQt = Black(60 * k, 60 * k);
            direct.setDevicePixelRatio(k);
            viaQt.setDevicePixelRatio(k);
            {
                TQtCanvas c(&direct);
                draw(c);
            }
            {
                QPainter p(&viaQt);
                p.setClipRect(QRect(0, 0, 60, 60));
                TQtCanvas c(&p);
                draw(c);
            }
            EXPECT_GT(Count(direct, kWhite), 60 * k);
            EXPECT_TRUE(direct == viaQt);
        }
}

// A canvas drawing picture after picture on one image lays the ground again only where it drew:
// every picture must still equal the same picture drawn on a fresh image, whatever the one
// before it left (shapes of every kind, far ends, text, wide pens), and writes by anyone else
// in between must not survive.
TEST(QtCanvas, GroundLaidAgainOnlyWhereDrawnGivesTheFreshPicture)
{
    const int w = 401, h = 293;
    auto draw = [&](TCanvas& c, unsigned seed) {
        std::srand(seed);
        auto r = [](int lo, int hi) { return lo + std::rand() % (hi - lo + 1); };
        c.SetPenColor(RGB(r(0, 255), 40, 200));
        c.SetPenStyle(TPenStyle::psSolid);
        FillBackground(clBlack, h, w, c);
        for (int i = 0; i < 30; ++i) {
            c.SetPenColor(RGB(r(1, 255), r(0, 255), r(0, 255)));
            c.SetPenStyle(i % 3 ? TPenStyle::psSolid : TPenStyle::psDot);
            c.SetPenWidth(i % 7 == 0 ? 3 : 1);
            switch (i % 5) {
            case 0:
                c.MoveTo(r(-60, w + 60), r(-60, h + 60));
                c.LineTo(r(-60, w + 60), r(-60, h + 60));
                break;
            case 1:   // a curve: short steps of every slope
                c.MoveTo(r(0, w), r(0, h));
                for (int j = 0; j < 30; ++j)
                    c.LineTo(c.PenX() + r(-3, 3), c.PenY() + r(-40, 40));
                break;
            case 2:
                c.SetFontColor(clWhite);
                c.TextOut(r(-10, w), r(-10, h), "x=" + std::to_string(r(0, 999)));
                break;
            case 3:
                c.SetBrushColor(clRed);
                c.Ellipse(r(-5, w), r(-5, h), r(-5, w), r(-5, h));   // all sizes, also none
                break;
            default:
                c.SetBrushColor(RGB(0, 90, 0));
                c.Polygon({{r(0, w), r(0, h)}, {r(0, w), r(0, h)}, {r(0, w), r(0, h)}});
            }
        }
    };
    for (const int k : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "ratio " << k);
        QImage reused(w * k, h * k, QImage::Format_RGB32);
        reused.setDevicePixelRatio(k);
        reused.fill(Qt::white);
        TQtCanvas canvas(&reused);
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "picture " << seed);
            if (seed == 4)
                reused.setPixel(w * k / 2, 1, 0xFF123456);   // someone else writes between pictures
            draw(canvas, seed);
            canvas.End();
            QImage fresh(w * k, h * k, QImage::Format_RGB32);
            fresh.setDevicePixelRatio(k);
            fresh.fill(Qt::white);
            {
                TQtCanvas c(&fresh);
                draw(c, seed);
            }
            // Ground and shapes both.
            ASSERT_GT(Count(fresh, kBlack), w * k * h * k / 10);
            ASSERT_LT(Count(fresh, kBlack), w * k * h * k * 9 / 10);
            EXPECT_TRUE(reused == fresh);
        }
        // The last picture, then the ground alone: not one of its pixels may stay.
        canvas.SetPenColor(clBlack);
        canvas.SetPenWidth(1);
        canvas.SetPenStyle(TPenStyle::psSolid);
        FillBackground(clBlack, h, w, canvas);
        canvas.End();
        EXPECT_EQ(Count(reused, kBlack), reused.width() * reused.height());
        // Short lines of every slope, then the ground alone.
        std::srand(11);
        canvas.SetPenColor(clWhite);
        canvas.SetPenWidth(1);
        canvas.SetPenStyle(TPenStyle::psSolid);
        FillBackground(clBlack, h, w, canvas);
        for (int i = 0; i < 400; ++i) {
            canvas.MoveTo(std::rand() % w, std::rand() % h);
            canvas.LineTo(canvas.PenX() + std::rand() % 25 - 12, canvas.PenY() + std::rand() % 25 - 12);
        }
        canvas.End();
        ASSERT_GT(Count(reused, kWhite), 1000);
        canvas.SetPenColor(clBlack);
        FillBackground(clBlack, h, w, canvas);
        canvas.End();
        EXPECT_EQ(Count(reused, kBlack), reused.width() * reused.height());
        // The same with the ground laid on a spare image on the side, as the graph window does.
        QImage spare(reused.size(), reused.format());
        spare.setDevicePixelRatio(k);
        spare.fill(Qt::black);
        for (unsigned seed = 7; seed <= 9; ++seed) {
            SCOPED_TRACE(testing::Message() << "swapped picture " << seed);
            const std::optional<QRgb> ground = canvas.KnownGround();
            ASSERT_TRUE(ground);
            EXPECT_EQ(*ground & 0xFFFFFF, kBlack);
            const TDrawnTiles drawn = canvas.TakeDrawnTiles();
            canvas.End();
            reused.swap(spare);
            canvas.AssumeGround(*ground);
            ClearDrawnTiles(spare.bits(), spare.bytesPerLine(), spare.width(), spare.height(), drawn, *ground);
            EXPECT_EQ(Count(spare, kBlack), spare.width() * spare.height());
            draw(canvas, seed);
            canvas.End();
            QImage fresh(w * k, h * k, QImage::Format_RGB32);
            fresh.setDevicePixelRatio(k);
            {
                TQtCanvas c(&fresh);
                draw(c, seed);
            }
            EXPECT_TRUE(reused == fresh);
        }
    }
}

TEST(QtCanvas, ExternalPainterStaysActive)
{
    QImage img = Black(20, 20);
    QPainter p(&img);
    {
        TQtCanvas c(&p);
        c.SetPenColor(clWhite);
        c.MoveTo(0, 0);
        c.LineTo(10, 0);
        c.End();
        EXPECT_TRUE(p.isActive());
        c.LineTo(10, 10);
    }
    EXPECT_TRUE(p.isActive());
    p.end();
    EXPECT_EQ(Count(img, kWhite), 20);
}

TEST(QtCanvas, EndShowsThePictureAndTheNextOperationBeginsAgain)
{
    QImage img = Black(20, 20);
    TQtCanvas c(&img);
    c.SetPenColor(clWhite);
    c.MoveTo(0, 0);
    c.LineTo(5, 0);
    c.End();
    EXPECT_EQ(Count(img, kWhite), 5);
    c.LineTo(5, 5);
    c.End();
    EXPECT_EQ(Count(img, kWhite), 10);
}

TEST(QtCanvas, TransformedPainterGetsVectorShapes)
{
    // A painter with a transform (as on a printer page) takes the vector path.
    QImage img = Black(200, 200);
    QPainter p(&img);
    p.scale(2, 2);
    {
        TQtCanvas c(&p);
        c.SetPenColor(clWhite);
        c.MoveTo(10, 10);
        c.LineTo(90, 10);
        c.MoveTo(10, 50);
        c.LineTo(2000000000, 50);
        c.SetPenWidth(3);
        c.MoveTo(10, 80);
        c.LineTo(90, 80);
        c.SetPenWidth(1);
        c.SetBrushColor(clRed);
        c.Ellipse(40, 20, 60, 40);
        c.Ellipse(-2000000000, 2000000000, -1999999990, 2000000010);
        c.SetFontColor(clWhite);
        c.TextOut(5, 40, "8");
    }
    p.end();
    EXPECT_EQ(At(img, 100, 20), kWhite);
    EXPECT_EQ(At(img, 195, 100), kWhite);
    EXPECT_EQ(At(img, 100, 158), kWhite);   // three units wide: six pixels
    EXPECT_EQ(At(img, 100, 161), kWhite);
    EXPECT_EQ(At(img, 100, 165), kBlack);
    EXPECT_EQ(At(img, 100, 60), kRed);
    EXPECT_GT(Count(img, kWhite, QRect(10, 80, 30, 40)), 10);   // the text, twice as large
}

TEST(QtCanvas, NothingToPaintOnIsNoFault)
{
    QImage none;
    TQtCanvas c(&none);
    c.MoveTo(1, 2);
    c.LineTo(30, 40);
    c.TextOut(0, 0, "8");
    c.Ellipse(0, 0, 10, 10);
    c.Rectangle(0, 0, 10, 10);
    c.End();
    EXPECT_EQ(std::make_pair(c.PenX(), c.PenY()), std::make_pair(30, 40));
}

class DrawGraphPixels : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalMark(','); }
};

TEST_F(DrawGraphPixels, DefaultTermOnTheScreen)
{
    QImage img(1024, 768, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        TQtCanvas c(&img);
        c.SetPenColor(clBlack);
        c.SetBrushColor(clBlack);
        c.Rectangle(0, 0, 1024, 768);
        DrawGraph(false, "1/3*x^3-3*x", c, TPenStyle::psSolid, 1, clWhite, 0, 768, 1024, 50, false,
                  ScaleTexts{});
        c.End();
    }
    // Samples of the curve: its roots, x = 1 (-2,67) and x = 2 (-3,33).
    for (auto [x, y] : {std::pair{320, 384}, {512, 384}, {704, 384}, {576, 555}, {640, 597}})
        EXPECT_EQ(At(img, x, y), kWhite) << x << "," << y;
    // Dotted grid: three pixels on, three off, down the line at x = 1 and along y = 5.
    for (int y = 1; y < 12; ++y)
        EXPECT_EQ(At(img, 64, y), y % 6 < 3 ? kGrey : kBlack) << y;
    for (int x = 100; x < 130; ++x)
        EXPECT_EQ(At(img, x, 64), x % 6 < 3 ? kGrey : kBlack) << x;
    // Axes are solid.
    for (int y = 20; y < 60; ++y)
        EXPECT_EQ(At(img, 512, y), kGrey) << y;
    for (int x = 100; x < 112; ++x)
        EXPECT_EQ(At(img, x, 384), kGrey) << x;
    // Labels «1» under the x axis right of the centre, «2» right of the y axis.
    EXPECT_GT(Count(img, kWhite, QRect(576, 385, 14, 15)), 3);
    EXPECT_GT(Count(img, kWhite, QRect(513, 256, 12, 15)), 3);
    EXPECT_EQ(Count(img, kWhite, QRect(400, 100, 60, 60)), 0);
    // No antialiasing and nothing but the three colours.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const QRgb p = At(img, x, y);
            ASSERT_TRUE(p == kBlack || p == kWhite || p == kGrey) << x << "," << y << " " << std::hex << p;
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
