#include "common/blocchi.h"
#include "common/vitaProcesso.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "support/FakeFinestreMagazzino.h"
#include "support/MovimentiProva.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "updates/FinituraFatture.h"
#include "updates/UtilAggFatt.h"
#include "warehouse/AggiornaMovimento.h"
#include "warehouse/MovimentiMagazzino.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using sc_test::MovimentiProva;

namespace {

/// The warehouse posting of the program, each call the re-posting makes recorded ("Copia
/// 2024/101", "Testata 2024/101", "Storno D 2024/101", "Registra 2024/101 stato 2": the lock's
/// state when the posting starts). A reversal can be made to meet locked data on every line of
/// an article, and something can be done to the database just before a header is read.
class MagazzinoRegistraBolle final : public MovimentiMagazzino
{
public:
    QStringList chiamate;
    std::function<QString(qint32)> statoLockMov;
    QString articoloBloccato;
    std::function<void(qint32)> primaDellaTestata;

    MagazzinoRegistraBolle() { MovimentiMagazzino::installa(this); }
    ~MagazzinoRegistraBolle() override { MovimentiMagazzino::ripristina(); }

    void CreaMovimentoDaDocumento(const QString &a, qint16 b, const QString &c, qint32 d,
                                  vb::Date e, qint32 f, GestRecordset &g, const QString &h,
                                  const QString &i, qint32 &j, qint16 &k, QString &l, QString &m,
                                  QString &n, const QString &o, const QString &p, QString &q,
                                  const QString &r) override
    {
        programma().CreaMovimentoDaDocumento(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r);
    }
    qint32 LeggiTestataMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                                 QString &psChiaveTestata, ErroreCorrente *pErrore) override
    {
        chiamate << u"Testata %1/%2"_s.arg(piAnno).arg(plNumReg);
        if (primaDellaTestata)
            primaDellaTestata(plNumReg);
        return programma().LeggiTestataMovimento(piAnno, plNumReg, pgRecordset, psChiaveTestata,
                                                 pErrore);
    }
    qint32 DisaggiornaMovimento(qint16 piAnno, qint32 plNumReg, GestRecordset &pgRecordset,
                                QString &psChiaveRighe, const QString &psTipoRiga,
                                const Variant &pvMostraAvanz, QString &psChiaveTes,
                                qint16 piElimina, const QString &psStato, qint16 &piModoErrore,
                                QString *psErrore) override
    {
        chiamate << u"Storno %1 %2/%3"_s.arg(psTipoRiga).arg(piAnno).arg(plNumReg);
        const SmistamentoRiga smista = [this](ContestoAggMagazzino &c, const QString &modo,
                                              bool reale, GestRecordset &g, const QString &tes,
                                              const QString &righe, const QString &tipo, bool forn,
                                              qint16 valScar, double &vsl, double &vs, bool prog,
                                              bool costi, double &totale, QString &ripart) {
            if (g.Valore(righe, u"Articolo"_s).toText() == articoloBloccato)
                throw VbError(3260, u"Dati bloccati"_s);
            return ::AggiornaRigaMovimento(c, modo, reale, g, tes, righe, tipo, forn, valScar, vsl,
                                           vs, prog, costi, totale, ripart);
        };
        return ::DisaggiornaMovimento(piAnno, plNumReg, pgRecordset, psChiaveRighe, psTipoRiga,
                                      pvMostraAvanz, psChiaveTes, piElimina, psStato, piModoErrore,
                                      psErrore, smista);
    }
    qint32 AggiornaMovMagazzino(qint16 piAnno, qint32 plNumReg, bool pbMostraAvanz, bool pbStorno,
                                QString &psChiaveLock, bool pbMantieniRighe,
                                QString *psErrore) override
    {
        chiamate << u"Registra %1/%2 stato %3"_s.arg(piAnno).arg(plNumReg).arg(
            statoLockMov(plNumReg));
        return MovimentiMagazzino::AggiornaMovMagazzino(piAnno, plNumReg, pbMostraAvanz, pbStorno,
                                                        psChiaveLock, pbMantieniRighe, psErrore);
    }
    bool CopiaMovInAppoggio(qint16 piAnno, qint32 plNumReg, const QString &a, const QString &b,
                            const QString &c, const QString &d, const QString &e, const QString &f,
                            const QString &g, const QString &h, qint16 piModoBlocco,
                            bool pbUsaChiaveBlocco, QString &psChiaveLock,
                            ErroreCorrente *pErrore) override
    {
        chiamate << u"Copia %1/%2"_s.arg(piAnno).arg(plNumReg);
        return MovimentiMagazzino::CopiaMovInAppoggio(piAnno, plNumReg, a, b, c, d, e, f, g, h,
                                                      piModoBlocco, pbUsaChiaveBlocco, psChiaveLock,
                                                      pErrore);
    }
};

/// A trigger refusing the inserts into a table of the rows of one movement, on either engine.
void rifiutaInserimentiMovimento(sc_test::TestDb &db, const QString &tabella, int numReg)
{
    db.rifiutaRighe(u"rifiuta_bolla"_s, u"INSERT"_s, tabella, u"NEW.NumReg = %1"_s.arg(numReg));
}

} // namespace

