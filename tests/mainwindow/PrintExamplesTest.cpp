// Printing, the clipboard picture, and the examples and texts of the menu "Hilfe".
#include "tests/support/Gui.h"

#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/Unit1.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "rendering/Unit2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// For 'T' the colour is the font's and text is the string drawn; for 'L' the colour is the pen's
// and text stays empty.
struct Op { char kind; int width; TColor color; std::string text; };

// Notes lines and texts in drawing order with the pen or font in force at that moment.
// Coordinates, ellipses and rectangles are dropped, so tests on it can check order, width and
// colour but not position.
class RecordingPage : public TCanvas {
public:
    std::vector<Op> ops;
    void TextOut(int, int, const std::string& t) override { ops.push_back({'T', PenWidth(), FontColor(), t}); }
    void Ellipse(int, int, int, int) override {}
    void Rectangle(int, int, int, int) override {}
protected:
    void DoLineTo(int, int, int, int) override { ops.push_back({'L', PenWidth(), PenColor(), {}}); }
};

class Commands : public ::testing::Test {
protected:
    // Tests that run several cases call this again at the start of each one, because the framework
    // runs it only once per test.
    void SetUp() override
    {
        Form3->hide();
        ResetMainWindow();
    }
    // Both are shared by the whole program: a file name left here would send a later print to it,
    // and the canvas is a local of the test that set it.
    void TearDown() override
    {
        TPrinter::OutputFile.clear();
        TPrinter::CanvasOverride = nullptr;
    }
};

