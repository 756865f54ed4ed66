#include "common/blocchi.h"
#include "core/StatoProgramma.h"
#include "core/clessidra.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaArticoli.h"
#include "support/FakeFinestreMagazzino.h"
#include "warehouse/AggiornaMovMagazzino.h"
#include "warehouse/AggiornaValoriScarico.h"
#include "warehouse/MovimentiMagazzino.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PuntatoreFreccia = 1;

/// A trigger that refuses the inserts (or deletes) of a table, on the rows that meet the
/// condition (on NEW or OLD), on either engine.
void rifiutaRigheTabella(sc_test::TestDb &db, const QString &nome, const QString &evento,
                         const QString &tabella, const QString &condizione = u"1 = 1"_s)
{
    if (db.postgres()) {
        const QString riga = evento == u"DELETE"_s ? u"OLD"_s : u"NEW"_s;
        db.esegui(u"CREATE FUNCTION %1_f() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE "
                  "EXCEPTION 'riga rifiutata'; END IF; RETURN %3; END $$ LANGUAGE plpgsql"_s.arg(
                      nome, condizione, riga));
        db.esegui(u"CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_f()"_s.arg(
            nome, evento, tabella));
    } else {
        db.esegui(u"CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'riga "
                  "rifiutata'); END"_s.arg(nome, evento, tabella, condizione));
    }
}

void togliRifiuto(sc_test::TestDb &db, const QString &nome, const QString &tabella)
{
    db.esegui(db.postgres() ? u"DROP TRIGGER %1 ON %2"_s.arg(nome, tabella)
                            : u"DROP TRIGGER %1"_s.arg(nome));
}

} // namespace

/// Movement 2024/1, a purchase (causal "CAU": from a supplier into warehouse "M1"), held by its
/// lock (Tipo "M", state "0") under chiaveLock. Articles ART1 and ART2, and ARTL managed by
/// size levels. The scratch tables are filled by each test.
class AggiornaMovMagazzinoTest : public AziendaArticoli
{
protected:
    void SetUp() override
    {
        AziendaArticoli::SetUp();
        StatoProgramma &prg = Programma();
        prg.DecimaliQta = 2;
        prg.DecimaliLira = 0;
        prg.DecimaliGestLira = 1;
        prg.DecimaliEuro = 2;
        prg.DecimaliGestEuro = 3;
        menu.impostaValore(u"Mag.GesTaglie"_s, u"N"_s);
        PuntatoreMouse::attivo().imposta(PuntatoreFreccia);
        db.inserisci("MagCausali", {{"MagCausale", u"CAU"_s},
                                    {"TipoMov", u"N"_s},
                                    {"CarScar", u"C"_s},
                                    {"Prov", u"F"_s},
                                    {"Dest", u"M"_s},
                                    {"Segno", u"+"_s},
                                    {"AcqVen", u"A"_s}});
        inserisciTestata(1);
        for (const QString &articolo : {u"ART1"_s, u"ART2"_s})
            db.inserisci("Articoli", {{"Articolo", articolo}, {"ArtMag", u"S"_s}});
        db.inserisci("Articoli",
                     {{"Articolo", u"ARTL"_s}, {"ArtMag", u"S"_s}, {"LivGruppo1", u"TG"_s}});
        QString utente;
        QString gestione = u"M"_s;
        QString varie;
        QString stato;
        ASSERT_EQ(0, BloccaRecord(u"0"_s, u"M"_s, 2024, 1, -1, 0, chiaveLock, u"Il movimento"_s,
                                  utente, gestione, varie, 0, QString(), 0, 0, 0, stato));
    }
    void TearDown() override { PuntatoreMouse::attivo().imposta(0); }

