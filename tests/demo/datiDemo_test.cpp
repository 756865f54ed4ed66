// The rows of the demo company: references between tables, the invoice kinds the runs select,
// totals and due dates that add up, valid fiscal codes.
#include "ControlliFiscali.h"
#include "demoTest.h"
#include "suite/ini/profile.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

using demo_test::CartellaDemo;
using demo_test::Db;

// gtest builds a new fixture for every test, so each test gets its own CartellaDemo and two Db
// members made from the paths of azienda.db and menu.db in it.
class DatiDemo : public testing::Test
{
protected:
    // Declared before azienda and menu because members are initialized in declaration order. Both
    // of their initializers call demo.file, so moving demo below them would use it before it is
    // constructed.
    CartellaDemo demo;
    Db azienda{demo.file(QStringLiteral("azienda.db"))};
    Db menu{demo.file(QStringLiteral("menu.db"))};
};

// Pairs a label for the failure message with a query. In most tests an empty result means the rule
// holds. In EveryInvoiceKindIsThere the query instead selects examples and must find at least one.
struct Controllo
{
    const char *nome;
    const char *sql; // rows that break the rule
};

TEST_F(DatiDemo, EveryReferenceOfTheCompanyDatabaseExists)
{
    // Each query returns the key of every offending row, so a passing check yields none. Dangling
    // references are found with LEFT JOIN ... IS NULL or NOT EXISTS, and optional columns are
    // tested only when NOT NULL. The quantity checks group a line with its delivery-note, lot or
    // level rows and use HAVING to compare sum(Qta) with the line's own Qta, so a line whose parts
    // do not add up is listed. The self-billing check requires PianoConti Tipo '2' when AFornitore
    // is '2' and '3' otherwise.
    const Controllo controlli[] = {
        {"invoice without lines", "SELECT t.NumRif FROM FatTest t WHERE NOT EXISTS (SELECT 1 FROM "
                                  "FatDett d WHERE d.Anno = t.Anno AND d.NumRif = t.NumRif)"},
        {"invoice without due dates",
         "SELECT t.NumRif FROM FatTest t WHERE NOT EXISTS (SELECT 1 FROM FatScadenze s WHERE "
         "s.Anno = t.Anno AND s.NumRif = t.NumRif)"},
        // A customer's account (Tipo "3"), or a supplier's (Tipo "2") on a self-billing invoice.
        {"customer or supplier",
         "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON f.FattDocumento = "
         "t.FattDocumento LEFT JOIN PianoConti p ON p.Gruppo = t.GruppoCli AND p.Mastro = "
         "t.MastroCli AND p.Conto = t.ContoCli WHERE p.Conto IS NULL OR p.Tipo <> t.Tipo OR "
         "p.Tipo <> CASE f.AFornitore WHEN '2' THEN '2' ELSE '3' END"},
        {"document type", "SELECT t.NumRif FROM FatTest t LEFT JOIN FattDocumenti f ON "
                          "f.FattDocumento = t.FattDocumento WHERE f.FattDocumento IS NULL"},
        {"payment terms", "SELECT t.NumRif FROM FatTest t LEFT JOIN Pagamenti p ON p.Pagamento "
                          "= t.Pagamento LEFT JOIN PagTipi pt ON pt.PagTipo = p.PagTipo WHERE "
                          "pt.PagTipo IS NULL"},
        {"currency", "SELECT t.NumRif FROM FatTest t LEFT JOIN Monete m ON m.Moneta = t.Moneta "
                     "WHERE m.Moneta IS NULL"},
        {"header VAT code", "SELECT t.NumRif FROM FatTest t WHERE t.Iva IS NOT NULL AND t.Iva "
                            "NOT IN (SELECT Iva FROM TabIva)"},
        {"price list", "SELECT t.NumRif FROM FatTest t WHERE t.Listino NOT IN (SELECT Listino "
                       "FROM Listini)"},
        {"banks", "SELECT t.NumRif FROM FatTest t WHERE (t.Banca IS NOT NULL AND t.Banca NOT IN "
                  "(SELECT Banca FROM Banche)) OR (t.FEBanca IS NOT NULL AND t.FEBanca NOT IN "
                  "(SELECT Banca FROM Banche))"},
        {"shipping address", "SELECT t.NumRif FROM FatTest t WHERE t.IndSped IS NOT NULL AND NOT "
                             "EXISTS (SELECT 1 FROM IndSped i WHERE i.Gruppo = t.GruppoCli AND "
                             "i.Mastro = t.MastroCli AND i.Conto = t.ContoCli AND i.IndSped = "
                             "t.IndSped)"},
        {"transport codes",
         "SELECT t.NumRif FROM FatTest t WHERE (t.Vettore IS NOT NULL AND t.Vettore NOT IN "
         "(SELECT Vettore FROM Vettori)) OR (t.Trasporto IS NOT NULL AND t.Trasporto NOT IN "
         "(SELECT Trasporto FROM Trasporti)) OR (t.CauTrasporto IS NOT NULL AND t.CauTrasporto "
         "NOT IN (SELECT CauTrasporto FROM CauTrasporti)) OR (t.AspettoBene IS NOT NULL AND "
         "t.AspettoBene NOT IN (SELECT AspettoBene FROM AspettoBeni)) OR (t.Resa IS NOT NULL AND "
         "t.Resa NOT IN (SELECT Resa FROM Rese))"},
        {"agent, note, contract, warehouse",
         "SELECT t.NumRif FROM FatTest t WHERE (t.Agente1 IS NOT NULL AND t.Agente1 NOT IN "
         "(SELECT Agente FROM Agenti)) OR (t.NumNota1 IS NOT NULL AND t.NumNota1 NOT IN (SELECT "
         "NotaFissa FROM NoteFisse)) OR (t.Contratto IS NOT NULL AND t.Contratto NOT IN (SELECT "
         "Contratto FROM Contratti)) OR t.MagazzProv NOT IN (SELECT Magazzino FROM Magazzini)"},
        {"declaration of intent", "SELECT t.NumRif FROM FatTest t WHERE t.PdcDicIntenti IS NOT "
                                  "NULL AND NOT EXISTS (SELECT 1 FROM PdcDicIntenti d WHERE "
                                  "d.Gruppo = t.GruppoCli AND d.Mastro = t.MastroCli AND d.Conto "
                                  "= t.ContoCli AND d.PdcDicIntenti = t.PdcDicIntenti)"},
        {"credit note's invoice", "SELECT t.NumRif FROM FatTest t WHERE t.NumDocOrig > 0 AND NOT "
                                  "EXISTS (SELECT 1 FROM FatTest o WHERE o.PreDoc = t.PreDocOrig "
                                  "AND o.NumDoc = t.NumDocOrig AND o.DataDoc = t.DataDocOrig AND "
                                  "o.ContoCli = t.ContoCli)"},
        {"invoice's own movement", "SELECT t.NumRif FROM FatTest t WHERE t.NumMovim > 0 AND NOT "
                                   "EXISTS (SELECT 1 FROM MovMagTes m WHERE m.Anno = t.AnnoMovim "
                                   "AND m.NumReg = t.NumMovim AND m.NumDoc = t.NumDoc)"},
        {"line article", "SELECT d.NumRif, d.RigLiv FROM FatDett d WHERE d.TipoRiga = 'A' AND "
                         "d.Articolo NOT IN (SELECT Articolo FROM Articoli)"},
        {"line VAT code", "SELECT d.NumRif, d.RigLiv FROM FatDett d WHERE d.TipoRiga = 'A' AND "
                          "(d.Iva IS NULL OR d.Iva NOT IN (SELECT Iva FROM TabIva))"},
        {"line revenue account", "SELECT d.NumRif, d.RigLiv FROM FatDett d WHERE d.TipoRiga = "
                                 "'A' AND NOT EXISTS (SELECT 1 FROM PianoConti p WHERE p.Gruppo "
                                 "= d.GruppoVen AND p.Mastro = d.MastroVen AND p.Conto = "
                                 "d.ContoVen)"},
        {"line from a delivery note",
         "SELECT d.NumRif, d.RigLiv FROM FatDett d JOIN FatTest t ON t.Anno = d.Anno AND "
         "t.NumRif = d.NumRif WHERE d.AnnoRifProv IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
         "DdtDett x JOIN DdtTest h ON h.Anno = x.Anno AND h.NumRif = x.NumRif WHERE x.Anno = "
         "d.AnnoRifProv AND x.NumRif = d.NumRifProv AND x.RigLiv = d.RigaRifProv AND x.Articolo = "
         "d.Articolo AND x.Qta = d.Qta AND h.ContoCli = t.ContoCli)"},
        {"summed delivery-note lines",
         "SELECT a.FatNumRif, a.FatRigDet FROM FatAccum a WHERE NOT EXISTS (SELECT 1 FROM "
         "FatDett d WHERE d.Anno = a.FatAnno AND d.NumRif = a.FatNumRif AND d.RigLiv = "
         "a.FatRigDet) OR NOT EXISTS (SELECT 1 FROM DdtDett x WHERE x.Anno = a.DdtAnno AND "
         "x.NumRif = a.DdtNumRif AND x.RigLiv = a.DdtRigDet)"},
        {"summed quantities", "SELECT d.NumRif, d.RigLiv FROM FatDett d JOIN FatAccum a ON "
                              "a.FatAnno = d.Anno AND a.FatNumRif = d.NumRif AND a.FatRigDet = "
                              "d.RigLiv JOIN DdtDett x ON x.Anno = a.DdtAnno AND x.NumRif = "
                              "a.DdtNumRif AND x.RigLiv = a.DdtRigDet GROUP BY d.NumRif, "
                              "d.RigLiv, d.Qta HAVING sum(x.Qta) <> d.Qta"},
        {"expense", "SELECT s.NumRif, s.Riga FROM FatSpese s WHERE s.Spesa NOT IN (SELECT Spesa "
                    "FROM Spese) OR s.Iva NOT IN (SELECT Iva FROM TabIva)"},
        {"lot", "SELECT r.NumReg, r.RigLiv FROM FattRintraccia r WHERE NOT EXISTS (SELECT 1 FROM "
                "Lotti l WHERE l.NrProgLotto = r.NrProgLotto AND l.Lotto = r.Lotto AND "
                "l.GruppoCliFor = r.GruppoCliFor AND l.MastroCliFor = r.MastroCliFor AND "
                "l.ContoCliFor = r.ContoCliFor AND l.Articolo = r.Articolo) OR NOT EXISTS "
                "(SELECT 1 FROM FatDett d WHERE d.Anno = r.Anno AND d.NumRif = r.NumReg AND "
                "d.RigLiv = r.RigLiv AND d.Articolo = r.Articolo)"},
        {"lot quantities", "SELECT d.NumRif, d.RigLiv FROM FatDett d JOIN FattRintraccia r ON "
                           "r.Anno = d.Anno AND r.NumReg = d.NumRif AND r.RigLiv = d.RigLiv "
                           "GROUP BY d.NumRif, d.RigLiv, d.Qta HAVING sum(r.Qta) <> d.Qta"},
        {"e-invoice record", "SELECT e.NumRif FROM FatTestFE e WHERE NOT EXISTS (SELECT 1 FROM "
                             "FatTest t WHERE t.Anno = e.Anno AND t.NumRif = e.NumRif)"},
        {"delivery note", "SELECT h.NumRif FROM DdtTest h WHERE h.FattDocumento NOT IN (SELECT "
                          "FattDocumento FROM FattDocumenti) OR NOT EXISTS (SELECT 1 FROM "
                          "MovMagTes m WHERE m.Anno = h.AnnoMovim AND m.NumReg = h.NumMovim AND "
                          "m.NumDoc = h.NumDoc AND m.ContoCliFor = h.ContoCli)"},
        {"movement lines", "SELECT m.NumReg, m.RigLiv FROM MovMagDett m WHERE NOT EXISTS (SELECT "
                           "1 FROM MovMagTes t WHERE t.Anno = m.Anno AND t.NumReg = m.NumReg) "
                           "OR m.Articolo NOT IN (SELECT Articolo FROM Articoli WHERE ArtMag = "
                           "'S')"},
        {"movement causal", "SELECT t.NumReg FROM MovMagTes t WHERE t.MagCausale NOT IN (SELECT "
                            "MagCausale FROM MagCausali) OR t.MagazzinoProv NOT IN (SELECT "
                            "Magazzino FROM Magazzini)"},
        {"document type causals",
         "SELECT f.FattDocumento FROM FattDocumenti f WHERE (f.Causale IS NOT NULL AND f.Causale "
         "NOT IN (SELECT Causale FROM Causali)) OR (f.MagCausale IS NOT NULL AND f.MagCausale NOT "
         "IN (SELECT MagCausale FROM MagCausali))"},
        {"account country", "SELECT p.Conto FROM PianoConti p WHERE p.Stato IS NOT NULL AND "
                            "p.Stato NOT IN (SELECT Stato FROM Stati)"},
        {"stamp VAT code", "SELECT CodEseBollo FROM TaBolli WHERE CodEseBollo NOT IN (SELECT Iva "
                           "FROM TabIva)"},
        {"article VAT codes", "SELECT Articolo FROM Articoli WHERE IvaVendite NOT IN (SELECT Iva "
                              "FROM TabIva)"},
        {"rates of foreign currencies",
         "SELECT m.Moneta FROM Monete m WHERE m.Moneta NOT IN ('Euro', 'L.') AND NOT EXISTS "
         "(SELECT 1 FROM Cambi c WHERE c.Moneta = m.Moneta)"},
        {"VAT natures", "SELECT Iva FROM TabIva WHERE (Aliquota = 0) <> (FENatura IS NOT NULL)"},
        {"level", "SELECT l.NumRif, l.RigLiv FROM FatLiv l WHERE NOT EXISTS (SELECT 1 FROM FatDett "
                  "d JOIN Articoli a ON a.Articolo = d.Articolo WHERE d.Anno = l.Anno AND "
                  "d.NumRif = l.NumRif AND d.RigLiv = l.RigLiv AND a.LivGruppo1 IS NOT NULL) OR "
                  "l.Livello1 NOT IN (SELECT Livello FROM Livelli) OR l.Livello2 NOT IN (SELECT "
                  "Livello FROM Livelli)"},
        {"level quantities and amounts",
         "SELECT d.NumRif, d.RigLiv FROM FatDett d JOIN Articoli a ON a.Articolo = d.Articolo "
         "LEFT JOIN FatLiv l ON l.Anno = d.Anno AND l.NumRif = d.NumRif AND l.RigLiv = d.RigLiv "
         "WHERE a.LivGruppo1 IS NOT NULL GROUP BY d.NumRif, d.RigLiv, d.Qta, d.ValTotale HAVING "
         "sum(l.Qta) IS NULL OR sum(l.Qta) <> d.Qta OR round(sum(l.ValTotale), 2) <> d.ValTotale"},
        {"serial numbers", "SELECT m.NumRif, m.RigLiv FROM FatMatr m LEFT JOIN FatDett d ON "
                           "d.Anno = m.Anno AND d.NumRif = m.NumRif AND d.RigLiv = m.RigLiv "
                           "GROUP BY m.NumRif, m.RigLiv, d.Qta HAVING d.Qta IS NULL OR count(*) "
                           "<> d.Qta"},
        {"bill of materials", "SELECT ArticoloPadre, ArticoloFiglio FROM ArtLegami WHERE "
                              "ArticoloPadre NOT IN (SELECT Articolo FROM Articoli WHERE DistBase "
                              "IN ('1', '2')) OR ArticoloFiglio NOT IN (SELECT Articolo FROM "
                              "Articoli)"},
        {"production causals", "SELECT MagCausale FROM MagCausali WHERE MagCausaleDiBa IS NOT "
                               "NULL AND MagCausaleDiBa NOT IN (SELECT MagCausale FROM "
                               "MagCausali)"},
    };
    // EXPECT_EQ does not stop the test, so every check runs even after one fails, and nome tells
    // which rule broke.
    for (const Controllo &c : controlli)
        EXPECT_EQ(QStringList(), azienda.righe(QString::fromUtf8(c.sql))) << c.nome;
}

