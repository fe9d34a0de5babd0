#pragma once
// The graph window: a borderless window over the whole screen that shows the picture.
#include "rendering/PictureScale.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class TCanvas;
class TQtCanvas;

// An image control: shows its picture, reports clicks.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);
    QImage Picture;
signals:
    void clicked();
protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    bool pressed_ = false;
};

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    TImage* Image1;
    TImage* Image2;
    QPushButton* Button1;   // marker 1, its top-left corner is the rectangle's
    QPushButton* Button2;   // marker 2, its bottom-right corner is the rectangle's
    QPushButton* Button3;   // copy
    QPushButton* Bx;
    QLabel* PointLabel;     // the point under the mouse; not part of the picture

    bool MenuHintShown = false;
    // A drag runs from a left-button press on a marker to the left button's release; the
    // grab point stays under the mouse.
    struct MarkerDrag {
        bool dragging = false;
        QPoint grab;
        void Down(Qt::MouseButton button, int x, int y);
        void Move(QPushButton* marker, int x, int y) const;
        void Up(Qt::MouseButton button);
    };
    MarkerDrag Drag1, Drag2;

    // The screen picture's canvas; the picture gets the window's size when first drawn on.
    TCanvas& Canvas();
    // When set, drawings go to this canvas instead (tests record them).
    TCanvas* CanvasOverride = nullptr;
    // Shows what was drawn so far.
    void ShowPicture();
    // The canvas the next drawing goes on with, as far as it exists (its pen shows in the
    // background's outline); nothing before the first drawing.
    const TCanvas* CurrentCanvas() const;

    // A drawing starts with these scale texts; the point under the mouse follows them.
    void SetPictureScale(const ScaleTexts& texts);
    void Image1MouseMove(double x, double y);
    void Image1MouseLeave();

    void FormCreate();
    void Image1Click(QObject* Sender);
    void BxClick(QObject* Sender);
    void Button1MouseDown(Qt::MouseButton button, int x, int y);
    void Button1MouseMove(int x, int y);
    void Button1MouseUp(Qt::MouseButton button);
    void Button2MouseDown(Qt::MouseButton button, int x, int y);
    void Button2MouseMove(int x, int y);
    void Button2MouseUp(Qt::MouseButton button);
    void Button3Click(QObject* Sender);
    void CopyExcerpt();
    // The rectangle (window coordinates) of the screen picture as the clipboard gets it: in the
    // picture's own pixels, with its pixel ratio; black where it leaves the picture.
    QImage PictureExcerpt(const QRect& rect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* event) override;
    // Right click: «Tangente ...» at the x under the mouse.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreatePointLabel();

    std::unique_ptr<TQtCanvas> canvas_;
    PictureScale pictureScale_;
    QPointF lastMouse_;
};

extern TForm2* Form2;
