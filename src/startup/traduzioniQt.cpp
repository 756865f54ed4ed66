#include "startup/traduzioniQt.h"

#include "core/logging.h"

#include <QCoreApplication>
#include <QTranslator>

using namespace Qt::StringLiterals;

QTranslator *InstallaTraduzioniQt(const QString &psCartella)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    auto *traduttore = new QTranslator(app);
    if (!traduttore->load(u"qtbase_it"_s, psCartella)
        || !QCoreApplication::installTranslator(traduttore)) {
        qCInfo(lcCore) << "Qt translations not loaded from" << psCartella;
        delete traduttore;
        return nullptr;
    }
    return traduttore;
}
