#include "footer/ScadUtil.h"
#include "suite/db/GestRecordset.h"
#include "suite/ini/profile.h"
#include "suite/util/UtilGenerali.h"
#include "support/AziendaDemoFixture.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ScadenzeDemo = AziendaDemoTest;

// The demo invoices carry the due dates that the entry program computed from their payment
// terms and the date the invoice carries: its own once printed, else the working date on which
// the demo prints it (the print date dates a final print). The calculation gives them again,
// dates and amounts, from the amount they add up to; "30 gg data fattura" on an invoice printed
// on 31/03/2026 falls on 30/04/2026.
TEST_F(ScadenzeDemo, LeScadenzeMemorizzateDelleFattureDemo)
{
    const vb::Date lavoro = UtilGenerali::istanza().TestoInData(Variant(
        ini::readString(cartella.filePath(u"menu.ini"_s), u"Menu", u"DataLavoro", QString())));
    ASSERT_EQ(QDate(2026, 3, 31), lavoro.date());
    GestRecordset rs;
    const QString kTesta =
        rs.Apri(db, Programma().sIdDbAzienda, QString(),
                u"Select * From FatTest Where FatTest.Anno = 2026 Order By FatTest.NumRif"_s, false,
                GestRecordset::TipoSnapshot);
    int fatture = 0;
    for (; !rs.FineRecord(kTesta); rs.Successivo(kTesta)) {
        const qint32 numRif = rs.Valore(kTesta, u"NumRif"_s).toLong();
        const QString kScad = rs.Apri(db, Programma().sIdDbAzienda, QString(),
                                      u"Select * From FatScadenze Where FatScadenze.Anno = 2026"
                                      u" And FatScadenze.NumRif = "_s
                                          + QString::number(numRif) + u" Order By Rata"_s,
                                      false, GestRecordset::TipoSnapshot);
        QList<QDate> attese;
        QList<double> importiAttesi;
        double totale = 0;
        for (; !rs.FineRecord(kScad); rs.Successivo(kScad)) {
            attese.append(rs.Valore(kScad, u"DataScad"_s).toDate().date());
            importiAttesi.append(rs.Valore(kScad, u"Importo"_s).toDouble());
            totale += importiAttesi.last();
        }
        rs.Chiudi(kScad);

        QList<vb::Date> scadenze;
        QList<double> importi;
        qint16 numScad = 0;
        qint16 numErrori = 0;
        QString errori;
        vb::Date inizio;
        const bool stampata = rs.Valore(kTesta, u"Stato"_s).toText() == u"S"_s;
        CalcolaScadenze(
            stampata ? rs.Valore(kTesta, u"DataDoc"_s).toDate() : lavoro, totale, 0,
            rs.Valore(kTesta, u"Pagamento"_s).toText(), rs.Valore(kTesta, u"GruppoCli"_s).toText(),
            rs.Valore(kTesta, u"MastroCli"_s).toText(), rs.Valore(kTesta, u"ContoCli"_s).toText(),
            2, scadenze, importi, numScad, numErrori, errori, SpeseScadNessuna, Currency(), nullptr,
            Currency(), u"5"_s, 0, 0, inizio);

        EXPECT_EQ(0, numErrori) << numRif << errori.toStdString();
        ASSERT_EQ(attese.size(), numScad) << "fattura " << numRif;
        for (int i = 0; i < numScad; ++i) {
            EXPECT_EQ(attese.at(i), scadenze.at(i + 1).date()) << "fattura " << numRif;
            EXPECT_DOUBLE_EQ(importiAttesi.at(i), importi.at(i + 1)) << "fattura " << numRif;
        }
        ++fatture;
    }
    EXPECT_EQ(22, fatture);
}

} // namespace
