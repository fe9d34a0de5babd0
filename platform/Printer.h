#pragma once
// One print job on the current (default) printer, without a dialog.
#include "platform/Canvas.h"
#include <memory>
#include <string>

class QPainter;
class QPrinter;
class TQtCanvas;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    // Begins a job; false (and nothing begun) when no job can be begun, `error` says why.
    bool BeginDoc(const std::string& title, std::string& error);
    // Begins a job that writes an A4 PDF file at `pdfPath` instead of printing.
    bool BeginDocToFile(const std::string& pdfPath, const std::string& title, std::string& error);
    void EndDoc();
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

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<TQtCanvas> canvas_;
};
