/*
 * Gathers what the main window's fields hold into a PictureRequest and hands it to DrawPicture
 * with a canvas and an area. DrawOnScreen records its choice in Form2->Shown, and DrawStepOnScreen
 * later repeats that record with newer scale texts, so a step without an earlier drawing does
 * nothing. LastError is cleared before each screen drawing, so that a message found afterwards
 * belongs to it.
 */
#include "rendering/Surfaces.h"

#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Printer.h"
#include "platform/Screen.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"

#include <QCheckBox>
#include <QPushButton>
#include <cmath>

void StartGraph()
{
    LastError.clear();
    Form1->PromoteTerm(Form1->Term());
    Form2->SetPictureScale(Form1->CurrentScaleTexts());
    // Steps leave HomeTexts alone, so it still holds the scale of the last full drawing after any
    // zooming or panning.
    Form2->HomeTexts = Form1->CurrentScaleTexts();
    Form2->Bx->move(Form2->width() - Form2->Bx->width(), 0);
    Form2->show();
    BringToFront(Form2);
}

void DrawOnScreen(Surface surface)
{
    StartGraph();
    const PictureRequest request =
        MakePictureRequest(surface, Form1->CurrentScaleTexts(), Form1->PlotList(), Form1->CBAlle->isChecked(),
                           Form1->CBAbleitung->isChecked(), false);
    Form2->Shown = TForm2::ShownPicture{surface, request.texts, Form1->PlotList(), Form1->CBAlle->isChecked(),
                                        Form1->CBAbleitung->isChecked()};
    DrawPicture(Form2->Canvas(), request, {0, Form2->width(), Form2->height()}, [] {
        Form2->ShowPicture();
        Form1->hide();
    });
}

void DrawStepOnScreen()
{
    if (!Form2->Shown)
        return;
    TForm2::ShownPicture& shown = *Form2->Shown;
    // Just the four scale fields are taken over; the term, list and check boxes stay as recorded,
    // even if the main window has changed since.
    const ScaleTexts now = Form1->CurrentScaleTexts();
    shown.texts.LEx = now.LEx;
    shown.texts.LEy = now.LEy;
    shown.texts.x0 = now.x0;
    shown.texts.y0 = now.y0;
    // "Letzter Fehler" tells of the picture on the screen.
    LastError.clear();
    Form2->SetPictureScale(shown.texts);
    PictureRequest request =
        MakePictureRequest(shown.surface, shown.texts, shown.list, shown.wholeList, shown.derivatives, false);
    // Not shown half-drawn, so the grid needs drawing once only.
    request.gridLast = true;
    request.sampleAhead = true;
    // Comes before DrawPicture because it exchanges the image under the canvas.
    Form2->TakeClearedPicture();
    DrawPicture(Form2->Canvas(), request, {0, Form2->width(), Form2->height()});
    Form2->ShowPicture();
    if (HasHost()) {
        KeepKeys keep;
        Host().AnnounceDrawing();
    }
}

void DrawOnPaper(TPrinter& printer, const PictureRequest& request)
{
    const int w = printer.PageWidth();
    const int h = printer.PageHeight();
    // A page of 4000 by 6000 gives left 400, width 3160 and height 2633 (from 2633.4).
    DrawPicture(printer.Canvas(), request,
                {int(std::nearbyint(w * 0.1)), int(std::nearbyint(w * 0.79)), int(std::nearbyint(h * 0.4389))});
}

void TakeScreenPen(TCanvas& canvas)
{
    if (const TCanvas* screen = Form2->CurrentCanvas()) {
        canvas.SetPenColor(screen->PenColor());
        canvas.SetPenWidth(screen->PenWidth());
        canvas.SetPenStyle(screen->PenStyle());
    }
}
