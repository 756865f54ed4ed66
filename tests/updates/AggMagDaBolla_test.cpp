#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "support/AggiornamentiInoltrati.h"
#include "support/AziendaArticoli.h"
#include "support/FakeFinestreMagazzino.h"
#include "support/MovimentiProva.h"
#include "updates/AggiornamentiFattura.h"
#include "updates/BloccaMovBolleFattura_p.h"
#include "warehouse/MovimentiMagazzino.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

AggiornamentiFatturaProgramma &aggiornamentiBolla()
{
    return static_cast<AggiornamentiFatturaProgramma &>(AggiornamentiFattura::programma());
}

/// The production movements scripted: records each call's inputs and answers as told.
class DistintaBaseProva final : public sc_test::AggiornamentiInoltrati
{
public:
    int BloccaMovBolleFattura(qint16, qint32, QString &, bool, GestRecordset &, QString &, qint32 &,
                              QString &, bool, const QString &) override
    {
        return 0;
    }
    bool CreaMovDistintaBase(const QString &psCausaleDiBa, const QString &psMagazzino,
                             qint16 piAnnoMov, qint32 plNumMov, const QString &psDataReg,
                             qint16 &piAnnoMovProd, qint32 &plNumMovProd, qint16 &piAnnoMovDiBa,
                             qint32 &plNumMovDiBa, const QString &psMagazzinoAlt,
                             const QString &psModo) override
    {
        chiamate << QStringList{psCausaleDiBa,
                                psMagazzino,
                                QString::number(piAnnoMov),
                                QString::number(plNumMov),
                                psDataReg,
                                psMagazzinoAlt,
                                psModo}
                        .join(u'|');
        piAnnoMovProd = 2024;
        plNumMovProd = numProd;
        piAnnoMovDiBa = 2025;
        plNumMovDiBa = numDiBa;
        // As the program's: movements posted keep their locks under the document's movement.
        if (esito) {
            GestDatabase &db = GestDatabase::globale();
            for (const qint32 numero : {numProd, numDiBa}) {
                if (numero > 0)
                    db.Esegui(db.chiaveAzienda(),
                              u"INSERT INTO LockGest (Tipo, Anno, NumReg, Stato, PadreTipo, "
                              "PadreAnno, PadreNumReg) VALUES ('M', %1, %2, '3', 'M', %1, %3)"_s
                                  .arg(piAnnoMov)
                                  .arg(1000 + numero)
                                  .arg(plNumMov));
            }
        }
        return esito;
    }

    QStringList chiamate;
    bool esito = true;
    qint32 numProd = 0;
    qint32 numDiBa = 0;
};

/// A warehouse posting that fails with the status given and posts nothing.
class PostaFallita final : public MovimentiMagazzino
{
public:
    PostaFallita() { MovimentiMagazzino::installa(this); }
    ~PostaFallita() override { MovimentiMagazzino::ripristina(); }
    void CreaMovimentoDaDocumento(const QString &, qint16, const QString &, qint32, vb::Date,
                                  qint32, GestRecordset &, const QString &, const QString &,
                                  qint32 &, qint16 &, QString &, QString &, QString &,
                                  const QString &, const QString &, QString &,
                                  const QString &) override
    {}
    qint32 LeggiTestataMovimento(qint16, qint32, GestRecordset &, QString &,
                                 ErroreCorrente *) override
    {
        return 0;
    }
    qint32 AggiornaMovMagazzino(qint16, qint32, bool, bool, QString &, bool,
                                QString *psErrore) override
    {
        if (psErrore)
            *psErrore = u"Movimento di magazzino 2024/1: riga 2 non aggiornata"_s;
        return 3201;
    }
};

} // namespace

