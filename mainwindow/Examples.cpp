// The menu "Hilfe": built-in examples, notes, about text and the last error.
#include "mainwindow/Unit1.h"

#include "evaluation/mathVell.h"
#include "platform/Cp1252.h"
#include "platform/Dialogs.h"
#include "platform/QtText.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {
// The unit lengths go in as text, so a fraction such as "1/2" stands in the field as a user would
// type it. Callers fill the fields before Schaubild1Click, which draws from them.
void SetFields(const char* lex, const char* ley)
{
    SetTextOf(Form1->ELEx, lex);
    SetTextOf(Form1->ELEy, ley);
}

// Ex0 and Ey0 hold the point M in the middle of the picture. Only the examples that need a certain
// centre call this; the others leave both fields as the user set them.
void SetCentre(const char* x0, const char* y0)
{
    SetTextOf(Form1->Ex0, x0);
    SetTextOf(Form1->Ey0, y0);
}
} // namespace

// Sets both boxes, the term, the units and the centre, so no earlier input shapes this picture.
// The term is worked from the left: x/(x+1)/(x-1) is x/(x^2-1), with poles at -1 and 1.
void TForm1::Beispiel21Click(QObject*)
{
    MoveToTopLeft();
    CBAbleitung->setChecked(true);
    CBAlle->setChecked(false);
    SetTerm("x/(x+1)/(x-1)");
    SetFields("1", "1");
    SetCentre("0", "0");
    Schaubild1Click(nullptr);
    show();
    // The text speaks of a curve already in view, so it comes after drawing and show().
    ShowMessage(MessageLines({"Das Kästchen \"auch Ableitung\" ist aktiviert.",
                       "Sie sehen das Schaubild der Ableitung in roter Farbe."}));
}

void TForm1::Beispiel11Click(QObject*)
{
    CBAbleitung->setChecked(true);
    CBAlle->setChecked(false);
    // The factor 1/50 tames the exponential: at x = 5 the value is 148.4/50 * sin(5*Pi/2), about
    // 2.97, which at 2 cm per unit is nearly 6 cm high.
    SetTerm("1/50*exp(abs(x))*sin(Pi/2*x)");
    // The message below names these units as 0.5 cm and 2 cm; change both together.
    SetFields("1/2", "2");
    Schaubild1Click(nullptr);
    show();
    ShowMessage(MessageLines({"Die Längeneinheit auf der x-Achse ist nun 0,5 cm, auf der y-Achse 2cm.",
                       "Zuerst LEx ändern, dann erst -falls nötig- LEy!",
                       "(Bei Abschluß mit der Eingabetaste bei LEx wird LEy angepaßt)."}));
}

void TForm1::Beispiel31Click(QObject*)
{
    CBAbleitung->setChecked(true);
    CBAlle->setChecked(false);
    // The period is 1 and the poles lie at 0.5, 1.5 and so on, so with LEx = 2 one branch is 2 cm
    // wide.
    SetTerm("tan(Pi*x)");
    SetFields("2", "1/2");
    Schaubild1Click(nullptr);
    show();
}

void TForm1::Beispiel41Click(QObject*)
{
    // A sawtooth of period 2 that climbs from 0 towards 3 and drops at x = 4/3. It relies on int
    // rounding down: at x = -1 the inner term is -1/6, int gives -1, and the result is 3 * 5/6 =
    // 2.5. Cutting off the decimals would give -0.5 instead.
    SetTerm("3*(x/2+1/3-int(x/2+1/3))");
    CBAlle->setChecked(false);
    SetFields("1", "1");
    Schaubild1Click(nullptr);
    show();
    ShowMessage(MessageLines({"Die Gauß'sche Klammerfunktion heißt hier int(x).",
                       "Def.: int(x) = größte ganze Zahl kleiner oder gleich x.",
                       "Bsp.: int(4,9) = 4 und hier int(-4,1) = - 5.",
                       "          (In manchen Programmiersprachen schneidet int nur die "
                       "Nachkommastellen ab: int(-4.1) = -4.)"}));
}