    void inserisciTestata(qint32 numReg)
    {
        db.inserisci("MovMagTes", {{"Anno", 2024},
                                   {"NumReg", numReg},
                                   {"DataReg", QDate(2024, 3, 10)},
                                   {"MagCausale", u"CAU"_s},
                                   {"MagazzinoDest", u"M1"_s},
                                   {"GruppoCliFor", u"04"_s},
                                   {"MastroCliFor", u"01"_s},
                                   {"ContoCliFor", u"0007"_s},
                                   {"Moneta", u"Euro"_s},
                                   {"Cambio", 1},
                                   {"ImportoSpese", 0}});
    }
    void rigaDettaglio(const char *tabella, qint32 rigLiv, const QString &articolo, double qta,
                       qint32 numReg = 1)
    {
        db.inserisci(tabella, {{"Anno", 2024},
                               {"NumReg", numReg},
                               {"RigLiv", rigLiv},
                               {"RigReg", rigLiv},
                               {"Articolo", articolo},
                               {"UM", u"PZ"_s},
                               {"Qta", qta},
                               {"QtaAggMag", qta},
                               {"ValUnitario", 10},
                               {"ValTotale", 10 * qta},
                               {"ValLire", 19363 * qta},
                               {"ValEuro", 10 * qta},
                               {"FlagStato", u"0"_s}});
    }
    void rigaLivello(const char *tabella, qint32 rigLiv, const QString &livello, double qta,
                     double valScaricoLire, double valScarico, qint32 numReg = 1)
    {
        db.inserisci(tabella, {{"Anno", 2024},
                               {"NumReg", numReg},
                               {"RigLiv", rigLiv},
                               {"Livello1", livello},
                               {"Livello2", u"ROSSO"_s},
                               {"Qta", qta},
                               {"QtaAggMag", qta},
                               {"ValUnitario", 10},
                               {"ValTotale", 10 * qta},
                               {"ValEuro", 10 * qta},
                               {"ValScarico", valScarico},
                               {"ValScaricoLire", valScaricoLire},
                               {"FlagStato", u"0"_s}});
    }
    void matricola(const char *tabella, qint32 rigLiv, const QString &codice)
    {
        db.inserisci(tabella, {{"Anno", 2024},
                               {"NumReg", 1},
                               {"RigLiv", rigLiv},
                               {"Matricola", codice},
                               {"TipOpe", u"C"_s}});
    }
    void lotto(const char *tabella, qint32 rigLiv, const QString &codice)
    {
        db.inserisci(tabella, {{"Anno", 2024},
                               {"NumReg", 1},
                               {"RigLiv", rigLiv},
                               {"Articolo", u"ART2"_s},
                               {"GruppoCliFor", u"04"_s},
                               {"MastroCliFor", u"01"_s},
                               {"ContoCliFor", u"0007"_s},
                               {"Lotto", codice},
                               {"NrProgLotto", 1},
                               {"Qta", 2},
                               {"TipOpe", u"C"_s}});
    }
    /// Two detail lines (ART1, ART2), a size-level line (ARTL, line 3) with three level lines,
    /// two serial rows of line 1 and a lot row of line 2, in the scratch tables.
    void movimentoInAppoggio()
    {
        rigaDettaglio("MovMagDettApp", 1, u"ART1"_s, 1);
        rigaDettaglio("MovMagDettApp", 2, u"ART2"_s, 2);
        rigaDettaglio("MovMagDettApp", 3, u"ARTL"_s, 5);
        rigaLivello("MovMagLivApp", 3, u"S"_s, 2, 10, 5.17);
        rigaLivello("MovMagLivApp", 3, u"M"_s, 3, 20, 10.33);
        rigaLivello("MovMagLivApp", 3, u"L"_s, 0, 0, 0);
        matricola("MovMagMatrApp", 1, u"SN-001"_s);
        matricola("MovMagMatrApp", 1, u"SN-002"_s);
        lotto("MovMagRintracciaApp", 2, u"LOTTO-A"_s);
    }
    /// Rows the movement had posted before: they go when it is posted again.
    void righeVecchie()
    {
        rigaDettaglio("MovMagDett", 9, u"ART1"_s, 7);
        rigaLivello("MovMagLiv", 9, u"XL"_s, 7, 1, 1);
        matricola("MovMagMatr", 9, u"SN-VECCHIA"_s);
        lotto("MovMagRintraccia", 9, u"LOTTO-VECCHIO"_s);
    }