/// Invoice 2024/57 (euro, warehouse M1, its own movement 2024/1 of causal "CAU" reserved) printed
/// by "MROSSI", the invoice's lock and the movement's held under their keys. Its lines, in the
/// line query's order: 1 ART1, 2 a description, 3 the service SRV (ArtMag "N"), 4 ART2, 5 ART1
/// without a type, 6 ARTN (ArtMag Null), 7 ART3.
class AggMagDaBollaTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        StatoProgramma &prg = Programma();
        prg.DecimaliQta = 2;
        prg.DecimaliLira = 0;
        prg.DecimaliEuro = 2;
        menu.utente = u"MROSSI"_s;
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        movimenti.euroEIva22();
        movimenti.causaleAcquisto(u"CAU"_s, {{"MagCausaleDiBa", u"DIBA"_s}});
        movimenti.articoli({u"ART1"_s, u"ART2"_s, u"ART3"_s});
        db.inserisci("Articoli", {{"Articolo", u"SRV"_s}, {"ArtMag", u"N"_s}});
        db.inserisci("Articoli", {{"Articolo", u"ARTN"_s}});
        movimenti.fattura(57, {{"MagazzProv", u"M1"_s}, {"AnnoMovim", 2024}, {"NumMovim", 1}});
        movimenti.testataAcquisto(1, u"CAU"_s);
        const QList<std::pair<std::optional<QString>, QString>> righe = {
            {u"A"_s, u"ART1"_s},       {u"D"_s, QString()}, {u"A"_s, u"SRV"_s}, {u"a"_s, u"ART2"_s},
            {std::nullopt, u"ART1"_s}, {u"A"_s, u"ARTN"_s}, {u"A"_s, u"ART3"_s}};
        int riga = 0;
        for (const auto &[tipo, articolo] : righe) {
            ++riga;
            db.inserisci("FatDett", {{"Anno", 2024},
                                     {"NumRif", 57},
                                     {"RigLiv", riga},
                                     {"RigDet", riga},
                                     {"Articolo", articolo},
                                     {"UM", u"PZ"_s},
                                     {"Qta", riga},
                                     {"ValUnitario", 10},
                                     {"ValTotale", 10 * riga},
                                     {"ValEuro", 10 * riga},
                                     {"Iva", u"22"_s}});
            if (tipo)
                db.esegui(
                    u"UPDATE FatDett SET TipoRiga = '%1' WHERE RigLiv = %2"_s.arg(*tipo).arg(riga));
        }
        QString utente, gestione = u"F"_s, varie, stato;
        ASSERT_EQ(0, BloccaRecord(u"1"_s, u"F"_s, 2024, 57, -1, 0, lockFat, u"La fattura"_s, utente,
                                  gestione, varie, 0, QString(), 0, 0, 0, stato));
        gestione = u"F"_s;
        ASSERT_EQ(0, BloccaRecord(u"0"_s, u"M"_s, 2024, 1, -1, 0, lockMov, u"Il movimento"_s,
                                  utente, gestione, varie, 0, u"F"_s, 2024, 57, 0, stato));
        aggiornamentiBolla().utilAggDdt().AzzeraErrori();
    }
    void TearDown() override { rs.ChiudiTutti(); }

    /// The run's rows of the invoice, as the numbering leaves them.
    void apri()
    {
        chiaveSelez = rs.Apri(gestore, QString(), QString(),
                              u"Select * from FatTest Where Anno = 2024 And NumRif = 57"_s);
        chiaveTestata = rs.Apri(
            gestore, QString(), QString(),
            u"Select FatTest.*, Monete.*, MagCausali.* from (FatTest LEFT JOIN Monete ON "
            "FatTest.Moneta = Monete.Moneta) LEFT JOIN MagCausali ON MagCausali.MagCausale = "
            "'CAU' Where FatTest.Anno = 2024 And FatTest.NumRif = 57"_s,
            false, GestRecordset::TipoSnapshot);
        chiaveDett = rs.Apri(
            gestore, QString(), QString(),
            u"SELECT FatDett.*, FatLiv.*, TabIva.*, Articoli.ArtMag, 0 as TotMatricole, 0 as "
            "TotLotti FROM ((FatDett LEFT JOIN FatLiv ON (FatDett.Anno = FatLiv.Anno) AND "
            "(FatDett.NumRif = FatLiv.NumRif) AND (FatDett.RigLiv = FatLiv.RigLiv)) LEFT JOIN "
            "TabIva ON FatDett.Iva = TabIva.Iva) LEFT JOIN Articoli ON FatDett.Articolo = "
            "Articoli.Articolo Where FatDett.Anno = 2024 And FatDett.NumRif = 57 Order By "
            "FatDett.RigDet, FatLiv.Livello1"_s,
            false, GestRecordset::TipoSnapshot);
        chiaveMov = rs.Apri(gestore, QString(), QString(),
                            u"Select * from MovMagTes Where Anno = 2024 And NumReg = 1"_s);
    }
    void posta(const QString &tabTesta = u"FatTest"_s)
    {
        apri();
        aggiornamentiBolla().utilAggDdt().AggMagDaBolla(
            rs, lockFat, lockMov, chiaveMov, u"FatDett"_s, u"FatLiv"_s, numErrori, errori,
            chiaveSelez, chiaveTestata, chiaveDett, u"S"_s, u"FatMatr"_s, u"FattRintraccia"_s,
            u"NumMovim"_s, u"AnnoMovim"_s, 0, tabTesta);
    }

    QStringList righe(const QString &sql) { return movimenti.righeLette(sql); }
    /// The movement's lines in a table as "RigReg RigLiv Articolo".
    QStringList lineeMovimento(const QString &tabella)
    {
        return righe(u"SELECT RigReg, RigLiv, Articolo FROM "_s + tabella
                     + u" WHERE Anno = 2024 AND NumReg = 1 ORDER BY RigReg"_s);
    }
    /// The locks as "type number state".
    QStringList locks()
    {
        return righe(u"SELECT Tipo, NumReg, Stato FROM LockGest ORDER BY Tipo, NumReg"_s);
    }
    QString campiProduzione()
    {
        return righe(u"SELECT AnnoMovProd, NumMovProd, AnnoMovDiBa, NumMovDiBa FROM FatTest"_s)
            .value(0);
    }

    sc_test::MovimentiProva movimenti{db};
    GestRecordset rs;
    QString lockFat, lockMov;
    QString chiaveSelez, chiaveTestata, chiaveDett, chiaveMov;
    qint32 numErrori = -1;
    QString errori = u"non scritto"_s;
    FakeAvanzamentoElab avanzamento;
    FakeFinestraErroreAggMov finestraErrore;
};

