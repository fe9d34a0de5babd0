#include "mainwindow/Unit1.h"

#include "evaluation/mathVell.h"
#include "listwindow/Unit3.h"
#include "mainwindow/PromotedList.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/ListFile.h"
#include "platform/QtText.h"
#include "platform/Screen.h"
#include "platform/WindowPlace.h"
#include "rendering/Surfaces.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"
#include "secant/Unit4.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <limits>

TForm1* Form1 = nullptr;

namespace {
constexpr const char* kDefaultTerm = "1/3*x^3-3*x";

bool IsEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

bool IsPlainLength(const std::string& text)
{
    if (text.empty() || text.back() < '0' || text.back() > '9')
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == ',' || c == '/'))
            return false;
    return true;
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Eingabe"));
    setFont(PixelFont("MS Sans Serif", 11));
    BuildControls();
    BuildMenu();
    // Outer place as the window was designed; the client area holds the menu and two rows.
    move(318, 163);
    resize(389, menuBar()->sizeHint().height() + 48);
    KeepMessagesClearOf(this, ComboBox1);
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::BuildControls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto label = [client](QLabel*& l, int x, int y, int w, int h, const char* text, QFont f) {
        l = new QLabel(QString::fromUtf8(text), client);
        l->setGeometry(x, y, w, h);
        l->setFont(f);
    };
    auto edit = [client](QLineEdit*& e, int x, int y, int w, int h, const char* text) {
        e = new QLineEdit(QString::fromLatin1(text), client);
        e->setGeometry(x, y, w, h);
        RestrictToCp1252(e);
    };
    label(Label1, 0, 2, 30, 16, "f(x)=", PixelFont("MS Sans Serif", 13, true));
    ComboBox1 = new QComboBox(client);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Completing a typed "x" to a listed "x^2" would draw a term nobody typed.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setGeometry(32, 0, 353, 24);
    ComboBox1->setFont(PixelFont("Courier New", 13));
    ComboBox1->setMaxVisibleItems(20);
    RestrictToCp1252(ComboBox1->lineEdit());
    // The edit would cut a longer list line at 32767 characters, and the next drawing would
    // put the cut copy at the head of the list.
    ComboBox1->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    label(Label2, 0, 24, 34, 20, "LEx=", PixelFont("MS Sans Serif", 13, true));
    edit(ELEx, 32, 24, 41, 21, "1");
    label(Label3, 72, 24, 35, 20, "LEy=", PixelFont("MS Sans Serif", 13, true));
    edit(ELEy, 104, 24, 41, 21, "1");
    label(Label4, 144, 24, 21, 16, "M(", PixelFont("MS Sans Serif", 16, true));
    edit(Ex0, 162, 24, 32, 21, "0");
    label(Label5, 194, 24, 4, 16, "|", PixelFont("MS Sans Serif", 24));
    edit(Ey0, 202, 24, 32, 21, "0");
    label(Label6, 234, 24, 10, 16, ")", PixelFont("MS Sans Serif", 13, true));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setGeometry(194, 22, 6, 24);
    CBAbleitung = new QCheckBox(QStringLiteral("Auch Ableitung"), client);
    CBAbleitung->setLayoutDirection(Qt::RightToLeft);
    CBAbleitung->setGeometry(240, 28, 97, 18);
    CBAlle = new QCheckBox(QStringLiteral("Alle"), client);
    CBAlle->setLayoutDirection(Qt::RightToLeft);
    CBAlle->setGeometry(344, 28, 41, 18);

    SetTabOrder({ELEx, ELEy, CBAbleitung, ComboBox1, Ex0, Ey0, CBAlle});

    for (QObject* o : {static_cast<QObject*>(ComboBox1), static_cast<QObject*>(ComboBox1->lineEdit()),
                       static_cast<QObject*>(ELEx), static_cast<QObject*>(ELEy),
                       static_cast<QObject*>(Ex0), static_cast<QObject*>(Ey0)})
        o->installEventFilter(this);

    // The box would pick the item matching its text whenever the edit loses focus (every drawing
    // hides this window) and report that as a choice: only the user's choices count here.
    QObject::disconnect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, ComboBox1, nullptr);
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Click(ComboBox1); });
    // toggled fires on a click and when code changes the state, never when the state stays.
    connect(CBAbleitung, &QCheckBox::toggled, this, [this](bool) { CBAbleitungClick(CBAbleitung); });
    connect(CBAlle, &QCheckBox::toggled, this, [this](bool) { CBAlleClick(CBAlle); });
}