void TForm1::BeispielListe1Click(QObject*)
{
    SetTerm("");
    // Checking the box can draw at once, here still with the previous list. The Schaubild1Click
    // further down is what shows the new terms, and it also draws when the box was already
    // checked.
    CBAlle->setChecked(true);
    PlotListClear();
    for (const char* line : {"x", "x^2", "x^3", "x^4", "x^5", "1/x", "1/x^2"})
        PlotListAdd(line);
    Schaubild1Click(nullptr);
    show();
    // The list window receives a copy of the plot list, so it is opened only after the list is
    // filled.
    Listebearbeiten1Click(nullptr);
    ShowMessage(MessageLines({"Das Kästchen \"Alle\" ist nun aktiviert.",
                       "Nun werden alle Funktionen der Liste gezeichnet.",
                       "Wenn Sie die Liste aufklappen sehen sie die Terme, deren Schaubilder hier gezeichnet sind.",
                       "Sie können einzelne Funktione auswählen und -\"Alle\" deaktiviert\"- einzeln zeigen.",
                       "",
                       "Über Menü  \"Datei|Liste...\" können Sie Funktionen hinzufügen oder entfernen",
                       "und Ihre Liste abspeichern."}));
}

void TForm1::Beispielabschnittweisedefiniert1Click(QObject*)
{
    SetTerm("");
    PlotListClear();
    // The interval uses a decimal comma and a semicolon between its ends. The pieces join without
    // a jump: at x = -1 both neighbours give 1, at x = 1 both give -1.
    for (const char* line : {"-1/x [-6,5;-1]", "-x [-1;1]", "-1/x [1;5,5]"})
        PlotListAdd(line);
    CBAlle->setChecked(true);
    Schaubild1Click(nullptr);
    show();
    Listebearbeiten1Click(nullptr);
    ShowMessage(MessageLines({"Hinter dem Funktionsterm kann das Intervall [a;b], auf dem ",
                       "die Funktion definiert ist, angegeben werden.",
                       "In der Liste sind die Abschnitte der Funktion angegeben."}));
}

// The poles are at 6 and 8, and the centre M(7|6) lies midway between them. At x = 7 the value is
// 7/1/(-1) + 5 = -2, eight units below M, which a y unit of 1/4 cm shrinks to 2 cm.
void TForm1::BeispielM751Click(QObject*)
{
    SetTerm("x/(x-6)/(x-8) + 5");
    CBAlle->setChecked(false);
    SetFields("1", "1/4");
    SetCentre("7", "6");
    Schaubild1Click(nullptr);
    show();
}

void TForm1::ber1Click(QObject*)
{
    ShowMessage(MessageLines({"Schaubild",
                       "Funktionsplotter für den Mathematikunterricht",
                       "",
                       "Zeichnet Funktionen, ihre Ableitungen und ganze Funktionslisten,",
                       "zeigt das Sekantenverfahren und die Regula Falsi Schritt für Schritt."}));
}

void TForm1::Hinweise1Click(QObject*)
{
    ShowMessage(MessageLines({"Bei Klick auf das Schaubild erscheint oder verschwindet das Menü.",
                       "",
                       "Beliebig viele Funktionen können gezeichnet werden. Siehe Liste.",
                       "Wenn Schaubild der Ableitung gewünscht: Kästchen aktivieren.",
                       "Die Längeneinheiten der x- und y-Achse bei LEx und LEy eingeben.",
                       "Soll O(0|0) nicht in der Mitte M(..|..) sein: Koordinaten von M ändern!",
                       "",
                       "Folgende Funktionen sind integriert.",
                       "",
                       "abs(x) wur(x)=sqrt(x) sgn(x)  Betrag,Wurzel,Signum",
                       "int(x) rou(x)=round(x) exp(x)  Gaußsche Klammerfunktion,Runde, e hoch x",
                       "ln(x)  lg(x)  lb(x)   nat. Logarithmus,10-Logarithmus, 2-Lograithmus",
                       "   trigonometrische Funktionen",
                       "sin(x) cos(x) tan(x) im Bogenmaß",
                       "si_(x) co_(x) ta_(x) im Gradmaß (Hier Zum Beispiel LEx=1/90)",
                       "       Arcus-Funktionen",
                       "atn(x) asn(x) acs(x) Ergebnis: Bogenmaß",
                       "at_(x) as_(x) ac_(x) Ergebnis: Gradmaß",
                       "",
                       "Weitere Funktionen gewünsch: Spezialversion anfordern bei."}));
    // No field is set first, so this draws whatever the user has entered.
    Schaubild1Click(nullptr);
}

void TForm1::LezterFehler1Click(QObject*)
{
    // Reading the message does not clear LastError; a second click shows the same text again.
    if (LastError.empty())
        ShowMessage("Es ist kein Fehler aufgetreten");
    else
        ShowMessage(MessageLines({"Ein ungültiger Funktionswert z.B. ln(-1) wird auf Null gesetzt.",
                           "Beim Schaubild berechnen wurde gemeldet:"}) + LastError);
}