// Renders the PDF's page at 50 dpi.
QImage RenderPage(const QString& pdf)
{
    QString prefix = pdf + "-page";
    int rc = QProcess::execute("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, prefix});
    if (rc != 0)
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// Renders a part of the PDF's page at 1200 dpi, the resolution it was drawn at, with sharp lines.
QImage RenderCrop(const QString& pdf, QRect r)
{
    QString prefix = pdf + "-crop";
    // The crop's offset and size count in pixels of the 1200 dpi rendering, so they are printer
    // dots. Without anti-aliasing a stroke's edge has no grey fringe, and its thickness can be
    // counted.
    int rc = QProcess::execute("pdftoppm", {"-r", "1200", "-aaVector", "no", "-x", QString::number(r.x()), "-y",
                                            QString::number(r.y()), "-W", QString::number(r.width()), "-H",
                                            QString::number(r.height()), "-png", "-singlefile", pdf, prefix});
    if (rc != 0)
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// The usual height of the runs of non-white pixels that cross the image's middle row, column by
// column (a curve's pixel steps make a few runs taller).
int StrokeThickness(const QImage& img)
{
    // One entry per column whose middle pixel is ink (grey 200 or darker), holding the length of
    // the dark run through that pixel. A stroke that misses the middle row is not measured, so the
    // caller has to centre the crop on it.
    std::vector<int> runs;
    const int mid = img.height() / 2;
    for (int x = 0; x < img.width(); ++x) {
        if (qGray(img.pixel(x, mid)) > 200)
            continue;
        int top = mid, bottom = mid;
        while (top > 0 && qGray(img.pixel(x, top - 1)) <= 200)
            --top;
        while (bottom + 1 < img.height() && qGray(img.pixel(x, bottom + 1)) <= 200)
            ++bottom;
        runs.push_back(bottom - top + 1);
    }
    // Without a stroke the result is 0, which is outside the tolerance of the widths tested; the
    // return also keeps the median below from indexing an empty vector.
    if (runs.empty())
        return 0;
    // Puts only the median in its place, which is all that is needed: runs of 8, 12, 8, 9, 8 give
    // 8, where the mean would be 9.
    std::nth_element(runs.begin(), runs.begin() + long(runs.size() / 2), runs.end());
    return runs[runs.size() / 2];
}

int DarkPixels(const QImage& img, QRect r)
{
    int n = 0;
    // Clipping lets callers pass a rectangle that reaches past the page, such as one of full
    // height that starts below the picture. A null image counts 0.
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100)
                ++n;
    return n;
}

} // namespace

TEST_F(Commands, PrintedPageHoldsTheGraphInItsUpperPartAndTheCaptionOnlyWithAlle)
{
    // Prints the same graph three times: without text, with text while "Alle" is off, and with
    // text while it is on. The example's handler leaves "Alle" off, which the second print relies
    // on.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Form1->BeispielM751Click(nullptr);
    ClearMessages();
    auto print = [&](const char* name, QAction* item) {
        QString pdf = dir.filePath(name);
        TPrinter::OutputFile = pdf.toStdString();
        Form1->Schaubilddrucken1Click(item);
        return RenderPage(pdf);
    };
    QImage plain = print("plain.pdf", Form1->Schaubilddrucken1);
    QImage textNoAlle = print("text-no-alle.pdf", Form1->SchaubilddruckenmitText1);
    Form1->CBAlle->setChecked(true);
    QImage withText = print("text.pdf", Form1->SchaubilddruckenmitText1);
    ASSERT_FALSE(plain.isNull()) << "pdftoppm failed";
    EXPECT_TRUE(RecordedMessages().empty());

    // The printable area starts 10 pt in; the picture lies within the margins, in the upper part.
    const int W = plain.width(), H = plain.height();
    // Ten points are 10 / 72 of an inch, about 6.9 pixels at 50 dpi.
    const double m = 10.0 / 72 * 50;
    const double areaW = W - 2 * m, areaH = H - 2 * m;
    // The picture starts at a tenth of the printable width and takes 79 % of it and 43.89 % of the
    // height. The checks below leave 3 pixels around it for rounding and soft edges.
    QRect picture(int(m + areaW * 0.1), int(m), int(areaW * 0.79), int(areaH * 0.4389));
    EXPECT_GT(DarkPixels(plain, picture), 200);
    EXPECT_EQ(DarkPixels(plain, QRect(0, picture.bottom() + 3, W, H)), 0);
    EXPECT_EQ(DarkPixels(plain, QRect(0, 0, picture.left() - 3, H)), 0);

    // The caption "f(x)=x/(x-6)/(x-8) + 5" at a quarter of the width, a twentieth of the height.
    QRect caption(picture.left() + picture.width() / 4, picture.top() + picture.height() / 20,
                  picture.width() / 3, 12);
    // Grid or curve may cross this area, so the count is compared with the page without text
    // instead of with 0.
    EXPECT_EQ(DarkPixels(textNoAlle, caption), DarkPixels(plain, caption));
    EXPECT_GT(DarkPixels(withText, caption), DarkPixels(plain, caption) + 20);
}

TEST_F(Commands, PrintedStrokesAreAsWideAsOnA300DpiPrinter)
{
    // The page the printer canvas draws on, in dots of 1200 dpi.
    QPrinter page(QPrinter::HighResolution);
    // This printer only supplies the page's measures; nothing is drawn on it. The resolution is
    // asserted because the crop and the expected dots below are given in dots of 1200 dpi.
    page.setOutputFormat(QPrinter::PdfFormat);
    ASSERT_EQ(page.resolution(), 1200);
    // The picture is placed relative to the printable area, but pdftoppm counts from the edge of
    // the paper, so the offset is added in band.
    const QRect paint = page.pageLayout().paintRectPixels(page.resolution());
    const double L = std::nearbyint(page.width() * 0.1), W = std::nearbyint(page.width() * 0.79);
    const double H = std::nearbyint(page.height() * 0.4389);
    // A band of columns around picture position t, rows centred on picture position v.
    auto band = [&](double t, double v) {
        const int x = paint.left() + int(std::lround(t * W / 16 + W / 2 + L));
        const int y = paint.top() + int(std::lround(H / 2 - v * H / 12));
        return QRect(x - 30, y - 40, 60, 81);
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each case gives a horizontal stroke inside the band. The term 2,5 is a level line at 2.5;
    // the derivative of 2,5*x is level at the same height, while the term itself passes t = 0.5 at
    // 1.25, outside the band. The grid case looks at the line at 3.
    struct Case {
        const char* what;
        const char* term;
        bool derivative;
        double t, v;
        int dots;
    };
    // Widths 2 (a term) and 1 (a derivative, the dotted grid) are 8 and 4 dots at 1200 dpi.
    for (const Case& c : {Case{"term, width 2", "2,5", false, 0.5, 2.5, 8},
                          Case{"derivative, width 1", "2,5*x", true, 0.5, 2.5, 4},
                          Case{"grid, width 1", "2,5", false, 0.5, 3.0, 4}}) {
        SCOPED_TRACE(c.what);
        ResetMainWindow();
        Form1->SetTerm(c.term);
        {
            QSignalBlocker b(Form1->CBAbleitung);
            Form1->CBAbleitung->setChecked(c.derivative);
        }
        // Two cases expect 4 dots, so the grid's file gets a "g" to keep the names apart.
        const QString pdf = dir.filePath(QString("stroke-%1.pdf").arg(c.dots) + (c.v == 3.0 ? "g" : ""));
        TPrinter::OutputFile = pdf.toStdString();
        Form1->Schaubilddrucken1Click(Form1->Schaubilddrucken1);
        EXPECT_TRUE(RecordedMessages().empty());
        QRect r = band(c.t, c.v);
        // The division cuts off where band rounds: with H = 5002 the line at 3 lies at 15006 / 12
        // = 1250, while band would give 1251.
        if (c.v == 3.0)   // grid lines lie at (j*H) div 12, not where MapY puts v
            r.moveTop(paint.top() + int(3 * H) / 12 - 40);
        const QImage crop = RenderCrop(pdf, r);
        ASSERT_FALSE(crop.isNull()) << "pdftoppm failed";
        // 8 dots at 1200 dpi are as wide as 2 dots at 300 dpi, and 4 as wide as 1. One dot of play
        // allows for rounding in the rendering.
        EXPECT_NEAR(StrokeThickness(crop), c.dots, 1);
    }
}

TEST_F(Commands, PrintOrderWithAlleAndDerivatives)
{
    RecordingPage page;
    TPrinter::CanvasOverride = &page;
    QTemporaryDir dir;
    TPrinter::OutputFile = dir.filePath("order.pdf").toStdString();
    // The list holds x and the term field x^2, so the page has to show both, each with its
    // derivative.
    Form1->PlotListAdd("x");
    Form1->SetTerm("x^2");
    {
        QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
        Form1->CBAlle->setChecked(true);
        Form1->CBAbleitung->setChecked(true);
    }
    Form1->Schaubilddrucken1Click(Form1->SchaubilddruckenmitText1);
    std::vector<int> widths;
    int captions = 0;
    for (const Op& op : page.ops) {
        // Collapses neighbouring black lines of equal width into one entry, so 1, 1, 2, 1, 2, 2
        // becomes 1, 2, 1, 2. Lines of other colours are passed over and do not end a run.
        if (op.kind == 'L' && op.color == clBlack && (widths.empty() || widths.back() != op.width))
            widths.push_back(op.width);
        if (op.kind == 'T' && op.text.rfind("f(x)=", 0) == 0)
            ++captions;
    }
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 1, 2}));
    // Two functions are drawn but there is a single caption; printing has also put the term in
    // front of the list.
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(Form1->PlotList(), (std::vector<std::string>{"x^2", "x"}));
}