// Each kind of invoice the runs must handle has to occur at least once. Without this, a check
// elsewhere could pass only because no row of its kind exists.
TEST_F(DatiDemo, EveryInvoiceKindIsThere)
{
    // Here the query selects examples, not faults. Kinds are told apart by FattAccomp ('N', 'S',
    // 'D'), by Riepilogativa with RagDDT, and by the document type's Segno and AFornitore. The kit
    // case needs an article whose bill of materials holds a component that has its own bill
    // (DistBase '1' or '2'), sold under a causal with MagCausaleDiBa set.
    const Controllo tipi[] = {
        {"direct", "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON f.FattDocumento = "
                   "t.FattDocumento WHERE t.FattAccomp = 'N' AND t.Riepilogativa <> 'S' AND "
                   "f.Segno = '+'"},
        {"summary of delivery notes", "SELECT NumRif FROM FatTest WHERE Riepilogativa = 'S' AND "
                                      "RagDDT NOT IN ('A', 'E')"},
        {"summary with equal articles summed",
         "SELECT DISTINCT t.NumRif FROM FatTest t JOIN FatAccum a ON a.FatAnno = t.Anno AND "
         "a.FatNumRif = t.NumRif WHERE t.Riepilogativa = 'S' AND t.RagDDT IN ('A', 'E')"},
        {"accompanying", "SELECT NumRif FROM FatTest WHERE FattAccomp = 'S'"},
        {"retail", "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON f.FattDocumento = "
                   "t.FattDocumento WHERE t.FattAccomp = 'D' AND f.Tipo = 'D'"},
        {"credit note", "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON f.FattDocumento "
                        "= t.FattDocumento JOIN Causali c ON c.Causale = f.Causale WHERE "
                        "f.Segno = '-' AND c.NotaVar = 'S' AND t.NumDocOrig > 0"},
        {"stamp duty", "SELECT NumRif FROM FatTest WHERE Bolli = 'S'"},
        {"declaration of intent", "SELECT NumRif FROM FatTest WHERE PdcDicIntenti > 0"},
        {"lots", "SELECT DISTINCT NumReg FROM FattRintraccia"},
        {"sizes and colours", "SELECT DISTINCT NumRif FROM FatLiv"},
        {"serial numbers", "SELECT DISTINCT NumRif FROM FatMatr"},
        {"assembled kit with a sub-assembly",
         "SELECT d.NumRif FROM FatDett d JOIN FattDocumenti f ON f.FattDocumento = (SELECT "
         "FattDocumento FROM FatTest t WHERE t.Anno = d.Anno AND t.NumRif = d.NumRif) JOIN "
         "MagCausali c ON c.MagCausale = f.MagCausale JOIN ArtLegami k ON k.ArticoloPadre = "
         "d.Articolo JOIN Articoli s ON s.Articolo = k.ArticoloFiglio WHERE c.MagCausaleDiBa IS "
         "NOT NULL AND s.DistBase IN ('1', '2')"},
        {"split payment", "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON "
                          "f.FattDocumento = t.FattDocumento JOIN Causali c ON c.Causale = "
                          "f.Causale WHERE c.SplitPay = 'S' AND c.IvaGruppo <> ''"},
        {"public office code", "SELECT t.NumRif FROM FatTest t JOIN PianoConti p ON p.Gruppo = "
                               "t.GruppoCli AND p.Mastro = t.MastroCli AND p.Conto = t.ContoCli "
                               "WHERE length(p.FECodIPA) = 6"},
        {"foreign currency", "SELECT NumRif FROM FatTest WHERE Moneta <> 'Euro' AND Cambio > 0"},
        {"self-billing", "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON "
                         "f.FattDocumento = t.FattDocumento WHERE f.AFornitore = '2'"},
        {"withholding and pension fund",
         "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON f.FattDocumento = "
         "t.FattDocumento JOIN FatSpese s ON s.Anno = t.Anno AND s.NumRif = t.NumRif WHERE "
         "f.AFornitore = '2' AND t.PercRitAcc > 0 AND s.CassaPrev = 'S'"},
        {"reverse charge", "SELECT d.NumRif FROM FatDett d JOIN TabIva i ON i.Iva = d.Iva WHERE "
                           "i.FENatura LIKE 'N6%'"},
        {"prices including VAT", "SELECT NumRif FROM FatTest WHERE PrezziIvati = 'S'"},
        {"printed", "SELECT NumRif FROM FatTest WHERE Stato = 'S' AND NumDoc > 0 AND DataDoc IS "
                    "NOT NULL"},
        {"sent to the hub", "SELECT NumRif FROM FatTestFE WHERE FEHubInvio = 'I'"},
    };
    // A single matching row is enough for each kind.
    for (const Controllo &c : tipi)
        EXPECT_FALSE(azienda.righe(QString::fromUtf8(c.sql)).isEmpty()) << c.nome;
}