void TForm1::BuildMenu()
{
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* caption, void (TForm1::*handler)(QObject*)) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
        return a;
    };
    Datei1 = bar->addMenu(QStringLiteral("Datei"));
    Listebearbeiten1 = item(Datei1, "Liste ... ", &TForm1::Listebearbeiten1Click);
    N1 = Datei1->addSeparator();
    Beenden1 = item(Datei1, "Beenden", &TForm1::Beenden1Click);
    Schaubild1 = bar->addAction(QStringLiteral("Schaubild"));
    connect(Schaubild1, &QAction::triggered, this, [this] { Schaubild1Click(Schaubild1); });
    Drucken1 = bar->addMenu(QStringLiteral("Drucken"));
    Schaubilddrucken1 = item(Drucken1, "Schaubild drucken", &TForm1::Schaubilddrucken1Click);
    SchaubilddruckenmitText1 = item(Drucken1, "Schaubild drucken mit Text", &TForm1::Schaubilddrucken1Click);
    SchaubildinZwischenablagefrWordetc1 = item(Drucken1, "Schaubild in Zwischenablage (für Word etc.)",
                                               &TForm1::SchaubildinZwischenablagefrWordetc1Click);
    N3 = Drucken1->addSeparator();
    Schaubildspeichernunter1 = item(Drucken1, "Schaubild speichern unter ...", &TForm1::Schaubildspeichernunter1Click);
    Hilfe1 = bar->addMenu(QStringLiteral("Hilfe"));
    Beispiel21 = item(Hilfe1, "Beispiel  mit Ableitung", &TForm1::Beispiel21Click);
    Beispiel11 = item(Hilfe1, "Beispiel  veränderte Längeneinheiten", &TForm1::Beispiel11Click);
    Beispiel31 = item(Hilfe1, "Beispiel Tangens", &TForm1::Beispiel31Click);
    Beispiel41 = item(Hilfe1, "Beispiel Gauß'sche Klammerfunktion", &TForm1::Beispiel41Click);
    BeispielListe1 = item(Hilfe1, "Beispiel Liste", &TForm1::BeispielListe1Click);
    Beispielabschnittweisedefiniert1 = item(Hilfe1, "Beispiel abschnittweise definiert",
                                            &TForm1::Beispielabschnittweisedefiniert1Click);
    BeispielM751 = item(Hilfe1, "Beispiel M( 7|6)", &TForm1::BeispielM751Click);
    N2 = Hilfe1->addSeparator();
    ber1 = item(Hilfe1, "Info...", &TForm1::ber1Click);
    Hinweise1 = item(Hilfe1, "Hinweise", &TForm1::Hinweise1Click);
    LezterFehler1 = item(Hilfe1, "Letzter Fehler", &TForm1::LezterFehler1Click);
    Sekantenverfahren1 = bar->addMenu(QStringLiteral("Sekantenverfahren .."));
    Newton1 = item(Sekantenverfahren1, "Sekantenverfahren/Regula Falsi", &TForm1::Newton1Click);
    Bespiel1 = item(Sekantenverfahren1, "Beispiel", &TForm1::Bespiel1Click);
    Parameter1 = item(Sekantenverfahren1, "Parameter ...", &TForm1::Parameter1Click);
    BesonderePunkte1 = item(Sekantenverfahren1, "Besondere Punkte ...", &TForm1::BesonderePunkte1Click);
    Wertetabelle1 = item(Sekantenverfahren1, "Wertetabelle ...", &TForm1::Wertetabelle1Click);
    Schnittpunkte1 = item(Sekantenverfahren1, "Schnittpunkte ...", &TForm1::Schnittpunkte1Click);
    Tangente1 = item(Sekantenverfahren1, "Tangente ...", &TForm1::Tangente1Click);
    Integral1 = item(Sekantenverfahren1, "Integral ...", &TForm1::Integral1Click);
}

// ---- texts and the plot list ----

std::string TForm1::Term() const { return ToCp(ComboBox1->currentText()); }

void TForm1::SetTerm(const std::string& text)
{
    QSignalBlocker block(ComboBox1);
    ComboBox1->setEditText(FromCp(text));
}

std::vector<std::string> TForm1::PlotList() const
{
    std::vector<std::string> lines;
    lines.reserve(std::size_t(ComboBox1->count()));
    for (int i = 0; i < ComboBox1->count(); ++i)
        lines.push_back(ToCp(ComboBox1->itemText(i)));
    return lines;
}

