// The graph window's label with the point under the mouse, and its context menu.
#include "rendering/Unit2.h"

#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/QtText.h"
#include "rendering/PointText.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

void TForm2::CreatePointLabel()
{
    PointLabel = new QLabel(this);
    // Clicks and drags go through to the picture below.
    PointLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    PointLabel->setContentsMargins(4, 1, 4, 1);
    // Its own colours: the window turns black after the first copy.
    PointLabel->setAutoFillBackground(true);
    QPalette pal = PointLabel->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    PointLabel->setPalette(pal);
    PointLabel->hide();
    // Over the picture, under the markers and buttons.
    PointLabel->stackUnder(Button1);
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
}

void TForm2::SetPictureScale(const ScaleTexts& texts)
{
    // Reading the fields must not replace the message the drawing leaves.
    const std::string lastError = LastError;
    pictureScale_ = ReadScale(texts);
    LastError = lastError;
    if (PointLabel->isVisible())
        Image1MouseMove(lastMouse_.x(), lastMouse_.y());
}

void TForm2::Image1MouseMove(double x, double y)
{
    lastMouse_ = QPointF(x, y);
    PointLabel->setText(FromCp(PointText(x, y, width(), height(), pictureScale_)));
    PointLabel->adjustSize();
    PointLabel->move(0, height() - PointLabel->height());
    PointLabel->show();
}

void TForm2::Image1MouseLeave()
{
    PointLabel->hide();
}

void TForm2::contextMenuEvent(QContextMenuEvent* event)
{
    // The x the point label shows there, as precise as a pixel resolves.
    const std::string x0 = XText(event->pos().x(), width(), pictureScale_);
    QMenu menu(this);
    menu.addAction(QStringLiteral("Tangente ..."), this, [x0] {
        if (Form1)
            Form1->OpenTangent(x0);
    });
    menu.exec(event->globalPos());
}