// A withholding and a pension-fund contribution are the professional's who sells: only on a
// self-billing invoice, which the company issues as the buyer; the contribution itself is not
// subject to the withholding.
TEST_F(DatiDemo, OnlyAProfessionalSellerWithholdsAndChargesAPensionFund)
{
    // Three rules, each listing the invoices or expense rows that break it. No withholding or
    // pension-fund flag may appear unless AFornitore is '2'. A pension-fund expense must have
    // SoggRitAcc exactly 'N', so an empty flag also fails. A withholding percentage needs an
    // account with Tipo '2', StatoGiurid 'F' and Ricl4 'RF01'.
    const Controllo controlli[] = {
        {"withholding or pension fund where the company sells",
         "SELECT t.NumRif FROM FatTest t JOIN FattDocumenti f ON f.FattDocumento = "
         "t.FattDocumento WHERE f.AFornitore <> '2' AND (t.PercRitAcc <> 0 OR EXISTS (SELECT 1 "
         "FROM FatDett d WHERE d.Anno = t.Anno AND d.NumRif = t.NumRif AND d.SoggRitAcc = 'S') "
         "OR EXISTS (SELECT 1 FROM FatSpese s WHERE s.Anno = t.Anno AND s.NumRif = t.NumRif AND "
         "(s.CassaPrev = 'S' OR s.SoggRitAcc = 'S')))"},
        {"pension fund subject to withholding",
         "SELECT NumRif, Riga FROM FatSpese WHERE CassaPrev = 'S' AND SoggRitAcc <> 'N'"},
        {"withholding without a professional seller",
         "SELECT t.NumRif FROM FatTest t JOIN PianoConti p ON p.Gruppo = t.GruppoCli AND "
         "p.Mastro = t.MastroCli AND p.Conto = t.ContoCli WHERE t.PercRitAcc <> 0 AND (p.Tipo "
         "<> '2' OR p.StatoGiurid <> 'F' OR p.Ricl4 <> 'RF01')"},
    };
    for (const Controllo &c : controlli)
        EXPECT_EQ(QStringList(), azienda.righe(QString::fromUtf8(c.sql))) << c.nome;
}

