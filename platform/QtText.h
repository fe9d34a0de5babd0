#pragma once
// The boundary between the code page 1252 texts inside and Qt's widgets.
#include <QString>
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

// Lets the widget take only characters that code page 1252 can hold (typed or pasted).
void RestrictToCp1252(QLineEdit* edit);
void RestrictToCp1252(QPlainTextEdit* edit);