/// Summary invoice 2024/57 (rate 1) over delivery notes 2024/5 and 2024/6, whose sale movements
/// 2024/101 (ART1, 4 pieces) and 2024/102 (ART2, 2 pieces), each line at 7 a piece, are posted
/// from warehouse M1 by prepara, which then takes the invoice's lock and the movements' locks
/// as the numbering does. The invoice sells ART1 at 20 and ART2 at 30. Current user "MROSSI".
class AggiornaMovBolleTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        MovimentiProva::impostaDecimali();
        menu.utente = u"MROSSI"_s;
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        magazzino.statoLockMov = [this](qint32 numReg) { return statoLockMov(numReg); };
        db.inserisci(
            "Monete",
            {{"Moneta", u"Euro"_s}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", u"/"_s}});
        db.inserisci("TabIva", {{"Iva", u"22"_s}, {"TipoIva", u"0"_s}, {"Aliquota", 22}});
        movimenti.causaleVendita(u"VEN"_s);
        movimenti.articoli({u"ART1"_s, u"ART2"_s, u"ARTL"_s});
        db.inserisci("FatTest", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"Riepilogativa", u"S"_s},
                                 {"Moneta", u"Euro"_s},
                                 {"Cambio", 1},
                                 {"PrezziIvati", u"N"_s}});
        bolla(5, 101, u"ART1"_s, 4);
        bolla(6, 102, u"ART2"_s, 2);
        rigaFattura(1, 5, 4, 20, 154902);
        rigaFattura(2, 6, 2, 30, 116176);
    }
    void TearDown() override { rs.ChiudiTutti(); }

    /// Delivery note 2024/ddt, line 1, and its movement 2024/numReg: header and one scratch line.
    void bolla(int ddt, int numReg, const QString &articolo, double qta)
    {
        db.inserisci("DdtTest",
                     {{"Anno", 2024}, {"NumRif", ddt}, {"AnnoMovim", 2024}, {"NumMovim", numReg}});
        db.inserisci("DdtDett", {{"Anno", 2024}, {"NumRif", ddt}, {"RigLiv", 1}});
        movimenti.testataVendita(numReg);
        rigaMovApp(numReg, 1, articolo, qta, ddt);
    }
    void rigaMovApp(int numReg, int rigLiv, const QString &articolo, double qta, int ddt)
    {
        movimenti.riga("MovMagDettApp", numReg, rigLiv, articolo, qta,
                       MovimentiProva::valori(7, qta)
                           << MovimentiProva::Campi{{"UM", u"PZ"_s},
                                                    {"ValLire", 13554 * qta},
                                                    {"ValUnitDocOrig", 0},
                                                    {"ValTotDocOrig", 0},
                                                    {"FlagStato", u"0"_s},
                                                    {"TipoProv", u"D"_s},
                                                    {"AnnoRifProv", 2024},
                                                    {"NumRifProv", ddt},
                                                    {"RigaRifProv", rigLiv}});
    }
    /// Invoice line rigLiv of delivery-note line 2024/ddt/1.
    void rigaFattura(int rigLiv, int ddt, double qta, double unitario, double lire)
    {
        db.inserisci("FatDett", {{"Anno", 2024},
                                 {"NumRif", 57},
                                 {"RigLiv", rigLiv},
                                 {"RigDet", rigLiv},
                                 {"TipoRiga", u"A"_s},
                                 {"Qta", qta},
                                 {"ValUnitario", unitario},
                                 {"ValTotale", unitario * qta},
                                 {"ValLire", lire},
                                 {"ValEuro", unitario * qta},
                                 {"Iva", u"22"_s},
                                 {"TipoProv", u"D"_s},
                                 {"AnnoRifProv", 2024},
                                 {"NumRifProv", ddt},
                                 {"RigaRifProv", 1}});
    }

    /// Posts the movements that have scratch lines, takes the invoice's lock and, as the
    /// numbering does, opens the list of delivery notes and locks their movements.
    void prepara(bool accumulo = false)
    {
        const QVariantList movimenti =
            colonnaBolle(u"SELECT DISTINCT NumReg FROM MovMagDettApp ORDER BY NumReg"_s);
        for (const QVariant &numReg : movimenti) {
            QString chiave, utente, varie, stato;
            QString gestione = u"M"_s;
            ASSERT_EQ(0, BloccaRecord(u"0"_s, u"M"_s, 2024, numReg.toInt(), -1, 0, chiave,
                                      u"Il movimento"_s, utente, gestione, varie, 0, QString(), 0,
                                      0, 0, stato));
            ASSERT_EQ(0, MovimentiMagazzino::programma().AggiornaMovMagazzino(
                             2024, numReg.toInt(), true, false, chiave, false));
            SbloccaRecord(chiave, -1);
        }
        QString utente, varie, stato;
        QString gestione = u"F"_s;
        ASSERT_EQ(0, BloccaRecord(u"1"_s, u"F"_s, 2024, 57, -1, 0, lockFattura, u"La fattura"_s,
                                  utente, gestione, varie, 0, QString(), 0, 0, 0, stato));
        qint32 errore = 0;
        QString testo;
        ASSERT_EQ(0, AggiornamentiFattura::attivo().BloccaMovBolleFattura(
                         2024, 57, utente, accumulo, rs, bolle, errore, testo, false, u"F"_s));
        modulo.msRsSelezione =
            rs.Apri(gestore, QString(), QString(),
                    u"Select * from FatTest Where Anno = 2024 And NumRif = 57"_s);
        modulo.msRsTestata =
            rs.Apri(gestore, QString(), QString(),
                    u"Select FatTest.*, Monete.* from FatTest LEFT JOIN Monete ON FatTest.Moneta "
                    "= Monete.Moneta Where FatTest.Anno = 2024 And FatTest.NumRif = 57"_s,
                    false, GestRecordset::TipoSnapshot);
    }
    int aggiorna(bool accumulo = false)
    {
        return modulo.AggiornaMovBolleCollegate(rs, lockFattura, bolle, accumulo);
    }

    /// The first column of every row of a query.
    QVariantList colonnaBolle(const QString &sql)
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QVariantList valori;
        while (q.next())
            valori << q.value(0);
        return valori;
    }
    /// The fields of the first row of a query (none without a row).
    QVariantList rigaBolle(const QString &sql)
    {
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QVariantList valori;
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                valori << q.value(i);
        }
        return valori;
    }

    QString statoLockMov(qint32 numReg)
    {
        const QVariant v = db.valore(
            u"SELECT Utente || ' ' || Stato FROM LockGest WHERE Tipo = 'M' AND NumReg = %1"_s.arg(
                numReg));
        return v.isValid() ? v.toString() : u"-"_s;
    }
    QString statoLockFattura()
    {
        return db.valore(u"SELECT Stato FROM LockGest WHERE Tipo = 'F'"_s).toString();
    }
    /// "unit|total|lire|euro|unit before|total before" of the movement's posted line 1.
    QString valoriRiga(int numReg)
    {
        const QVariantList v = rigaBolle(
            u"SELECT ValUnitario, ValTotale, ValLire, ValEuro, ValUnitDocOrig, ValTotDocOrig "
            "FROM MovMagDett WHERE Anno = 2024 AND NumReg = %1 AND RigLiv = 1"_s.arg(numReg));
        QStringList parti;
        for (const QVariant &x : v)
            parti << (x.isNull() ? u"Null"_s : QString::number(x.toDouble(), 'g', 12));
        return parti.join(u'|');
    }
    /// "unloaded quantity|value|value in lire" of an article in warehouse M1.
    QString scarichi(const QString &articolo, const QString &livello1 = QString())
    {
        QString sql = u"SELECT QtaScarico, ValScarico, ValScaricoLire FROM ArticoliProg WHERE "
                      "Anno = 2024 AND Magazzino = 'M1' AND Articolo = '%1'"_s.arg(articolo);
        if (!livello1.isEmpty())
            sql += u" AND Livello1 = '%1'"_s.arg(livello1);
        QStringList parti;
        for (const QVariant &x : rigaBolle(sql))
            parti << QString::number(x.toDouble(), 'g', 12);
        return parti.join(u'|');
    }
    int righeApp()
    {
        int n = 0;
        for (const char *t :
             {"MovMagDettApp", "MovMagLivApp", "MovMagMatrApp", "MovMagRintracciaApp"})
            n += db.valore(u"SELECT count(*) FROM "_s + QLatin1String(t)).toInt();
        return n;
    }

    MagazzinoRegistraBolle magazzino;
    FakeAvanzamentoElab avanzamento;
    FakeFinestraErroreAggMov finestraErrore;
    GestRecordset rs;
    UtilAggFatt modulo;
    QString lockFattura;
    QString bolle;
    MovimentiProva movimenti{db};
};