int TForm1::PlotListCount() const { return ComboBox1->count(); }

void TForm1::PlotListClear()
{
    // QComboBox::clear() empties the edit text as well; the box keeps it here.
    QString text = ComboBox1->currentText();
    QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->setEditText(text);
}

void TForm1::PlotListAdd(const std::string& line)
{
    // The first item added to an empty box would replace its text.
    QString text = ComboBox1->currentText();
    bool wasEmpty = ComboBox1->count() == 0;
    QSignalBlocker block(ComboBox1);
    ComboBox1->addItem(FromCp(line));
    if (wasEmpty) {
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(text);
    }
}

void TForm1::PlotListSet(const std::vector<std::string>& lines)
{
    QStringList items;
    items.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines)
        items.append(FromCp(line));
    ReplaceItems(items);
}

void TForm1::ReplaceItems(const QStringList& items)
{
    // One insertion instead of one per item; the box keeps its text, as when adding one by one,
    // and its selection, so that typing after a command still replaces a selected term.
    QLineEdit* edit = ComboBox1->lineEdit();
    const QString text = ComboBox1->currentText();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = int(edit->selectedText().size());
    const int cursor = edit->cursorPosition();
    QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(items);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(text);
    if (selectionStart < 0)
        edit->setCursorPosition(cursor);
    else if (cursor == selectionStart)
        edit->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        edit->setSelection(selectionStart, selectionLength);
}

ScaleTexts TForm1::CurrentScaleTexts() const
{
    ScaleTexts t;
    t.LEx = TextOf(ELEx);
    t.LEy = TextOf(ELEy);
    t.x0 = TextOf(Ex0);
    t.y0 = TextOf(Ey0);
    t.term = Term();
    return t;
}

PictureRequest TForm1::CurrentPicture(Surface surface, bool caption) const
{
    return MakePictureRequest(surface, CurrentScaleTexts(), PromotedList(Term(), PlotList()), CBAlle->isChecked(),
                              CBAbleitung->isChecked(), caption);
}

void TForm1::PromoteTerm(const std::string& term)
{
    const std::vector<std::string> next = PromotedList(term, PlotList());
    QStringList kept;
    kept.reserve(qsizetype(next.size()));
    for (const std::string& n : next)
        kept.append(FromCp(n));
    ReplaceItems(kept);
}

std::string TForm1::ListFileName()
{
    return ListFileLocation(QCoreApplication::applicationFilePath().toLocal8Bit().toStdString());
}

// ---- life cycle ----

void TForm1::FormCreate()
{
    listFilePath_ = ListFileName();
    listFileSaved_ = false;
    closedByUser_ = false;
    // Left by a save that was killed; one still running in another copy of the program is younger.
    RemoveStaleTemporaryFiles(listFilePath_, 600);
    ListFileLoad load = LoadListFile(listFilePath_);
    keepListFile_ = load.state == ListFileState::TooLarge || load.state == ListFileState::Unreadable;
    if (keepListFile_) {
        ShowMessage("Die Listendatei \"" + PathForMessage(listFilePath_) +
                    "\" kann nicht geladen werden.\r" + load.error +
                    ".\rSie bleibt unver\xE4ndert und wird bei Programmende nicht \xFC" "berschrieben.");
        return;
    }
    if (load.state != ListFileState::Loaded)
        return;
    PlotListSet(load.lines);
}

void TForm1::FormPaint()
{
    // Runs at every paint of the whole window, so it must not cost much with a long list.
    auto isBlank = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char(' '); });
    };
    const int count = ComboBox1->count();
    int firstBlank = 0;
    while (firstBlank < count && !isBlank(ComboBox1->itemText(firstBlank)))
        ++firstBlank;
    if (firstBlank < count) {
        QStringList kept;
        for (int i = 0; i < count; ++i) {
            QString item = ComboBox1->itemText(i);
            if (!isBlank(item))
                kept.append(item);
        }
        ReplaceItems(kept);
    }
    if (IsBlank(Term()))
        SetTerm(PlotListCount() > 0 ? ToCp(ComboBox1->itemText(0)) : std::string(kDefaultTerm));
    // A command that put the focus elsewhere last (the secant window's start field) keeps it.
    if (isVisible() && !ComboBox1->hasFocus() && !FocusHeld()) {
        activateWindow();
        ComboBox1->setFocus(Qt::OtherFocusReason);
    }
}

