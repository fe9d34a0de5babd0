#pragma once
// One print job on the current (default) printer, without a dialog.
#include "platform/Canvas.h"
#include <memory>
#include <string>

class QPainter;
class QPrinter;
class QTemporaryFile;
class TQtCanvas;

class TPrinter {
public:
    TPrinter();
    // A job that was begun but not ended is dropped, not printed.
    ~TPrinter();
    // Begins a job; false (and nothing begun) when no job can be begun, `error` says why.
    bool BeginDoc(const std::string& title, std::string& error);
    // Ends the job and hands it to the spooler; false when the page could not be made or the
    // spooler did not take it, `error` says why.
    bool EndDoc(std::string& error);
    bool Printing() const { return painter_ != nullptr; }
    // The printable page in printer pixels.
    int PageWidth() const;
    int PageHeight() const;
    TCanvas& Canvas();

    // When not empty, jobs go into this PDF file instead of the default printer (for tests).
    static std::string OutputFile;
    // When set, the page's drawing goes to this canvas (tests record it).
    static TCanvas* CanvasOverride;

private:
    bool Begin(const std::string& title, std::string& error);
    void Drop();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<TQtCanvas> canvas_;
    // The page as PDF until the spooler has it; none when printing to OutputFile.
    std::unique_ptr<QTemporaryFile> spoolFile_;
    std::string queue_;
    std::string title_;
};