TEST_F(AggiornaMovBolleTest, WithoutAccumulationEachMovementIsPostedAgainAtItsInvoiceLine)
{
    prepara();
    // A lock of the user's left in another state is taken over all the same.
    db.esegui(u"UPDATE LockGest SET Stato = '3' WHERE NumReg = 102"_s);

    EXPECT_EQ(0, aggiorna());

    EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
    // The invoice's values on the lines, the delivery note's kept in the marks.
    EXPECT_EQ(u"20|80|154902|80|7|28"_s, valoriRiga(101));
    EXPECT_EQ(u"30|60|116176|60|7|14"_s, valoriRiga(102));
    // The stock loses the delivery notes' values and takes the invoice's; quantities stay.
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
    EXPECT_EQ(u"2|60|116176"_s, scarichi(u"ART2"_s));
    EXPECT_EQ(0, righeApp());
    // Same rate: the header is not written and the lock does not pass through "4".
    EXPECT_EQ(QStringList({u"Copia 2024/101"_s, u"Testata 2024/101"_s, u"Storno D 2024/101"_s,
                           u"Registra 2024/101 stato MROSSI 2"_s, u"Copia 2024/102"_s,
                           u"Testata 2024/102"_s, u"Storno D 2024/102"_s,
                           u"Registra 2024/102 stato MROSSI 2"_s}),
              magazzino.chiamate);
    EXPECT_TRUE(db.valore(u"SELECT CambioDocOrig FROM MovMagTes WHERE NumReg = 101"_s).isNull());
    EXPECT_EQ(u"-"_s, statoLockMov(101));
    EXPECT_EQ(u"-"_s, statoLockMov(102));
    EXPECT_EQ(u"C"_s, statoLockFattura());
    EXPECT_EQ(u"Aggiornamento degli importi nei movimenti generati da evasione senza accumulo di "
              "articoli uguali"_s,
              modulo.msFase);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_TRUE(finestraErrore.mostrati.isEmpty());
}

