/*
 * Swaps the application's translators so that at most one of the two is installed after a call.
 */
#include "translations/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseLanguageOf(const QLocale& locale)
{
    // Static because Qt keeps only a pointer to an installed translator, which must outlive this
    // call.
    static QTranslator program;
    static QTranslator qt;
    QCoreApplication::removeTranslator(&program);
    QCoreApplication::removeTranslator(&qt);
    if (locale.language() == QLocale::Chinese) {
        if (qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qt);
    } else if (program.load(QStringLiteral(":/i18n/cuemint_en.qm"))) {
        QCoreApplication::installTranslator(&program);
    }
}
