// "Schaubild speichern unter ...": the graph as a PNG, SVG or PDF file.
#include "mainwindow/GraphOutput.h"

#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/ListFile.h"
#include "platform/QtCanvas.h"
#include "platform/VectorCanvas.h"
#include "rendering/Surfaces.h"
#include "rendering/Unit2.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>

std::string LastPictureFolder;

namespace {

constexpr const char* kExtensions[] = {".png", ".svg", ".pdf"};

// The clipboard export's picture: white, curves black, derivatives red, 50 steps per cm.
void DrawWhitePicture(TCanvas& canvas, int width, int height)
{
    TakeScreenPen(canvas);
    DrawPicture(canvas, Form1->CurrentPicture(Surface::Clipboard, false), {0, width, height});
}

// The picture has few colours (nothing is smoothed): as a palette image it is a third of the
// data to compress. Null when there are more than 256 colours.
QImage Paletted(const QImage& rgb)
{
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setDevicePixelRatio(rgb.devicePixelRatio());
    out.setDotsPerMeterX(rgb.dotsPerMeterX());
    out.setDotsPerMeterY(rgb.dotsPerMeterY());
    QList<QRgb> table;
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = in[x] | 0xFF000000u;
            if (lastIndex < 0 || c != last) {
                lastIndex = int(table.indexOf(c));
                if (lastIndex < 0) {
                    if (table.size() == 256)
                        return {};
                    table.append(c);
                    lastIndex = int(table.size()) - 1;
                }
                last = c;
            }
            line[x] = uchar(lastIndex);
        }
    }
    out.setColorTable(table);
    return out;
}

bool PngBytes(std::string& bytes, std::string& error)
{
    const int w = Form2->width(), h = Form2->height();
    const qreal dpr = Form2->devicePixelRatioF();
    QImage image(QSize(qRound(w * dpr), qRound(h * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    {
        TQtCanvas canvas(&image);
        DrawWhitePicture(canvas, w, h);
    }
    // The clipboard's resolution, so that the pixels keep the picture's size when pasted; set
    // after drawing, since the image's resolution sizes the fonts drawn on it.
    const int dpm = qRound(dpr * 96 / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const QImage paletted = Paletted(image);
    if (!(paletted.isNull() ? image : paletted).save(&buffer, "PNG")) {
        error = "Das PNG-Bild kann nicht erzeugt werden";
        return false;
    }
    bytes.assign(data.constData(), std::size_t(data.size()));
    return true;
}

// The picture as it stands on paper, for worksheets: 16 x 12 true centimetres (a unit of LEx
// centimetres is LEx centimetres), sampled as the printer samples, black on white, grid and
// labels once, with the caption of "Schaubild drucken mit Text".
constexpr double kVectorUnitMm = 0.01;
constexpr int kVectorWidth = 16000, kVectorHeight = 12000;

TVectorCanvas VectorPicture()
{
    TVectorCanvas canvas(kVectorWidth, kVectorHeight, kVectorUnitMm);
    PictureRequest request = Form1->CurrentPicture(Surface::Paper, true);
    request.gridOnce = true;
    DrawPicture(canvas, request, {0, kVectorWidth, kVectorHeight});
    return canvas;
}

bool SvgBytes(std::string& bytes, std::string&)
{
    bytes = VectorPicture().Svg("Schaubild");
    return true;
}

bool PdfBytes(std::string& bytes, std::string&)
{
    bytes = VectorPicture().Pdf("Schaubild");
    return true;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::vector<std::string> PictureFilters()
{
    return {"PNG-Bild (*.png)", "SVG-Grafik (*.svg)", "PDF-Dokument (*.pdf)"};
}

std::optional<PictureFormat> FormatOfPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::nullopt;
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (int i = 0; i < 3; ++i)
        if (ext == kExtensions[i])
            return PictureFormat(i);
    return std::nullopt;
}

std::pair<std::string, PictureFormat> PicturePath(const std::string& chosen, int filter)
{
    if (auto format = FormatOfPath(chosen))
        return {chosen, *format};
    const int f = std::clamp(filter, 0, 2);
    return {chosen + kExtensions[f], PictureFormat(f)};
}

bool GraphFileBytes(PictureFormat format, std::string& bytes, std::string& error)
{
    KeepLastError keep;
    switch (format) {
    case PictureFormat::Png: return PngBytes(bytes, error);
    case PictureFormat::Svg: return SvgBytes(bytes, error);
    case PictureFormat::Pdf: return PdfBytes(bytes, error);
    }
    return false;
}

void TForm1::Schaubildspeichernunter1Click(QObject*)
{
    auto choice = RunFileDialog(FileDialogKind::Save, LastPictureFolder, "schaubild.png", PictureFilters());
    if (!choice)
        return;
    const auto [path, format] = PicturePath(choice->path, choice->filter);
    std::string bytes, error;
    if (!GraphFileBytes(format, bytes, error) || !WriteFileAtomically(path, bytes, error)) {
        ShowMessage(FileMessage(path, "kann nicht gespeichert werden", error));
        return;
    }
    LastPictureFolder = FolderOf(path);
}
