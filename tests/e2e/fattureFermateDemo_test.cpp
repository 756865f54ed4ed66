// Invoices of the demo company that an error stops, in a final print and in a final extraction as
// a user runs them: one whose header lost its codes is refused before its number; one whose lines
// lost their line type is numbered, then its footer finds no lines. The run that stops it settles
// it at once, as the next run would: no lock is left, the entry names it, and every run alike.
#include "e2e/StampaDemo.h"
#include "support/ControlloAffidabilita.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int LimiteFermateMs = 90000;

/// The damage to the demo's invoices 5 and 6 (lines without their line type; a header without its
/// codes), the entries each run must hold and the invoices' state it must leave.
const QStringList GuastiFermate{
    u"UPDATE FatDett SET TipoRiga = NULL, Iva = NULL, Articolo = NULL, UM = NULL, FatCon = NULL "
    "WHERE Anno = 2026 AND NumRif = 5"_s,
    u"UPDATE FatTest SET Moneta = NULL, Pagamento = NULL, FattDocumento = NULL, Cambio = NULL "
    "WHERE Anno = 2026 AND NumRif = 6"_s,
};

/// A final run of one window: its actions, from the print date to the window closed.
struct CasoFermateDemo
{
    const char *nome;
    QString finestra;
    std::function<QList<QJsonObject>()> azioni;
};

void PrintTo(const CasoFermateDemo &c, std::ostream *os)
{
    *os << c.nome;
}

/// The final extraction at the end of March, loaded on the hub at once: it ends with the hub's
/// count.
QList<QJsonObject> estrazioneFermate()
{
    const QString f = u"frmScaFat"_s;
    QJsonObject attesa = StampaDemo::azione(f, u"attendi"_s, QString(), -1, u"Inviate "_s);
    attesa.insert(u"limiteMs"_s, LimiteFermateMs);
    return {StampaDemo::azione(f, u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            StampaDemo::azione(f, u"opzione"_s, u"OptTipoSta"_s, 1),
            StampaDemo::azione(f, u"opzione"_s, u"OptCarHub"_s, 0),
            StampaDemo::azione(f, u"clic"_s, u"ComEstrai"_s),
            attesa,
            StampaDemo::azione(f, u"chiudi"_s)};
}

class FattureFermateDemo : public testing::TestWithParam<CasoFermateDemo>
{
};

TEST_P(FattureFermateDemo, AnInvoiceStoppedAfterItsNumberIsSettledByItsOwnRunEveryTime)
{
    const CasoFermateDemo &c = GetParam();
    StampaDemo demo;
    QString errore;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    ASSERT_TRUE(demo.destinazionePdf(u"FrmQuibelDir"_s, &errore)) << qPrintable(errore);
    CorsaProgramma &corsa = demo.corsa();
    for (const QString &guasto : GuastiFermate)
        ASSERT_TRUE(corsa.modificaAzienda(guasto, &errore)) << qPrintable(errore);
    const QString sqlFermate =
        u"SELECT NumRif, Coalesce(NumDoc, 0), Coalesce(Stato, ''), "
        "Coalesce(NumMovim, 0) FROM FatTest WHERE Anno = 2026 AND NumRif IN (5, 6) ORDER BY "
        "NumRif"_s;

    QStringList dopoLaPrima;
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE("corsa " + std::to_string(volta));
        const qsizetype giaLetti = demo.messaggi().size();
        corsa.impostaAzioni(c.azioni());
        const CorsaProgramma::Esito esito = corsa.eseguiFinestra(c.finestra, LimiteFermateMs);
        ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        const QString testi = demo.messaggi().mid(giaLetti).join(u'\n');

        // Invoice 6 refused before its number, as before.
        EXPECT_TRUE(testi.contains(u"Fattura rif. n° 6: manca ne"_s)) << testi.toStdString();
        // Invoice 5 numbered, stopped by its footer and settled by this run, named with why.
        EXPECT_TRUE(testi.contains(u"Documento senza dettagli: 5 2026"_s)) << testi.toStdString();
        EXPECT_TRUE(testi.contains(u"Fattura n.rif 5 anno 2026 (n° "_s)) << testi.toStdString();
        EXPECT_TRUE(testi.contains(u"non completata dopo la numerazione per l'errore: "_s))
            << testi.toStdString();
        // No later run finds it interrupted.
        EXPECT_FALSE(testi.contains(u"Fattura n.rif 5 anno 2026: elaborazione interrotta"_s))
            << testi.toStdString();
        EXPECT_EQ(0, corsa.righeLock());
        EXPECT_EQ(QStringList(), corsa.righe(u"SELECT NumReg FROM MovMagDettApp"_s));
        EXPECT_EQ(QStringList(),
                  sc_test::ControlloAffidabilita({corsa.demo() + u"/azienda.db"_s, corsa.uscita()},
                                                 sc_test::FaseAffidabilita::DopoArresto));
        const QStringList fermate = corsa.righe(sqlFermate);
        ASSERT_EQ(2, fermate.size());
        EXPECT_TRUE(fermate[1].startsWith(u"6|0|"_s)) << fermate[1].toStdString();
        if (volta == 1)
            dopoLaPrima = fermate;
        else
            EXPECT_EQ(dopoLaPrima, fermate);
    }
    EXPECT_FALSE(corsa
                     .righe(u"SELECT NumRif FROM FatTest WHERE Anno = 2026 AND NumRif > 6 AND "
                            "Stato = 'S'"_s)
                     .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Motori, FattureFermateDemo,
    testing::Values(CasoFermateDemo{"Stampa", u"FrmQuibelDir"_s,
                                    [] { return StampaDemo::stampaEChiudi(u"FrmQuibelDir"_s, 1); }},
                    CasoFermateDemo{"Estrazione", u"frmScaFat"_s, estrazioneFermate}),
    [](const testing::TestParamInfo<CasoFermateDemo> &i) { return std::string(i.param.nome); });

} // namespace
