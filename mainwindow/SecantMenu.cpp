// The main menu's "Sekantenverfahren .." items: open the secant window.
#include "mainwindow/Unit1.h"

#include "platform/QtText.h"
#include "platform/Screen.h"
#include "platform/WindowPlace.h"
#include "secant/Unit4.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

void TForm1::Newton1Click(QObject*)
{
    PlotListClear();
    PlotListAdd(Term());
    Schaubild1Click(nullptr);
    MoveToTopLeft();
    CBAlle->setChecked(true);
    // Only the window's upper 200 pixels stand above the screen's lower edge; the rest would
    // lie beyond it, so the window is made that high, and it keeps inside the screen.
    const QRect area = AvailableArea(Form4);
    QRect frame = OuterFrame(Form4);
    frame.setTop(area.bottom() + 1 - 200);
    frame.setHeight(200);
    SetOuterFrame(Form4, FitInto(frame, area));
    Form4->show();
    HoldFocus(Form4->EStart1);
    if (Form4->RadioGroup1->ItemIndex() < 0)
        Form4->RadioGroup1->SetItemIndex(0);
}

void TForm1::Bespiel1Click(QObject*)
{
    SetTerm("x^2-3");
    PlotListClear();
    SetTextOf(ELEx, "1");
    SetTextOf(ELEy, "1");
    SetTextOf(Ex0, "0");
    SetTextOf(Ey0, "0");
    SetTextOf(Form4->EStart1, "1");
    SetTextOf(Form4->EStart2, "2");
    Form4->show();
    KeepInsideArea(Form4);
    BringToFront(Form4);
    Schaubild1Click(nullptr);
    Form4->KeepOnTop();
}
