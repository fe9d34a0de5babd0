// The main menu's «Parameter ...»: the window that binds a letter of the terms to a value.
#include "mainwindow/Unit1.h"

#include "analysis/ParameterWindow.h"
#include "analysis/ToolPlaces.h"
#include "evaluation/mathVell.h"
#include "platform/Screen.h"
#include "platform/WindowPlace.h"
#include "rendering/Picture.h"
#include "rendering/ToolHost.h"
#include "rendering/Unit2.h"
#include "secant/Unit4.h"

#include <QCheckBox>

namespace {

// The picture again with the parameter's new value, as the last drawing command drew it. The
// main window keeps its visibility and the parameter window its focus, so that the slider
// goes on taking keys.
void RedrawForParameter()
{
    if (!Form2 || !Form2->isVisible())
        return;
    LastError.clear();
    Form1->PromoteTerm(Form1->Term());
    const ScaleTexts texts = Form1->CurrentScaleTexts();
    Form2->SetPictureScale(texts);
    PictureRequest request = MakePictureRequest(Surface::Screen, texts, Form1->PlotList(), Form1->CBAlle->isChecked(),
                                                Form1->CBAbleitung->isChecked(), false);
    request.sampleAhead = true;
    Form2->TakeClearedPicture();
    DrawPicture(Form2->Canvas(), request, {0, Form2->width(), Form2->height()});
    Form2->ShowPicture();
    // The windows that follow the drawing come up without taking the slider's keys.
    const KeepKeys keep;
    if (Form4 && Form4->isVisible())
        Form4->KeepOnTop();
    Host().AnnounceDrawing();
    if (ParameterForm && ParameterForm->isVisible())
        BringToFront(ParameterForm);
}

} // namespace

void TForm1::Parameter1Click(QObject*)
{
    // Made at the first use, so that the program starts with its four windows as before.
    if (!ParameterForm) {
        ParameterForm = new TParameterForm();
        ParameterForm->Redraw = RedrawForParameter;
    }
    if (!ParameterForm->isVisible()) {
        // Inside the screen, whatever its size, and beside the main window where there is room.
        const ToolRoom room{AvailableArea(this), isVisible() ? OuterFrame(this) : QRect(), QRect()};
        SetOuterFrame(ParameterForm, ParameterFrame(room, OuterFrame(ParameterForm).size()));
    }
    ParameterForm->show();
    BringToFront(ParameterForm);
}
