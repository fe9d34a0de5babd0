#pragma once
// Plain text straight to the default printer, as raw print documents.
#include <cstddef>
#include <string>

enum class TRawPrintResult { Printed, NoPrinter, Refused };

// Sends the text, byte for byte, as one raw document to the default printer.
TRawPrintResult PrintToDefaultPrinter(const std::string& text);
// Sends the first `length` bytes as one raw document named "My Document" to the printer;
// true when the printer took all of them.
bool PrintRawText(const std::string& printerName, const char* text, std::size_t length);
