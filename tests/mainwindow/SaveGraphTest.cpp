// Saving the graph as PNG, SVG and PDF, and the point under the mouse.
#include "tests/support/FullTemporaryFolder.h"
#include "tests/support/Gui.h"

#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/GraphOutput.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/ListFile.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "rendering/Unit2.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <deque>
#include <set>
#include <gtest/gtest.h>

namespace {

struct FilteredCall { std::string startDir, fileName; std::vector<std::string> filters; };

class SaveGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form3->hide();
        ResetMainWindow();
        answers.clear();
        calls.clear();
        FilteredFileDialogHook = [this](FileDialogKind kind, const std::string& dir, const std::string& name,
                                        const std::vector<std::string>& filters)
            -> std::optional<FileDialogChoice> {
            EXPECT_EQ(kind, FileDialogKind::Save);
            calls.push_back({dir, name, filters});
            if (answers.empty())
                return std::nullopt;
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        FilteredFileDialogHook = nullptr;
        TPrinter::OutputFile.clear();
    }

    // Saves through the menu command as if the user chose `name` in `dir` with that filter.
    QString Save(const QString& name, int filter)
    {
        QString path = dir.filePath(name);
        answers.push_back(FileDialogChoice{path.toStdString(), filter});
        Form1->Schaubildspeichernunter1Click(Form1->Schaubildspeichernunter1);
        return path;
    }

    static void CheckAlle(bool alle, bool derivative)
    {
        QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
        Form1->CBAlle->setChecked(alle);
        Form1->CBAbleitung->setChecked(derivative);
    }

    // What saving must leave alone.
    struct State {
        std::vector<std::string> list;
        std::string term, lastError;
        QImage picture;
        bool operator==(const State&) const = default;
    };
    static State Now() { return {Form1->PlotList(), Form1->Term(), LastError, Form2->Image1->Picture.copy()}; }

    // The clipboard export of the whole picture, markers at its corners.
    static QImage ClipboardCopyOfEverything()
    {
        Form1->SchaubildinZwischenablagefrWordetc1Click(nullptr);
        Form2->Button1->move(0, 0);
        Form2->Button2->move(Form2->width() - Form2->Button2->width(), Form2->height() - Form2->Button2->height());
        Form2->Button3->click();
        Form2->Button1->move(56, 80);
        Form2->Button2->move(640, 480);
        return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    }

    std::deque<std::optional<FileDialogChoice>> answers;
    std::vector<FilteredCall> calls;
    QTemporaryDir dir;
};

