// «Drucken» of the table of values against a private cupsd with a raw queue.
#include "analysis/TableWindow.h"

#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "tests/listwindow/PrivateCupsd.h"
#include "tests/support/Gui.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The tests work the real windows through their click handlers: a term goes into the main window,
// the table window is filled and computed, and its print button sends the result to the private
// cupsd. They then compare the bytes of the received job, or the messages shown when no job
// arrives. Form1, TableForm and the recorded messages are shared, so the main window is reset
// before each test. A queue has to be set up before the print click, and the table has to be
// finished by then.
class TablePrint : public SpoolerTest {
protected:
    void SetUp() override
    {
        SpoolerTest::SetUp();
        ResetMainWindow();
    }
    // A table of three rows of 1/x, computed.
    static void MakeTable()
    {
        Form1->SetTerm("1/x");
        Form1->Schaubild1Click(nullptr);
        Form1->Wertetabelle1Click(nullptr);
        // From -1 to 1 in steps of 1 gives the rows -1, 0 and 1. The middle one divides by zero,
        // so a single printout holds both computed rows and a failed one.
        SetTextOf(TableForm->EVon, "-1");
        SetTextOf(TableForm->EBis, "1");
        SetTextOf(TableForm->ESchritt, "1");
        TableForm->BBerechnenClick(nullptr);
        // qWaitFor keeps processing events while it polls, and gives up after a minute. A failed
        // ASSERT leaves only the helper it stands in, not the calling test.
        WaitForTable();
    }
    // The table is made beside the user-interface thread.
    static void WaitForTable() { ASSERT_TRUE(QTest::qWaitFor([] { return !TableForm->Busy(); }, 60000)); }
};

TEST_F(TablePrint, TheTableIsOneRawDocumentEndedByAFormFeed)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    MakeTable();
    TableForm->BDruckenClick(nullptr);

    const auto jobs = cupsd_.Jobs();
    // This has to be an ASSERT, because jobs[0] is read next.
    ASSERT_EQ(jobs.size(), 1u) << cupsd_.ErrorLog();
    EXPECT_EQ(jobs[0].title, "My Document");
    const std::string b = std::string(16, ' ');
    // 16 blanks, one byte for the dash and three blanks fill a column of 20 characters.
    const std::string dash = b + "\x97   ";
    // Each line has a margin of six blanks and ends in CR LF. Three columns of 20 with two gaps of
    // two blanks make 64, the length of the rule. The form feed follows the last CR LF directly.
    const std::string expected =
        "      Wertetabelle f(x)=1/x\r\n"
        "      \r\n"
        "      " + b + "x   " + "  " + std::string(13, ' ') + "f(x)   " + "  " + std::string(12, ' ') + "f'(x)   \r\n"
        "      " + std::string(64, '\x97') + "\r\n"
        "      " + std::string(13, ' ') + "-  1   " + "  " + std::string(13, ' ') + "-  1   " + "  "
            + std::string(13, ' ') + "-  1   \r\n"
        "      " + b + "0   " + "  " + dash + "  " + dash + "  Div. durch Null\r\n"
        "      " + b + "1   " + "  " + b + "1   " + "  " + std::string(13, ' ') + "-  1   \r\n"
        "\f";
    EXPECT_EQ(jobs[0].bytes, expected);
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(TablePrint, NothingPrintedIsReported)
{
    struct Case {
        const char* name;
        bool queue, rejecting;
        const char* reason;
    };
    for (const Case& c : {Case{"no default printer", false, false, "Es ist kein Drucker eingerichtet."},
                          Case{"refusing queue", true, true, "Der Drucker hat den Auftrag nicht angenommen."}}) {
        SCOPED_TRACE(c.name);
        std::string why;
        if (c.queue) {
            ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
        }
        if (c.rejecting) {
            ASSERT_TRUE(cupsd_.RejectJobs());
        }
        MakeTable();
        // Clearing after the table is made leaves only what the print click itself reports.
        ClearMessages();
        TableForm->BDruckenClick(nullptr);
        EXPECT_TRUE(cupsd_.Jobs().empty());
        EXPECT_EQ(RecordedMessages(),
                  std::vector<std::string>{std::string("Die Tabelle kann nicht gedruckt werden: ") + c.reason});
    }
}

TEST_F(TablePrint, AnEmptyTablePrintsNothing)
{
    std::string why;
    // With a working queue in place, a missing job can only come from the empty table, which the
    // step of 0 brings about.
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    Form1->Wertetabelle1Click(nullptr);
    SetTextOf(TableForm->ESchritt, "0");
    TableForm->BBerechnenClick(nullptr);
    WaitForTable();
    TableForm->BDruckenClick(nullptr);
    EXPECT_TRUE(cupsd_.Jobs().empty());
}