// Invoice line 1 sums ART1 of delivery note 5 at 10 a piece, line 2 ART2 of delivery note 6 at
// 9: each movement line takes the unit value on its own quantity.
TEST_F(AggiornaMovBolleTest, WithAccumulationEachMovementLineTakesTheInvoiceUnitValue)
{
    db.esegui(u"UPDATE FatDett SET TipoProv = NULL, AnnoRifProv = 0, NumRifProv = 0, "
              "RigaRifProv = 0"_s);
    db.esegui(u"UPDATE FatDett SET ValUnitario = 10 WHERE RigLiv = 1"_s);
    db.esegui(u"UPDATE FatDett SET ValUnitario = 9 WHERE RigLiv = 2"_s);
    for (int riga : {1, 2})
        db.inserisci("FatAccum", {{"FatAnno", 2024},
                                  {"FatNumRif", 57},
                                  {"FatRigDet", riga},
                                  {"DdtAnno", 2024},
                                  {"DdtNumRif", 4 + riga},
                                  {"DdtRigDet", 1}});
    prepara(true);

    EXPECT_EQ(0, aggiorna(true));

    EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
    // 40 x 1936.27 and 18 x 1936.27, in whole lire.
    EXPECT_EQ(u"10|40|77451|40|7|28"_s, valoriRiga(101));
    EXPECT_EQ(u"9|18|34853|18|7|14"_s, valoriRiga(102));
    EXPECT_EQ(u"4|40|77451"_s, scarichi(u"ART1"_s));
    EXPECT_EQ(u"2|18|34853"_s, scarichi(u"ART2"_s));
    EXPECT_EQ(u"-"_s, statoLockMov(101));
    EXPECT_EQ(u"Aggiornamento degli importi nei movimenti generati da evasione con accumulo di "
              "articoli uguali"_s,
              modulo.msFase);
}

// A movement handled once keeps its marks: a second pass posts it at the same values.
TEST_F(AggiornaMovBolleTest, ASecondPassLeavesTheAmountsAsTheyAre)
{
    prepara();
    ASSERT_EQ(0, aggiorna());
    db.esegui(u"UPDATE FatDett SET ValUnitario = 99, ValTotale = 999, ValEuro = 999"_s);
    rs.Chiudi(bolle);
    bolle.clear();
    qint32 errore = 0;
    QString testo, utente;
    ASSERT_EQ(0, AggiornamentiFattura::attivo().BloccaMovBolleFattura(
                     2024, 57, utente, false, rs, bolle, errore, testo, false, u"F"_s));

    EXPECT_EQ(0, aggiorna());

    EXPECT_EQ(u"20|80|154902|80|7|28"_s, valoriRiga(101));
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
}

// The amounts cannot be read: their entry, and the movements are posted again as they were.
TEST_F(AggiornaMovBolleTest, AnErrorOfTheAmountsIsListedAndTheWorkGoesOn)
{
    prepara();
    modulo.msRsTestata = u"chiave chiusa"_s;

    EXPECT_EQ(0, aggiorna());

    EXPECT_EQ(2, modulo.miNumErrori);
    EXPECT_TRUE(modulo.msErrori.startsWith(u"Errore n°3420 : "_s)) << modulo.msErrori.toStdString();
    EXPECT_EQ(u"7|28|54216|28|0|0"_s, valoriRiga(101));
    EXPECT_EQ(u"4|28|54216"_s, scarichi(u"ART1"_s));
    EXPECT_EQ(u"2|14|27108"_s, scarichi(u"ART2"_s));
    EXPECT_TRUE(magazzino.chiamate.contains(u"Registra 2024/102 stato MROSSI 2"_s));
    EXPECT_EQ(u"-"_s, statoLockMov(101));
    EXPECT_EQ(u"-"_s, statoLockMov(102));
}

TEST_F(AggiornaMovBolleTest, AnEmptyListOnlyMovesTheInvoiceLock)
{
    db.esegui(u"DELETE FROM FatDett"_s);
    prepara();

    EXPECT_EQ(0, aggiorna());

    EXPECT_EQ(u"C"_s, statoLockFattura());
    EXPECT_TRUE(magazzino.chiamate.isEmpty());
    EXPECT_EQ(0, modulo.miNumErrori);
    EXPECT_EQ(u"7|28|54216|28|0|0"_s, valoriRiga(101));
}

// Delivery note 7 has no movement; the movement 2024/103 of delivery note 8 has no line.
TEST_F(AggiornaMovBolleTest, NoMovementIsPassedOverAndAMovementWithoutLinesOnlyReleased)
{
    db.inserisci("DdtTest", {{"Anno", 2024}, {"NumRif", 7}, {"AnnoMovim", 0}, {"NumMovim", 0}});
    rigaFattura(3, 7, 1, 5, 9681);
    bolla(8, 103, u"ART1"_s, 1);
    db.esegui(u"DELETE FROM MovMagDettApp WHERE NumReg = 103"_s);
    rigaFattura(4, 8, 1, 5, 9681);
    prepara();
    ASSERT_EQ(u"MROSSI 0"_s, statoLockMov(103));

    EXPECT_EQ(0, aggiorna());

    EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
    EXPECT_EQ(QStringList({u"Copia 2024/101"_s, u"Testata 2024/101"_s, u"Storno D 2024/101"_s,
                           u"Registra 2024/101 stato MROSSI 2"_s, u"Copia 2024/102"_s,
                           u"Testata 2024/102"_s, u"Storno D 2024/102"_s,
                           u"Registra 2024/102 stato MROSSI 2"_s, u"Copia 2024/103"_s}),
              magazzino.chiamate);
    EXPECT_EQ(u"-"_s, statoLockMov(103));
    EXPECT_EQ(u"30|60|116176|60|7|14"_s, valoriRiga(102));
}