// The selections of the print and extraction runs on the working date 31/03/2026.
TEST_F(DatiDemo, TheRunsSelectTheirInvoices)
{
    // %1 takes the FattAccomp value of each run: 'N', 'D' or 'S'. DataRif is compared as text,
    // which orders correctly only while the stored dates keep this fixed-width form. An empty
    // Stato excludes the 'S' and 'C' invoices that ristampa takes. The LEFT JOIN to PianoConti
    // filters nothing, so an invoice whose account is missing is still selected.
    const QString daStampare = QStringLiteral(
        "SELECT FatTest.NumRif FROM FatTest LEFT JOIN PianoConti ON PianoConti.Gruppo = "
        "FatTest.GruppoCli AND PianoConti.Mastro = FatTest.MastroCli AND PianoConti.Conto = "
        "FatTest.ContoCli WHERE FatTest.DataRif <= '2026-03-31T00:00:00.000' AND FatTest.Stato = "
        "'' AND FatTest.FattAccomp = '%1' ORDER BY FatTest.NumRif");
    const QString ristampa =
        QStringLiteral("SELECT NumRif FROM FatTest WHERE (Stato = 'S' OR Stato = 'C') ORDER BY "
                       "NumRif");
    // An invoice with no FatTestFE row gets NULL from the LEFT JOIN and so is extracted. Only
    // FEHubInvio 'I' keeps a printed invoice out.
    const QString elettroniche = QStringLiteral(
        "SELECT FatTest.NumRif FROM FatTest LEFT JOIN FatTestFE ON FatTestFE.Anno = FatTest.Anno "
        "AND FatTestFE.NumRif = FatTest.NumRif WHERE (FatTest.Stato = 'S' OR FatTest.Stato = "
        "'C') AND (FatTestFE.FEHubInvio IS NULL OR FatTestFE.FEHubInvio <> 'I') ORDER BY "
        "FatTest.NumRif");
    // Lists the currencies of unprinted invoices whose Monete row has Cee other than 'S'. The
    // inner join drops any invoice whose currency is unknown.
    const QString valute =
        QStringLiteral("SELECT DISTINCT FatTest.Moneta FROM FatTest JOIN Monete ON Monete.Moneta = "
                       "FatTest.Moneta WHERE FatTest.Stato = '' AND Monete.Cee <> 'S'");

    // Together the three unprinted runs and the reprint cover NumRif 1 to 22 once each: 17 with
    // 'N', invoice 8 with 'D', invoice 7 with 'S' and 1 to 3 already printed, so 17 + 1 + 1 + 3 =
    // 22. Of the printed ones only invoice 1 is left out of the extraction, so its FatTestFE row
    // must carry FEHubInvio 'I'.
    EXPECT_EQ(
        QStringList({u"4"_s, u"5"_s, u"6"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s,
                     u"15"_s, u"16"_s, u"17"_s, u"18"_s, u"19"_s, u"20"_s, u"21"_s, u"22"_s}),
        azienda.righe(daStampare.arg(u"N"_s)));
    EXPECT_EQ(QStringList({u"8"_s}), azienda.righe(daStampare.arg(u"D"_s)));
    EXPECT_EQ(QStringList({u"7"_s}), azienda.righe(daStampare.arg(u"S"_s)));
    EXPECT_EQ(QStringList({u"1"_s, u"2"_s, u"3"_s}), azienda.righe(ristampa));
    EXPECT_EQ(QStringList({u"2"_s, u"3"_s}), azienda.righe(elettroniche));
    EXPECT_EQ(QStringList({u"USD"_s}), azienda.righe(valute));
}

