// "Drucken" of the list window against a real spooler: a private cupsd that this test starts.
#include "listwindow/Unit3.h"
#include "tests/listwindow/PrivateCupsd.h"
#include "tests/support/Gui.h"

#include <gtest/gtest.h>

// Fills the list window, presses its "Drucken" button and compares what reaches the spooler with
// the messages the window records. SpoolerTest supplies the server, cupsd_, on which a test sets
// up a queue or leaves it without one. That setup has to come before the press, and the jobs, logs
// and messages are read after it.
class ListPrint : public SpoolerTest {
protected:
    void SetUp() override
    {
        SpoolerTest::SetUp();
        ClearMessages();
    }
};

TEST_F(ListPrint, EveryLineIsARawDocumentOfItsOwnThenAFormFeed)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    Form3->SetMemoText("x^2\r\n\r\n");
    Form3->BDruckenClick(nullptr);

    auto jobs = cupsd_.Jobs();
    ASSERT_EQ(jobs.size(), 3u) << cupsd_.ErrorLog();
    // Two lines of text make three jobs: six blanks go before each line, the empty one included,
    // and the form feed is sent last on its own.
    const char* bytes[] = {"      x^2\r\n", "      \r\n", "\f"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(jobs[i].title, "My Document") << i;
        EXPECT_EQ(jobs[i].bytes, bytes[i]) << i;
    }
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(ListPrint, NothingPrintedIsReportedOncePerPress)
{
    struct Case {
        const char* name;
        bool queue, rejecting;
        const char* reason;
    };
    // The case without a queue runs first, because nothing in the loop takes the queue away again.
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
        ClearMessages();
        const std::string before = cupsd_.AccessLog();
        // Many lines: a refusing printer is asked once, not once per line.
        std::string text;
        for (int i = 0; i < 50; ++i)
            text += "x^" + std::to_string(i) + "\r\n";
        Form3->SetMemoText(text);
        Form3->BDruckenClick(nullptr);
        // Cutting off the log as it stood before the press leaves just the requests of this one.
        const std::string asked = cupsd_.AccessLog().substr(before.size());
        std::size_t requests = 0;
        for (std::size_t at = asked.find("Create-Job"); at != std::string::npos;
             at = asked.find("Create-Job", at + 1))
            ++requests;
        EXPECT_LE(requests, 1u) << asked;
        EXPECT_EQ(cupsd_.JobCountOnServer(), 0);
        EXPECT_TRUE(cupsd_.Jobs().empty());
        EXPECT_EQ(RecordedMessages(),
                  std::vector<std::string>{std::string("Die Liste kann nicht gedruckt werden: ") + c.reason});
    }
}
