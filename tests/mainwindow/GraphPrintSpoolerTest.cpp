// "Schaubild drucken" to the default printer of a real spooler (a private cupsd of the test's own).
#include "tests/listwindow/PrivateCupsd.h"
#include "tests/support/FullTemporaryFolder.h"
#include "tests/support/Gui.h"

#include "mainwindow/Unit1.h"

#include <QAction>
#include <QDir>
#include <gtest/gtest.h>

using GraphPrint = SpoolerTest;

namespace {
// The pages made for the spooler, left behind in the temporary folder.
QStringList SpoolFiles()
{
    // Compared before and after a print, so files already lying there from elsewhere do not
    // disturb the tests.
    return QDir(QDir::tempPath()).entryList({"schaubild-*.pdf"}, QDir::Files);
}
}

TEST_F(GraphPrint, OnePageGoesToTheDefaultPrinterWithoutAnyMessage)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    ResetMainWindow();
    const QStringList before = SpoolFiles();
    Form1->Schaubilddrucken1Click(Form1->Schaubilddrucken1);
    EXPECT_TRUE(RecordedMessages().empty());
    // The page file must be gone as soon as the click returns, even though the job may still be in
    // progress; Jobs is called only afterwards.
    EXPECT_EQ(SpoolFiles(), before);
    auto jobs = cupsd_.Jobs();
    ASSERT_EQ(jobs.size(), 1u) << cupsd_.ErrorLog();
    const std::string& data = jobs[0].bytes;
    // rfind with position 0 tests the beginning only. Either PDF or PostScript is accepted, and
    // the raw queue hands on what it was given.
    EXPECT_TRUE(data.rfind("%PDF", 0) == 0 || data.rfind("%!PS", 0) == 0) << data.substr(0, 16);
    // A bare header without a drawn page would be smaller than this.
    EXPECT_GT(data.size(), 1000u);
    EXPECT_EQ(jobs[0].title, "");
}

TEST_F(GraphPrint, AJobTheQueueRefusesIsReported)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    ASSERT_TRUE(cupsd_.RejectJobs());
    ResetMainWindow();
    const QStringList before = SpoolFiles();
    // Both menu items share one handler, which receives the item as its sender. Clearing the
    // messages each time makes the expected list hold exactly one entry per click.
    for (QAction* item : {Form1->Schaubilddrucken1, Form1->SchaubilddruckenmitText1}) {
        ClearMessages();
        Form1->Schaubilddrucken1Click(item);
        EXPECT_EQ(RecordedMessages(),
                  std::vector<std::string>{
                      "Das Schaubild kann nicht gedruckt werden: Der Drucker hat den Auftrag nicht angenommen."});
    }
    EXPECT_TRUE(cupsd_.Jobs().empty());
    // Jobs shows only what reached the backend; this count would also reveal a job that was
    // accepted and then failed.
    EXPECT_EQ(cupsd_.JobCountOnServer(), 0);
    EXPECT_EQ(SpoolFiles(), before);
}

// The queue accepts jobs here, unlike in the test above, so the lack of space is the one obstacle
// and the message has to name the folder.
TEST_F(GraphPrint, AFullTemporaryFolderIsToldAsSuchNotAsARefusingPrinter)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    ResetMainWindow();
    FullTemporaryFolder full;
    if (!full.Ready())
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    Form1->Schaubilddrucken1Click(Form1->Schaubilddrucken1);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    // FC and E4 are the single Latin-1 bytes for ü and ä; written as UTF-8 they would take two
    // bytes each and the comparison would fail.
    EXPECT_EQ(RecordedMessages()[0], "Das Schaubild kann nicht gedruckt werden: Die Seite kann nicht in den Ordner "
                                     "f\xFCr tempor\xE4re Dateien \"" + full.Path().toStdString() +
                                     "\" geschrieben werden (ist er voll?).");
    EXPECT_TRUE(cupsd_.Jobs().empty()) << "a cut page went to the printer";
    EXPECT_EQ(cupsd_.JobCountOnServer(), 0);
    // A partly written page must be deleted as well, or it would go on filling the folder.
    EXPECT_TRUE(full.Leftovers().isEmpty()) << full.Leftovers().join(' ').toStdString();
}