// The counters allow the final print on the working date: no later invoice was numbered.
TEST_F(DatiDemo, CountersFollowThePrintedInvoices)
{
    // The LibriIva row for TipoReg 'V', year 2026 and prefix A holds number 3 dated 2026-02-10.
    // The highest NumDoc and DataDoc among 2026 invoices with prefix A must equal it, so no
    // invoice was numbered past the counter. The two maxima are taken separately and may come from
    // different rows.
    EXPECT_EQ(QStringList({u"2026|A|3|2026-02-10T00:00:00.000"_s}),
              azienda.righe(QStringLiteral(
                  "SELECT Anno, Pref, NumDoc, DataUltDoc FROM LibriIva WHERE TipoReg = 'V' AND "
                  "Anno = 2026")));
    EXPECT_EQ(QStringList({u"3|2026-02-10T00:00:00.000"_s}),
              azienda.righe(QStringLiteral("SELECT max(NumDoc), max(DataDoc) FROM FatTest WHERE "
                                           "Anno = 2026 AND PreDoc = 'A'")));
}

/// The remainder of an IBAN by 97 (ISO 13616): 1 when its check digits are valid.
int restoIban(const QString &iban)
{
    // Moves the first four characters to the end, so the country and check digits are read last.
    const QString riordinato = iban.mid(4) + iban.left(4);
    int resto = 0;
    for (const QChar c : riordinato) {
        // Digits keep their value and letters map A=10 up to Z=35, so 'I' reads as 18 and 'T' as
        // 29. toUpper makes lower-case letters count the same.
        const int valore = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - u'A' + 10;
        // Appending a two-digit value shifts the remainder by 100 and a single digit by 10, so the
        // remainder of the whole digit string is built without big integers. With A then B: (0 ×
        // 100 + 10) % 97 = 10, then (10 × 100 + 11) % 97 = 41.
        resto = (resto * (valore >= 10 ? 100 : 10) + valore) % 97;
    }
    return resto;
}