TEST_F(Commands, PrintingWithoutAPrinterSaysSo)
{
    // No spooler answers at this address, so there is no default printer.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    Form1->Schaubilddrucken1Click(Form1->Schaubilddrucken1);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0], "Das Schaubild kann nicht gedruckt werden: Es ist kein Drucker eingerichtet.");
}

TEST_F(Commands, ClipboardPictureIsWhiteWithBlackCurvesAndRedDerivatives)
{
    Form1->SetTerm("  x^2 ");
    {
        QSignalBlocker b(Form1->CBAbleitung);
        Form1->CBAbleitung->setChecked(true);
    }
    Form1->SchaubildinZwischenablagefrWordetc1Click(nullptr);
    // A reference to the form's own picture, so it shows whatever was drawn last; the pixel checks
    // come before the second export for that reason.
    const QImage& img = Form2->Image1->Picture;
    // Accepts the colour up to 2 pixels away in each direction, because a curve need not hit the
    // computed pixel exactly. The mask drops the alpha byte. Points must lie at least 2 pixels
    // inside the picture.
    auto near = [&](int x, int y, QRgb c) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if ((img.pixel(x + dx, y + dy) & 0xFFFFFF) == c)
                    return true;
        return false;
    };
    EXPECT_EQ(img.pixel(900, 700) & 0xFFFFFF, 0xFFFFFFu);
    // The centre is pixel (512, 384) and a unit is 64 pixels, with y growing downwards: (1|1) is
    // pixel (576, 320) and (1|2) is (576, 256).
    EXPECT_TRUE(near(512 + 64, 384 - 64, 0x000000));   // (1|1) on x^2
    EXPECT_TRUE(near(512 + 64, 384 - 128, 0xFF0000));  // (1|2) on 2x
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form2->Button1->isVisible());
    EXPECT_TRUE(Form2->Button2->isVisible());
    EXPECT_EQ(Form2->Button3->pos(), QPoint(-8, 1));
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0],
              U("Jetzt auf dem Schaubild die zwei Punkte setzten!\r1. Punkt: Rechtecksauschnitt links oben.\r"
                "2. Punkt: Rechtecksauschnitt rechts unten.\r\rZiehen Sie Punkt 1 und Punkt 2 an die richtige "
                "Position!\rDann: \"Kopieren in die Zwischeablage aufrufen!\r\rBei Punkt 1 ist die linke obere "
                "Ecke maßgebend (°)\rBei Punkt 2 ist die rechte untere Ecke maßgebend(.)"));

    // The markers stay where the user left them for the next export.
    Form2->Button1->move(100, 120);
    // Carries out the copy with the moved marker; the export after it must not reset the position.
    Form2->Button3->click();
    Form1->SchaubildinZwischenablagefrWordetc1Click(nullptr);
    EXPECT_EQ(Form2->Button1->pos(), QPoint(100, 120));
    EXPECT_EQ(Form2->Button2->pos(), QPoint(640, 480));
    // The second export leaves the markers and the button showing on a form that later tests
    // share, so position and visibility are put back.
    Form2->Button1->move(56, 80);
    for (QPushButton* b : {Form2->Button1, Form2->Button2, Form2->Button3})
        b->hide();
}

