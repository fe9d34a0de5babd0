// Every way the graph leaves the program, on a fixed set of pictures, against reference data
// kept in the tree: the screen picture and its canvas calls, the printed pages (their canvas
// calls and the page as a PDF renders), the clipboard picture and the three saved files.
// A change that is meant to alter one of them rewrites its lines with
//   SCHAUBILD_WRITE_REFERENCE=1 ./build/tests/output_reference_test
// and the diff of the reference file shows what changed.
#include "tests/support/Gui.h"
#include "tests/support/RecordingCanvas.h"

#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/GraphOutput.h"
#include "mainwindow/Unit1.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "rendering/Unit2.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace {

// Keeps 32 hex digits, the first 128 bits of the hash, so a reference line stays short.
QString Sha(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(32));
}

// Converts to 32-bit RGB first, so the hash depends on size and pixels and not on the format the
// image came in. The size is repeated in clear, where a diff shows it. A null image from a failed
// rendering gives a value ending in "0x0".
QString ImageSha(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    QByteArray data;
    data.append(QByteArray::number(image.width()) + "x" + QByteArray::number(image.height()) + ";");
    for (int y = 0; y < image.height(); ++y)
        data.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return Sha(data) + " " + QString::number(image.width()) + "x" + QString::number(image.height());
}

// Every call with the state in force at that moment, as text.
QString OpsSha(const RecordingCanvas& canvas)
{
    QByteArray log;
    for (const CanvasOp& op : canvas.ops) {
        log += QByteArray::number(op.kind) + ' ' + QByteArray::number(op.x1) + ' ' + QByteArray::number(op.y1) +
               ' ' + QByteArray::number(op.x2) + ' ' + QByteArray::number(op.y2) + ' ' +
               QByteArray::fromStdString(op.text) + '|' + QByteArray::number(quint32(op.penColor)) + ' ' +
               QByteArray::number(op.penWidth) + ' ' + QByteArray::number(int(op.penStyle)) + ' ' +
               QByteArray::number(quint32(op.brushColor)) + ' ' + QByteArray::number(int(op.brushStyle)) + ' ' +
               QByteArray::number(quint32(op.fontColor)) + ' ' + QByteArray::number(op.fontSize) + '\n';
    }
    // The count stands beside the hash: another count means calls were added or dropped, the same
    // count with another hash that their content or order changed.
    return Sha(log) + " " + QString::number(canvas.ops.size()) + " ops";
}

// With -singlefile pdftoppm writes the prefix plus ".png" without a page number, the name loaded
// below. If it cannot be started or fails, the result is a null image.
QImage RenderPdf(const QString& pdf)
{
    const QString prefix = pdf + "-page";
    if (QProcess::execute("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, prefix}) != 0)
        return {};
    return QImage(prefix + ".png");
}

QString PdfSha(const QByteArray& bytes, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QStringLiteral("unwritable");
    // Closing flushes the buffer, since another program reads the file next.
    f.close();
    // The file carries its date: compare the page as it renders.
    return ImageSha(RenderPdf(path));
}

// Screen size and pixel ratio can change the pixels, so each combination has its own file:
// 1024x768 at ratio 1 gives output-reference-1024x768-dpr1.txt.
QString ReferencePath()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return QStringLiteral(SCHAUBILD_REFERENCE_DIR "/output-reference-%1x%2-dpr%3.txt")
        .arg(screen->geometry().width())
        .arg(screen->geometry().height())
        .arg(screen->devicePixelRatio());
}

// Splits at the first tab, because keys such as "m76 print-page" hold spaces. Lines without a tab,
// or with nothing before it, are skipped. A file that cannot be opened gives an empty map, which
// the test reports as missing data.
std::map<QString, QString> ReadReference(const QString& path)
{
    std::map<QString, QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            out[line.left(tab)] = line.mid(tab + 1);
    }
    return out;
}

struct Picture {
    const char* name;
    void (*set)();
};

// The blockers keep the boxes' signals from reaching the form, so only their states change.
void Check(bool alle, bool derivative)
{
    QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
    Form1->CBAlle->setChecked(alle);
    Form1->CBAbleitung->setChecked(derivative);
}

const Picture kPictures[] = {
    {"default", [] { Form1->SetTerm("1/3*x^3-3*x"); }},
    {"term-derivative", [] {
         Form1->SetTerm("  sin(x) ");
         Check(false, true);
     }},
    {"beispiel-liste", [] {
         // The handler ticks CBAlle, leaves CBAbleitung off and opens the list window, so Check
         // has to come after it.
         Form1->BeispielListe1Click(nullptr);
         Form3->hide();
         Check(true, true);
     }},
    {"m76", [] {
         Form1->BeispielM751Click(nullptr);
         Form3->hide();
     }},
    {"lines", [] {
         Form1->PlotListSet({"-x [-1;1]", "Kreis 0 0 1", "Strecke -2 -1 3 2", "1/x", "wur(x)", "int(x)",
                             "-1/x [-6,5;-1]", "abc"});
         SetTextOf(Form1->ELEx, "2");
         SetTextOf(Form1->ELEy, "1/2");
         SetTextOf(Form1->Ex0, "0,5");
         SetTextOf(Form1->Ey0, "1");
         Form1->SetTerm(" x^2-1 ");
         Check(true, false);
     }},
};

