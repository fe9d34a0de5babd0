/*
 * Runs the graph window: it owns the picture's pixels, brings them to the screen and copies
 * excerpts to the clipboard. Drawings go through Canvas(), which makes the image fit the window;
 * ShowPicture then ends the painting and asks Image1 to repaint. For steps, TakeClearedPicture
 * swaps in a spare image first and lets a thread clear the old one, which must be joined before
 * the spare is touched again. Mouse input arrives partly as TImage's signals and partly through
 * eventFilter, which also moves the two markers that bound the excerpt.
 */
#include "rendering/Unit2.h"

#include "platform/Screen.h"
#include "mainwindow/Unit1.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/QtCanvas.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEngine>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

TForm2* Form2 = nullptr;

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    // Qt then leaves out erasing the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The window's buffer under a widget painter, when rows of it may be written by a second painter
// of our own: a raster image, mapped from the widget by whole-pixel scale and offset.
static QImage* WindowBuffer(QWidget* widget, QPainter& p)
{
    QBackingStore* store = widget->window() ? widget->window()->backingStore() : nullptr;
    QPaintEngine* engine = p.paintEngine();
    // The painter may be directed elsewhere, as when a widget is grabbed into a pixmap; the buffer
    // counts only if the painter's engine really paints on it and it is an image in memory.
    if (!store || !engine || engine->type() != QPaintEngine::Raster || !store->paintDevice() ||
        engine->paintDevice() != store->paintDevice() || store->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const QTransform m = p.deviceTransform();
    auto whole = [](qreal v) { return v == std::floor(v); };
    // Rotation and shear are refused, and so are fractions: a ratio of 2 passes, 1.5 does not,
    // since a row of the widget would then not begin on a row of the buffer.
    if (m.type() > QTransform::TxScale || !whole(m.m11()) || !whole(m.m22()) || m.m11() < 1 || m.m22() < 1 ||
        !whole(m.dx()) || !whole(m.dy()))
        return nullptr;
    return static_cast<QImage*>(store->paintDevice());
}

// Rows of 32-bit pixels; the target's lines are written past the cache, as they are read only
// by whoever shows the window.
static void CopyRows(const uchar* from, qsizetype fromStride, uchar* to, qsizetype toStride, int width, int rows)
{
    for (int y = 0; y < rows; ++y) {
        const auto* s = reinterpret_cast<const quint32*>(from + y * fromStride);
        auto* d = reinterpret_cast<quint32*>(to + y * toStride);
        int x = 0;
#ifdef __SSE2__
        // The streaming store needs a target address divisible by 16, so single pixels go first:
        // an address ending in 8 takes two of them. The source may lie anywhere, as it is read
        // with an unaligned load.
        while (x < width && (reinterpret_cast<quintptr>(d + x) & 15))
            d[x] = s[x], ++x;
        for (; x + 4 <= width; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)));
#endif
        // The up to three pixels left over, or the whole row where SSE2 is not available.
        for (; x < width; ++x)
            d[x] = s[x];
    }
#ifdef __SSE2__
    // Streamed writes are weakly ordered; the fence completes them before any later write of this
    // thread can be seen.
    _mm_sfence();
#endif
}