TEST_F(Commands, Examples)
{
    // What a menu example must leave behind: the term, the first list entries, the two units, the
    // centre, the boxes and the windows. topLeft says whether the main window ends up at (0, 0),
    // and an empty message means that none may appear.
    struct Example {
        void (TForm1::*handler)(QObject*);
        const char* term;
        std::vector<std::string> listHead;
        const char *lex, *ley, *x0, *y0;
        bool ableitung, alle;
        bool topLeft;
        bool listWindow;
        std::string message;
    };
    const std::vector<Example> examples{
        {&TForm1::Beispiel21Click, "x/(x+1)/(x-1)", {"x/(x+1)/(x-1)"}, "1", "1", "0", "0", true, false, true, false,
         U("Das Kästchen \"auch Ableitung\" ist aktiviert.\rSie sehen das Schaubild der Ableitung in roter Farbe.")},
        {&TForm1::Beispiel11Click, "1/50*exp(abs(x))*sin(Pi/2*x)", {"1/50*exp(abs(x))*sin(Pi/2*x)"}, "1/2", "2",
         "3", "4", true, false, false, false,
         U("Die Längeneinheit auf der x-Achse ist nun 0,5 cm, auf der y-Achse 2cm.\r"
           "Zuerst LEx ändern, dann erst -falls nötig- LEy!\r"
           "(Bei Abschluß mit der Eingabetaste bei LEx wird LEy angepaßt).")},
        {&TForm1::Beispiel31Click, "tan(Pi*x)", {"tan(Pi*x)"}, "2", "1/2", "3", "4", true, false, false, false, ""},
        {&TForm1::BeispielListe1Click, "", {"x", "x^2", "x^3", "x^4", "x^5", "1/x", "1/x^2"}, "5", "5", "3", "4",
         false, true, false, true,
         U("Das Kästchen \"Alle\" ist nun aktiviert.\rNun werden alle Funktionen der Liste gezeichnet.\r"
           "Wenn Sie die Liste aufklappen sehen sie die Terme, deren Schaubilder hier gezeichnet sind.\r"
           "Sie können einzelne Funktione auswählen und -\"Alle\" deaktiviert\"- einzeln zeigen.\r\r"
           "Über Menü  \"Datei|Liste...\" können Sie Funktionen hinzufügen oder entfernen\r"
           "und Ihre Liste abspeichern.")},
        {&TForm1::Beispielabschnittweisedefiniert1Click, "", {"-1/x [-6,5;-1]", "-x [-1;1]", "-1/x [1;5,5]"},
         "5", "5", "3", "4", false, true, false, true,
         U("Hinter dem Funktionsterm kann das Intervall [a;b], auf dem \r"
           "die Funktion definiert ist, angegeben werden.\rIn der Liste sind die Abschnitte der Funktion angegeben.")},
        {&TForm1::BeispielM751Click, "x/(x-6)/(x-8) + 5", {"x/(x-6)/(x-8) + 5"}, "1", "1/4", "7", "6", false, false,
         false, false, ""},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.term);
        SetUp();
        // Start values that show which fields a handler sets. Beispiel11 expects 1/2 and 2 for the
        // units but still 3 and 4 for the centre, so it must leave the centre alone;
        // BeispielListe1 must leave all four.
        SetTextOf(Form1->ELEx, "5");
        SetTextOf(Form1->ELEy, "5");
        SetTextOf(Form1->Ex0, "3");
        SetTextOf(Form1->Ey0, "4");
        // An entry already in the list: the example's own terms have to come before it, and only
        // that head is compared.
        Form1->PlotListAdd("sin(x)");
        (Form1->*e.handler)(nullptr);
        EXPECT_EQ(Form1->Term(), e.term);
        std::vector<std::string> list = Form1->PlotList();
        // Has to stop the test if the list is too short, since the next line would otherwise read
        // past its end.
        ASSERT_GE(list.size(), e.listHead.size());
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + long(e.listHead.size())), e.listHead);
        EXPECT_EQ(TextOf(Form1->ELEx), e.lex);
        EXPECT_EQ(TextOf(Form1->ELEy), e.ley);
        EXPECT_EQ(TextOf(Form1->Ex0), e.x0);
        EXPECT_EQ(TextOf(Form1->Ey0), e.y0);
        EXPECT_EQ(Form1->CBAbleitung->isChecked(), e.ableitung);
        EXPECT_EQ(Form1->CBAlle->isChecked(), e.alle);
        EXPECT_TRUE(Form1->isVisible());
        EXPECT_EQ(Form1->pos() == QPoint(0, 0), e.topLeft);
        EXPECT_EQ(Form3->isVisible(), e.listWindow);
        if (e.message.empty())
            EXPECT_TRUE(RecordedMessages().empty());
        else
            EXPECT_EQ(RecordedMessages(), std::vector<std::string>{e.message});
    }
}