TEST_F(AggiornaMovBolleTest, AnotherRateGoesIntoTheHeaderKeepingTheOldOne)
{
    db.esegui(u"UPDATE FatTest SET Cambio = 1.5"_s);
    prepara();

    EXPECT_EQ(0, aggiorna());

    for (int numReg : {101, 102}) {
        SCOPED_TRACE(numReg);
        EXPECT_EQ(
            1.5,
            db.valore(u"SELECT Cambio FROM MovMagTes WHERE NumReg = %1"_s.arg(numReg)).toDouble());
        EXPECT_EQ(1,
                  db.valore(u"SELECT CambioDocOrig FROM MovMagTes WHERE NumReg = %1"_s.arg(numReg))
                      .toDouble());
        EXPECT_TRUE(magazzino.chiamate.contains(u"Registra 2024/%1 stato MROSSI 4"_s.arg(numReg)));
    }
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
}

// Movement 101 gets a second line, of ARTL by sizes S (2 pieces) and M (3 pieces).
TEST_F(AggiornaMovBolleTest, WithSizesTheLevelLinesAreReversedAndPostedAgain)
{
    menu.impostaValore(u"Mag.GesTaglie"_s, u"S"_s);
    rigaMovApp(101, 2, u"ARTL"_s, 5, 5);
    for (const auto &[taglia, qta] : {std::pair{u"S"_s, 2}, {u"M"_s, 3}})
        movimenti.rigaLivello("MovMagLivApp", 101, 2, taglia, qta,
                              MovimentiProva::valori(7, qta)
                                  << MovimentiProva::Campi{{"FlagStato", u"0"_s}});
    prepara();
    ASSERT_EQ(u"2|14|0"_s, scarichi(u"ARTL"_s, u"S"_s));

    EXPECT_EQ(0, aggiorna());

    EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
    EXPECT_EQ(QStringList({u"Copia 2024/101"_s, u"Testata 2024/101"_s, u"Storno L 2024/101"_s,
                           u"Storno D 2024/101"_s, u"Registra 2024/101 stato MROSSI 2"_s}),
              magazzino.chiamate.mid(0, 5));
    EXPECT_TRUE(magazzino.chiamate.contains(u"Storno L 2024/102"_s));
    // The level lines keep their values: their stock is as it was.
    EXPECT_EQ(2, db.valore(u"SELECT count(*) FROM MovMagLiv WHERE NumReg = 101"_s).toInt());
    EXPECT_EQ(u"2|14|0"_s, scarichi(u"ARTL"_s, u"S"_s));
    EXPECT_EQ(u"3|21|0"_s, scarichi(u"ARTL"_s, u"M"_s));
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
    EXPECT_EQ(0, righeApp());
}

// The lock of the second movement is held by another user, or gone: the first movement is done
// and released, the second and its stock untouched.
TEST_F(AggiornaMovBolleTest, ASecondLockNotHeldByTheUserStopsWithResultTwo)
{
    struct CasoLock
    {
        const char *nome;
        const char *sql;
        QString titolare;
        QString lockRimasto;
    };
    const QList<CasoLock> casiLock = {
        {"held by bob", "UPDATE LockGest SET Utente = 'bob' WHERE NumReg = 102", u"bob"_s,
         u"bob 0"_s},
        {"no lock row", "DELETE FROM LockGest WHERE NumReg = 102", QString(), u"-"_s},
    };
    prepara();
    for (const CasoLock &caso : casiLock) {
        SCOPED_TRACE(caso.nome);
        db.esegui(u"UPDATE LockGest SET Utente = 'MROSSI', Stato = '0' WHERE Tipo = 'M'"_s);
        db.esegui(QString::fromLatin1(caso.sql));
        modulo.AzzeraErrori();

        EXPECT_EQ(2, aggiorna());

        EXPECT_EQ(1, modulo.miNumErrori);
        EXPECT_TRUE(modulo.msErrori.startsWith(
            u"Errore n°0 : Errore nella riapertura del recordset di lock, Movimento n.rif 102 "
            "anno 2024 in uso da "_s
            + caso.titolare + u" :  in "_s))
            << modulo.msErrori.toStdString();
        EXPECT_EQ(u"-"_s, statoLockMov(101));
        EXPECT_EQ(u"20|80|154902|80|7|28"_s, valoriRiga(101));
        EXPECT_EQ(caso.lockRimasto, statoLockMov(102));
        EXPECT_EQ(u"7|14|27108|14|0|0"_s, valoriRiga(102));
        EXPECT_EQ(u"2|14|27108"_s, scarichi(u"ART2"_s));
        // Movement 101 again for the next case.
        db.inserisci("LockGest", {{"Tipo", u"M"_s},
                                  {"Anno", 2024},
                                  {"NumReg", 101},
                                  {"Utente", u"MROSSI"_s},
                                  {"Stato", u"0"_s}});
        if (statoLockMov(102) == u"-"_s)
            db.inserisci("LockGest", {{"Tipo", u"M"_s},
                                      {"Anno", 2024},
                                      {"NumReg", 102},
                                      {"Utente", u"MROSSI"_s},
                                      {"Stato", u"0"_s}});
    }
}

