// Raw printing against a real spooler: a private cupsd that this test starts and stops.
#include "platform/RawPrint.h"
#include "tests/listwindow/PrivateCupsd.h"

#include <gtest/gtest.h>

using RawPrint = SpoolerTest;

TEST_F(RawPrint, SendsTheFirstLengthBytesAsOneNamedRawJob)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;

    const std::string text = "      x\xB2\r\n\f tail";
    // Six spaces, x, B2, CR, LF and FF make 11 bytes, so " tail" must be cut off. B2 alone is not
    // valid UTF-8 and must pass through unconverted.
    EXPECT_TRUE(PrintRawText(PrivateCupsd::kQueue, text.data(), 11));
    EXPECT_FALSE(PrintRawText("no-such-printer", text.data(), text.size()));
    EXPECT_FALSE(PrintRawText("", text.data(), text.size()));

    auto jobs = cupsd_.Jobs();
    ASSERT_EQ(jobs.size(), 1u) << cupsd_.ErrorLog();
    EXPECT_EQ(jobs[0].title, "My Document");
    EXPECT_EQ(jobs[0].bytes, "      x\xB2\r\n\f");
    // The two calls with a bad printer name must not have left a job either.
    EXPECT_EQ(cupsd_.JobCountOnServer(), 1);
}

TEST_F(RawPrint, DefaultPrinterGetsTheTextUnchanged)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    EXPECT_EQ(PrintToDefaultPrinter("\f"), TRawPrintResult::Printed);
    // The explicit length 5 keeps the NUL and what follows it; a conversion through a C string
    // would send just "a".
    EXPECT_EQ(PrintToDefaultPrinter(std::string("a\0b\r\n", 5)), TRawPrintResult::Printed);

    auto jobs = cupsd_.Jobs();
    ASSERT_EQ(jobs.size(), 2u) << cupsd_.ErrorLog();
    EXPECT_EQ(jobs[0].bytes, "\f");
    EXPECT_EQ(jobs[1].bytes, std::string("a\0b\r\n", 5));
}

TEST_F(RawPrint, WithoutDefaultPrinterOrServerNothingIsSent)
{
    // The server is running here but has no queue yet.
    EXPECT_EQ(PrintToDefaultPrinter("      x^2\r\n"), TRawPrintResult::NoPrinter);
    EXPECT_EQ(cupsd_.JobCountOnServer(), 0);
    EXPECT_TRUE(cupsd_.Jobs().empty());

    // A queue that is gone again leaves no default behind.
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    ASSERT_TRUE(cupsd_.RemoveQueue());
    EXPECT_EQ(PrintToDefaultPrinter("      x^2\r\n"), TRawPrintResult::NoPrinter);
    EXPECT_EQ(cupsd_.JobCountOnServer(), 0);

    // TearDown will call Stop again, which then finds no process and no folder left.
    cupsd_.Stop();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PrintToDefaultPrinter("      x^2\r\n"), TRawPrintResult::NoPrinter);
    EXPECT_FALSE(PrintRawText(PrivateCupsd::kQueue, "x", 1));
    // With the server gone both calls must give up quickly rather than hang in retries.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(RawPrint, AQueueThatRefusesJobsIsToldApartFromNoPrinter)
{
    std::string why;
    ASSERT_TRUE(cupsd_.AddDefaultQueue(why)) << why;
    // The queue remains the default, so the printer is found and the failure comes from the
    // refused job. PrintRawText returns plain false in either case.
    ASSERT_TRUE(cupsd_.RejectJobs());
    EXPECT_EQ(PrintToDefaultPrinter("      x^2\r\n"), TRawPrintResult::Refused);
    EXPECT_FALSE(PrintRawText(PrivateCupsd::kQueue, "x", 1));
    EXPECT_EQ(cupsd_.JobCountOnServer(), 0);
}