// The stock lines become movement lines 1 to n in the line query's order, and are posted; lines
// of another type, non-stock articles, a Null type or flag are skipped. The invoice lock ends at
// "3", the movement's lock is released.
TEST_F(AggMagDaBollaTest, TheStockLinesArePostedInOrder)
{
    posta();

    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(QString(), errori);
    EXPECT_EQ((QStringList{u"1|1|ART1"_s, u"2|4|ART2"_s, u"3|7|ART3"_s}),
              lineeMovimento(u"MovMagDett"_s));
    EXPECT_EQ(QStringList(), lineeMovimento(u"MovMagDettApp"_s));
    EXPECT_EQ(QStringList{u"F|57|3"_s}, locks());
    EXPECT_EQ(QString(), lockMov);
    EXPECT_FALSE(lockFat.isEmpty());
    EXPECT_EQ(u"2024|1"_s, righe(u"SELECT AnnoMovim, NumMovim FROM FatTest"_s).value(0));
    EXPECT_EQ(1, db.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt());
    // The scratch row sets are closed again.
    const UtilAggDdt &modulo = aggiornamentiBolla().utilAggDdt();
    EXPECT_EQ(QString(), modulo.msRsDettApp);
    EXPECT_EQ(QString(), modulo.msRsLivApp);
    EXPECT_EQ(0, gestore.LivelloTrans());
}

TEST_F(AggMagDaBollaTest, NoStockLineGivesTheReservationBack)
{
    db.esegui(u"UPDATE FatDett SET Articolo = 'SRV' WHERE Articolo <> 'ARTN'"_s);

    posta();

    EXPECT_EQ(0, numErrori);
    EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM MovMagTes"_s).toInt());
    EXPECT_EQ(u"0|0"_s, righe(u"SELECT AnnoMovim, NumMovim FROM FatTest"_s).value(0));
    EXPECT_EQ(QStringList{u"F|57|2"_s}, locks());
    EXPECT_EQ(QString(), lockMov);
    EXPECT_EQ(QStringList(), lineeMovimento(u"MovMagDett"_s));
    EXPECT_TRUE(avanzamento.chiamate.isEmpty());
}

