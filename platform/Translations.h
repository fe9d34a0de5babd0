#pragma once
// Qt's own texts (file dialogs, standard buttons) in German, whatever the user's locale.

// Installs Qt's German catalogue into the running application; false when it is not installed
// (Debian: qt6-translations-l10n), and Qt's texts then stay English.
bool LoadGermanQtTexts();
