#include "platform/Printer.h"
#include "platform/QtCanvas.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

std::string TPrinter::OutputFile;
TCanvas* TPrinter::CanvasOverride = nullptr;

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    EndDoc();
}

bool TPrinter::BeginDoc(const std::string& title, std::string& error)
{
    EndDoc();
    if (OutputFile.empty()) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            error = "Es ist kein Drucker eingerichtet.";
            return false;
        }
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromLocal8Bit(OutputFile.c_str()));
    }
    return Begin(title, error);
}

bool TPrinter::BeginDocToFile(const std::string& pdfPath, const std::string& title, std::string& error)
{
    EndDoc();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setOutputFileName(QString::fromLocal8Bit(pdfPath.c_str()));
    return Begin(title, error);
}

bool TPrinter::Begin(const std::string& title, std::string& error)
{
    printer_->setDocName(QString::fromLocal8Bit(title.c_str()));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        printer_.reset();
        error = "Der Drucker hat den Auftrag nicht angenommen.";
        return false;
    }
    canvas_ = std::make_unique<TQtCanvas>(painter_.get());
    return true;
}

void TPrinter::EndDoc()
{
    canvas_.reset();
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    printer_.reset();
}

int TPrinter::PageWidth() const { return printer_ ? printer_->width() : 0; }
int TPrinter::PageHeight() const { return printer_ ? printer_->height() : 0; }

TCanvas& TPrinter::Canvas() { return CanvasOverride ? *CanvasOverride : *canvas_; }
