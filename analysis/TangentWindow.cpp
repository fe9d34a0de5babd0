/*
 * Shows the tangent and normal for the current drawing and keeps them up to date. A new drawing
 * and an edit of the x0 field both end in Ex0Change, which recomputes result_ from drawing_ and
 * the field, fills the memo and switches the draw button. BZeichnenClick then passes on the lines
 * held in result_ without computing them again.
 */
#include "analysis/TangentWindow.h"
#include "analysis/ToolPlaces.h"

#include "analysis/SpecialPoints.h"
#include "platform/QtText.h"
#include "platform/Screen.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TTangentForm* TangentForm = nullptr;

TTangentForm::TTangentForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Tangente"));
    setFont(PixelFont("MS Sans Serif", 11));

    QHBoxLayout* row = NewToolBar(Panel1, this, false);
    row->addWidget(new QLabel(QStringLiteral("x0"), Panel1));
    // The start text is given before textChanged is connected, so Ex0Change cannot run while
    // BZeichnen and Memo1 do not exist yet.
    Ex0 = new QLineEdit(QStringLiteral("0"), Panel1);
    Ex0->setFixedWidth(72);
    RestrictToCp1252(Ex0);
    row->addWidget(Ex0);
    // Each key shows the tangent at once; a text that is no number yet says so.
    connect(Ex0, &QLineEdit::textChanged, this, [this] { Ex0Change(Ex0); });
    BZeichnen = NewBarButton(Panel1, "Zeichnen", [this](QObject* b) { BZeichnenClick(b); });
    BKopieren = NewBarButton(Panel1, "Kopieren", [this](QObject* b) { BKopierenClick(b); });
    BSchliessen = NewBarButton(Panel1, "Schließen", [this](QObject* b) { BSchliessenClick(b); });
    row->addStretch(1);

    LTerm = new TElidedLabel(this);
    Memo1 = NewResultMemo(this);
    StackRows(this, {Panel1, LTerm, Memo1}, Memo1);
    SetTabOrder({Ex0, BZeichnen, BKopieren, BSchliessen, Memo1});

    resize(kTangentSize);

    // Stays last, because the callback writes to LTerm and Memo1 and reads Ex0.
    FollowDrawings(this, [this](const DrawingInfo& drawing) { ShowTangentFor(drawing); });
}

void TTangentForm::ShowTangentFor(const DrawingInfo& drawing)
{
    // Must be stored before Ex0Change runs, which takes the term and the scale from drawing_.
    drawing_ = drawing;
    LTerm->SetFullText(FromCp("f(x)=" + drawing.texts.term));
    Ex0Change(nullptr);
}

void TTangentForm::Ex0Change(QObject*)
{
    // A vertical normal runs across the picture's height.
    const PictureScale& s = drawing_.scale;
    result_ = TangentAtText(CurveTerm(drawing_.texts.term), TextOf(Ex0), s.YAt(-6), s.YAt(6));
    ShowLines(Memo1, TangentLines(result_));
    // A failed result has no plot lines, so there is nothing to draw until x0 gives a tangent.
    BZeichnen->setEnabled(result_.ok);
}

std::vector<std::string> TTangentForm::Lines() const
{
    return MemoLines(Memo1);
}

void TTangentForm::BZeichnenClick(QObject*)
{
    // Guards direct calls too, which the disabled button does not stop.
    if (!result_.ok)
        return;
    // Into the list, so that they stay through later drawings; the whole list is drawn.
    Host().AppendPlotLines(result_.plotLines);
    Host().Redraw(true);
    BringToFront(this);
}

void TTangentForm::BKopierenClick(QObject*)
{
    QGuiApplication::clipboard()->setText(Memo1->toPlainText());
}

void TTangentForm::BSchliessenClick(QObject*)
{
    // The form is only hidden, so the x0 text and the last result are still there when it is shown
    // again.
    hide();
}
