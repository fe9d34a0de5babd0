// main() of the tests that need the windows: the offscreen platform, a comma as decimal mark,
// recorded message boxes, scripted file dialogs, and the four windows created as at start-up.
#include "tests/support/Gui.h"
#include "tests/support/SkipStatus.h"

#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"
#include "platform/Translations.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <deque>
#include <gtest/gtest.h>

namespace {
// Holds the scripted dialog answers: QueueFileDialogAnswer() appends, and the file dialog hook set
// in main() takes from the front.
std::deque<std::optional<std::string>>& Answers()
{
    static std::deque<std::optional<std::string>> a;
    return a;
}
} // namespace

std::vector<std::string>& RecordedMessages()
{
    static std::vector<std::string> m;
    return m;
}
void ClearMessages() { RecordedMessages().clear(); }
void QueueFileDialogAnswer(std::optional<std::string> answer) { Answers().push_back(std::move(answer)); }
std::vector<DialogCall>& DialogCalls()
{
    static std::vector<DialogCall> c;
    return c;
}
std::string U(const char* utf8) { return Utf8ToCp1252(utf8); }
void ProcessEvents()
{
    // Handling one event can post others, so a few passes let such follow-ups run too.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void ResetMainWindow()
{
    {
        // The blockers last to the end of this inner block, so unchecking the boxes emits no
        // signals, while the later steps signal as usual.
        QSignalBlocker a(Form1->CBAlle), b(Form1->CBAbleitung);
        Form1->CBAlle->setChecked(false);
        Form1->CBAbleitung->setChecked(false);
    }
    SetTextOf(Form1->ELEx, "1");
    SetTextOf(Form1->ELEy, "1");
    SetTextOf(Form1->Ex0, "0");
    SetTextOf(Form1->Ey0, "0");
    Form1->PlotListClear();
    Form1->SetTerm("x^2");
    Form1->move(318, 163);
    Form1->show();
    ProcessEvents();
    // Comes last so that messages raised by the steps above are dropped too. Queued dialog answers
    // and DialogCalls() are not reset here and carry over into the next test.
    ClearMessages();
}

int main(int argc, char** argv)
{
    // Must exist before any widget is created.
    QApplication app(argc, argv);
    LoadGermanQtTexts();
    SetDecimalMark(',');
    ShowMessageHook = [](const std::string& text) { RecordedMessages().push_back(text); };
    FileDialogHook = [](FileDialogKind kind, const std::string& dir, const std::string& name)
        -> std::optional<std::string> {
        // Recorded before the answer is looked up, so cancelled dialogs are logged as well.
        DialogCalls().push_back({kind == FileDialogKind::Save, dir, name});
        if (Answers().empty())
            return std::nullopt;
        // Copies the answer, because pop_front() destroys the element. With "a" and then nothing
        // queued, the first dialog returns "a", the second cancels, and a third finds the queue
        // empty and cancels too.
        auto a = Answers().front();
        Answers().pop_front();
        return a;
    };
    // Every test run starts without a list file.
    std::remove(TForm1::ListFileName().c_str());
    // Runs after the hooks are set, and before the tests because ResetMainWindow() dereferences
    // Form1.
    CreateAllForms();
    ::testing::InitGoogleTest(&argc, argv);
    return SkipAwareStatus(RUN_ALL_TESTS());
}