// A bank's IBAN is its check code (country and check digits), CIN, ABI, CAB and account, as
// the electronic invoice writes it.
TEST_F(DatiDemo, TheBanksMakeValidIbans)
{
    // The SQL || joins the five parts into one string, and a NULL part makes the whole of it NULL.
    // Banca comes first so a failure message names the bank.
    const QStringList banche = azienda.righe(
        QStringLiteral("SELECT Banca, CodContrIban || Cin || ABI || CAB || CCorrente FROM Banche"));
    // Without this, an empty Banche table would let the loop pass without checking anything.
    ASSERT_FALSE(banche.isEmpty());
    for (const QString &riga : banche) {
        // section(u'|', 1) keeps everything after the first separator, which is the concatenated
        // IBAN.
        const QString iban = riga.section(u'|', 1);
        EXPECT_EQ(27, iban.size()) << riga.toStdString();
        EXPECT_EQ(1, restoIban(iban)) << riga.toStdString();
    }
}

/// Amounts in cents, rounded half away from zero.
qint64 centesimi(double valore)
{
    // Doubles from the database are turned into cents once, so every later sum and comparison uses
    // exact integers. For example, 1.5 becomes 150.
    return std::llround(valore * 100.0);
}

// Applies a rate in hundredths of a per cent to an amount in cents, rounding half away from zero.
// 333 cents at 2200 (22 %) gives 732600; adding 5000 gives 737600, and dividing by 10000 gives 73.
// The sign-dependent ±5000 works because integer division truncates toward zero, so −333 gives
// −73.
qint64 percentuale(qint64 base, qint64 centesimiPercento)
{
    const qint64 prodotto = base * centesimiPercento;
    return (prodotto >= 0 ? prodotto + 5000 : prodotto - 5000) / 10000;
}

