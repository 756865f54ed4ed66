// The final runs of the demo company through the warehouse roads of its invoices: articles kept
// by size and colour, lots and serial numbers, a kit assembled from a bill of materials with a
// sub-assembly. The menu stand-in and the program run as processes of their own; the final run
// is an extraction from the e-invoice window or a print to PDF from the print windows.
#include "e2e/CorsaProgramma.h"
#include "e2e/StampaDemo.h"
#include "support/ControlloGiacenze.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString FinestraEstrazione = u"frmScaFat"_s;
constexpr int LimiteFinaleMs = 120000;

/// The invoice whose articles are kept by size and colour, the one with lots and serial
/// numbers, and the one that sells an assembled kit.
constexpr int FatturaLivelli = 15;
constexpr int FatturaLottiMatricole = 16;
constexpr int FatturaDistinta = 17;

/// What a document line carries and what its movement must carry: the rows of the invoice and
/// of its own movement, each as "RigLiv|...".
struct RigheDaMovimento
{
    const char *nome;
    QString documento; ///< the invoice's rows, %1 its NumRif
    QString movimento; ///< the rows of its movement, joined to FatTest as "t"
};

QString movimentoDi(const QString &colonne, const QString &tabella, const QString &ordine)
{
    return u"SELECT "_s + colonne + u" FROM "_s + tabella + u" r JOIN FatTest t ON r.Anno = "_s
           + u"t.AnnoMovim AND r.NumReg = t.NumMovim WHERE t.Anno = 2026 AND t.NumRif = %1 "_s
           + u"ORDER BY "_s + ordine;
}

const QList<RigheDaMovimento> &righeDaMovimento()
{
    static const QList<RigheDaMovimento> righe = {
        {"stock lines",
         u"SELECT d.RigLiv, d.Articolo, d.Qta * d.FatCon FROM FatDett d JOIN Articoli a ON "
         "a.Articolo = d.Articolo WHERE d.Anno = 2026 AND d.NumRif = %1 AND d.TipoRiga = 'A' AND "
         "a.ArtMag = 'S' ORDER BY d.RigLiv"_s,
         movimentoDi(u"r.RigLiv, r.Articolo, r.QtaAggMag"_s, u"MovMagDett"_s, u"r.RigLiv"_s)},
        {"levels",
         u"SELECT RigLiv, Livello1, Livello2, Qta * FatCon FROM FatLiv WHERE Anno = 2026 AND "
         "NumRif = %1 ORDER BY RigLiv, Livello1, Livello2"_s,
         movimentoDi(u"r.RigLiv, r.Livello1, r.Livello2, r.QtaAggMag"_s, u"MovMagLiv"_s,
                     u"r.RigLiv, r.Livello1, r.Livello2"_s)},
        {"lots",
         u"SELECT RigLiv, Articolo, Lotto, NrProgLotto, Qta FROM FattRintraccia WHERE Anno = "
         "2026 AND NumReg = %1 ORDER BY RigLiv, Lotto"_s,
         movimentoDi(u"r.RigLiv, r.Articolo, r.Lotto, r.NrProgLotto, r.Qta"_s,
                     u"MovMagRintraccia"_s, u"r.RigLiv, r.Lotto"_s)},
        {"serial numbers",
         u"SELECT RigLiv, Matricola FROM FatMatr WHERE Anno = 2026 AND NumRif = %1 ORDER BY "
         "RigLiv, Matricola"_s,
         movimentoDi(u"r.RigLiv, r.Matricola"_s, u"MovMagMatr"_s, u"r.RigLiv, r.Matricola"_s)},
    };
    return righe;
}

/// The rows of one production movement of the kit's invoice (fields AnnoMovProd/NumMovProd or
/// AnnoMovDiBa/NumMovDiBa): causal, warehouses, article, stock quantity.
QStringList movimentoProduzione(const CorsaProgramma &corsa, const QString &anno,
                                const QString &numero)
{
    return corsa.righe(
        u"SELECT m.MagCausale, m.MagazzinoProv, m.MagazzinoDest, d.Articolo, "
        "d.QtaAggMag FROM FatTest f JOIN MovMagTes m ON m.Anno = f.%1 AND "
        "m.NumReg = f.%2 JOIN MovMagDett d ON d.Anno = m.Anno AND d.NumReg = "
        "m.NumReg WHERE f.Anno = 2026 AND f.NumRif = %3 ORDER BY d.Articolo"_s.arg(anno, numero)
            .arg(FatturaDistinta));
}

