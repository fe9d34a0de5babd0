#include "rendering/Surfaces.h"

#include "platform/Screen.h"
#include "evaluation/mathVell.h"
#include "mainwindow/Unit1.h"
#include "platform/Printer.h"
#include "rendering/Renderer.h"
#include "rendering/Unit2.h"

#include <QPushButton>
#include <cmath>

void FillBackground(TColor color, int height, int width, TCanvas& canvas)
{
    canvas.SetBrushColor(color);
    canvas.Rectangle(0, 0, width, height);
}

void StartGraph(TColor background)
{
    LastError.clear();
    Form1->PromoteTerm(Form1->Term());
    Form2->SetPictureScale(Form1->CurrentScaleTexts());
    Form2->Bx->move(Form2->width() - Form2->Bx->width(), 0);
    Form2->show();
    BringToFront(Form2);
    FillBackground(background, Form2->height(), Form2->width(), Form2->Canvas());
    Form2->ShowPicture();
    Form1->hide();
}

void PlotOnScreen(bool derivative, const std::string& plotLine, TPenStyle penStyle, TColor color,
                  int stepsPerCm, bool withText)
{
    if (derivative)
        color = clRed;
    else if (color == clBlack)
        color = clWhite;
    else if (color == clWhite)
        color = clBlack;
    DrawGraph(derivative, plotLine, Form2->Canvas(), penStyle, 1, color, 0, Form2->height(),
              Form2->width(), stepsPerCm, withText, Form1->CurrentScaleTexts());
    Form2->ShowPicture();
    Form1->hide();
}

void PlotOnPrinter(TPrinter& printer, bool derivative, const std::string& plotLine,
                   TPenStyle penStyle, int penWidth, bool withText)
{
    int w = printer.PageWidth();
    int h = printer.PageHeight();
    DrawGraph(derivative, plotLine, printer.Canvas(), penStyle, penWidth, clBlack,
              int(std::nearbyint(w * 0.1)), int(std::nearbyint(h * 0.4389)), int(std::nearbyint(w * 0.79)), 100,
              withText, Form1->CurrentScaleTexts());
}
