// The real message box (not the recording hook), offscreen on a 1024 x 768 screen.
#include "tests/support/Gui.h"

#include "platform/ListFile.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// googletest finds PrintTo through the namespace of the argument's type, so it stands in the
// global one beside QString and not in the unnamed one below. Failures then print readable text.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A copy of what the box showed, taken while it was open, since the box is gone when the checks
// run. The defaults of open, plain and wraps are the failing values, so a box that was not found
// cannot pass.
struct Seen {
    bool open = false;
    QString title;
    QString text;
    bool plain = false;
    bool wraps = true;
    int labelHeight = 0;
    int lineSpacing = 0;
    int widestLine = 0;
    int labelWidth = 0;
    QRect box;
    QStringList buttons;
};

// Shows the text in the real box, looks at it while it is open, then presses its button.
Seen Look(const std::string& cp1252Text)
{
    Seen seen;
    // The recording hook is taken out so that the real box opens, and put back once it has closed.
    auto hook = std::exchange(ShowMessageHook, nullptr);
    // ShowMessage does not return before the box is closed, so the look has to be scheduled first;
    // the timer fires inside the box's own event loop. Capturing seen by reference works because
    // Look is still waiting there.
    QTimer::singleShot(50, [&seen] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.open = true;
        seen.title = box->windowTitle();
        seen.box = box->frameGeometry();
        const auto labels = box->findChildren<QLabel*>();
        // With no label or several, the text fields keep their defaults and the callers' text
        // checks fail.
        if (labels.size() == 1) {
            const QLabel* label = labels.front();
            seen.text = label->text();
            seen.plain = label->textFormat() == Qt::PlainText;
            seen.wraps = label->wordWrap();
            seen.labelHeight = label->height();
            seen.labelWidth = label->width();
            const QFontMetrics metrics(label->font());
            seen.lineSpacing = metrics.lineSpacing();
            // The widest single line is what the label must have room for when it does not wrap.
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                seen.widestLine = std::max(seen.widestLine, metrics.horizontalAdvance(line));
        }
        QAbstractButton* ok = nullptr;
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            seen.buttons << b->text();
            ok = b;
        }
        // The box has to be closed either way, or ShowMessage would wait for ever.
        if (ok)
            ok->click();
        else
            box->reject();
    });
    ShowMessage(cp1252Text);
    ShowMessageHook = hook;
    return seen;
}

// The text of the message that `command` shows.
std::string MessageOf(const std::function<void()>& command)
{
    // The hook is in place here, so the command's message is recorded and no box opens.
    ResetMainWindow();
    command();
    EXPECT_EQ(RecordedMessages().size(), 1u);
    // The count check above does not stop the function, so an empty record must not reach back().
    return RecordedMessages().empty() ? std::string() : RecordedMessages().back();
}

TEST(MessageBox, EveryDesignedLineShowsAsOneLineInABoxOnTheScreen)
{
    struct Case { const char* name; std::string text; int lines; };
    // The texts come from the commands themselves, so a change to one of them is tested here too;
    // its line count then has to follow.
    const Case cases[] = {
        {"Gauss", MessageOf([] { Form1->Beispiel41Click(nullptr); }), 4},
        {"Liste", MessageOf([] { Form1->BeispielListe1Click(nullptr); }), 7},
        {"Hinweise", MessageOf([] { Form1->Hinweise1Click(nullptr); }), 20},
        {"copy", U("Dieser Auschnitt ist in der Zwischenablage und kann z.B. in Word eingefügt werden."), 1},
        {"one", "Es ist kein Fehler aufgetreten", 1},
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1024, 768));
    for (const Case& c : cases) {
        const Seen seen = Look(c.text);
        ASSERT_TRUE(seen.open) << c.name;
        QString expected = FromCp(c.text);
        // Messages break lines with \r, the label with \n.
        expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(seen.text, expected) << c.name;
        EXPECT_TRUE(seen.plain) << c.name;
        EXPECT_FALSE(seen.wraps) << c.name;
        // As many lines as designed, none of them cut.
        EXPECT_GE(seen.labelHeight, c.lines * seen.lineSpacing - 2) << c.name;
        // For 4 lines at a spacing of 15 the height must be at least 58 and below 75, so a line
        // that is cut or wrapped would show.
        EXPECT_LT(seen.labelHeight, (c.lines + 1) * seen.lineSpacing) << c.name;
        EXPECT_GE(seen.labelWidth, seen.widestLine) << c.name;
        EXPECT_TRUE(screen.contains(seen.box)) << c.name << " box " << seen.box.width() << "x"
                                               << seen.box.height();
        EXPECT_EQ(seen.title, QStringLiteral("Schaubild")) << c.name;
        EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")}) << c.name;
    }
}