// Totals and due dates as the entry program left them match the lines, expenses, VAT codes,
// stamp duty, withholding tax and split payment of each invoice.
TEST_F(DatiDemo, TotalsAndDueDatesAddUp)
{
    // The stamp threshold and the stamp amount from TaBolli, both turned into cents.
    const qint64 sogliaBollo =
        centesimi(azienda.valore(QStringLiteral("SELECT MaxNoBollo FROM TaBolli")).toDouble());
    const qint64 bollo =
        centesimi(azienda.valore(QStringLiteral("SELECT BolloEsente FROM TaBolli")).toDouble());
    // Columns by index: 0 NumRif, 1 PrezziIvati, 2 Bolli, 3 PercRitAcc, 4 TotMerce, 5 TotDocum, 6
    // SplitPay. The inner joins drop any invoice whose document type or causal is missing, and the
    // count of 22 would then fail.
    const QStringList fatture = azienda.righe(QStringLiteral(
        "SELECT t.NumRif, t.PrezziIvati, t.Bolli, t.PercRitAcc, t.TotMerce, t.TotDocum, "
        "c.SplitPay FROM FatTest t JOIN FattDocumenti f ON f.FattDocumento = t.FattDocumento "
        "JOIN Causali c ON c.Causale = f.Causale ORDER BY t.NumRif"));
    ASSERT_EQ(22, fatture.size());
    for (const QString &fattura : fatture) {
        const QStringList f = fattura.split(u'|');
        const QString numRif = f.at(0);
        // With PrezziIvati 'S' the stored amounts include VAT, and the taxable part is worked back
        // from them below.
        const bool ivati = f.at(1) == u"S";
        // Taxable amounts, VAT rate (hundredths of a per cent) and stamp rule per VAT code.
        QMap<QString, qint64> importi;
        QMap<QString, qint64> aliquote;
        QMap<QString, bool> perBollo;
        // merce sums only goods lines (Merce 1) and soggettoRitenuta only lines flagged 'S'.
        // Expenses carry Merce 0 and Rit 'N', so they feed neither.
        qint64 merce = 0;
        qint64 soggettoRitenuta = 0;
        // Lines of type 'A' or 'M' and the invoice's expenses are joined in one UNION ALL, each
        // with its VAT code's Aliquota and ApplBolloEse. The JOIN to TabIva silently drops rows
        // with an unknown code. The year is fixed at 2026, the year of every invoice totalled
        // here.
        const QString righe = QStringLiteral(
            "SELECT x.Iva, x.Importo, i.Aliquota, i.ApplBolloEse, x.Rit, x.Merce FROM ("
            "SELECT Iva, ValTotale AS Importo, SoggRitAcc AS Rit, 1 AS Merce FROM FatDett WHERE "
            "Anno = 2026 AND NumRif = %1 AND TipoRiga IN ('A', 'M') UNION ALL SELECT Iva, Importo, "
            "'N', 0 "
            "FROM FatSpese WHERE Anno = 2026 AND NumRif = %1) x JOIN TabIva i ON i.Iva = x.Iva");
        for (const QString &riga : azienda.righe(righe.arg(numRif))) {
            const QStringList r = riga.split(u'|');
            const qint64 importo = centesimi(r.at(1).toDouble());
            importi[r.at(0)] += importo;
            // The rate and stamp rule are overwritten for each row with the same code. That is
            // harmless only because both come from the same TabIva row.
            aliquote[r.at(0)] = centesimi(r.at(2).toDouble());
            perBollo[r.at(0)] = r.at(3) != u"N";
            if (r.at(4) == u"S")
                soggettoRitenuta += importo;
            if (r.at(5) == u"1")
                merce += importo;
        }
        qint64 imponibile = 0, iva = 0, esentePerBollo = 0;
        // Tax is worked per VAT code on the summed amount, not per line, so rounding happens once
        // per code.
        for (auto it = importi.cbegin(); it != importi.cend(); ++it) {
            const qint64 aliquota = aliquote.value(it.key());
            // (2a·10000 + d) / (2d), with d = 10000 + rate, equals a·10000/d plus one half,
            // truncated, which rounds half up for positive amounts. For 12200 cents at 2200:
            // 244012200 / 24400 truncates to 10000, leaving 2200 of VAT.
            const qint64 base =
                ivati ? (it.value() * 10000 * 2 + (10000 + aliquota)) / (2 * (10000 + aliquota))
                      : it.value();
            imponibile += base;
            // With VAT-inclusive prices the VAT is the remainder, so base plus VAT equals the
            // entered amount exactly. Otherwise the VAT is percentuale of the base.
            iva += ivati ? it.value() - base : percentuale(base, aliquota);
            // Only zero-rate codes whose ApplBolloEse is not 'N' count toward the stamp threshold.
            if (aliquota == 0 && perBollo.value(it.key()))
                esentePerBollo += base;
        }
        // The stamp applies only when Bolli is 'S' and that base strictly exceeds the threshold; a
        // base equal to the threshold adds no stamp.
        const qint64 bolli = f.at(2) == u"S" && esentePerBollo > sogliaBollo ? bollo : 0;
        const qint64 totale = imponibile + iva + bolli;
        // PercRitAcc is in per cent, so centesimi turns 20 into 2000 hundredths. 100000 cents
        // subject to withholding then give 20000.
        const qint64 ritenuta = percentuale(soggettoRitenuta, centesimi(f.at(3).toDouble()));
        // With SplitPay 'S' the VAT is left out of the amount due, so the due dates must sum to
        // the total less the withholding and the VAT.
        const qint64 daPagare = totale - ritenuta - (f.at(6) == u"S" ? iva : 0);
        const qint64 scadenze = centesimi(
            azienda
                .valore(QStringLiteral("SELECT sum(Importo) FROM FatScadenze WHERE Anno = 2026 "
                                       "AND NumRif = %1")
                            .arg(numRif))
                .toDouble());

        EXPECT_EQ(merce, centesimi(f.at(4).toDouble()))
            << "TotMerce, invoice " << numRif.toStdString();
        EXPECT_EQ(totale, centesimi(f.at(5).toDouble()))
            << "TotDocum, invoice " << numRif.toStdString();
        EXPECT_EQ(daPagare, scadenze) << "due dates, invoice " << numRif.toStdString();
        // The stamp charged, in the e-invoice record as the entry writes it for the document.
        const QString bolloFe =
            azienda
                .righe(
                    QStringLiteral("SELECT Coalesce(FENumeroBollo, ''), Coalesce(FEImportoBollo, "
                                   "0) FROM FatTestFE WHERE Anno = 2026 AND NumRif = %1")
                        .arg(numRif))
                .value(0, QStringLiteral("|0"));
        // Without a FatTestFE row, value(0, ...) falls back to "|0", and Coalesce gives the same
        // for NULL columns; both checks then expect no stamp. A charged stamp must show
        // FENumeroBollo "SI" and an FEImportoBollo equal to it in cents.
        EXPECT_EQ(bolli > 0 ? QStringLiteral("SI") : QString(), bolloFe.section(u'|', 0, 0))
            << "stamp of the e-invoice record, invoice " << numRif.toStdString();
        EXPECT_EQ(bolli, centesimi(bolloFe.section(u'|', 1).toDouble()))
            << "stamp of the e-invoice record, invoice " << numRif.toStdString();
    }
}