// The production movements: only with a header table, "Ditta.InstDiBa" "S" and a causal's
// bill-of-materials causal; only the numbers above 0 are written, with their years.
TEST_F(AggMagDaBollaTest, ProductionMovementsWhenAllowed)
{
    struct CasoDiBa
    {
        const char *nome;
        QString tabTesta;
        std::optional<QString> instDiBa;
        QString causaleDiBa;
        bool esito;
        qint32 numProd, numDiBa;
        bool chiamata;
        QString campi;
    };
    const QList<CasoDiBa> casiDiBa = {
        {"both", u"FatTest"_s, u"S"_s, u"DIBA"_s, true, 5, 9, true, u"2024|5|2025|9"_s},
        {"only unload", u"FatTest"_s, u"s"_s, u"DIBA"_s, true, 0, 9, true, u"Null|Null|2025|9"_s},
        {"only load", u"FatTest"_s, u"S"_s, u"DIBA"_s, true, 5, 0, true, u"2024|5|Null|Null"_s},
        {"none created", u"FatTest"_s, u"S"_s, u"DIBA"_s, true, 0, 0, true,
         u"Null|Null|Null|Null"_s},
        {"answers False", u"FatTest"_s, u"S"_s, u"DIBA"_s, false, 5, 9, true,
         u"Null|Null|Null|Null"_s},
        {"sign minus", QString(), u"S"_s, u"DIBA"_s, true, 5, 9, false, u"Null|Null|Null|Null"_s},
        {"no InstDiBa", u"FatTest"_s, std::nullopt, u"DIBA"_s, true, 5, 9, false,
         u"Null|Null|Null|Null"_s},
        {"InstDiBa N", u"FatTest"_s, u"N"_s, u"DIBA"_s, true, 5, 9, false,
         u"Null|Null|Null|Null"_s},
        {"no causal", u"FatTest"_s, u"S"_s, QString(), true, 5, 9, false, u"Null|Null|Null|Null"_s},
    };
    for (const CasoDiBa &c : casiDiBa) {
        SCOPED_TRACE(c.nome);
        DistintaBaseProva distinta;
        distinta.esito = c.esito;
        distinta.numProd = c.numProd;
        distinta.numDiBa = c.numDiBa;
        if (c.instDiBa)
            menu.impostaValore(u"Ditta.InstDiBa"_s, *c.instDiBa);
        db.esegui(u"UPDATE MagCausali SET MagCausaleDiBa = '%1'"_s.arg(c.causaleDiBa));
        db.esegui(u"UPDATE FatTest SET AnnoMovProd = NULL, NumMovProd = NULL, AnnoMovDiBa = "
                  "NULL, NumMovDiBa = NULL"_s);
        db.esegui(u"DELETE FROM MovMagDett"_s);
        if (lockMov.isEmpty()) {
            QString utente, gestione = u"F"_s, varie, stato;
            ASSERT_EQ(0, BloccaRecord(u"0"_s, u"M"_s, 2024, 1, -1, 0, lockMov, u"Il movimento"_s,
                                      utente, gestione, varie, 0, u"F"_s, 2024, 57, 0, stato));
        }

        posta(c.tabTesta);

        EXPECT_EQ(0, numErrori) << errori.toStdString();
        EXPECT_EQ(c.chiamata ? QStringList{u"DIBA|M1|2024|1|10/03/2024||S"_s} : QStringList(),
                  distinta.chiamate);
        EXPECT_EQ(c.campi, campiProduzione());
        // Their locks go with the numbers' record.
        EXPECT_EQ(0, db.valore(u"SELECT count(*) FROM LockGest WHERE PadreTipo = 'M'"_s).toInt());
        // The movement is posted whatever the production gave.
        EXPECT_EQ(3, lineeMovimento(u"MovMagDett"_s).size());
        rs.ChiudiTutti();
        menu.togliValore(u"Ditta.InstDiBa"_s);
    }
}

// A line that cannot be written stops the posting: the lines before it stay in the scratch
// tables, nothing is posted, both locks stay held (the invoice's at "2"), one entry.
TEST_F(AggMagDaBollaTest, AnErrorOnTheThirdStockLineStopsBeforeThePosting)
{
    db.rifiutaRighe(u"rifiuta_terza"_s, u"INSERT"_s, u"MovMagDettApp"_s, u"NEW.RigReg = 3"_s);

    posta();

    EXPECT_EQ(1, numErrori);
    EXPECT_TRUE(errori.startsWith(u"Errore n°"_s)) << errori.toStdString();
    EXPECT_TRUE(errori.endsWith(u" in Aggiornamento della bolla di AggDdt\r\n"_s))
        << errori.toStdString();
    EXPECT_EQ((QStringList{u"1|1|ART1"_s, u"2|4|ART2"_s}), lineeMovimento(u"MovMagDettApp"_s));
    EXPECT_EQ(QStringList(), lineeMovimento(u"MovMagDett"_s));
    EXPECT_EQ((QStringList{u"F|57|2"_s, u"M|1|0"_s}), locks());
    EXPECT_FALSE(lockMov.isEmpty());
    EXPECT_EQ(0, gestore.LivelloTrans());
    EXPECT_TRUE(avanzamento.chiamate.isEmpty());
}