TEST_F(AggiornaMovBolleTest, AFailedScratchCopyLeavesTheMovementUntouched)
{
    prepara();
    rifiutaInserimentiMovimento(db, u"MovMagDettApp"_s, 102);

    EXPECT_EQ(2, aggiorna());

    EXPECT_EQ(1, modulo.miNumErrori);
    // The entry names the movement, the copy that failed and its cause, with the error's number.
    EXPECT_TRUE(modulo.msErrori.contains(u" : Errore nella coipia dei movimenti nell'area "
                                         "d'appoggio, Movimento n.rif 102 anno 2024: righe di "
                                         "MovMagDett non copiate in MovMagDettApp: "_s))
        << modulo.msErrori.toStdString();
    EXPECT_TRUE(modulo.msErrori.contains(u"riga rifiutata"_s)) << modulo.msErrori.toStdString();
    EXPECT_FALSE(modulo.msErrori.startsWith(u"Errore n°0 "_s)) << modulo.msErrori.toStdString();
    EXPECT_EQ(u"7|14|27108|14|0|0"_s, valoriRiga(102));
    EXPECT_EQ(u"2|14|27108"_s, scarichi(u"ART2"_s));
    EXPECT_EQ(u"MROSSI 9"_s, statoLockMov(102));
    EXPECT_EQ(u"-"_s, statoLockMov(101));
    EXPECT_EQ(u"Copia 2024/102"_s, magazzino.chiamate.last());
}

// Nothing is reversed without the header: the movement keeps its posting and its stock.
TEST_F(AggiornaMovBolleTest, AMissingHeaderStopsBeforeTheReversal)
{
    prepara();
    db.esegui(u"DELETE FROM MovMagTes WHERE NumReg = 102"_s);

    EXPECT_EQ(2, aggiorna());

    EXPECT_EQ(1, modulo.miNumErrori);
    EXPECT_TRUE(modulo.msErrori.startsWith(
        u"Errore n°0 : Non trovo più la testata del movimento n°102 anno: 2024 in "_s))
        << modulo.msErrori.toStdString();
    EXPECT_EQ(u"Testata 2024/102"_s, magazzino.chiamate.last());
    EXPECT_EQ(u"7|14|27108|14|0|0"_s, valoriRiga(102));
    EXPECT_EQ(u"2|14|27108"_s, scarichi(u"ART2"_s));
    EXPECT_EQ(u"MROSSI 2"_s, statoLockMov(102));
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
}

namespace {

/// What befalls the database just before the re-posting reads the header of movement 102.
struct LetturaTestataFallita
{
    const char *nome;
    bool connessionePersa; ///< the program's session ended by the server, else a table renamed
    long numero;           ///< the error's number in the entry
    QString causa;         ///< part of the data layer's description, in any letter case
};

[[maybe_unused]] void PrintTo(const LetturaTestataFallita &caso, std::ostream *os)
{
    *os << caso.nome;
}

} // namespace

class TestataNonLettaTest : public AggiornaMovBolleTest,
                            public ::testing::WithParamInterface<LetturaTestataFallita>
{
};

// A header read that failed, on a live connection or on one the server ended, is told as the
// failure with its number and cause, never as a header gone missing; nothing of the movement is
// reversed and its lock stays, as for a missing header.
TEST_P(TestataNonLettaTest, AFailedHeaderReadIsToldWithItsCause)
{
    const LetturaTestataFallita &caso = GetParam();
    if (caso.connessionePersa && !db.postgres())
        GTEST_SKIP() << "a session ended by the database server: run as postgres.updates_tests";
    prepara();
    QString sessione;
    if (caso.connessionePersa) {
        GestRecordset letta;
        const QString k =
            letta.Apri(gestore, QString(), QString(), u"SELECT pg_backend_pid() AS n"_s, false,
                       GestRecordset::TipoSnapshot);
        sessione = QString::number(qint64(letta.Valore(k, u"n"_s).toDouble()));
        letta.Chiudi(k);
    }
    magazzino.primaDellaTestata = [&](qint32 numReg) {
        if (numReg != 102)
            return;
        if (caso.connessionePersa)
            db.valore(u"SELECT pg_terminate_backend("_s + sessione + u")"_s);
        else
            db.esegui(u"ALTER TABLE MagCausali RENAME TO MagCausaliAltrove"_s);
    };

    EXPECT_EQ(2, aggiorna());

    EXPECT_EQ(1, modulo.miNumErrori);
    EXPECT_TRUE(modulo.msErrori.startsWith(
        u"Errore n°%1 : Errore nella lettura della testata del movimento n°102 anno: 2024: "_s.arg(
            caso.numero)))
        << modulo.msErrori.toStdString();
    EXPECT_TRUE(modulo.msErrori.contains(caso.causa, Qt::CaseInsensitive))
        << modulo.msErrori.toStdString();
    EXPECT_FALSE(modulo.msErrori.contains(u"Non trovo più"_s)) << modulo.msErrori.toStdString();
    EXPECT_EQ(u"Testata 2024/102"_s, magazzino.chiamate.last());
    EXPECT_EQ(u"7|14|27108|14|0|0"_s, valoriRiga(102));
    EXPECT_EQ(u"2|14|27108"_s, scarichi(u"ART2"_s));
    EXPECT_EQ(u"MROSSI 2"_s, statoLockMov(102));
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TestataNonLettaTest,
    ::testing::Values(LetturaTestataFallita{"TableRenamed", false, 3078, u"MagCausali"_s},
                      LetturaTestataFallita{
                          "SessionEndedByTheServer", true, 3146,
                          u"la connessione al server del database si è interrotta"_s}),
    [](const ::testing::TestParamInfo<LetturaTestataFallita> &info) {
        return std::string(info.param.nome);
    });

