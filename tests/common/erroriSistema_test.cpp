#include "suite/erroriSistema.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString strerrorProva(int numero)
{
    return QString::fromLocal8Bit(std::strerror(numero));
}

} // namespace

TEST(ErroriSistema, SystemTextsAreToldInItalianWithTheSystemsTextAfter)
{
    struct Caso
    {
        const char *nome;
        QString testo;
        QString atteso;
    };
    const QString pieno = strerrorProva(ENOSPC);
    const QString solaLettura = strerrorProva(EROFS);
    const QList<Caso> casi = {
        {"full disk in a file message", u"/x/a.pdf.tmp: "_s + pieno,
         u"/x/a.pdf.tmp: spazio su disco esaurito ("_s + pieno + u')'},
        {"read-only disk", solaLettura, u"il disco è di sola lettura ("_s + solaLettura + u')'},
        {"SQLite's full database",
         u"Chiamata al database non riuscita (database or disk is full)"_s,
         u"Chiamata al database non riuscita (spazio su disco esaurito (database or disk is "
         "full))"_s},
        {"Qt's safe writer's folder in place of the file",
         u"/x/a.hub: Filename refers to a directory"_s,
         u"/x/a.hub: il nome indica una cartella (Filename refers to a directory)"_s},
        {"an unknown text stays", u"Errore sconosciuto"_s, u"Errore sconosciuto"_s},
        {"twice is once", u"spazio su disco esaurito ("_s + pieno + u')',
         u"spazio su disco esaurito ("_s + pieno + u')'},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.atteso, testoErroreSistema(c.testo));
    }
    EXPECT_EQ(u"spazio su disco esaurito ("_s + pieno + u')', testoErrno(ENOSPC));
}

TEST(ErroriSistema, AFullDiskIsToldFromEachSystemsTextAndOnlyFromThose)
{
    const QString pieno = strerrorProva(ENOSPC);
    const QString quota = strerrorProva(EDQUOT);
    for (const QString &testo :
         QStringList{u"Chiamata al database non riuscita (database or disk is full)"_s,
                     u"could not extend file \"base/16384/2619\": "_s + pieno,
                     u"Chiamata al database non riuscita (could not write: "_s + quota + u')',
                     testoErrno(ENOSPC)}) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_TRUE(testoDiscoPieno(testo));
    }
    for (const QString &testo :
         QStringList{u"Chiamata al database non riuscita"_s, u"database is locked"_s,
                     strerrorProva(EROFS), QString()}) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_FALSE(testoDiscoPieno(testo));
    }
}