// A posting that fails is listed with its status and text; the movement's lock is not released.
TEST_F(AggMagDaBollaTest, AFailedPostingIsListedAndKeepsTheMovementLock)
{
    {
        PostaFallita fallita;
        posta();
    }
    EXPECT_EQ(1, numErrori);
    EXPECT_EQ(u"Errore n°3201 : Movimento di magazzino 2024/1: riga 2 non aggiornata in "
              "Aggiornamento della bolla di AggDdt\r\n"_s,
              errori);
    EXPECT_EQ((QStringList{u"F|57|3"_s, u"M|1|0"_s}), locks());
    EXPECT_FALSE(lockMov.isEmpty());
}

// The movement's lock row removed before the call: the posting stops at state "B" and says so.
TEST_F(AggMagDaBollaTest, ALockRowRemovedStopsThePostingAtStateB)
{
    db.esegui(u"DELETE FROM LockGest WHERE Tipo = 'M'"_s);

    posta();

    EXPECT_EQ(1, numErrori);
    EXPECT_TRUE(errori.contains(u": Movimento di magazzino 2024/1: stato B del blocco non "
                                "scritto: Errore ("_s))
        << errori.toStdString();
    EXPECT_FALSE(lockMov.isEmpty());
    EXPECT_EQ(QStringList(), lineeMovimento(u"MovMagDett"_s));
    EXPECT_EQ(3, lineeMovimento(u"MovMagDettApp"_s).size());
    EXPECT_EQ(QStringList{u"F|57|3"_s}, locks());
}

// The update of an invoice that is not a summary invoice: its movement posted with the posting's
// entries as the update's, no message for them, the commissions only without entries; a credit
// note hands no header table on, so no production movement.
TEST_F(AggMagDaBollaTest, TheUpdateOfAnInvoicePostsItsMovementThenTheCommissions)
{
    struct CasoAggiorna
    {
        const char *nome;
        QString tabTesta;
        bool fallisce;
        qint32 errori;
        bool produzione, provvigioni;
    };
    const QList<CasoAggiorna> casiAggiorna = {
        {"posted", u"FatTest"_s, false, 0, true, true},
        {"credit note", QString(), false, 0, false, true},
        {"posting fails", u"FatTest"_s, true, 1, true, false},
    };
    menu.impostaValore(u"Ditta.InstDiBa"_s, u"S"_s);
    db.esegui(u"UPDATE MagCausali SET MagCausaleDiBa = 'DIBA'"_s);
    for (const CasoAggiorna &c : casiAggiorna) {
        SCOPED_TRACE(c.nome);
        DistintaBaseProva distinta;
        db.esegui(u"DELETE FROM MovMagDett"_s);
        if (lockMov.isEmpty()) {
            QString utente, gestione = u"F"_s, varie, stato;
            ASSERT_EQ(0, BloccaRecord(u"0"_s, u"M"_s, 2024, 1, -1, 0, lockMov, u"Il movimento"_s,
                                      utente, gestione, varie, 0, u"F"_s, 2024, 57, 0, stato));
        }
        apri();
        UtilAggFatt &modulo = aggiornamentiBolla().utilAggFatt();
        modulo.msFase.clear();
        {
            std::optional<PostaFallita> fallita;
            if (c.fallisce)
                fallita.emplace();
            aggiornamentiBolla().AggiornaFattura(
                rs, lockFat, lockMov, chiaveMov, u"FatDett"_s, u"FatLiv"_s, numErrori, errori,
                false, true, false, chiaveSelez, chiaveTestata, chiaveDett, u"S"_s, u"FatMatr"_s,
                u"FattRintraccia"_s, false, c.tabTesta);
        }
        EXPECT_EQ(c.errori, numErrori) << errori.toStdString();
        if (c.fallisce)
            EXPECT_EQ(u"Errore n°3201 : Movimento di magazzino 2024/1: riga 2 non aggiornata in "
                      "Aggiornamento della bolla di AggDdt\r\n"_s,
                      errori);
        else
            EXPECT_EQ(QString(), errori);
        EXPECT_EQ(c.produzione, !distinta.chiamate.isEmpty());
        EXPECT_EQ(c.provvigioni, modulo.msFase == u"Creazione Provvigioni"_s)
            << modulo.msFase.toStdString();
        EXPECT_TRUE(messaggi.messaggi().isEmpty());
        rs.ChiudiTutti();
    }
    menu.togliValore(u"Ditta.InstDiBa"_s);
}
