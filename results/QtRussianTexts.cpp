// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtRussianTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plimtok {

bool installQtRussianTexts(QCoreApplication& application) {
    // Owned by the application, which keeps it for its whole life.
    auto* texts = new QTranslator(&application);
    if (!texts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}

} // namespace plimtok