void TImage::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (Picture.isNull())
        return;
    // With a clip of several rectangles (the point label over the picture) Qt blends span by
    // span, on other threads; one rectangle at a time it copies rows.
    const QRegion& region = e->region();
    // For many small rectangles the work per rectangle would outweigh the gain; the painter's own
    // clip already limits this single call to the region.
    if (region.rectCount() > 16) {
        p.drawImage(0, 0, Picture);
        return;
    }
    const qreal ratio = Picture.devicePixelRatio();
    QImage* buffer = WindowBuffer(this, p);
    const QTransform m = p.deviceTransform();
    // Copying raw rows needs the same format, four bytes a pixel, and a scale at which one picture
    // pixel falls on exactly one buffer pixel.
    const bool samePixels = buffer && buffer->format() == Picture.format() && Picture.depth() == 32 &&
                            m.m11() == ratio && m.m22() == ratio;
    for (const QRect& r : region) {
        if (samePixels) {
            // The picture's pixels are the window's: rows copied straight, half of them by a
            // second thread.
            const int dx = int(m.dx()), dy = int(m.dy());
            // The ratio is a whole number here, since it equals the scale WindowBuffer accepted,
            // so the casts lose nothing. The buffer's bounds are shifted into picture coordinates;
            // without the two intersections the rows could run past either image.
            const QRect source =
                QRect(int(r.x() * ratio), int(r.y() * ratio), int(r.width() * ratio), int(r.height() * ratio))
                    .intersected(Picture.rect())
                    .intersected(buffer->rect().translated(-dx, -dy));
            if (source.isEmpty())
                continue;
            const qsizetype fromStride = Picture.bytesPerLine(), toStride = buffer->bytesPerLine();
            const uchar* from = Picture.constBits() + source.top() * fromStride + source.left() * 4;
            uchar* to = buffer->bits() + (source.top() + dy) * toStride + (source.left() + dx) * 4;
            // Heights under 64 stay on this thread, where starting another would cost more than it
            // saves. An odd height gives the extra row to the lower part: 101 rows become 50 and
            // 51.
            const int upper = source.height() / 2;
            if (upper < 32) {
                CopyRows(from, fromStride, to, toStride, source.width(), source.height());
                continue;
            }
            std::thread other(CopyRows, from + upper * fromStride, fromStride, to + upper * toStride, toStride,
                              source.width(), source.height() - upper);
            CopyRows(from, fromStride, to, toStride, source.width(), upper);
            // The thread reads Picture and writes the window's buffer, so it has to finish before
            // painting goes on.
            other.join();
            continue;
        }
        const QPointF at(r.topLeft());
        // drawImage takes its source rectangle in the image's own pixels, while the target point
        // is in widget coordinates.
        const QRectF source(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        if (!buffer || r.height() < 64) {
            p.setClipRect(r);
            p.drawImage(at, Picture, source);
            continue;
        }
        // A large picture is copied in two halves at once: the lower one by a painter of its own
        // on the buffer's lower rows.
        const int middle = r.top() + r.height() / 2;
        // The buffer row on which the widget's middle line falls. If it lies outside the buffer,
        // or on its first row, there are no two parts to share out and one painter does it all.
        const int firstRow = int(m.map(QPointF(0, middle)).y());
        if (firstRow <= 0 || firstRow >= buffer->height()) {
            p.setClipRect(r);
            p.drawImage(at, Picture, source);
            continue;
        }
        // bottom() is the last row inside the rectangle, hence the + 1: top 0 and height 101 give
        // middle 50 and a lower part of 51 rows.
        const QRect lower(r.left(), middle, r.width(), r.bottom() - middle + 1);
        const qsizetype stride = buffer->bytesPerLine();
        // A view on the buffer's memory that owns no pixels. It gives the second painter a paint
        // device of its own, as two painters cannot be active on one image.
        QImage rows(buffer->bits() + firstRow * stride, buffer->width(), buffer->height() - firstRow, stride,
                    buffer->format());
        const QImage& picture = Picture;
        std::thread other([&rows, &picture, m, firstRow, lower, at, source] {
            QPainter q(&rows);
            // Row 0 of the view is the buffer's firstRow, so everything moves up by that much:
            // with firstRow 300, buffer row 310 becomes row 10.
            q.setTransform(m * QTransform::fromTranslate(0, -firstRow));
            q.setClipRect(lower);
            q.drawImage(at, picture, source);
        });
        // This clip ends at the row before middle, where the other painter's begins, so the two
        // never write the same row. Both are given the same source and position, which keeps the
        // halves in line.
        p.setClipRect(QRect(r.left(), r.top(), r.width(), middle - r.top()));
        p.drawImage(at, Picture, source);
        // The thread holds references to rows and Picture, so it must end before rows goes out of
        // scope.
        other.join();
    }
}

void TImage::mousePressEvent(QMouseEvent* e)
{
    // A press of another button resets this, so it also breaks off a left press under way.
    pressed_ = e->button() == Qt::LeftButton;
    dragging_ = false;
    pressedAt_ = e->position().toPoint();
}