    int righe(const QString &tabella, qint32 numReg = 1)
    {
        return db
            .valore(u"SELECT count(*) FROM %1 WHERE Anno = 2024 AND NumReg = %2"_s.arg(tabella).arg(
                numReg))
            .toInt();
    }
    /// The movement's rows in the eight line tables: "Dett Liv Matr Rint / DettApp ...".
    QString tutteLeRighe()
    {
        QStringList conti;
        for (const QString &suffisso : {QString(), u"App"_s}) {
            QStringList parte;
            for (const QString &t :
                 {u"MovMagDett"_s, u"MovMagLiv"_s, u"MovMagMatr"_s, u"MovMagRintraccia"_s})
                parte << QString::number(righe(t + suffisso));
            conti << parte.join(u' ');
        }
        return conti.join(u" / "_s);
    }
    QString statoLock()
    {
        return db
            .valore(u"SELECT Stato FROM LockGest WHERE Tipo = 'M' AND Anno = 2024 AND "
                    "NumReg = 1"_s)
            .toString();
    }
    double valoreDettaglio(const QString &campo, qint32 rigLiv, qint32 numReg = 1)
    {
        return db
            .valore(u"SELECT %1 FROM MovMagDett WHERE Anno = 2024 AND NumReg = %2 AND RigLiv "
                    "= %3"_s.arg(campo)
                        .arg(numReg)
                        .arg(rigLiv))
            .toDouble();
    }
    double caricato(const QString &articolo)
    {
        return db
            .valore(u"SELECT sum(QtaCarico) FROM ArticoliProg WHERE Anno = 2024 AND "
                    "Articolo = '%1'"_s.arg(articolo))
            .toDouble();
    }
    qint32 posta()
    {
        testoErrore = u"non scritto"_s;
        return MovimentiMagazzino::attivo().AggiornaMovMagazzino(2024, 1, true, false, chiaveLock,
                                                                 false, &testoErrore);
    }

    QString chiaveLock;
    QString testoErrore;
    FakeAvanzamentoElab avanzamento;
    FakeFinestraErroreAggMov finestraErrore;
};

TEST_F(AggiornaMovMagazzinoTest, PostsTheScratchLinesAndMovesSerialAndLotRows)
{
    movimentoInAppoggio();
    righeVecchie();
    QList<int> puntatoriMostrati;
    messaggi.mostrato = [&](const FakeMessageService::Messaggio &) {
        puntatoriMostrati << PuntatoreMouse::attivo().attuale();
    };

    EXPECT_EQ(0, posta());

    EXPECT_EQ(QString(), testoErrore);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_TRUE(finestraErrore.mostrati.isEmpty());
    // The old rows are gone; the scratch rows are the movement's now.
    EXPECT_EQ(u"3 3 2 1 / 0 0 0 0"_s, tutteLeRighe());
    EXPECT_EQ(0, righe(u"MovMagDett"_s)
                     - db.valore(u"SELECT count(*) FROM MovMagDett WHERE "
                                 "RigLiv IN (1, 2, 3)"_s)
                           .toInt());
    EXPECT_EQ(
        2, db.valore(u"SELECT count(*) FROM MovMagMatr WHERE Matricola LIKE 'SN-00%'"_s).toInt());
    EXPECT_EQ(u"LOTTO-A"_s, db.valore(u"SELECT Lotto FROM MovMagRintraccia"_s).toString());
    EXPECT_EQ(1, caricato(u"ART1"_s));
    EXPECT_EQ(2, caricato(u"ART2"_s));
    EXPECT_EQ(5, caricato(u"ARTL"_s));
    // The size-level line: (2 x 10 + 3 x 20 + 0) / 5 in lire, (2 x 5.17 + 3 x 10.33) / 5 =
    // 8.266 in euro, each rounded to its currency's decimals.
    EXPECT_DOUBLE_EQ(16, valoreDettaglio(u"ValScaricoLire"_s, 3));
    EXPECT_DOUBLE_EQ(8.27, valoreDettaglio(u"ValScarico"_s, 3));
    EXPECT_DOUBLE_EQ(0, valoreDettaglio(u"ValScaricoLire"_s, 1));
    // The lock is still held, in the posting's last state; the pointer is back.
    EXPECT_EQ(u"3"_s, statoLock());
    EXPECT_EQ(PuntatoreFreccia, PuntatoreMouse::attivo().attuale());
    // The level lines, the detail lines, then the unload values.
    const QStringList fasi =
        avanzamento.chiamate.filter(QRegularExpression(u"^(Apri|Riavvia|Chiudi)"_s));
    EXPECT_EQ(QStringList({u"Apri 3"_s, u"Chiudi True"_s, u"Apri 3"_s, u"Chiudi True"_s,
                           u"Riavvia 1"_s, u"Chiudi True"_s}),
              fasi);
    EXPECT_EQ(u"Avanza 1 False"_s, avanzamento.chiamate.at(avanzamento.chiamate.size() - 2));
    ASSERT_FALSE(avanzamento.aperture.isEmpty());
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, avanzamento.aperture.last().caption);
    EXPECT_EQ(u"Aggiornamento valori scarico"_s, avanzamento.aperture.last().messaggio);
}