// Only accounts with Stato 'IT' are checked. A VAT number is optional but must pass
// partitaIvaValida when present, while a fiscal code is required for every account. The counts fix
// how many of each the demo holds, so a blanked field also fails. The company's own codes are read
// from section Valori of menu.ini.
TEST_F(DatiDemo, VatNumbersAndFiscalCodesAreValid)
{
    const QStringList conti = azienda.righe(QStringLiteral(
        "SELECT Conto, coalesce(PartIva, ''), coalesce(CodFisc, '') FROM PianoConti WHERE Stato "
        "= 'IT'"));
    int partiteIva = 0, codiciPersonali = 0;
    for (const QString &conto : conti) {
        const QStringList c = conto.split(u'|');
        if (!c.at(1).isEmpty()) {
            ++partiteIva;
            EXPECT_TRUE(ControlliFiscali::partitaIvaValida(c.at(1))) << conto.toStdString();
        }
        EXPECT_FALSE(c.at(2).isEmpty()) << conto.toStdString();
        EXPECT_TRUE(ControlliFiscali::codiceFiscaleValido(c.at(2))) << conto.toStdString();
        // codiciPersonali counts only fiscal codes of 16 characters.
        if (c.at(2).size() == 16)
            ++codiciPersonali;
    }
    EXPECT_EQ(8, partiteIva);
    EXPECT_EQ(3, codiciPersonali);
    const QString menuIni = demo.file(QStringLiteral("menu.ini"));
    EXPECT_TRUE(ControlliFiscali::partitaIvaValida(
        ini::readString(menuIni, u"Valori", u"Ditta.PartIva", QString())));
    EXPECT_TRUE(ControlliFiscali::codiceFiscaleValido(
        ini::readString(menuIni, u"Valori", u"Ditta.CodFisc", QString())));
}

// Each summary invoice names every delivery note it sums up, as the evasion of the notes writes
// it: a description line "Rif. DDT n. ... del ..." before the note's lines, printed.
TEST_F(DatiDemo, SummaryInvoicesNameTheirDeliveryNotes)
{
    EXPECT_EQ(QStringList(), azienda.righe(demo_test::RiferimentiDdtMancanti()));
    // The conditions on d sit in the ON clause, so the LEFT JOIN keeps a summary invoice with no
    // matching line, and Count(d.RigLiv) then gives 0 because it skips NULLs. Each of the five
    // summary invoices 2, 5, 6, 18 and 19 must have exactly two description lines (TipoRiga 'D')
    // starting with 'Rif. DDT n. '.
    EXPECT_EQ((QStringList{u"2|2"_s, u"5|2"_s, u"6|2"_s, u"18|2"_s, u"19|2"_s}),
              azienda.righe(u"SELECT t.NumRif, Count(d.RigLiv) FROM FatTest t LEFT JOIN FatDett "
                            "d ON d.Anno = t.Anno AND d.NumRif = t.NumRif AND d.TipoRiga = 'D' "
                            "AND d.Descrizione LIKE 'Rif. DDT n. %' WHERE t.Riepilogativa = 'S' "
                            "GROUP BY t.NumRif ORDER BY t.NumRif"_s));
}

// Every print section of the INI file names a model that the menu database holds.
TEST_F(DatiDemo, PrintModelsOfTheIniAreInTheMenuDatabase)
{
    const QString teldox = demo.file(QStringLiteral("teldox.ini"));
    int sezioni = 0;
    // Sections without a Modello key are skipped. Each remaining section must match one StaLasTes
    // row, with the section as Programma and its Modello.
    for (const QString &sezione : ini::sectionNames(teldox)) {
        const QString modello = ini::readString(teldox, sezione, u"Modello", QString());
        if (modello.isEmpty())
            continue;
        ++sezioni;
        EXPECT_EQ(1, menu.valore(QStringLiteral("SELECT count(*) FROM StaLasTes WHERE Programma "
                                                "= '%1' AND Modello = '%2'")
                                     .arg(sezione, modello))
                         .toInt())
            << sezione.toStdString();
        // Chiave || ChiaveSec lets the section name match a menu key split across two columns, and
        // exactly one MenuDett row may match.
        EXPECT_EQ(1, menu.valore(QStringLiteral("SELECT count(*) FROM MenuDett WHERE Chiave || "
                                                "ChiaveSec = '%1'")
                                     .arg(sezione))
                         .toInt())
            << sezione.toStdString();
    }
    // Exactly three sections name a model, so an added or lost print section changes this count.
    EXPECT_EQ(3, sezioni);
    // Among the AFETipPag decodings, the one whose description ends in ' - MP01' must read
    // Contanti before the separator. substr with -7 takes the last seven characters.
    EXPECT_EQ(QStringLiteral("Contanti"),
              menu.valore(QStringLiteral("SELECT Descrizione FROM Decodifiche WHERE TipoTab = "
                                         "'AFETipPag' AND substr(Descrizione, -7) = ' - MP01'"))
                  .toString()
                  .section(u" - "_s, 0, 0));
}

} // namespace
