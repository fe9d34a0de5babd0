#include "platform/Printer.h"
#include "platform/QtCanvas.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <algorithm>

std::string TPrinter::OutputFile;
TCanvas* TPrinter::CanvasOverride = nullptr;

namespace {
constexpr const char* kNoPrinter = "Es ist kein Drucker eingerichtet.";
constexpr const char* kRefused = "Der Drucker hat den Auftrag nicht angenommen.";

// The page goes to the spooler as a PDF in the temporary folder; a full or unwritable folder is
// told as such, not as a printer that refused.
std::string SpoolFileError()
{
    // UTF-8, as every text of this class.
    return "Die Seite kann nicht in den Ordner für temporäre Dateien \"" + QDir::tempPath().toStdString() +
           "\" geschrieben werden (ist er voll?).";
}

// A PDF that was cut short has no end-of-file mark in its last bytes.
bool CompletePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
}
}

TPrinter::TPrinter() = default;

TPrinter::~TPrinter()
{
    Drop();
}

bool TPrinter::BeginDoc(const std::string& title, std::string& error)
{
    Drop();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    if (OutputFile.empty()) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            printer_.reset();
            error = kNoPrinter;
            return false;
        }
        // Qt's own printer engine hands the job over once painting ends and drops the
        // spooler's answer; so the page is made here and submitted below, where the answer
        // can be read. The page takes the queue's paper, margins and resolution.
        const QPrinter native(info, QPrinter::HighResolution);
        printer_->setResolution(native.resolution());
        printer_->setPageLayout(native.pageLayout());
        spoolFile_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/schaubild-XXXXXX.pdf");
        if (!spoolFile_->open()) {
            Drop();
            error = SpoolFileError();
            return false;
        }
        spoolFile_->close();
        printer_->setOutputFileName(spoolFile_->fileName());
        queue_ = info.printerName().toLocal8Bit().toStdString();
    } else {
        printer_->setOutputFileName(QString::fromLocal8Bit(OutputFile.c_str()));
    }
    return Begin(title, error);
}

bool TPrinter::Begin(const std::string& title, std::string& error)
{
    title_ = title;
    printer_->setDocName(QString::fromLocal8Bit(title.c_str()));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        Drop();
        error = kRefused;
        return false;
    }
    canvas_ = std::make_unique<TQtCanvas>(painter_.get());
    return true;
}

bool TPrinter::EndDoc(std::string& error)
{
    if (!painter_) {
        Drop();
        error = kRefused;
        return false;
    }
    canvas_.reset();
    const bool written = painter_->end();
    painter_.reset();
    bool printed = written;
    if (written && spoolFile_ && !CompletePdf(spoolFile_->fileName())) {
        Drop();
        error = SpoolFileError();
        return false;
    }
    if (written && spoolFile_) {
        const QByteArray media = printer_->pageLayout().pageSize().key().toLatin1();
        cups_option_t* options = nullptr;
        int count = cupsAddOption("media", media.constData(), 0, &options);
        const QByteArray file = spoolFile_->fileName().toLocal8Bit();
        printed = cupsPrintFile(queue_.c_str(), file.constData(), title_.c_str(), count, options) != 0;
        cupsFreeOptions(count, options);
    }
    Drop();
    if (!printed)
        error = kRefused;
    return printed;
}

void TPrinter::Drop()
{
    canvas_.reset();
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    printer_.reset();
    spoolFile_.reset();   // the page goes with the job, handed over or not
    queue_.clear();
    title_.clear();
}

int TPrinter::PageWidth() const { return printer_ ? printer_->width() : 0; }
int TPrinter::PageHeight() const { return printer_ ? printer_->height() : 0; }

TCanvas& TPrinter::Canvas() { return CanvasOverride ? *CanvasOverride : *canvas_; }
