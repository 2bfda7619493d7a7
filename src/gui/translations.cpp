#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Labels that the window shows from the model's own names, listed for the translators.
[[maybe_unused]] static const char *const modelLabels[] = {
    QT_TRANSLATE_NOOP("WorkbenchWindow", "Automatic"), QT_TRANSLATE_NOOP("WorkbenchWindow", "Month first"),
    QT_TRANSLATE_NOOP("WorkbenchWindow", "Day first"), QT_TRANSLATE_NOOP("ReviewPane", "Checking"),
    QT_TRANSLATE_NOOP("ReviewPane", "Savings"),        QT_TRANSLATE_NOOP("ReviewPane", "Creditcard"),
};

void installTranslations(QCoreApplication &app)
{
    // QTranslator::load walks the locale's UI languages in order (LANGUAGE first), so
    // "LANGUAGE=nl:de" gives Dutch where it can.
    const QLocale locale = QLocale::system();
    auto *own = new QTranslator(&app);
    // Compiled into the program, so the window never finds a stale file of another version.
    if (own->load(locale, QStringLiteral("ostrel"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(own);
    else
        delete own;
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}