bool TForm1::SaveListFile(std::string& error)
{
    if (keepListFile_)
        return true;
    if (listFilePath_.empty()) {
        error = "Es gibt keinen Ordner f\xFCr die Listendatei";
        return false;
    }
    // The configuration folder may not exist yet.
    return CreateParentFolders(listFilePath_, error) &&
           WriteFileAtomically(listFilePath_, EncodeListFile(PlotList()), error);
}

void TForm1::FormDestroy()
{
    if (listFileSaved_)
        return;
    listFileSaved_ = true;
    std::string error;
    if (SaveListFile(error))
        return;
    // Through a symbolic link, the file that could not be replaced is the one it points to.
    std::string text =
        "Die Liste kann nicht in \"" + PathForMessage(ResolvedPath(listFilePath_)) + "\" gespeichert werden";
    if (closedByUser_)
        ShowMessage(text + ".\r" + error + ".");
    else  // ended by a signal or the session: nobody may be there to close a box
        std::fprintf(stderr, "schaubild: %s: %s.\n", MessageToUtf8(text).c_str(),
                     Cp1252ToUtf8(error).c_str());
}

void TForm1::paintEvent(QPaintEvent* event)
{
    // A child repainting (focus moving between fields) also paints its part of this window;
    // only a paint of the whole window (shown, uncovered) tidies up and takes the focus.
    if (event->region().boundingRect().contains(rect()))
        FormPaint();
    QMainWindow::paintEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, also while other windows are open. The list
    // is saved now, while a failure can still be shown.
    closedByUser_ = true;
    FormDestroy();
    event->accept();
    QCoreApplication::quit();
}

void TForm1::Beenden1Click(QObject*)
{
    close();
}

void TForm1::MoveToTopLeft()
{
    // The corner of the area left to windows, not under a panel.
    const QRect area = AvailableArea(this);
    move(area.left(), area.top());
}

// ---- the drawing command and the input handlers ----

void TForm1::Schaubild1Click(QObject* Sender)
{
    DrawOnScreen(Surface::Screen);
    if (Sender == nullptr) {
        show();
        BringToFront(this);
    }
    // While the secant window is open every drawing shows the whole list, main window in the corner.
    if (Form4 && Form4->isVisible()) {
        CBAlle->setChecked(true);
        MoveToTopLeft();
        Form4->KeepOnTop();
    }
    Host().AnnounceDrawing();
}

void TForm1::ComboBox1KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Schaubild1Click(nullptr);
}

void TForm1::ComboBox1Click(QObject*)
{
    Schaubild1Click(nullptr);
}

void TForm1::ELExKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    std::string text = TextOf(ELEx);
    if (!IsPlainLength(text))
        return;
    SetTextOf(ELEy, text);
    Schaubild1Click(nullptr);
}

void TForm1::ELEyKeyDown(int key)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && IsPlainLength(TextOf(ELEy)))
        Schaubild1Click(nullptr);
}

void TForm1::Ex0KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Schaubild1Click(nullptr);
}

void TForm1::Ey0KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Schaubild1Click(nullptr);
}

void TForm1::CBAbleitungClick(QObject*)
{
    Schaubild1Click(nullptr);
}

void TForm1::CBAlleClick(QObject*)
{
    Schaubild1Click(nullptr);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Coming back to the term box selects its text, so that typing replaces the last term;
    // a click places the cursor, and closing a menu leaves an edit where it was.
    if (watched == ComboBox1 && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
            ComboBox1->lineEdit()->selectAll();
    }
    if (!IsEnter(event))
        return QMainWindow::eventFilter(watched, event);
    int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == ComboBox1 || watched == ComboBox1->lineEdit())
        ComboBox1KeyDown(key);
    else if (watched == ELEx)
        ELExKeyDown(key);
    else if (watched == ELEy)
        ELEyKeyDown(key);
    else if (watched == Ex0)
        Ex0KeyDown(key);
    else if (watched == Ey0)
        Ey0KeyDown(key);
    else
        return QMainWindow::eventFilter(watched, event);
    return true;
}

void CreateAllForms()
{
    // The designed widths fit this sans serif face; the wider one fontconfig picks would cut captions.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    InstallMainHost();
    Form1 = new TForm1();
    Form2 = new TForm2();
    Form3 = new TForm3();
    Form4 = new TForm4();
}