void TImage::mouseMoveEvent(QMouseEvent* e)
{
    // The buttons held now are asked as well, so a release that never arrived here does not leave
    // a drag running.
    if (!pressed_ || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint at = e->position().toPoint();
    // Once set it stays set until the release, so bringing the mouse back to where it was pressed
    // does not turn the drag into a click.
    if (!dragging_ && (at - pressedAt_).manhattanLength() > QApplication::startDragDistance())
        dragging_ = true;
    if (dragging_)
        emit dragged(pressedAt_, at);
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    if (pressed_ && !dragging_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    if (e->button() == Qt::LeftButton) {
        pressed_ = false;
        dragging_ = false;
    }
}

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Schaubild"));
    setFont(PixelFont("MS Sans Serif", 11));
    // Siblings made later lie above earlier ones, so Image1 comes first and stays beneath the
    // markers and buttons.
    Image1 = new TImage(this);
    Image2 = new TImage(this);
    Image2->setGeometry(248, 0, 105, 105);
    Image2->hide();
    Button1 = new QPushButton(QString::fromUtf8("° links oben"), this);
    Button1->setGeometry(56, 80, 73, 25);
    Button2 = new QPushButton(QStringLiteral("Rechst unten ."), this);
    Button2->setGeometry(640, 480, 75, 25);
    Button3 = new QPushButton(QStringLiteral("Kopieren in die Zwischenablage"), this);
    Button3->setGeometry(-8, 0, 187, 25);
    Bx = new QPushButton(QStringLiteral("X"), this);
    Bx->setGeometry(472, 8, 16, 16);
    for (QPushButton* b : {Button1, Button2, Button3})
        b->hide();
    for (QPushButton* b : {Button1, Button2, Button3, Bx}) {
        b->setFocusPolicy(Qt::NoFocus);
        // The markers' "°" and "." must reach their corners: no inner padding.
        b->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    }
    // The markers are moved by their raw mouse events, which eventFilter takes before the buttons
    // see them.
    Button1->installEventFilter(this);
    Button2->installEventFilter(this);
    CreatePointLabel();
    connect(Image1, &TImage::clicked, this, [this] { Image1Click(Image1); });
    connect(Image1, &TImage::dragged, this, [this](QPoint from, QPoint to) { Image1Drag(from, to); });
    connect(Bx, &QPushButton::clicked, this, [this] { BxClick(Bx); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(Button3); });
    FormCreate();
}

TForm2::~TForm2()
{
    // Destroying a thread that is still joinable ends the program, and this one writes into
    // spare_, which is a member too.
    if (clearing_.joinable())
        clearing_.join();
}

void TForm2::FormCreate()
{
    // Light grey until the first copy, black from then on; seen only around a copy.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    setGeometry(QGuiApplication::primaryScreen()->geometry());
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // Closed by the desktop (Alt+F4): never leave the program without a visible window.
    event->accept();
    if (!Form1->isVisible()) {
        Form1->show();
        BringToFront(Form1);
    }
}

void TForm2::resizeEvent(QResizeEvent*)
{
    Image1->setGeometry(0, 0, width(), height());
}

TCanvas& TForm2::Canvas()
{
    if (CanvasOverride)
        return *CanvasOverride;
    // The picture has the window's size in the screen's own pixels, so a high-resolution
    // screen shows it sharp rather than scaled up.
    QSize size = Image1->size();
    const qreal ratio = Image1->devicePixelRatioF();
    // A changed window size or a move to a screen of another ratio starts a new white picture;
    // what was drawn is lost. A window of 1920 by 1080 at ratio 1.5 gets 2880 by 1620 pixels.
    if (!canvas_ || Image1->Picture.deviceIndependentSize() != QSizeF(size) ||
        Image1->Picture.devicePixelRatio() != ratio) {
        // The canvas works on this image, so it goes before the image is replaced.
        canvas_.reset();
        Image1->Picture = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
        Image1->Picture.setDevicePixelRatio(ratio);
        Image1->Picture.fill(Qt::white);
        canvas_ = std::make_unique<TQtCanvas>(&Image1->Picture);
    }
    return *canvas_;
}

void TForm2::TakeClearedPicture()
{
    if (CanvasOverride)
        return;
    Canvas();   // the picture has the window's size
    // From here on spare_ is read and may be replaced, so the last clearing has to be over.
    if (clearing_.joinable())
        clearing_.join();
    // Without one known ground colour there is nothing to prepare, and the drawing goes on in the
    // present picture.
    const std::optional<QRgb> ground = canvas_->KnownGround();
    if (!ground)
        return;
    QImage& picture = Image1->Picture;
    // True on the first call and after a change of size, ratio or ground: the spare is then filled
    // whole, here and now. Otherwise the thread of the previous call has already cleared it.
    if (spare_.size() != picture.size() || spare_.format() != picture.format() ||
        spare_.devicePixelRatio() != picture.devicePixelRatio() || spareGround_ != ground) {
        spare_ = QImage(picture.size(), picture.format());
        spare_.setDevicePixelRatio(picture.devicePixelRatio());
        spare_.fill(*ground);
        spareGround_ = ground;
    }
    // The tiles tell where the outgoing picture was drawn on, so they are taken before the swap;
    // clearing just those is enough to restore its ground.
    TDrawnTiles drawn = canvas_->TakeDrawnTiles();
    // Painting must have ended before the pixels change places. The swap exchanges the contents of
    // the two QImage objects, so the canvas's pointer to Image1->Picture stays valid.
    canvas_->End();
    picture.swap(spare_);
    // The canvas still knows the old pixels; this tells it that the new ones already hold the
    // plain ground.
    canvas_->AssumeGround(*ground);
    // Detached here, so the other thread writes only what no one else sees.
    uchar* bits = spare_.bits();
    const qsizetype stride = spare_.bytesPerLine();
    const int w = spare_.width(), h = spare_.height();
    // The thread works on raw pointers into spare_, so spare_ must not be replaced, swapped or
    // freed until it is joined. The tiles are moved in and belong to the thread.
    clearing_ = std::thread([bits, stride, w, h, drawn = std::move(drawn), rgb = *ground] {
        ClearDrawnTiles(bits, stride, w, h, drawn, rgb);
    });
}

const TCanvas* TForm2::CurrentCanvas() const
{
    return CanvasOverride ? CanvasOverride : canvas_.get();
}

void TForm2::ShowPicture()
{
    // Ends painting on the image before paintEvent reads it; update() just schedules that repaint.
    if (canvas_)
        canvas_->End();
    Image1->update();
}

void TForm2::Image1Click(QObject*)
{
    if (Form1->isVisible()) {
        Form1->hide();
        // The keys come to the picture, for zooming and panning.
        activateWindow();
    } else {
        Form1->show();
        BringToFront(Form1);
    }
}

void TForm2::BxClick(QObject*)
{
    Form1->show();
    Form1->MoveToTopLeft();
    BringToFront(Form1);
    if (!MenuHintShown) {
        ShowMessage(Utf8ToCp1252("Das Menü wird mit \"KLick auf beliebige Stelle des Schaubildes\" "
                                 "an der alten Stelle eingeblendet."));
        MenuHintShown = true;
    }
}

void TForm2::MarkerDrag::Down(Qt::MouseButton button, int x, int y)
{
    if (button == Qt::LeftButton) {
        dragging = true;
        grab = QPoint(x, y);
    }
}

void TForm2::MarkerDrag::Move(QPushButton* marker, int x, int y) const
{
    // x and y are relative to the marker, so the difference to the grab point is the way still to
    // go: grabbed at 10, mouse at 15, a marker at 56 moves to 61 and has the mouse at 10 again.
    if (dragging)
        marker->move(marker->x() + x - grab.x(), marker->y() + y - grab.y());
}

void TForm2::MarkerDrag::Up(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        dragging = false;
}

void TForm2::Button1MouseDown(Qt::MouseButton button, int x, int y) { Drag1.Down(button, x, y); }
void TForm2::Button1MouseMove(int x, int y) { Drag1.Move(Button1, x, y); }
void TForm2::Button1MouseUp(Qt::MouseButton button) { Drag1.Up(button); }
void TForm2::Button2MouseDown(Qt::MouseButton button, int x, int y) { Drag2.Down(button, x, y); }
void TForm2::Button2MouseMove(int x, int y) { Drag2.Move(Button2, x, y); }
void TForm2::Button2MouseUp(Qt::MouseButton button) { Drag2.Up(button); }

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1) {
        if (event->type() == QEvent::MouseMove) {
            const QPointF p = static_cast<QMouseEvent*>(event)->position();
            Image1MouseMove(p.x(), p.y());
        } else if (event->type() == QEvent::Leave) {
            Image1MouseLeave();
        } else if (event->type() == QEvent::MouseButtonPress) {
            // Forgets the texts an earlier drag began with, so that the next drag starts from the
            // current ones.
            dragFrom_.reset();
        } else if (event->type() == QEvent::Wheel) {
            auto* e = static_cast<QWheelEvent*>(event);
            const QPoint delta = e->angleDelta();
            // A turn reported along x alone counts as well, as happens when a modifier key turns
            // the wheel sideways.
            Image1MouseWheel(delta.y() != 0 ? delta.y() : delta.x(), e->modifiers(), e->position().x(),
                             e->position().y());
            return true;
        }
        // Apart from the wheel, events are passed on, since TImage needs them for its clicks and
        // drags.
        return QWidget::eventFilter(watched, event);
    }
    bool first = watched == Button1;
    if (!first && watched != Button2)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        QPoint p = e->position().toPoint();
        first ? Button1MouseDown(e->button(), p.x(), p.y()) : Button2MouseDown(e->button(), p.x(), p.y());
        // Returning true keeps the event from the button, which therefore neither looks pressed
        // nor emits clicked.
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        QPoint p = e->position().toPoint();
        first ? Button1MouseMove(p.x(), p.y()) : Button2MouseMove(p.x(), p.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        first ? Button1MouseUp(e->button()) : Button2MouseUp(e->button());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // Qt sends this in place of the second press, so a double click starts no second drag.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TForm2::Button3Click(QObject*)
{
    // An empty or inverted rectangle copies nothing; the markers stay for another try.
    if (Button2->x() + Button2->width() <= Button1->x() || Button2->y() + Button2->height() <= Button1->y())
        return;
    // Hidden buttons keep their geometry, from which CopyExcerpt reads the rectangle.
    Button1->hide();
    Button2->hide();
    Button3->hide();
    CopyExcerpt();
}

QImage TForm2::PictureExcerpt(const QRect& rect)
{
    if (canvas_)
        canvas_->End();
    const QImage& picture = Image1->Picture;
    const qreal ratio = picture.isNull() ? 1.0 : picture.devicePixelRatio();
    auto px = [ratio](int v) { return int(std::lround(v * ratio)); };
    // Both edges are rounded, not the width, so neighbouring excerpts meet without gap or overlap.
    // The - 1 is there because this QRect constructor includes its second corner: at ratio 1.5,
    // left 3 and width 5 give edges 5 and 12, so columns 5 to 11.
    const QRect source(QPoint(px(rect.left()), px(rect.top())),
                       QPoint(px(rect.left() + rect.width()) - 1, px(rect.top() + rect.height()) - 1));
    // Pixel for pixel; QImage::copy fills what lies outside the picture with black.
    QImage excerpt = picture.isNull() ? QImage(source.size(), QImage::Format_RGB32) : picture.copy(source);
    // A QImage made from a size alone has undefined pixels.
    if (picture.isNull())
        excerpt.fill(Qt::black);
    excerpt.setDevicePixelRatio(ratio);
    if (ratio != 1) {
        // Pasted elsewhere, the finer pixels keep the excerpt's size.
        const int dpm = qRound(ratio * 96 / 0.0254);
        excerpt.setDotsPerMeterX(dpm);
        excerpt.setDotsPerMeterY(dpm);
    }
    return excerpt;
}

void TForm2::CopyExcerpt()
{
    if (canvas_)
        canvas_->End();
    // Image2 takes Image1's place while the excerpt is presented; the last two lines change them
    // back.
    PointLabel->hide();
    Image1->hide();
    Image2->show();
    int left = Button1->x();
    int top = Button1->y();
    int right = Button2->x() + Button2->width();
    int bottom = Button2->y() + Button2->height();
    int w = right - left;
    int h = bottom - top;
    // With the markers where the constructor puts them, the excerpt runs from (56, 80) to (715,
    // 505), so it is 659 by 425. An empty rectangle leaves the clipboard as it was.
    if (w > 0 && h > 0) {
        Image2->setGeometry(0, 0, w, h);
        QImage excerpt = PictureExcerpt(QRect(left, top, w, h));
        Image2->Picture = excerpt;
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::black);
        setPalette(pal);
        QGuiApplication::clipboard()->setImage(excerpt);
        Image2->update();
        ShowMessage(Utf8ToCp1252("Dieser Auschnitt ist in der Zwischenablage und kann z.B. in Word "
                                 "eingefügt werden."));
    }
    Image1->show();
    Image2->hide();
}
