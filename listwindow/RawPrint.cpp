/*
 * Printing does nothing here: text is discarded and PrintRawText always returns false.
 */
#include "listwindow/RawPrint.h"

void PrintToDefaultPrinter(const std::string&) {}
bool PrintRawText(const std::string&, const char*, std::size_t) { return false; }