/// What every final run of the demo must leave: every invoice printed and posted, the stock
/// consistent, nothing locked, and the warehouse roads of invoices 15 to 17 as they must be.
void controllaFinale(const CorsaProgramma &corsa)
{
    EXPECT_EQ(QStringList(), corsa.righe(u"SELECT NumRif || '|' || Stato FROM FatTest WHERE "
                                         "Stato IS NULL OR Stato <> 'S' ORDER BY NumRif"_s));
    // Every invoice whose document type moves stock and that has stock lines has its own
    // movement, with lines.
    EXPECT_EQ(QStringList(),
              corsa.righe(u"SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON "
                          "f.FattDocumento = t.FattDocumento WHERE t.NumRif >= 4 AND f.MagCausale "
                          "IS NOT NULL AND EXISTS (SELECT 1 FROM FatDett d JOIN Articoli a ON "
                          "a.Articolo = d.Articolo WHERE d.Anno = t.Anno AND d.NumRif = t.NumRif "
                          "AND a.ArtMag = 'S') AND NOT EXISTS (SELECT 1 FROM MovMagDett m WHERE "
                          "m.Anno = t.AnnoMovim AND m.NumReg = t.NumMovim) ORDER BY t.NumRif"_s));

    for (const int numRif : {FatturaLivelli, FatturaLottiMatricole, FatturaDistinta}) {
        SCOPED_TRACE(numRif);
        EXPECT_EQ(QStringList{u"1"_s},
                  corsa.righe(u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND NumRif = %1 "
                              "AND AnnoMovim = 2026 AND NumMovim > 0"_s.arg(numRif)));
        for (const RigheDaMovimento &r : righeDaMovimento())
            EXPECT_EQ(corsa.righe(r.documento.arg(numRif)), corsa.righe(r.movimento.arg(numRif)))
                << r.nome;
    }
    // Each road is there to be followed.
    EXPECT_EQ(5, corsa.righe(righeDaMovimento()[1].movimento.arg(FatturaLivelli)).size());
    EXPECT_EQ(2, corsa.righe(righeDaMovimento()[2].movimento.arg(FatturaLottiMatricole)).size());
    EXPECT_EQ(2, corsa.righe(righeDaMovimento()[3].movimento.arg(FatturaLottiMatricole)).size());

    // The costs of the article kept by levels are kept per level: its sales by size and colour.
    EXPECT_EQ((QStringList{u"L|BLU|3"_s, u"L|GRI|2"_s, u"M|BLU|4"_s}),
              corsa.righe(u"SELECT Livello1, Livello2, QtaVenduto FROM ArticoliCosti WHERE Anno = "
                          "2026 AND Articolo = 'TUT-LAV' ORDER BY Livello1, Livello2"_s));

    // The kit is loaded into the invoice's warehouse by a production movement, its components
    // (the sub-assembly's own, multiplied through both links) unloaded by the other.
    EXPECT_EQ(
        QStringList{u"2026|2026"_s},
        corsa.righe(u"SELECT AnnoMovProd, AnnoMovDiBa FROM FatTest WHERE Anno = 2026 AND "
                    "NumRif = %1 AND NumMovProd > 0 AND NumMovDiBa > 0"_s.arg(FatturaDistinta)));
    EXPECT_EQ(QStringList{u"PRD||SEDE|KIT-CT24|1"_s},
              movimentoProduzione(corsa, u"AnnoMovProd"_s, u"NumMovProd"_s));
    EXPECT_EQ(
        (QStringList{u"SCP|SEDE||CAL-24K|1"_s, u"SCP|SEDE||POM-CIR|1"_s, u"SCP|SEDE||TER-SMART|1"_s,
                     u"SCP|SEDE||TUB-MS20|3"_s, u"SCP|SEDE||VAL-SF12|2"_s}),
        movimentoProduzione(corsa, u"AnnoMovDiBa"_s, u"NumMovDiBa"_s));
    // Valued at the components' weighted average costs: 980.00 + (112.00 + 2 x 4.80 + 3 x
    // 1.25) + 78.00.
    EXPECT_EQ(QStringList{u"1183.35"_s},
              corsa.righe(u"SELECT round(d.ValEuro, 2) FROM FatTest f JOIN MovMagDett d ON "
                          "d.Anno = f.AnnoMovProd AND d.NumReg = f.NumMovProd WHERE f.Anno = 2026 "
                          "AND f.NumRif = %1"_s.arg(FatturaDistinta)));

    EXPECT_EQ(QStringList(), sc_test::ControlloGiacenze(corsa.demo() + u"/azienda.db"_s, true));
    EXPECT_EQ(0, corsa.righeLock());
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi()) {
        EXPECT_NE(u"ErroreAggMov"_s, m.tipo) << m.testo.toStdString();
        for (const QString &guasto : {u"ErroreAggMov"_s, u"rrore"_s, u"Impossibile"_s})
            EXPECT_FALSE(m.testo.contains(guasto))
                << m.tipo.toStdString() << ": " << m.testo.toStdString();
    }
}

