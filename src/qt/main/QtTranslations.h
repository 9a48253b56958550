#pragma once
// Qt's own texts (the buttons of message boxes, the file dialog) in the
// desktop's language, from the translations the system installs beside Qt,
// so "OK" and "Cancel" speak the language of the rest of the desktop.

#include <QLocale>

class QCoreApplication;

// Installs Qt's translations for the locale into the application; false when
// the system holds none for it (Qt then speaks English).
bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale);
