#pragma once
// The graph window: a borderless window over the whole screen that shows the picture.
#include "rendering/Picture.h"
#include "rendering/PictureScale.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
class TCanvas;
class TQtCanvas;

// An image control: shows its picture, reports clicks.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);
    QImage Picture;
signals:
    // A left press and release without moving farther than the platform's drag distance.
    void clicked();
    // A left drag that went farther: from the press to where the mouse is now.
    void dragged(QPoint from, QPoint to);
protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressedAt_;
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

    // Zoom and pan. A step writes new texts into LEx, LEy, x0 and y0 and draws again what the
    // last drawing command drew; steps coming faster than pictures are drawn as one.
    struct ShownPicture {
        Surface surface = Surface::Screen;
        ScaleTexts texts;
        std::vector<std::string> list;
        bool wholeList = false;
        bool derivatives = false;
    };
    std::optional<ShownPicture> Shown;   // set by every drawing command
    ScaleTexts HomeTexts;                // the fields at the last drawing the user started (Pos1)
    // One wheel turn of `delta` eighths of a degree at (x, y): Shift zooms LEx only, Ctrl LEy only.
    void Image1MouseWheel(int delta, Qt::KeyboardModifiers modifiers, double x, double y);
    // The picture follows a drag from `from` to `to`; the texts are those at the drag's start.
    void Image1Drag(QPoint from, QPoint to);
    // Arrows, + and -, Pos1; false for any other key.
    bool FormKeyDown(int key);
    // Writes the texts' LEx, LEy, x0 and y0 into the fields; the picture follows.
    void TakeStep(const ScaleTexts& texts);
    // Draws the latest step now if one is waiting.
    void DrawPendingStep();
    // Before a step is drawn: the picture becomes a spare whose ground was laid while the last
    // one was drawn and shown; the last one's ground is laid again meanwhile on another thread.
    void TakeClearedPicture();
    bool StepPending() const { return stepPending_; }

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
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* event) override;
    // Right click: «Tangente ...» at the x under the mouse.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreatePointLabel();

    QImage spare_;                    // written by clearing_ until it is joined
    std::optional<QRgb> spareGround_;
    std::thread clearing_;
    std::unique_ptr<TQtCanvas> canvas_;
    PictureScale pictureScale_;
    QPointF lastMouse_;
    QTimer* stepTimer_ = nullptr;
    bool stepPending_ = false;
    int wheelRest_ = 0;
    std::optional<ScaleTexts> dragFrom_;
};

extern TForm2* Form2;