// Locked data on the line of ART2 at every attempt, and "No" to the question: the line and its
// stock stay, and the movement is not posted again (which would drop the line).
TEST_F(AggiornaMovBolleTest, AReversalThatGaveUpALineStopsBeforePostingAgain)
{
    prepara();
    magazzino.articoloBloccato = u"ART2"_s;
    messaggi.rispondi(vb::vbNo);

    EXPECT_EQ(2, aggiorna());

    EXPECT_EQ(1, modulo.miNumErrori);
    EXPECT_TRUE(modulo.msErrori.startsWith(
        u"Errore n°3260 : Movimento di magazzino 2024/102, riga 1 non disaggiornata: Errore "
        "(3260) Dati bloccati in "_s))
        << modulo.msErrori.toStdString();
    EXPECT_EQ(u"Storno D 2024/102"_s, magazzino.chiamate.last());
    EXPECT_EQ(u"7|14|27108|14|0|0"_s, valoriRiga(102));
    EXPECT_EQ(u"2|14|27108"_s, scarichi(u"ART2"_s));
    EXPECT_EQ(u"MROSSI 2"_s, statoLockMov(102));
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
}

// The posting gives up the line of movement 101: the entry, and its lock stays where the
// posting left it; the next delivery note is not touched.
TEST_F(AggiornaMovBolleTest, AFailedPostingIsAnEntryAndKeepsTheLock)
{
    prepara();
    rifiutaInserimentiMovimento(db, u"MovMagDett"_s, 101);

    EXPECT_EQ(2, aggiorna());

    EXPECT_EQ(1, modulo.miNumErrori);
    EXPECT_TRUE(modulo.msErrori.contains(
        u" : Movimento di magazzino 2024/101, riga 1 non aggiornata: Errore ("_s))
        << modulo.msErrori.toStdString();
    EXPECT_FALSE(modulo.msErrori.startsWith(u"Errore n°0 "_s));
    EXPECT_EQ(u"MROSSI 3"_s, statoLockMov(101));
    EXPECT_EQ(u"MROSSI 0"_s, statoLockMov(102));
    EXPECT_EQ(u"Registra 2024/101 stato MROSSI 2"_s, magazzino.chiamate.last());
    EXPECT_EQ(u"2|14|27108"_s, scarichi(u"ART2"_s));
}

/// A re-posting that stopped on a movement, resumed from the step its lock's state tells, the
/// movements done passed over: the end is the one of a re-posting that never stopped.
class RipresaBolleTest : public AggiornaMovBolleTest
{
protected:
    void riprende(const std::function<void()> &guasto, const std::function<void()> &rimedio,
                  int movimento, const QString &stato)
    {
        prepara();
        guasto();
        ASSERT_EQ(2, aggiorna());
        ASSERT_EQ(u"MROSSI "_s + stato, statoLockMov(movimento));
        rimedio();
        modulo.AzzeraErrori();

        EXPECT_EQ(0, modulo.AggiornaMovBolleCollegate(rs, lockFattura, bolle, false, true));

        EXPECT_EQ(0, modulo.miNumErrori) << modulo.msErrori.toStdString();
        EXPECT_EQ(u"20|80|154902|80|7|28"_s, valoriRiga(101));
        EXPECT_EQ(u"30|60|116176|60|7|14"_s, valoriRiga(102));
        EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
        EXPECT_EQ(u"2|60|116176"_s, scarichi(u"ART2"_s));
        EXPECT_EQ(0, righeApp());
        EXPECT_EQ(u"-"_s, statoLockMov(101));
        EXPECT_EQ(u"-"_s, statoLockMov(102));
    }
};

TEST_F(RipresaBolleTest, AfterACopyThatFailed)
{
    riprende([&] { rifiutaInserimentiMovimento(db, u"MovMagDettApp"_s, 102); },
             [&] { db.togliRifiuto(u"rifiuta_bolla"_s, u"MovMagDettApp"_s); }, 102, u"9"_s);
}

TEST_F(RipresaBolleTest, AfterAReversalThatGaveUpALine)
{
    riprende(
        [&] {
            magazzino.articoloBloccato = u"ART2"_s;
            messaggi.rispondi(vb::vbNo);
        },
        [&] { magazzino.articoloBloccato.clear(); }, 102, u"2"_s);
}

TEST_F(RipresaBolleTest, AfterAPostingThatStopped)
{
    riprende([&] { rifiutaInserimentiMovimento(db, u"MovMagDett"_s, 101); },
             [&] { db.togliRifiuto(u"rifiuta_bolla"_s, u"MovMagDett"_s); }, 101, u"3"_s);
}

