// "Schaubild drucken" to the default printer of a real spooler (a private cupsd of the test's own).
#include "tests/listwindow/PrivateCupsd.h"
#include "tests/support/Gui.h"

#include "mainwindow/Unit1.h"

#include <QAction>
#include <gtest/gtest.h>

using GraphPrint = SpoolerTest;

TEST_F(GraphPrint, OnePageGoesToTheDefaultPrinterWithoutAnyMessage)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    ResetMainWindow();
    Form1->Schaubilddrucken1Click(Form1->Schaubilddrucken1);
    EXPECT_TRUE(RecordedMessages().empty());
    auto jobs = cupsd_.Jobs();
    ASSERT_EQ(jobs.size(), 1u) << cupsd_.ErrorLog();
    const std::string& data = jobs[0].bytes;
    EXPECT_TRUE(data.rfind("%PDF", 0) == 0 || data.rfind("%!PS", 0) == 0) << data.substr(0, 16);
    EXPECT_GT(data.size(), 1000u);
    EXPECT_EQ(jobs[0].title, "");
}
