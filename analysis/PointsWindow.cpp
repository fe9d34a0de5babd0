#include "analysis/PointsWindow.h"
#include "analysis/WindowParts.h"

#include "evaluation/NumberText.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "secant/SecantText.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

TPointsForm* PointsForm = nullptr;

namespace {
const char* const kNone = "Keine besonderen Punkte im sichtbaren Bereich.";

// "von -8 bis 8" in the number texts' form.
std::string RangeText(const XRange& r)
{
    return "x von " + FormatPattern(r.from, "0.######") + " bis " + FormatPattern(r.to, "0.######");
}
} // namespace

TPointsForm::TPointsForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Besondere Punkte"));
    setFont(PixelFont("MS Sans Serif", 11));

    Panel1 = new QFrame(this);
    Panel1->setFont(PixelFont("Liberation Sans", 11));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(20);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    auto button = [this, buttons](QPushButton*& b, const char* utf8, void (TPointsForm::*handler)(QObject*)) {
        b = new QPushButton(QString::fromUtf8(utf8), Panel1);
        b->setFixedHeight(20);
        b->setAutoDefault(true);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    button(BMarkieren, "Im Schaubild markieren", &TPointsForm::BMarkierenClick);
    button(BKopieren, "Kopieren", &TPointsForm::BKopierenClick);
    button(BSchliessen, "Schließen", &TPointsForm::BSchliessenClick);
    buttons->addStretch(1);

    LBereich = NewNoteLabel(this);
    Memo1 = NewResultMemo(this);
    LHinweis = NewNoteLabel(this);
    LHinweis->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(LBereich);
    layout->addWidget(Memo1, 1);
    layout->addWidget(LHinweis);

    // Below the left part of the main window's place (397 x 98 at 318, 163), not over it.
    move(0, 270);
    resize(420, 330);
}

void TPointsForm::ShowPointsFor(const ScaleTexts& drawing)
{
    const XRange range = PictureXRange(drawing.LEx, drawing.x0);
    SpecialPointOptions options;
    // At least one sample per pixel of the picture, which is as wide as the screen.
    options.samples = std::max(1601, QGuiApplication::primaryScreen()->geometry().width() + 1);
    const SpecialPointList found = FindSpecialPointsOfLine(drawing.term, range.from, range.to, options);
    points_ = found.points;

    LBereich->setText(FromCp("f(x)=" + drawing.term + "   f\xFCr " + RangeText(range)));
    std::string text;
    for (const std::string& line : PointListLines(found)) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    Memo1->setPlainText(FromCp(text.empty() ? std::string(kNone) : text));
    if (found.cut) {
        LHinweis->setText(FromCp("Die Liste wurde nach " + std::to_string(points_.size())
                                 + " Punkten abgebrochen."));
        LHinweis->show();
    } else {
        LHinweis->clear();
        LHinweis->hide();
    }
}

std::vector<std::string> TPointsForm::Lines() const
{
    std::vector<std::string> lines;
    const QStringList list = Memo1->toPlainText().split(QLatin1Char('\n'));
    for (const QString& l : list)
        lines.push_back(ToCp(l));
    return lines;
}

void TPointsForm::BMarkierenClick(QObject*)
{
    // The secant step's red dots, radius 1/20 cm, placed exactly enough for any scale.
    for (const SpecialPoint& p : points_)
        Form1->PlotListAdd(MarkLine(p));
    // The dots are list lines: only "Alle" draws them. Checking it draws at once.
    if (!Form1->CBAlle->isChecked())
        Form1->CBAlle->setChecked(true);
    else
        Form1->Schaubild1Click(nullptr);
}

void TPointsForm::BKopierenClick(QObject*)
{
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

void TPointsForm::BSchliessenClick(QObject*)
{
    hide();
}
