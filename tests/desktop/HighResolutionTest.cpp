// The graph window on a screen with two device pixels per logical pixel: the same picture in
// logical pixels, drawn with the screen's own pixels.
#include "tests/support/Gui.h"

#include "mainwindow/Unit1.h"
#include "platform/QtCanvas.h"
#include "rendering/Renderer.h"
#include "rendering/Surfaces.h"
#include "rendering/Unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kWhite = 0xFFFFFF;
constexpr const char* kTerm = "1/3*x^3-3*x";

QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// The 2 x 2 device pixels of logical pixel (x, y) share one colour.
bool Uniform(const QImage& hi, int x, int y)
{
    QRgb c = At(hi, 2 * x, 2 * y);
    return At(hi, 2 * x + 1, 2 * y) == c && At(hi, 2 * x, 2 * y + 1) == c && At(hi, 2 * x + 1, 2 * y + 1) == c;
}

// Bounding box of the white pixels in the area.
QRect WhiteBox(const QImage& img, QRect area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (At(img, x, y) == kWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Logical pixels of the area whose device pixels are not all alike: detail finer than an upscale.
int FineBlocks(const QImage& hi, QRect logical)
{
    int n = 0;
    for (int y = logical.top(); y <= logical.bottom(); ++y)
        for (int x = logical.left(); x <= logical.right(); ++x)
            n += !Uniform(hi, x, y);
    return n;
}

class HighResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMainWindow();
        Form1->SetTerm(kTerm);
        Form1->Schaubild1Click(nullptr);
        ProcessEvents();
        // The same drawing at one device pixel per logical pixel.
        low = QImage(1024, 768, QImage::Format_RGB32);
        TQtCanvas canvas(&low);
        FillBackground(clBlack, 768, 1024, canvas);
        DrawGraph(false, kTerm, canvas, TPenStyle::psSolid, 1, clWhite, 0, 768, 1024, 50, false,
                  Form1->CurrentScaleTexts());
    }
    QImage low;
};

TEST_F(HighResolution, SameGeometryDrawnWithTheScreensPixels)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    const QImage& hi = Form2->Image1->Picture;
    ASSERT_EQ(hi.size(), QSize(2048, 1536));
    EXPECT_EQ(hi.devicePixelRatio(), 2.0);

    // Grid and axes keep their logical pixels; a one-pixel line is two device pixels wide.
    struct Line { const char* what; bool row; int at; };
    const Line lines[] = {{"x axis", true, 384}, {"y axis", false, 512},
                          {"dotted row", true, 128}, {"dotted column", false, 64}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.what);
        int differ = 0, lit = 0;
        for (int i = 0; i < (l.row ? 1024 : 768); ++i) {
            int x = l.row ? i : l.at, y = l.row ? l.at : i;
            // Where the curve or a label crosses, the finer raster may differ.
            if (WhiteBox(low, QRect(x - 3, y - 3, 7, 7)).isValid())
                continue;
            differ += !Uniform(hi, x, y) || At(hi, 2 * x, 2 * y) != At(low, x, y);
            lit += At(low, x, y) == 0x858585;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(lit, 100);
    }

    // The labels stand where they stand at scale 1, but their glyphs are not blown-up pixels.
    for (int j : {1, 2, 5, 6, -1, -5}) {
        SCOPED_TRACE(j);
        const QRect label(MapX(1024, j), 384, 24, 16);
        QRect lowBox = WhiteBox(low, label);
        QRect hiBox = WhiteBox(hi, QRect(label.topLeft() * 2, label.size() * 2));
        ASSERT_TRUE(lowBox.isValid());
        ASSERT_TRUE(hiBox.isValid());
        EXPECT_LE(std::abs(hiBox.left() / 2 - lowBox.left()), 1);
        EXPECT_LE(std::abs(hiBox.top() / 2 - lowBox.top()), 1);
        EXPECT_LE(std::abs(hiBox.right() / 2 - lowBox.right()), 1);
        EXPECT_LE(std::abs(hiBox.bottom() / 2 - lowBox.bottom()), 1);
        EXPECT_GT(FineBlocks(hi, label), 2);
    }

    // The curve runs through the same points, its slopes stepped in device pixels.
    for (int x : {512, 512 + 64, 512 - 64, 512 + 192}) {
        int y = 384 - int(std::lround((std::pow((x - 512) / 64.0, 3) / 3 - 3 * (x - 512) / 64.0) * 64));
        SCOPED_TRACE(x);
        EXPECT_TRUE(WhiteBox(hi, QRect(2 * x - 4, 2 * y - 4, 9, 9)).isValid());
        EXPECT_TRUE(WhiteBox(low, QRect(x - 2, y - 2, 5, 5)).isValid());
    }
    EXPECT_GT(FineBlocks(hi, QRect(600, 560, 80, 60)), 10);
}

TEST_F(HighResolution, ClipboardGetsTheMarkedRectangleInDevicePixels)
{
    Form2->Button1->move(56, 80);
    Form2->Button2->move(640, 480);
    for (QPushButton* b : {Form2->Button1, Form2->Button2, Form2->Button3})
        b->show();
    Form2->Button3->click();
    QImage copy = QApplication::clipboard()->image();
    EXPECT_EQ(copy.size(), QSize(1318, 850));
    EXPECT_EQ(copy.devicePixelRatio(), 2.0);
    EXPECT_EQ(copy.deviceIndependentSize(), QSizeF(659, 425));
    EXPECT_EQ(copy.dotsPerMeterX(), 7559);   // 192 dpi: pasted at the size of 659 x 425 at 96 dpi
    const QImage expected = Form2->Image1->Picture.copy(112, 160, 1318, 850);
    EXPECT_EQ(copy.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

} // namespace
