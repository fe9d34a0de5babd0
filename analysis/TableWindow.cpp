/*
 * Shows a table of a term's values over a range and step typed into three fields, and copies or
 * prints it. A button click, Return in a field or a new drawing all lead to BBerechnenClick, which
 * turns term and fields into a request and hands it to the work object; ShowTable later puts the
 * result into the window. Copying and printing read table_, not the memo, so table_ and the memo
 * text have to change together. request_ remembers what the window shows or is computing, and it
 * must be cleared whenever a running computation is given up.
 */
#include "analysis/TableWindow.h"
#include "analysis/LatestWork.h"
#include "analysis/ParameterWindow.h"
#include "analysis/ToolPlaces.h"
#include "analysis/WindowParts.h"

#include "analysis/SpecialPoints.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"
#include "platform/RawPrint.h"
#include "platform/Screen.h"
#include "rendering/ToolHost.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTableForm* TableForm = nullptr;

TTableForm::TTableForm(QWidget* parent) : QWidget(parent), work_(new TLatestWork(this))
{
    setWindowTitle(QStringLiteral("Wertetabelle"));
    setFont(PixelFont("MS Sans Serif", 11));

    Panel1 = new QFrame(this);
    Panel1->setFont(PixelFont("Liberation Sans", 11));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(3);
    auto field = [this, row](QLineEdit*& e, const char* label) {
        row->addWidget(new QLabel(QString::fromLatin1(label), Panel1));
        e = new QLineEdit(Panel1);
        e->setFixedWidth(48);
        RestrictToCp1252(e);
        // Lets eventFilter see Return before the field handles it.
        e->installEventFilter(this);
        row->addWidget(e);
    };
    field(EVon, "von");
    field(EBis, "bis");
    field(ESchritt, "Schritt");
    auto button = [this, row](QPushButton*& b, const char* utf8, void (TTableForm::*handler)(QObject*)) {
        b = new QPushButton(QString::fromUtf8(utf8), Panel1);
        b->setAutoDefault(true);
        row->addWidget(b);
        // b is a reference to the member, but the capture copies the pointer it holds, so the
        // button must be created before this line.
        connect(b, &QPushButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    button(BBerechnen, "Berechnen", &TTableForm::BBerechnenClick);
    button(BKopieren, "Kopieren", &TTableForm::BKopierenClick);
    button(BDrucken, "Drucken", &TTableForm::BDruckenClick);
    button(BSchliessen, "Schließen", &TTableForm::BSchliessenClick);
    row->addStretch(1);

    LTerm = new TElidedLabel(this);
    Memo1 = NewResultMemo(this);
    LHinweis = NewNoteLabel(this);
    LHinweis->setWordWrap(true);
    LHinweis->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(LTerm);
    layout->addWidget(Memo1, 1);
    layout->addWidget(LHinweis);

    SetTabOrder({EVon, EBis, ESchritt, BBerechnen, BKopieren, BDrucken, BSchliessen, Memo1});

    // Right of the points window and below the main window's place (397 x 98 at 318, 163).
    move(kPointsSize.width() + kToolGap, kToolTop);
    resize(kTableSize);

    // An open table follows each drawing's term and comes back on top of the picture.
    Host().ListenToDrawings([this](const DrawingInfo& drawing) {
        if (!isVisible())
            return;
        // The term has to be set first, because BBerechnenClick builds its request from term_.
        SetTerm(drawing.texts.term);
        BBerechnenClick(nullptr);
        BringToFront(this);
    });
}

bool TTableForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == EVon || watched == EBis || watched == ESchritt)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BBerechnenClick(nullptr);
            // True ends the key's handling here; other keys go on to the field.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTableForm::SetTerm(const std::string& term)
{
    term_ = term;
    ShowTitle();
}

void TTableForm::ShowTitle()
{
    // With a parameter the term and its value, in the title too.
    const std::string family = ParameterTitle(term_);
    setWindowTitle(family.empty() ? QStringLiteral("Wertetabelle") : FromCp("Wertetabelle: " + family));
    LTerm->SetFullText(FromCp(family.empty() ? "f(x)=" + term_ : family));
}

// While a computation runs these are the lines of the busy text, so Busy() tells whether they are
// a result.
std::vector<std::string> TTableForm::Lines() const
{
    return MemoLines(Memo1);
}

void TTableForm::BBerechnenClick(QObject*)
{
    // The binding is part of the request, so a changed binding leads to a new table even when term
    // and fields read the same.
    const Request request{term_, TextOf(EVon), TextOf(EBis), TextOf(ESchritt), BindingOfLine(term_)};
    // The same term and fields: the table stands (a secant step redraws the same curve).
    if (request == request_)
        return;
    // Stored before the work starts, so a second click with the same input does not start it
    // again.
    request_ = request;
    ShowTitle();
    // The old rows go at once, and both buttons stay disabled until ShowTable has filled table_
    // again.
    table_ = {};
    Memo1->setPlainText(BusyText());
    LHinweis->clear();
    LHinweis->hide();
    BKopieren->setEnabled(false);
    BDrucken->setEnabled(false);
    // The outer function computes from its copy of the request and touches no member or widget;
    // only the function it returns changes the window.
    work_->Run([this, request]() -> std::function<void()> {
        ValueTable table = MakeValueTable(CurveTerm(request.term), request.from, request.to, request.step);
        std::string text;
        if (!table.rows.empty()) {
            for (const std::string& line : TableLines(table)) {
                // Line breaks go between lines only: three lines get two breaks, and the memo ends
                // without an empty line.
                if (!text.empty())
                    text += '\n';
                text += line;
            }
        }
        return [this, table = std::move(table), text = FromCp(text)]() mutable {
            ShowTable(std::move(table), text);
        };
    });
}

void TTableForm::ShowTable(ValueTable table, const QString& text)
{
    table_ = std::move(table);
    Memo1->setPlainText(text);
    LHinweis->setText(FromCp(table_.message));
    LHinweis->setVisible(!table_.message.empty());
    // Enabled for a table without rows too; BDruckenClick then returns without printing.
    BKopieren->setEnabled(true);
    BDrucken->setEnabled(true);
}

bool TTableForm::Busy() const
{
    return work_->Busy();
}

void TTableForm::hideEvent(QHideEvent* event)
{
    // A closed window wants nothing more; it computes afresh when it opens again.
    if (work_->Busy()) {
        work_->Drop();
        // Without this, reopening with the same input would match request_, return early and leave
        // the busy text standing. A finished table keeps its request and is still there on
        // reopening.
        request_ = {};
    }
    QWidget::hideEvent(event);
}

void TTableForm::BKopierenClick(QObject*)
{
    QGuiApplication::clipboard()->setText(FromCp(TableTabText(table_)));
}

void TTableForm::BDruckenClick(QObject*)
{
    if (table_.rows.empty())
        return;
    // The list window's form (six blanks of margin, CR LF, a form feed at the end), but as one
    // document: a table may have 10000 lines, and a job per line would flood the spooler.
    std::string document = "      Wertetabelle f(x)=" + term_ + "\r\n      \r\n";
    for (const std::string& line : TableLines(table_))
        document += "      " + line + "\r\n";
    document += '\f';
    const TRawPrintResult result = PrintToDefaultPrinter(document);
    if (result != TRawPrintResult::Printed)
        ShowMessage(std::string("Die Tabelle kann nicht gedruckt werden: ")
                    + (result == TRawPrintResult::NoPrinter
                           ? "Es ist kein Drucker eingerichtet."
                           : "Der Drucker hat den Auftrag nicht angenommen."));
}

void TTableForm::BSchliessenClick(QObject*)
{
    // Only hides the form: the drawing listener keeps using this object, and hideEvent drops any
    // running work.
    hide();
}