class OutputReference : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form3->hide();
        ResetMainWindow();
        ASSERT_TRUE(dir.isValid());
    }
    // These settings outlive the test, while the canvases they point to are locals of Record, so
    // no pointer may stay behind.
    void TearDown() override
    {
        TPrinter::OutputFile.clear();
        TPrinter::CanvasOverride = nullptr;
        Form2->CanvasOverride = nullptr;
    }

    // The outputs of the picture that is set now, in a fixed order (each may depend on the
    // canvas state the previous one left).
    void Record(const QString& name, std::map<QString, QString>& got)
    {
        // Taken before the first drawing, which can put the term into the list, and restored for
        // the real one.
        const std::vector<std::string> list = Form1->PlotList();
        const std::string term = Form1->Term();
        {
            RecordingCanvas rec;
            Form2->CanvasOverride = &rec;
            Form1->Schaubild1Click(nullptr);
            Form2->CanvasOverride = nullptr;
            got[name + " screen-calls"] = OpsSha(rec);
        }
        // The recording drew nothing and changed the list; start the real drawing from the same.
        Form1->PlotListSet(list);
        Form1->SetTerm(term);
        Form1->Schaubild1Click(nullptr);
        got[name + " screen"] = ImageSha(Form2->Image1->Picture);

        for (QAction* item : {Form1->Schaubilddrucken1, Form1->SchaubilddruckenmitText1}) {
            const QString kind = item == Form1->Schaubilddrucken1 ? "print" : "print-text";
            const QString pdf = dir.filePath(name + "-" + kind + ".pdf");
            RecordingCanvas rec;
            TPrinter::OutputFile = pdf.toStdString();
            TPrinter::CanvasOverride = &rec;
            // The first call goes to the recording canvas; with the override cleared, the second
            // draws the page that RenderPdf reads.
            Form1->Schaubilddrucken1Click(item);
            TPrinter::CanvasOverride = nullptr;
            got[name + " " + kind + "-calls"] = OpsSha(rec);
            Form1->Schaubilddrucken1Click(item);
            TPrinter::OutputFile.clear();
            got[name + " " + kind + "-page"] = ImageSha(RenderPdf(pdf));
        }

        Form1->SchaubildinZwischenablagefrWordetc1Click(nullptr);
        got[name + " clipboard-screen"] = ImageSha(Form2->Image1->Picture);
        // The copy runs from the upper left corner of Button1 to the lower right corner of
        // Button2. Button2 therefore stands its own size short of the window's corner, and the
        // copy covers the whole picture.
        Form2->Button1->move(0, 0);
        Form2->Button2->move(Form2->width() - Form2->Button2->width(), Form2->height() - Form2->Button2->height());
        Form2->Button3->click();
        // The markers keep their places between exports, so they are put back for the next
        // picture.
        Form2->Button1->move(56, 80);
        Form2->Button2->move(640, 480);
        got[name + " clipboard"] = ImageSha(QGuiApplication::clipboard()->image());

        for (PictureFormat format : {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf}) {
            std::string bytes, error;
            ASSERT_TRUE(GraphFileBytes(format, bytes, error)) << error;
            const QByteArray data = QByteArray::fromStdString(bytes);
            // PNG and SVG are compared byte for byte, so a change of encoding counts even if the
            // picture looks the same.
            if (format == PictureFormat::Png)
                got[name + " saved-png"] = Sha(data);
            else if (format == PictureFormat::Svg)
                got[name + " saved-svg"] = Sha(data);
            else
                got[name + " saved-pdf"] = PdfSha(data, dir.filePath(name + "-saved.pdf"));
        }
    }

    QTemporaryDir dir;
};

TEST_F(OutputReference, EveryOutputAsItWas)
{
    std::map<QString, QString> got;
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        ResetMainWindow();
        p.set();
        Record(QString::fromLatin1(p.name), got);
    }
    const QString path = ReferencePath();
    // Only the presence of the variable counts, even with the value 0. The map writes its keys
    // sorted, so unchanged lines stay in place, and the skip keeps a writing run from passing as a
    // comparison.
    if (std::getenv("SCHAUBILD_WRITE_REFERENCE")) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) << path.toStdString();
        QTextStream out(&f);
        for (const auto& [key, value] : got)
            out << key << '\t' << value << '\n';
        GTEST_SKIP() << "wrote " << path.toStdString();
    }
    const std::map<QString, QString> want = ReadReference(path);
    ASSERT_FALSE(want.empty()) << "no reference data in " << path.toStdString();
    // Catches reference lines that are no longer produced, which the loop below cannot see. Each
    // of the 5 pictures yields 11 entries, 55 in all.
    EXPECT_EQ(got.size(), want.size());
    for (const auto& [key, value] : got) {
        const auto it = want.find(key);
        if (it == want.end())
            ADD_FAILURE() << "not in the reference: " << key.toStdString();
        else
            EXPECT_EQ(value.toStdString(), it->second.toStdString()) << key.toStdString();
    }
}

} // namespace
