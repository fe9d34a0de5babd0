#pragma once
// The boundary between the code page 1252 texts inside and Qt's widgets.
#include <QFont>
#include <QString>
#include <initializer_list>
#include <string>

class QLineEdit;
class QComboBox;
class QPlainTextEdit;
class QWidget;

QString FromCp(const std::string& cp1252);
std::string ToCp(const QString& text);       // characters outside code page 1252 become '?'
bool FitsCp1252(const QString& text);

std::string TextOf(const QLineEdit* edit);
void SetTextOf(QLineEdit* edit, const std::string& cp1252);

// A font of the given family and pixel height, as the windows were designed in pixels.
QFont PixelFont(const char* family, int pixels, bool bold = false);
// Tab order in the order given.
void SetTabOrder(std::initializer_list<QWidget*> widgets);

// Lets the widget take only characters that code page 1252 can hold (typed or pasted).
void RestrictToCp1252(QLineEdit* edit);
void RestrictToCp1252(QPlainTextEdit* edit);