// Renders a PDF's only page at 50 dpi.
QImage RenderPdf(const QString& pdf)
{
    const QString prefix = pdf + "-page";
    if (QProcess::execute("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, prefix}) != 0)
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

QString PdfInfo(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(SaveGraph, PngIsTheClipboardPictureAndNothingElseChanges)
{
    struct Case { const char* name; const char* term; bool alle, derivative; };
    // Beispiel Liste with derivatives after a black drawing; then a term that is not yet in
    // the list, drawn with the list, right after a clipboard export.
    for (const Case c : {Case{"list", nullptr, true, true}, Case{"promoted", "  sin(x) ", true, false}}) {
        SCOPED_TRACE(c.name);
        if (!c.term) {
            Form1->BeispielListe1Click(nullptr);
            Form3->hide();
        } else {
            Form1->SetTerm(c.term);
        }
        CheckAlle(c.alle, c.derivative);
        ClearMessages();
        LastError = "vorher";
        const State before = Now();

        const QString path = Save(QString(c.name) + ".png", 2);   // the extension wins over the filter
        EXPECT_TRUE(RecordedMessages().empty());
        EXPECT_TRUE(Now() == before) << "saving changed the list, the term, LastError or the picture";
        QImage png(path, "PNG");
        ASSERT_FALSE(png.isNull());
        png = png.convertToFormat(QImage::Format_RGB32);

        const QImage copy = ClipboardCopyOfEverything();
        // The screen's own pixels: twice as many each way on a screen of scale 2.
        ASSERT_EQ(png.size(), (QSizeF(1024, 768) * Form2->devicePixelRatioF()).toSize());
        ASSERT_EQ(copy.size(), png.size());
        EXPECT_TRUE(png == copy) << "the saved picture differs from the clipboard's";
        // 96 dpi times the pixel ratio, as the clipboard's picture says.
        EXPECT_EQ(png.dotsPerMeterX(), qRound(Form2->devicePixelRatioF() * 96 / 0.0254));
        EXPECT_EQ(png.dotsPerMeterY(), png.dotsPerMeterX());
        if (c.term) {
            EXPECT_EQ(before.list.front(), "x") << "the term was not yet promoted when saving";
        }
    }
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].fileName, "schaubild.png");
    EXPECT_EQ(calls[0].filters,
              (std::vector<std::string>{"PNG-Bild (*.png)", "SVG-Grafik (*.svg)", "PDF-Dokument (*.pdf)"}));
    EXPECT_EQ(calls[1].startDir, dir.path().toStdString() + "/") << "the last picture's folder";
}

// Grey level difference of two pixels.
int Diff(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Renders an SVG with rsvg-convert at 10 pixels per millimetre.
QImage RenderSvg(const QString& svg)
{
    const QString png = svg + "-rsvg.png";
    if (QProcess::execute("rsvg-convert", {"--dpi-x", "254", "--dpi-y", "254", "-o", png, svg}) != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Renders a PDF's only page at 10 pixels per millimetre.
QImage RenderPdf254(const QString& pdf)
{
    const QString prefix = pdf + "-254";
    if (QProcess::execute("pdftoppm", {"-r", "254", "-png", "-singlefile", pdf, prefix}) != 0)
        return {};
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

bool InkNear(const QImage& img, int x, int y, int d)
{
    for (int dy = -d; dy <= d; ++dy)
        for (int dx = -d; dx <= d; ++dx) {
            const int u = x + dx, v = y + dy;
            if (img.rect().contains(u, v) && qGray(img.pixel(u, v)) < 200)
                return true;
        }
    return false;
}

TEST_F(SaveGraph, VectorFilesAreThePictureOnPaper)
{
    Form1->BeispielListe1Click(nullptr);
    Form3->hide();
    CheckAlle(true, true);
    ClearMessages();
    LastError = "vorher";
    const State before = Now();
    const QString svgPath = Save("vektor", 1) + ".svg";   // no extension: the filter adds it
    const QString pdfPath = Save("seite.PDF", 0);
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_TRUE(Now() == before) << "saving changed the list, the term, LastError or the picture";

    // 16 x 12 true centimetres, nothing around them.
    const QString svg = QString::fromUtf8(Contents(svgPath));
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("width=\"160mm\" height=\"120mm\" viewBox=\"0 0 16000 12000\"")) << svg.left(300).toStdString();
    const QString info = PdfInfo(pdfPath);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Page size:       453.543 x 340.157 pts")) << info.toStdString();

    // One path per connected piece: 17 + 13 grid lines, 2 axes, and the curves of x, x^2, x^3,
    // x^4, x^5, 1/x, 1/x^2 and their derivatives, each in one piece but the four with the pole
    // at 0, in two.
    EXPECT_FALSE(svg.contains("<polyline"));
    EXPECT_EQ(svg.count("<path "), 30 + 2 + 14 + 4);
    // Labels once: 16 on the x axis, 11 on the y axis, and the caption, each at its own place.
    const QRegularExpression text("<text x=\"([^\"]*)\" y=\"([^\"]*)\" font-family=\"([^\"]*)\"[^>]*>([^<]*)</text>");
    std::set<std::pair<QString, QString>> places;
    QStringList texts;
    for (auto it = text.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(3), "Liberation Sans, Arial, Helvetica, sans-serif");
        places.insert({m.captured(1), m.captured(2)});
        texts << m.captured(4);
    }
    EXPECT_EQ(texts.size(), 28);
    EXPECT_EQ(places.size(), 28u) << "two labels at one place";
    EXPECT_EQ(texts.count("f(x)="), 1);

    // Both render to the same picture, one centimetre of the picture 100 pixels.
    const QImage fromSvg = RenderSvg(svgPath);
    const QImage fromPdf = RenderPdf254(pdfPath);
    ASSERT_EQ(fromSvg.size(), QSize(1600, 1200));
    ASSERT_EQ(fromPdf.size(), QSize(1600, 1200));
    // Between the grid lines: the curve of x through (-3,5|-3,5) and (2,5|2,5), the one of x^2
    // through (1,5|2,25), its derivative through (1,5|3), the one of 1/x through (-4,5|-0,2222);
    // nothing at (3,5|-2,5) and (-5,5|3,5).
    struct Point { double x, y; bool ink; };
    for (const Point p : {Point{-3.5, -3.5, true}, Point{2.5, 2.5, true}, Point{1.5, 2.25, true}, Point{1.5, 3, true},
                          Point{-4.5, -1 / 4.5, true}, Point{3.5, -2.5, false}, Point{-5.5, 3.5, false}}) {
        const int px = int(std::lround(800 + p.x * 100)), py = int(std::lround(600 - p.y * 100));
        EXPECT_EQ(InkNear(fromSvg, px, py, 2), p.ink) << "SVG at " << p.x << "|" << p.y;
        EXPECT_EQ(InkNear(fromPdf, px, py, 2), p.ink) << "PDF at " << p.x << "|" << p.y;
    }
    int differing = 0, ink = 0;
    for (int y = 0; y < 1200; y += 2)
        for (int x = 0; x < 1600; x += 2) {
            const bool a = qGray(fromSvg.pixel(x, y)) < 128, b = qGray(fromPdf.pixel(x, y)) < 128;
            ink += a;
            // The PDF's Helvetica and the SVG's Liberation Sans draw glyphs up to half a
            // millimetre apart; lines agree within 0,2 mm (see the points above).
            if (a != b && !InkNear(a ? fromPdf : fromSvg, x, y, 6))
                ++differing;
        }
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(differing, 0) << "ink in one rendering with none near it in the other";
}

TEST_F(SaveGraph, AFullTemporaryFolderDoesNotCutTheFiles)
{
    FullTemporaryFolder full;
    if (!full.Ready())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    Form1->BeispielListe1Click(nullptr);
    Form3->hide();
    CheckAlle(true, true);
    ClearMessages();
    for (const char* name : {"voll.pdf", "voll.svg", "voll.png"}) {
        SCOPED_TRACE(name);
        const QString path = Save(name, 0);
        EXPECT_TRUE(RecordedMessages().empty());
        EXPECT_GT(QFileInfo(path).size(), 4096);
    }
    const QString info = PdfInfo(dir.filePath("voll.pdf"));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_EQ(RenderPdf254(dir.filePath("voll.pdf")).size(), QSize(1600, 1200));
    EXPECT_TRUE(full.Leftovers().isEmpty()) << full.Leftovers().join(' ').toStdString();
}

// Answers the real file dialog that `run` opens: types `name` into it and accepts; a question
// that comes up is recorded and answered with `replace`; the dialog, if still open after that,
// is cancelled. An accept that a busy dialog let pass is tried again.
template <class Run>
QStringList AnswerRealDialog(Run run, const QString& name, bool replace)
{
    QStringList questions;
    int accepts = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            questions << box->text();
            box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            // Still open after the question, or after many tries under load: give up.
            if (!questions.isEmpty() || accepts >= 50) {
                dialog->reject();
                return;
            }
            // Typed into the name field: the dialog's own proposal may still be applied once its
            // folder is read, which a selectFile() from here would race against.
            ++accepts;
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(name);
            else
                dialog->selectFile(name);
            // accept() may open the question inside this call: it is answered by the next tick.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    timer.start();
    run();
    return questions;
}

TEST_F(SaveGraph, ReplacingAPictureIsAskedFirstTheListWindowsDialogDoesNotAsk)
{
    FilteredFileDialogHook = nullptr;
    auto dialogHook = std::move(FileDialogHook);
    FileDialogHook = nullptr;
    Form1->SetTerm("x");
    const QString old = dir.filePath("alt.png");
    auto writeOld = [&] {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    };
    writeOld();
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Ja" : "Nein");
        ClearMessages();
        // Typed without extension: the chosen type completes the name that is asked about.
        const QStringList questions = AnswerRealDialog(
            [] { Form1->Schaubildspeichernunter1Click(Form1->Schaubildspeichernunter1); }, dir.filePath("alt"), replace);
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].contains("alt.png")) << questions[0].toStdString();
        EXPECT_TRUE(RecordedMessages().empty());
        EXPECT_EQ(Contents(old) == "alt", !replace);
    }
    EXPECT_FALSE(QImage(old, "PNG").isNull());

    // The list window's dialog replaces without a question, as it always did.
    writeOld();
    std::optional<std::string> chosen;
    const QStringList questions = AnswerRealDialog(
        [&] { chosen = RunFileDialog(FileDialogKind::Save, dir.path().toStdString(), ""); }, old, false);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(chosen, std::optional<std::string>(old.toStdString()));
    FileDialogHook = std::move(dialogHook);
}

TEST_F(SaveGraph, ALengthUnitIsThatManyCentimetres)
{
    Form1->SetTerm("x");
    SetTextOf(Form1->ELEx, "2");
    SetTextOf(Form1->ELEy, "2");
    const QString svgPath = Save("zwei.svg", 0);
    const QImage fromSvg = RenderSvg(svgPath);
    ASSERT_EQ(fromSvg.size(), QSize(1600, 1200));
    // (1,25|1,25) lies 2,5 cm right of and 2,5 cm above the centre; (1,25|0,75) is off the curve.
    EXPECT_TRUE(InkNear(fromSvg, 1050, 350, 2));
    EXPECT_FALSE(InkNear(fromSvg, 1050, 450, 3));
    EXPECT_TRUE(Contents(svgPath).contains(">0,5</text>"));
}

TEST_F(SaveGraph, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    Form1->Schaubild1Click(nullptr);
    const std::string lastFolder = LastPictureFolder;
    QFile blocker(dir.filePath("datei"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const char* name : {"datei/bild.png", "datei/bild.svg", "datei/bild.pdf"}) {
        SCOPED_TRACE(name);
        ClearMessages();
        LastError = "vorher";
        const State before = Now();
        const QString path = Save(name, 0);
        EXPECT_EQ(RecordedMessages(),
                  std::vector<std::string>{"Die Datei \"" + path.toStdString() +
                                           "\" kann nicht gespeichert werden.\r" + FileErrorText(ENOTDIR) + "."});
        EXPECT_TRUE(Now() == before);
        EXPECT_EQ(LastPictureFolder, lastFolder);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"datei"});
    EXPECT_EQ(QFileInfo(dir.filePath("datei")).size(), 0);

    // Cancelling the dialog does nothing.
    ClearMessages();
    Form1->Schaubildspeichernunter1Click(Form1->Schaubildspeichernunter1);
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST(PicturePath, TheTypedExtensionElseTheChosenFilterDecides)
{
    struct Case { const char* chosen; int filter; const char* path; PictureFormat format; };
    const Case cases[] = {
        {"/a/bild.png", 0, "/a/bild.png", PictureFormat::Png},
        {"/a/bild.SVG", 0, "/a/bild.SVG", PictureFormat::Svg},
        {"/a/bild.Pdf", 1, "/a/bild.Pdf", PictureFormat::Pdf},
        {"/a/bild", 1, "/a/bild.svg", PictureFormat::Svg},
        {"/a/bild", 2, "/a/bild.pdf", PictureFormat::Pdf},
        {"/a.png/bild", 0, "/a.png/bild.png", PictureFormat::Png},   // a dot in a folder's name
        {"/a/bild.txt", 2, "/a/bild.txt.pdf", PictureFormat::Pdf},
        {"/a/.png", 1, "/a/.png", PictureFormat::Png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const auto [path, format] = PicturePath(c.chosen, c.filter);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(format, c.format);
    }
}

// The mouse over the picture, as Qt reports it to the image.
void MoveMouse(QPoint p)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(p), Form2->Image1->mapToGlobal(QPointF(p)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form2->Image1, &e);
}

void LeaveWindow()
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(Form2->Image1, &e);
}

TEST_F(SaveGraph, PointUnderTheMouse)
{
    Form1->SetTerm("ln(x)");
    Form1->Schaubild1Click(nullptr);
    QLabel* label = Form2->PointLabel;

    MoveMouse({576, 320});
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(ToCp(label->text()), "P(1 | 1)");
    EXPECT_EQ(label->geometry().bottomLeft(), QPoint(0, 767)) << "the picture's lower left corner";
    EXPECT_TRUE(label->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The next drawing's scale and centre, also while the mouse stays where it is.
    SetTextOf(Form1->ELEx, "2");
    SetTextOf(Form1->Ex0, "7");
    SetTextOf(Form1->Ey0, "6");
    Form1->Schaubild1Click(nullptr);
    EXPECT_EQ(ToCp(label->text()), "P(7,5 | 7)");
    LastError = "vorher";
    MoveMouse({600, 400});
    EXPECT_EQ(ToCp(label->text()), "P(7,688 | 5,75)");
    EXPECT_EQ(LastError, "vorher") << "following the mouse must not touch the last message";

    LeaveWindow();
    EXPECT_FALSE(label->isVisible());
}

TEST_F(SaveGraph, PointLabelStaysOutOfTheCopyAndLetsClicksThrough)
{
    Form1->SchaubildinZwischenablagefrWordetc1Click(nullptr);
    MoveMouse({100, 700});
    QLabel* label = Form2->PointLabel;
    ASSERT_TRUE(label->isVisible());

    // A click on the label reaches the picture: the main window comes and goes.
    const QPoint onLabel = label->geometry().center();
    ASSERT_EQ(Form2->childAt(onLabel), Form2->Image1);
    const bool shown = Form1->isVisible();
    QTest::mouseClick(Form2->Image1, Qt::LeftButton, {}, onLabel);
    EXPECT_NE(Form1->isVisible(), shown);

    // A marker dragged into the corner stays above the label and takes the mouse.
    Form2->Button1->move(2, 750);
    MoveMouse({100, 700});
    ASSERT_TRUE(label->geometry().contains(QPoint(10, 760)));
    EXPECT_EQ(Form2->childAt(QPoint(10, 760)), Form2->Button1);

    // A copy of the corner under the label holds the picture's pixels only.
    MoveMouse({100, 700});
    Form2->Button1->move(0, 600);
    Form2->Button2->move(400 - Form2->Button2->width(), 768 - Form2->Button2->height());
    Form2->Button3->click();
    EXPECT_FALSE(label->isVisible());
    const QImage copy = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(copy == Form2->Image1->Picture.copy(0, 600, 400, 168).convertToFormat(QImage::Format_RGB32));
    Form2->Button1->move(56, 80);
    Form2->Button2->move(640, 480);
}

} // namespace