TEST_F(Commands, GaussExampleKeepsTheDerivativeBoxAndExplainsInt)
{
    // Runs with the box off and on, because a single state could not tell a handler that keeps it
    // from one that sets it.
    for (bool ableitung : {false, true}) {
        SetUp();
        {
            QSignalBlocker b(Form1->CBAbleitung);
            Form1->CBAbleitung->setChecked(ableitung);
        }
        Form1->Beispiel41Click(nullptr);
        EXPECT_EQ(Form1->CBAbleitung->isChecked(), ableitung);
        EXPECT_EQ(Form1->Term(), "3*(x/2+1/3-int(x/2+1/3))");
        ASSERT_EQ(RecordedMessages().size(), 1u);
        const std::string& m = RecordedMessages()[0];
        // rfind from position 0 checks that the message begins with this text. After the opening
        // bracket only the closing one at the very end is checked.
        EXPECT_EQ(m.rfind(U("Die Gauß'sche Klammerfunktion heißt hier int(x).\r"
                            "Def.: int(x) = größte ganze Zahl kleiner oder gleich x.\r"
                            "Bsp.: int(4,9) = 4 und hier int(-4,1) = - 5.\r          ("), 0), 0u);
        EXPECT_EQ(m.back(), ')');
    }
}

TEST_F(Commands, NotesThenDrawingAndTheLastError)
{
    // Chosen from the menu, as the user does: the drawing after the notes still brings the
    // main window back.
    Form1->Hinweise1->trigger();
    EXPECT_TRUE(Form1->isVisible());
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const std::string notes = RecordedMessages()[0];
    // 19 separators make 20 lines; the checks below pick out single lines and the text after the
    // last separator.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '\r'), 19);
    EXPECT_NE(notes.find(U("\rabs(x) wur(x)=sqrt(x) sgn(x)  Betrag,Wurzel,Signum\r")), std::string::npos);
    EXPECT_NE(notes.find(U("\rln(x)  lg(x)  lb(x)   nat. Logarithmus,10-Logarithmus, 2-Lograithmus\r"
                           "   trigonometrische Funktionen\r")), std::string::npos);
    EXPECT_EQ(notes.substr(notes.rfind('\r') + 1), U("Weitere Funktionen gewünsch: Spezialversion anfordern bei."));
    EXPECT_EQ(Form1->PlotList(), std::vector<std::string>{"x^2"}) << "the notes are followed by a drawing";

    struct Case { const char* term; std::string message; };
    const std::string preface = U("Ein ungültiger Funktionswert z.B. ln(-1) wird auf Null gesetzt.\r"
                                  "Beim Schaubild berechnen wurde gemeldet:");
    for (const Case& c : {Case{"x^2", "Es ist kein Fehler aufgetreten"},
                          Case{"ln(x)", preface + "Logarithmus von 0"},
                          Case{"sgn(x)", preface + "Syntaxf. in sgn(x)"}}) {
        Form1->SetTerm(c.term);
        // The drawing evaluates the term and leaves the error that LezterFehler1Click reports, so
        // it has to run first. Messages are cleared in between, so only the report is compared.
        // The sgn(x) case also shows that a new error replaces the one from ln(x).
        Form1->Schaubild1Click(nullptr);
        ClearMessages();
        Form1->LezterFehler1Click(nullptr);
        EXPECT_EQ(RecordedMessages(), std::vector<std::string>{c.message}) << c.term;
    }
}