// A run of another user that stopped re-posting the summary invoice's delivery notes and is
// gone: the next final run settles the invoice, resuming the re-posting, and ends it.
TEST_F(RipresaBolleTest, AGoneRunsSummaryInvoiceIsSettledByTheNextRun)
{
    prepara();
    rifiutaInserimentiMovimento(db, u"MovMagDett"_s, 101);
    ASSERT_EQ(2, aggiorna());
    db.togliRifiuto(u"rifiuta_bolla"_s, u"MovMagDett"_s);
    rs.ChiudiTutti();
    Programma().ogRsLock->ChiudiTutti();
    lockFattura.clear();
    GestDatabase altroDb;
    altroDb.ApriDatabase(db.percorso());
    QString andato;
    {
        VitaProcesso vita;
        vita.garantisci(altroDb, QString());
        andato = vita.token();
    }
    db.esegui(u"UPDATE LockGest SET Utente = 'ABIANCHI', Processo = '%1'"_s.arg(andato));

    const QStringList testi = FinisceFattureInterrotte();

    EXPECT_EQ(
        QStringList{
            u"Fattura n.rif 57 anno 2024: elaborazione interrotta dopo la "
            "registrazione, completata; la stampa potrebbe mancare: ristampare la fattura"_s},
        testi);
    EXPECT_EQ(u"20|80|154902|80|7|28"_s, valoriRiga(101));
    EXPECT_EQ(u"30|60|116176|60|7|14"_s, valoriRiga(102));
    EXPECT_EQ(u"4|80|154902"_s, scarichi(u"ART1"_s));
    EXPECT_EQ(u"2|60|116176"_s, scarichi(u"ART2"_s));
    EXPECT_EQ(0, righeApp());
    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM LockGest"_s).toInt());
    EXPECT_EQ(u"S"_s, db.valore(u"SELECT Stato FROM FatTest WHERE NumRif = 57"_s).toString());
}

/// The update of summary invoice 2024/57 by the program's own updates, as a final run calls it;
/// the header query under psTestata.
class AggiornaFatturaRiepilogoTest : public AggiornaMovBolleTest
{
protected:
    void aggiornaFattura(const QString &psTestata)
    {
        const QString dettaglio =
            rs.Apri(gestore, QString(), QString(),
                    u"Select FatDett.* from FatDett Where Anno = 2024 And NumRif = 57"_s);
        QString lockMov;
        AggiornamentiFattura::programma().AggiornaFattura(
            rs, lockFattura, lockMov, bolle, u"FatDett"_s, u"FatLiv"_s, numErrori, errori, true,
            true, false, modulo.msRsSelezione, psTestata, dettaglio, u"S"_s, u"FatMatr"_s,
            u"FattRintraccia"_s, false, u"FatTest"_s);
    }
    /// The phase the program's update module was left in: the commissions' when they ran.
    static QString faseFattura()
    {
        return static_cast<AggiornamentiFatturaProgramma &>(AggiornamentiFattura::programma())
            .utilAggFatt()
            .msFase;
    }

    qint32 numErrori = -1;
    QString errori = u"prima"_s;
};

TEST_F(AggiornaFatturaRiepilogoTest, EveryDeliveryNoteRepostedThenTheCommissions)
{
    prepara();
    aggiornaFattura(modulo.msRsTestata);

    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(QString(), errori);
    EXPECT_EQ(u"20|80|154902|80|7|28"_s, valoriRiga(101));
    EXPECT_EQ(u"30|60|116176|60|7|14"_s, valoriRiga(102));
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(u"Creazione Provvigioni"_s, faseFattura());
}

// The re-posting stopped on the second delivery note: the user is told its result, the count and
// the entry; the first stays re-posted, the second keeps its lock; no commissions.
TEST_F(AggiornaFatturaRiepilogoTest, AFailureOnTheSecondDeliveryNoteIsShownAndStopsTheCommissions)
{
    prepara();
    rifiutaInserimentiMovimento(db, u"MovMagDett"_s, 102);
    aggiornaFattura(modulo.msRsTestata);

    EXPECT_EQ(1, numErrori);
    EXPECT_TRUE(errori.contains(u" : Movimento di magazzino 2024/102, riga 1 non aggiornata: "_s))
        << errori.toStdString();
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"msgCom"_s, messaggi.messaggi()[0].tipo);
    EXPECT_EQ(u"2 - 1\r\n"_s + errori, messaggi.messaggi()[0].testo);
    EXPECT_EQ(u"20|80|154902|80|7|28"_s, valoriRiga(101));
    EXPECT_EQ(u"-"_s, statoLockMov(101));
    EXPECT_EQ(u"MROSSI 3"_s, statoLockMov(102));
    EXPECT_NE(u"Creazione Provvigioni"_s, faseFattura());
}

// Entries of the amounts with result 0: no message, no commissions, the entries to the run.
TEST_F(AggiornaFatturaRiepilogoTest, EntriesOfTheAmountsWithoutAFailureStopOnlyTheCommissions)
{
    prepara();
    aggiornaFattura(u"chiave chiusa"_s);

    EXPECT_EQ(2, numErrori);
    EXPECT_TRUE(errori.startsWith(u"Errore n°3420 : "_s)) << errori.toStdString();
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(u"-"_s, statoLockMov(102));
    EXPECT_NE(u"Creazione Provvigioni"_s, faseFattura());
}