TEST(MessageBox, ShowsMarkupAsTyped)
{
    // A label left to detect the format could take <b> as markup and swallow it. The literal is
    // split because the f after F6 is a hex digit.
    const std::string text = "/tmp/<b>fett</b>/liste.txt kann nicht ge\xF6" "ffnet werden";
    const Seen seen = Look(text);
    ASSERT_TRUE(seen.open);
    EXPECT_TRUE(seen.plain);
    EXPECT_EQ(seen.text, FromCp(text));
}

TEST(MessageBox, AFileNameShowsAsItIs)
{
    // The Omega is not in code page 1252, unlike the two umlauts, so a plain conversion of the
    // name would lose it.
    const Seen seen = Look(FileMessage("/home/u/\u03A9-Bild f\u00FCr \u00DCbung.png",
                                       "kann nicht gespeichert werden", "Zugriff verweigert"));
    ASSERT_TRUE(seen.open);
    EXPECT_EQ(seen.text, QString::fromUtf8("Die Datei \"/home/u/\u03A9-Bild f\u00FCr \u00DCbung.png\" "
                                           "kann nicht gespeichert werden.\nZugriff verweigert."));
}

// Wherever the main window stands, a box leaves its menu and its term row in sight.
TEST(MessageBox, BoxesLeaveTheMenuAndTheTermRowVisible)
{
    const std::string refused = "Die Liste kann nicht gedruckt werden: Der Drucker hat den Auftrag nicht angenommen.";
    // Fetched before the loop, because MessageOf resets the main window and would undo the
    // position set for a case.
    const std::string hints = MessageOf([] { Form1->Hinweise1Click(nullptr); });
    struct Case { const char* name; QPoint at; std::string text; } cases[] = {
        {"top left, Letzter Fehler", {0, 0}, "Es ist kein Fehler aufgetreten"},
        {"top left, refused print", {0, 0}, refused},
        {"top left, the notes", {0, 0}, hints},
        {"designed place", {318, 163}, refused},
        {"bottom of the screen", {318, 700}, refused},
        {"middle of the screen", {318, 360}, hints},
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        ResetMainWindow();
        Form1->move(c.at);
        Form1->show();
        Form1->activateWindow();
        ProcessEvents();
        const QRect frame = Form1->frameGeometry();
        const int termRowBottom = Form1->ComboBox1->mapToGlobal(QPoint(0, Form1->ComboBox1->height())).y();
        // The strip to keep free runs over the full width of the frame, from its title bar to the
        // lower edge of the term box. What lies below may be covered.
        const QRect kept(frame.topLeft(), QPoint(frame.right(), termRowBottom));
        const Seen seen = Look(c.text);
        ASSERT_TRUE(seen.open) << c.name;
        EXPECT_FALSE(seen.box.intersects(kept)) << c.name << ": box at " << seen.box.x() << "," << seen.box.y();
        EXPECT_TRUE(screen.contains(seen.box)) << c.name;
    }
}

TEST(MessageBox, ATextWiderThanTheScreenStaysOnTheScreen)
{
    // "Letzter Fehler" after a long term quotes the whole term.
    const std::string text = "Syntaxf. in " + std::string(3000, '1') + "+\r" + std::string(40, 'x');
    const Seen seen = Look(text);
    ASSERT_TRUE(seen.open);
    EXPECT_FALSE(seen.wraps);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(seen.box))
        << seen.box.width() << "x" << seen.box.height();
}

} // namespace
