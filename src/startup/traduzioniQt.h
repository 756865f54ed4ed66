#pragma once

#include <QLibraryInfo>
#include <QString>

class QTranslator;

/// Qt's own texts in Italian (qtbase_it.qm: the buttons and labels of the file, colour and
/// print dialogs) from the folder, installed on the application, which owns the translator.
/// Nothing, and nullptr, when the file is missing or unreadable: the dialogs keep Qt's English.
QTranslator *InstallaTraduzioniQt(
    const QString &psCartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
