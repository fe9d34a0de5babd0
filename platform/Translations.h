#pragma once
// Qt's own texts (file dialogs, standard buttons) in German, whatever the user's locale.

// Installs Qt's German catalogue into the running application; false when it is not installed
// (Debian: qt6-translations-l10n), and Qt's texts then stay English.
bool LoadGermanQtTexts();

// Makes Qt's own formatting German too (sizes, file types and dates in the file dialogs), and
// gives the decimal mark of the user's locale, read before, which the program's number texts keep.
char UseGermanFormats();

class QFileDialog;
// Qt's file dialog writes sizes and dates in the user's locale whatever the default locale:
// makes a (non-native) dialog write them in the default one.
void UseDefaultLocaleInFileDialog(QFileDialog& dialog);
