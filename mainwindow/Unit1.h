#pragma once
// The main window "Eingabe": term box with the plot list, scale fields, check boxes, main menu.
#include "rendering/Picture.h"

#include <QMainWindow>
#include <QStringList>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls
    QLabel* Label1;
    QComboBox* ComboBox1;
    QLabel* Label2;
    QLineEdit* ELEx;
    QLabel* Label3;
    QLineEdit* ELEy;
    QLabel* Label4;
    QLineEdit* Ex0;
    QLabel* Label5;
    QLineEdit* Ey0;
    QLabel* Label6;
    QCheckBox* CBAbleitung;
    QCheckBox* CBAlle;

    // Main menu
    QMenu* Datei1;
    QAction* Listebearbeiten1;
    QAction* N1;
    QAction* Beenden1;
    QAction* Schaubild1;
    QMenu* Drucken1;
    QAction* Schaubilddrucken1;
    QAction* SchaubilddruckenmitText1;
    QAction* SchaubildinZwischenablagefrWordetc1;
    QAction* N3;
    QAction* Schaubildspeichernunter1;
    QMenu* Hilfe1;
    QAction* Beispiel21;
    QAction* Beispiel11;
    QAction* Beispiel31;
    QAction* Beispiel41;
    QAction* BeispielListe1;
    QAction* Beispielabschnittweisedefiniert1;
    QAction* BeispielM751;
    QAction* N2;
    QAction* ber1;
    QAction* Hinweise1;
    QAction* LezterFehler1;
    QMenu* Sekantenverfahren1;
    QAction* Newton1;
    QAction* Bespiel1;
    QAction* BesonderePunkte1;
    QAction* Wertetabelle1;
    QAction* Schnittpunkte1;
    QAction* Tangente1;
    QAction* Parameter1;
    QAction* Integral1;

    // The term box's text, code page 1252.
    std::string Term() const;
    void SetTerm(const std::string& text);

    // The plot list is the term box's item list. None of these change the box's text.
    std::vector<std::string> PlotList() const;
    int PlotListCount() const;
    void PlotListClear();
    void PlotListAdd(const std::string& line);
    void PlotListSet(const std::vector<std::string>& lines);

    // LEx, LEy, x0, y0 and the term box as they read now.
    ScaleTexts CurrentScaleTexts() const;
    // The picture the current choice of curves gives on that surface, with the list as the next
    // drawing promotes it (the real list is not changed).
    PictureRequest CurrentPicture(Surface surface, bool caption) const;

    void PromoteTerm(const std::string& term);
    static std::string ListFileName();
    // Writes the plot list into the list file found at start; false with the reason when it
    // cannot. A list file that exists but was not loaded is left alone.
    bool SaveListFile(std::string& error);

    // Handlers. Sender is the menu item or control, or nullptr when run from code.
    void FormCreate();
    void FormPaint();
    void FormDestroy();
    void Beenden1Click(QObject* Sender);
    void Schaubild1Click(QObject* Sender);
    void ComboBox1KeyDown(int key);
    void ComboBox1Click(QObject* Sender);
    void ELExKeyDown(int key);
    void ELEyKeyDown(int key);
    void Ex0KeyDown(int key);
    void Ey0KeyDown(int key);
    void CBAbleitungClick(QObject* Sender);
    void CBAlleClick(QObject* Sender);

    // List window (listwindow)
    void Listebearbeiten1Click(QObject* Sender);
    // Secant window (secant)
    void Newton1Click(QObject* Sender);
    void Bespiel1Click(QObject* Sender);
    // Special points and table of values (analysis)
    void BesonderePunkte1Click(QObject* Sender);
    void Wertetabelle1Click(QObject* Sender);
    void Schnittpunkte1Click(QObject* Sender);
    void Tangente1Click(QObject* Sender);
    // «Tangente ...» with «x0» set to that text (the graph window's context menu).
    void OpenTangent(const std::string& x0);
    void Parameter1Click(QObject* Sender);
    void Integral1Click(QObject* Sender);
    // Printing and clipboard
    void Schaubilddrucken1Click(QObject* Sender);
    void SchaubildinZwischenablagefrWordetc1Click(QObject* Sender);
    void Schaubildspeichernunter1Click(QObject* Sender);
    // Examples and help
    void Beispiel21Click(QObject* Sender);
    void Beispiel11Click(QObject* Sender);
    void Beispiel31Click(QObject* Sender);
    void Beispiel41Click(QObject* Sender);
    void BeispielListe1Click(QObject* Sender);
    void Beispielabschnittweisedefiniert1Click(QObject* Sender);
    void BeispielM751Click(QObject* Sender);
    void ber1Click(QObject* Sender);
    void Hinweise1Click(QObject* Sender);
    void LezterFehler1Click(QObject* Sender);

    // Moves the window to the top left corner of the screen.
    void MoveToTopLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void ReplaceItems(const QStringList& items);

    std::string listFilePath_;     // chosen at start, so the file read is the file written
    bool keepListFile_ = false;    // it exists but could not be loaded: never written over
    bool listFileSaved_ = false;   // once per run
    bool closedByUser_ = false;    // a failed save is then told in a message box
};

extern TForm1* Form1;

// True for a text made only of digits, ',' and '/', ending in a digit.
bool IsPlainLength(const std::string& text);

// Makes the main window the tool windows' host (before they are made).
void InstallMainHost();

// Creates the four windows in their order (main, graph, list, secant); only the main one shows
// when the caller shows it.
void CreateAllForms();
