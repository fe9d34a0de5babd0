#include "platform/RawPrint.h"

#include <cups/cups.h>

namespace {
constexpr const char* kDocumentName = "My Document";
}

TRawPrintResult PrintToDefaultPrinter(const std::string& text)
{
    // cupsGetDefault's buffer belongs to libcups; keep a copy.
    const char* name = cupsGetDefault();
    std::string printer = name ? name : "";
    if (printer.empty())
        return TRawPrintResult::NoPrinter;
    return PrintRawText(printer, text.data(), text.size()) ? TRawPrintResult::Printed
                                                           : TRawPrintResult::Refused;
}

bool PrintRawText(const std::string& printerName, const char* text, std::size_t length)
{
    if (printerName.empty())
        return false;
    const char* name = printerName.c_str();
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name, kDocumentName, 0, nullptr);
    if (job == 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name, job, kDocumentName, CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // A job without a document would wait on the server until it times out.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 0);
        return false;
    }
    bool written = length == 0
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, text, length) == HTTP_STATUS_CONTINUE;
    // The server holds the bytes only once the document is finished.
    bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name) == IPP_STATUS_OK;
    if (!written || !finished)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 0);
    return written && finished;
}