TEST(FinaleMagazzinoDemo, TheFinalExtractionPostsEveryRoadOfTheWarehouse)
{
    CorsaProgramma corsa;
    ASSERT_TRUE(corsa.valida());
    QString errore;
    ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
    ASSERT_EQ(QStringList(), sc_test::ControlloGiacenze(corsa.demo() + u"/azienda.db"_s, true));
    const QStringList daInviare = corsa.righe(
        u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND (Stato IS NULL OR Stato = '')"_s);

    QJsonObject attesa =
        CorsaProgramma::azione(FinestraEstrazione, u"attendi"_s, QString(), -1, u"Inviate "_s);
    attesa.insert(u"limiteMs"_s, 90000);
    corsa.impostaAzioni(
        {CorsaProgramma::azione(FinestraEstrazione, u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
         // Every kind of account: the customers' invoices and the supplier's self-billing one.
         CorsaProgramma::azione(FinestraEstrazione, u"opzione"_s, u"optTipoFattura"_s, 2),
         CorsaProgramma::azione(FinestraEstrazione, u"opzione"_s, u"OptTipoSta"_s, 1),
         CorsaProgramma::azione(FinestraEstrazione, u"opzione"_s, u"OptCarHub"_s, 0),
         CorsaProgramma::azione(FinestraEstrazione, u"clic"_s, u"ComEstrai"_s), attesa,
         CorsaProgramma::azione(FinestraEstrazione, u"chiudi"_s)});
    const CorsaProgramma::Esito esito = corsa.eseguiFinestra(FinestraEstrazione, LimiteFinaleMs);
    ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
    EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
    EXPECT_TRUE(corsa.processiRimasti().isEmpty());

    QStringList testi;
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
        testi << m.testo;
    ASSERT_EQ(1, daInviare.size());
    EXPECT_TRUE(testi.contains(u"Inviate "_s + daInviare[0] + u" fatture"_s))
        << testi.join(u'\n').toStdString();
    controllaFinale(corsa);
}

TEST(FinaleMagazzinoDemo, TheFinalPrintToPdfPostsEveryRoadOfTheWarehouse)
{
    StampaDemo demo;
    QString errore;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);

    // Each window prints its own kind of invoice: direct, accompanying, retail; of every kind of
    // account (an empty "Tipo"), the supplier's self-billing invoice among the direct ones.
    for (const QString &finestra : {u"FrmQuibelDir"_s, u"frmQuibelAcc"_s, u"FrmQuibelDett"_s}) {
        SCOPED_TRACE(finestra.toStdString());
        ASSERT_TRUE(demo.destinazionePdf(finestra, &errore)) << qPrintable(errore);
        QList<QJsonObject> azioni = StampaDemo::stampaEChiudi(finestra, 1);
        azioni.prepend(StampaDemo::azione(finestra, u"testo"_s, u"txt"_s, 130, QString()));
        const std::optional<int> codice = demo.esegui(finestra, azioni, LimiteFinaleMs);
        ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
        EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
        EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());
    }

    for (const int numRif : {FatturaLivelli, FatturaLottiMatricole, FatturaDistinta}) {
        const QStringList numero = demo.corsa().righe(
            u"SELECT NumDoc FROM FatTest WHERE Anno = 2026 AND NumRif = %1"_s.arg(numRif));
        ASSERT_EQ(1, numero.size());
        bool scritto = false;
        for (const QString &nome : demo.filePdf())
            scritto = scritto || nome.startsWith(u"Fattura_%1_A_"_s.arg(numero[0]));
        EXPECT_TRUE(scritto) << numRif << ": " << demo.filePdf().join(u' ').toStdString();
    }
    controllaFinale(demo.corsa());
}

} // namespace
