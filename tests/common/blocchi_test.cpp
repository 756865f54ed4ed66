#include "common/blocchi.h"
#include "common/vitaProcesso.h"
#include "core/StatoProgramma.h"
#include "runtime/VbDate.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/messaggiErrore.h"
#include "support/ConProgramma.h"
#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A menu client that runs a hook the first time the program asks for the user name: the moment
// between the look-up of a lock row and its insert.
class MenuConAggancio final : public MenuClient
{
public:
    FakeMenuClient base;
    std::function<void()> aggancio;

    QString Utente() override
    {
        if (auto f = std::exchange(aggancio, {}))
            f();
        return base.Utente();
    }
    void Connetti(const QString &, const QString &, const QString &) override {}
    Variant InviaComando(const QString &c, const QString &d, Variant &p) override
    {
        return base.InviaComando(c, d, p);
    }
    void InviaRichiesta(const QString &, const QString &) override {}
    Variant LeggiValore(const QString &nome, Variant &predefinito) override
    {
        return base.LeggiValore(nome, predefinito);
    }
    Variant LeggiValoreTipo(const QString &n, int t, bool f) override
    {
        return base.LeggiValoreTipo(n, t, f);
    }
    void ScriviValore(const QString &nome, Variant &valore) override
    {
        base.ScriviValore(nome, valore);
    }
    QString FileIni() override { return QString(); }
    vb::Date DataLavoro() override { return base.DataLavoro(); }
    QString NomeTerminale() override { return base.NomeTerminale(); }
    DatiLancioMenu DatiLancio() override { return {}; }
    void ConfermaAttivazione(const QString &) override {}
    void RegistraPassaA(const QString &, const QString &, const QString &) override {}
    void RestituisciControllo(const QString &, const QString &, const QString &) override {}
    void PortaInPrimoPiano(const QString &) override {}
    void FormChiusa(const QString &) override {}
    void Disconnetti() override {}
};

// One user of the suite: a program of its own with its own connection to the company file.
struct Utente
{
    explicit Utente(const QString &percorso, const QString &nome)
    {
        // No database when the test server is missing (the test is skipped).
        if (!percorso.isEmpty())
            k = db.ApriDatabase(percorso);
        menu.base.utente = nome;
        stato.ogMenuClient = &menu;
    }
    GestDatabase db;
    QString k;
    MenuConAggancio menu;
    StatoProgramma stato;
};

// The outputs of one BloccaRecord call.
struct Esito
{
    int codice = -1;
    QString utente;
    QString gestione;
    QString varie;
    QString stato;
};

class BloccaRecordTest : public sc_test::ConProgramma
{
protected:
    explicit BloccaRecordTest(sc_test::TestDb::Motore motore = sc_test::TestDb::motorePredefinito())
        : tdb(sc_test::TestDb::Tipo::Azienda, motore)
    {}

    // Runs f as the user: its program state and its database manager.
    template <typename F> auto come(Utente &u, F &&f)
    {
        std::swap(Programma(), u.stato);
        GestDatabase::installa(&u.db);
        struct Ripristina
        {
            Utente &u;
            ~Ripristina()
            {
                std::swap(Programma(), u.stato);
                GestDatabase::ripristina();
            }
        } ripristina{u};
        return f();
    }

    // Invoice 2024/15 with state "5" and Gestione "F", as the numbering takes it.
    Esito blocca(Utente &u, QString &chiave, int propri = 0, int controllo = 0, int messaggi = 0,
                 qint32 numero = 15, const QString &gestione = u"F"_s)
    {
        return come(u, [&] {
            Esito e;
            e.gestione = gestione;
            e.varie = u"x"_s;
            e.codice = BloccaRecord(u"5"_s, u"F"_s, 2024, numero, -1, messaggi, chiave,
                                    u"La fattura"_s, e.utente, e.gestione, e.varie, controllo,
                                    QString(), 0, 0, propri, e.stato);
            return e;
        });
    }

    int righe() { return tdb.valore(u"SELECT count(*) FROM LockGest"_s).toInt(); }
    QString campo(const QString &nome)
    {
        return tdb
            .valore(u"SELECT "_s + nome
                    + u" FROM LockGest WHERE Tipo = 'F' AND Anno = 2024 "
                      u"AND NumReg = 15"_s)
            .toString();
    }

    sc_test::TestDb tdb;
    Utente anna{tdb.percorso(), u"anna"_s};
    Utente bruno{tdb.percorso(), u"bruno"_s};
};

} // namespace

TEST_F(BloccaRecordTest, TakesAFreeDocument)
{
    QString chiave;
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-1);

    const Esito e = blocca(anna, chiave);

    EXPECT_EQ(BloccoPreso, e.codice);
    EXPECT_FALSE(chiave.isEmpty());
    EXPECT_EQ(QString(), e.utente);
    EXPECT_EQ(QString(), e.varie);
    ASSERT_EQ(1, righe());
    EXPECT_EQ(u"anna"_s, campo(u"Utente"_s));
    EXPECT_EQ(u"5"_s, campo(u"Stato"_s));
    EXPECT_EQ(u"F"_s, campo(u"Gestione"_s));
    // The text given is written; the argument gives back that of a row found: none.
    EXPECT_EQ(u"x"_s, campo(u"Varie"_s));
    const QDateTime ora = QDateTime::fromString(campo(u"Ora"_s), Qt::ISODateWithMs);
    EXPECT_TRUE(ora >= prima && ora <= QDateTime::currentDateTime().addSecs(1))
        << campo(u"Ora"_s).toStdString();
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
}

TEST_F(BloccaRecordTest, AnotherUserFindsTheDocumentInUse)
{
    QString chiaveAnna;
    QString chiaveBruno;
    ASSERT_EQ(BloccoPreso, blocca(anna, chiaveAnna).codice);

    const Esito silenzioso = blocca(bruno, chiaveBruno);
    const Esito conMessaggio = blocca(bruno, chiaveBruno, 1, 0, -1);

    for (const Esito &e : {silenzioso, conMessaggio}) {
        EXPECT_EQ(BloccoInUso, e.codice);
        EXPECT_EQ(u"anna"_s, e.utente);
        EXPECT_EQ(u"F"_s, e.gestione);
        EXPECT_EQ(u"5"_s, e.stato);
        // The text anna's lock was written with.
        EXPECT_EQ(u"x"_s, e.varie);
    }
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"msgCom"_s, messaggi.messaggi().at(0).tipo);
    EXPECT_EQ(u"La fattura (anno: 2024 - Num.: 15) è in uso da:\r\nanna\r\n"
              u"Impossibile effettuare variazioni\r\n"
              u"Se nessuno lo sta usando sbloccare con l'utility: \r\n"
              u"Gestione Fatture Interrotte"_s,
              messaggi.messaggi().at(0).testo);
    EXPECT_EQ(QStringList{u"&Ok"_s}, messaggi.messaggi().at(0).pulsanti);
    EXPECT_EQ(1, righe());
    EXPECT_EQ(u"anna"_s, campo(u"Utente"_s));
}

TEST_F(BloccaRecordTest, TheSameUserInAnotherProgram)
{
    Utente annaAltrove{tdb.percorso(), u"ANNA"_s};
    QString chiave;
    QString altra;
    ASSERT_EQ(BloccoPreso, blocca(anna, chiave).codice);

    EXPECT_EQ(BloccoInUso, blocca(annaAltrove, altra, 0, 0, -1).codice);
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_TRUE(messaggi.testi().at(0).contains(u"è in uso da:\r\nanna\r\n"_s));

    EXPECT_EQ(BloccoProprio, blocca(annaAltrove, altra, 1, 0, -1).codice);
    EXPECT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(1, righe());
}

TEST_F(BloccaRecordTest, CheckModeOnlyLooks)
{
    QString chiave;
    QString verifica;

    EXPECT_EQ(BloccoAssente, blocca(bruno, verifica, 0, -1, -1).codice);
    EXPECT_EQ(0, righe());

    ASSERT_EQ(BloccoPreso, blocca(anna, chiave).codice);
    const Esito e = blocca(bruno, verifica, 0, -1, -1);
    EXPECT_EQ(BloccoPreso, e.codice);
    EXPECT_EQ(u"anna"_s, e.utente);
    EXPECT_EQ(BloccoPreso, blocca(anna, verifica, 1, -1, -1).codice);
    EXPECT_TRUE(messaggi.messaggi().isEmpty());
    EXPECT_EQ(1, righe());
}

TEST_F(BloccaRecordTest, RewritesTheStateAndReleases)
{
    QString chiave;
    ASSERT_EQ(BloccoPreso, blocca(anna, chiave).codice);

    const int riscritto = come(anna, [&] {
        QString utente, gestione, varie, stato;
        return BloccaRecord(u"1"_s, QString(), 0, 0, 0, -1, chiave, u"Il movimento"_s, utente,
                            gestione, varie, 0, QString(), 0, 0, 0, stato);
    });
    EXPECT_EQ(BloccoPreso, riscritto);
    EXPECT_EQ(u"1"_s, campo(u"Stato"_s));

    come(anna, [&] { SbloccaRecord(chiave, -1); });
    EXPECT_EQ(QString(), chiave);
    EXPECT_EQ(0, righe());

    QString chiaveBruno;
    EXPECT_EQ(BloccoPreso, blocca(bruno, chiaveBruno).codice);
    EXPECT_EQ(u"bruno"_s, campo(u"Utente"_s));
}

TEST_F(BloccaRecordTest, TheStandardKeyIsTheProgramsDefault)
{
    QString standard = u"standard"_s;
    ASSERT_EQ(BloccoPreso, blocca(anna, standard).codice);
    EXPECT_EQ(u"standard"_s, standard);
    EXPECT_FALSE(anna.stato.gsChiaveLockStandard.isEmpty());

    come(anna, [] { SbloccaRecord(nullptr, 0); });
    EXPECT_EQ(0, righe());
    EXPECT_FALSE(anna.stato.gsChiaveLockStandard.isEmpty());

    come(anna, [] { SbloccaRecord(nullptr, -1); });
    EXPECT_TRUE(anna.stato.gsChiaveLockStandard.isEmpty());
}

// Two users insert the same lock at once: both look-ups find no row, the database's unique key
// refuses the second insert.
TEST_F(BloccaRecordTest, TheSecondOfTwoSimultaneousInsertsGetsInUse)
{
    QString chiaveAnna;
    QString chiaveBruno;
    bruno.menu.aggancio = [&] { EXPECT_EQ(BloccoPreso, blocca(anna, chiaveAnna).codice); };

    const Esito e = blocca(bruno, chiaveBruno, 0, 0, -1);

    EXPECT_EQ(BloccoConcorrente, e.codice);
    ASSERT_EQ(1, righe());
    EXPECT_EQ(u"anna"_s, campo(u"Utente"_s));
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().at(0).tipo);
    EXPECT_EQ(int(vb::vbCritical), messaggi.messaggi().at(0).stile);
    EXPECT_EQ(u"La fattura è in uso\r\nImpossibile effettuare variazioni"_s,
              messaggi.messaggi().at(0).testo);

    // Bruno's lock recordset holds nothing pending: a later attempt finds Anna's row.
    EXPECT_EQ(BloccoInUso, blocca(bruno, chiaveBruno).codice);
}

// On a server, a lock row that another connection wrote and has not committed holds the insert
// until the lock wait ends: error 3260, another user taking the document at that moment, never a
// wait for ever.
class BloccaRecordPostgresTest : public BloccaRecordTest
{
protected:
    BloccaRecordPostgresTest()
        : BloccaRecordTest(sc_test::TestDb::Motore::Postgres)
    {}
};

TEST_F(BloccaRecordPostgresTest, ARowNotYetCommittedElsewhereGives3260AfterTheWait)
{
    if (tdb.percorso().isEmpty())
        return;
    anna.db.ImpostaAttesaBlocco(anna.k, 200);
    ASSERT_TRUE(tdb.database().transaction());
    tdb.inserisci("LockGest",
                  {{"Tipo", u"F"_s}, {"Anno", 2024}, {"NumReg", 15}, {"Utente", u"bruno"_s}});

    QString chiave, utente, gestione, varie, stato;
    ErroreCorrente errore;
    const int esito = come(anna, [&] {
        return BloccaRecord(u"5"_s, u"F"_s, 2024, 15, -1, 0, chiave, u"La fattura"_s, utente,
                            gestione, varie, 0, QString(), 0, 0, 0, stato, &errore);
    });
    EXPECT_EQ(BloccoConcorrente, esito);
    EXPECT_EQ(3260, errore.numero);
    EXPECT_TRUE(errore.descrizione.contains(u"lock timeout"_s)) << errore.descrizione.toStdString();

    // Once the other connection gives the row up, the lock is taken.
    ASSERT_TRUE(tdb.database().rollback());
    EXPECT_EQ(BloccoPreso, blocca(anna, chiave).codice);
    EXPECT_EQ(u"anna"_s, campo(u"Utente"_s));
}

// A full disk fails the insert of a lock row with the same 3146 as a failed statement: the
// caller gets an error of its own, never another user taking the document at that moment (which
// a user with "Riprova" would wait on for ever).
class BloccaRecordSqliteTest : public BloccaRecordTest
{
protected:
    BloccaRecordSqliteTest()
        : BloccaRecordTest(sc_test::TestDb::Motore::Sqlite)
    {}
};

TEST_F(BloccaRecordSqliteTest, AFullDiskIsAnErrorNotAnotherUsersLock)
{
    // The file may grow no more (a limit below its size is raised to its size): the lock rows
    // fill the room its pages have left, then an insert needs a page it cannot get.
    anna.db.Esegui(anna.k, u"PRAGMA max_page_count = 1"_s);
    const QString varie(250, u'v');
    int esito = BloccoPreso;
    ErroreCorrente errore;
    for (qint32 numero = 1; numero <= 1000 && esito == BloccoPreso; ++numero) {
        QString chiave, utente, gestione = u"F"_s, altre = varie, stato;
        esito = come(anna, [&] {
            return BloccaRecord(u"5"_s, u"F"_s, 2024, numero, -1, -1, chiave, u"La fattura"_s,
                                utente, gestione, altre, 0, QString(), 0, 0, 0, stato, &errore);
        });
    }

    EXPECT_EQ(BloccoErrore, esito);
    EXPECT_EQ(3146, errore.numero);
    EXPECT_TRUE(
        errore.descrizione.contains(u"spazio su disco esaurito (database or disk is full)"_s))
        << errore.descrizione.toStdString();
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_FALSE(messaggi.messaggi().at(0).testo.contains(u"in uso"_s))
        << messaggi.messaggi().at(0).testo.toStdString();
    EXPECT_TRUE(messaggi.messaggi().at(0).testo.contains(u"spazio su disco esaurito"_s))
        << messaggi.messaggi().at(0).testo.toStdString();
}

TEST_F(BloccaRecordTest, OtherErrorsGiveThree)
{
    QString chiave = u"DB_NON_APERTA"_s;
    QString utente, gestione, varie, stato;
    const int esito = come(anna, [&] {
        return BloccaRecord(u"1"_s, QString(), 0, 0, 0, -1, chiave, u"Il movimento"_s, utente,
                            gestione, varie, 0, QString(), 0, 0, 0, stato);
    });

    EXPECT_EQ(BloccoErrore, esito);
    ASSERT_EQ(1, messaggi.messaggi().size());
    EXPECT_EQ(u"MsgBox"_s, messaggi.messaggi().at(0).tipo);
    EXPECT_TRUE(messaggi.testi().at(0).startsWith(u"Errore("_s));
}

TEST_F(BloccaRecordTest, TheMessageNamesTheRecoveryUtility)
{
    const struct
    {
        QString gestione;
        QString utilita;
    } casi[] = {
        {u"M"_s, u"Movimenti Interrotti"_s},
        {u"D"_s, u"DDT Interrotti"_s},
        {u"F"_s, u"Fatture Interrotte"_s},
        {u"O"_s, u"Ordini Vendita Interrotti"_s},
        {u"A"_s, u"Ordini Acquisto Interrotti"_s},
        {u"P"_s, u"Preventivi Interrotti"_s},
        {u"E"_s, u"Evasione Ddt in fattura: Interrotta"_s},
        {u"0"_s, u"Evasione Ddt in fattura: Interrotta"_s},
        {u"1"_s, u"Ripristino Ddt da stampa: Interrotto"_s},
        {u"C"_s, u"Prima Nota Interrotti"_s},
        {u"Z"_s, QString()},
    };
    qint32 numero = 100;
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.gestione.toStdString());
        QString chiave;
        QString altra;
        ASSERT_EQ(BloccoPreso, blocca(anna, chiave, 0, 0, 0, ++numero, caso.gestione).codice);
        messaggi.azzera();

        blocca(bruno, altra, 0, 0, -1, numero);

        ASSERT_EQ(1, messaggi.messaggi().size());
        EXPECT_TRUE(messaggi.testi().at(0).endsWith(u"\r\nGestione "_s + caso.utilita))
            << messaggi.testi().at(0).toStdString();
    }
}

namespace {

class ProssimoNumeroTest : public sc_test::ConProgramma
{
protected:
    ProssimoNumeroTest()
    {
        for (const auto &[anno, numero] :
             {std::pair{2019, 50}, {2020, 3}, {2023, 30}, {2024, 1}, {2024, 2}, {2024, 7}})
            tdb.inserisci("MovMagTes", {{"Anno", anno}, {"NumReg", numero}});
    }

    sc_test::TestDb tdb;
    GestDatabase db;
    QString k = db.ApriDatabase(tdb.percorso());
};

} // namespace

TEST_F(ProssimoNumeroTest, FollowsTheHighestNumberOfTheYear)
{
    const struct
    {
        const char *nome;
        qint16 anno;
        QString annoAzzera; // null: the reset flag is off
        int massimo;
        qint32 atteso;
    } casi[] = {
        {"after 1, 2 and 7", 2024, QString(), -1, 8},
        {"top form", 2024, QString(), 0, 8},
        {"empty year", 2025, QString(), -1, 1},
        {"empty year, top form", 2025, QString(), 0, 1},
        {"reset: a year before the restart", 2019, u"2020"_s, -1, 51},
        {"reset: from the restart on", 2024, u"2020"_s, -1, 31},
        {"reset: the restart year, top form", 2020, u"2020"_s, 0, 31},
        {"reset year not set: all years", 2024, u""_s, -1, 51},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        menu.impostaValore(u"Coge.AnnoAzzera"_s, caso.annoAzzera);

        const qint32 numero = ProssimoNumero(caso.anno, u"MovMagTes"_s, u"numreg"_s,
                                             caso.annoAzzera.isNull() ? 0 : -1, caso.massimo, &db);

        EXPECT_EQ(caso.atteso, numero);
    }
}

TEST(RigaArticoloMagazzino, FindsAStockArticleAndRewinds)
{
    sc_test::TestDb tdb;
    tdb.inserisci("Articoli", {{"Articolo", u"SERV"_s}, {"ArtMag", u"N"_s}});
    tdb.inserisci("Articoli", {{"Articolo", u"VITE"_s}, {"ArtMag", u"s"_s}});
    const auto riga = [&](int numRif, int rigLiv, const QString &tipo, const QString &articolo) {
        tdb.inserisci("FatDett", {{"Anno", 2024},
                                  {"NumRif", numRif},
                                  {"RigLiv", rigLiv},
                                  {"TipoRiga", tipo},
                                  {"Articolo", articolo}});
    };
    riga(1, 1, u"D"_s, u"VITE"_s);
    riga(1, 2, u"A"_s, u"SERV"_s);
    riga(1, 3, u"a"_s, u"VITE"_s);
    riga(2, 1, u"A"_s, u"SERV"_s);
    riga(2, 2, u"M"_s, u"VITE"_s);
    GestDatabase db;
    const QString k = db.ApriDatabase(tdb.percorso());
    GestRecordset rs;
    const auto apri = [&](int numRif) {
        return rs.Apri(db, k, QString(),
                       u"SELECT FatDett.*, Articoli.ArtMag FROM FatDett LEFT JOIN Articoli ON "
                       u"FatDett.Articolo = Articoli.Articolo WHERE FatDett.NumRif = "_s
                           + QString::number(numRif) + u" ORDER BY FatDett.RigLiv"_s,
                       false, GestRecordset::TipoSnapshot);
    };

    const QString ultima = apri(1);
    EXPECT_TRUE(RigaArticoloMagazzino(rs, ultima));
    EXPECT_EQ(0, rs.Posizione(ultima));

    const QString nessuna = apri(2);
    rs.Successivo(nessuna);
    EXPECT_FALSE(RigaArticoloMagazzino(rs, nessuna));
    EXPECT_EQ(0, rs.Posizione(nessuna));

    const QString vuota = apri(3);
    EXPECT_FALSE(RigaArticoloMagazzino(rs, vuota));
}

namespace {

// For its life, this thread's effective capabilities lack those that let root read and write a
// file whatever its permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH); given back after.
class SenzaPermessiSuiFile
{
public:
    SenzaPermessiSuiFile()
    {
        m_intestazione.version = _LINUX_CAPABILITY_VERSION_3;
        m_intestazione.pid = 0;
        if (::syscall(SYS_capget, &m_intestazione, m_prima) != 0)
            return;
        __user_cap_data_struct senza[2] = {m_prima[0], m_prima[1]};
        for (const int capacita : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            senza[capacita / 32].effective &= ~(1u << (capacita % 32));
        m_tolte = ::syscall(SYS_capset, &m_intestazione, senza) == 0;
    }
    ~SenzaPermessiSuiFile()
    {
        if (m_tolte)
            ::syscall(SYS_capset, &m_intestazione, m_prima);
    }
    SenzaPermessiSuiFile(const SenzaPermessiSuiFile &) = delete;
    SenzaPermessiSuiFile &operator=(const SenzaPermessiSuiFile &) = delete;

private:
    __user_cap_header_struct m_intestazione{};
    __user_cap_data_struct m_prima[2]{};
    bool m_tolte = false;
};

// Lock owners, on both engines: each Utente is a program of its own (its state, its token, its
// connection); the program process of blocchiProcesso.cpp is one in a process of its own.
class ProprietariLockTest : public BloccaRecordTest,
                            public testing::WithParamInterface<sc_test::TestDb::Motore>
{
protected:
    ProprietariLockTest()
        : BloccaRecordTest(GetParam())
    {}

    void SetUp() override
    {
        if (tdb.percorso().isEmpty())
            GTEST_SKIP() << sc_test::TestDb::postgresAssente().toStdString();
    }

    QString processoDi(Utente &u)
    {
        return come(u, [] { return ProcessoCorrente(); });
    }
    bool scaduto(Utente &u, const QString &processo)
    {
        return come(u, [&] { return ProcessoScaduto(processo); });
    }
    // The check form on invoice 2024/15 as u, then whether u may take the row as its own.
    bool proprio(Utente &u)
    {
        return come(u, [&] {
            QString chiave, utente, gestione, varie, stato;
            EXPECT_EQ(BloccoPreso,
                      BloccaRecord(u"5"_s, u"F"_s, 2024, 15, -1, 0, chiave, u"La fattura"_s, utente,
                                   gestione, varie, -1, QString(), 0, 0, 0, stato));
            const bool esito = LockProprio(utente, chiave);
            Programma().ogRsLock->Chiudi(chiave);
            return esito;
        });
    }

    // Runs the program process of blocchiProcesso.cpp on the test's database.
    void avvia(QProcess &processo, const QString &uccisione, bool attendi,
               const QString &registroPassi = QString())
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"SC_BLOCCHI_DB"_s, tdb.percorso());
        ambiente.remove(u"SC_TEST_KILL_STATE"_s);
        ambiente.remove(u"SC_TEST_STEP_LOG"_s);
        if (!registroPassi.isEmpty())
            ambiente.insert(u"SC_TEST_STEP_LOG"_s, registroPassi);
        if (!uccisione.isEmpty())
            ambiente.insert(u"SC_TEST_KILL_STATE"_s, uccisione);
        if (attendi)
            ambiente.insert(u"SC_BLOCCHI_ATTENDI"_s, u"1"_s);
        ambiente.insert(u"QT_LOGGING_RULES"_s, u"*.debug=false;*.info=false"_s);
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(SC_BLOCCHI_PROCESSO), QStringList());
        ASSERT_TRUE(processo.waitForStarted());
    }
};

} // namespace

TEST_P(ProprietariLockTest, ANewLockNamesThisProcessAsOwner)
{
    QString chiave;
    ASSERT_EQ(BloccoPreso, blocca(anna, chiave).codice);

    const QString processo = processoDi(anna);
    EXPECT_EQ(36, processo.size());
    EXPECT_EQ(processo, campo(u"Processo"_s));
    EXPECT_NE(processo, processoDi(bruno));
    if (!tdb.postgres()) {
        EXPECT_TRUE(
            QFileInfo::exists(VitaProcesso::cartellaProcessi(tdb.percorso()) + u'/' + processo));
    }
}

// A row is stale once its owner's lock can be taken; never without owner, never for this process.
TEST_P(ProprietariLockTest, StaleOnlyWhenTheOwnersLockCanBeTaken)
{
    QString chiave;
    ASSERT_EQ(BloccoPreso, blocca(bruno, chiave).codice);
    const QString diBruno = processoDi(bruno);

    EXPECT_FALSE(scaduto(anna, diBruno));
    EXPECT_FALSE(scaduto(bruno, diBruno));
    EXPECT_FALSE(scaduto(anna, QString()));
    EXPECT_FALSE(scaduto(anna, u"../LockGest"_s));

    bruno.stato.ogVitaProcesso->rilascia();
    EXPECT_TRUE(scaduto(anna, diBruno));
    // A token that no process ever held is of nobody alive.
    EXPECT_TRUE(scaduto(anna, u"0f1e2d3c-0000-4000-8000-000000000000"_s));
}

// An owner's file that is there but cannot be opened tells nothing of its owner: not stale, and
// the file stays. Root opens any file whatever its mode, so this thread runs without the
// capabilities that override file permissions while the check runs.
TEST_P(ProprietariLockTest, AnOwnerFileThatCannotBeOpenedIsNotGone)
{
    if (tdb.postgres())
        GTEST_SKIP() << "PostgreSQL keeps no owner files";
    const QString cartella = VitaProcesso::cartellaProcessi(tdb.percorso());
    ASSERT_TRUE(QDir().mkpath(cartella));
    const struct
    {
        const char *nome;
        QString processo;
        bool cartellaAlPosto; // a folder where the owner's file would be
    } casi[] = {
        {"no permission", u"0f1e2d3c-0000-4000-8000-0000000000a1"_s, false},
        {"a folder in its place", u"0f1e2d3c-0000-4000-8000-0000000000a2"_s, true},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString file = cartella + u'/' + caso.processo;
        if (caso.cartellaAlPosto) {
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_TRUE(f.setPermissions({}));
        }
        SenzaPermessiSuiFile senzaPermessi;
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        const int errore = errno;
        if (fd >= 0) {
            ::close(fd);
            GTEST_SKIP() << "this process opens a file without permissions";
        }
        ASSERT_NE(ENOENT, errore);

        EXPECT_FALSE(scaduto(anna, caso.processo));

        EXPECT_TRUE(QFileInfo::exists(file));
    }
}

// Two programs of the same user: the other's live lock is not its own; once that program is
// gone, its lock is taken over (owner rewritten); a row without owner goes by the user alone.
TEST_P(ProprietariLockTest, OwnLocksOfTheSameUser)
{
    Utente annaAltrove{tdb.percorso(), u"anna"_s};
    QString chiave;
    ASSERT_EQ(BloccoPreso, blocca(annaAltrove, chiave).codice);

    EXPECT_FALSE(proprio(anna));
    EXPECT_FALSE(proprio(bruno));
    EXPECT_TRUE(proprio(annaAltrove));
    EXPECT_EQ(processoDi(annaAltrove), campo(u"Processo"_s));

    annaAltrove.stato.ogVitaProcesso->rilascia();
    EXPECT_FALSE(proprio(bruno));
    EXPECT_TRUE(proprio(anna));
    EXPECT_EQ(processoDi(anna), campo(u"Processo"_s));

    tdb.esegui(u"UPDATE LockGest SET Processo = NULL"_s);
    EXPECT_TRUE(proprio(annaAltrove));
    EXPECT_EQ(processoDi(annaAltrove), campo(u"Processo"_s));
}

// A program process really running: its lock is live while it runs, stale once it has ended.
TEST_P(ProprietariLockTest, AnotherProcessIsLiveUntilItEnds)
{
    Utente utente{tdb.percorso(), u"utente"_s};
    QProcess processo;
    avvia(processo, QString(), true);
    // The test framework writes its own lines first.
    QByteArray uscita;
    while (!uscita.contains("preso\n") && processo.waitForReadyRead(60000))
        uscita += processo.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("preso\n")) << uscita.data();
    const QString suo = campo(u"Processo"_s);

    EXPECT_FALSE(scaduto(anna, suo));
    EXPECT_FALSE(proprio(utente));

    processo.closeWriteChannel();
    ASSERT_TRUE(processo.waitForFinished(60000));
    EXPECT_EQ(QProcess::NormalExit, processo.exitStatus());
    EXPECT_EQ(0, processo.exitCode()) << processo.readAllStandardOutput().data();
    EXPECT_EQ(u"F"_s, campo(u"Stato"_s));
    EXPECT_TRUE(scaduto(anna, suo));
    EXPECT_TRUE(proprio(utente));
}

// SC_TEST_KILL_STATE=s:k kills the process right after the k-th write of state s, the commit
// of the transaction that wrote it included.
TEST_P(ProprietariLockTest, TheKillHookStopsRightAfterTheState)
{
    const struct
    {
        QString uccisione;
        QString stato;
        int contatore; // the counter row written with "E"
    } casi[] = {
        {u"5:1"_s, u"5"_s, 0}, {u"1:1"_s, u"1"_s, 0}, {u"E:1"_s, u"E"_s, 1},
        {u"F:1"_s, u"F"_s, 1}, {u"1:2"_s, u"F"_s, 1},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.uccisione.toStdString());
        tdb.esegui(u"DELETE FROM LockGest"_s);
        tdb.esegui(u"DELETE FROM Numeratori"_s);
        QProcess processo;
        avvia(processo, caso.uccisione, false);
        ASSERT_TRUE(processo.waitForFinished(60000));

        const bool ucciso = caso.uccisione != u"1:2"_s;
        EXPECT_EQ(ucciso ? QProcess::CrashExit : QProcess::NormalExit, processo.exitStatus())
            << processo.readAllStandardOutput().data();
        EXPECT_EQ(caso.stato, campo(u"Stato"_s));
        EXPECT_EQ(
            caso.contatore,
            tdb.valore(u"SELECT count(*) FROM Numeratori WHERE Codice = 'BLOCCHI'"_s).toInt());
        EXPECT_TRUE(scaduto(anna, campo(u"Processo"_s)));
    }
}

// The step log lists each lock state with how many times it was written, at the point where
// the kill hook stops: a state written inside a transaction once that transaction has committed,
// so that "s k" read from a clean run's log is a kill point SC_TEST_KILL_STATE reaches.
TEST_P(ProprietariLockTest, TheStepLogListsEachStateWhereTheKillHookStops)
{
    QTemporaryDir cartellaRegistro;
    ASSERT_TRUE(cartellaRegistro.isValid());
    const QString registro = cartellaRegistro.filePath(u"passi.log"_s);
    QProcess processo;
    avvia(processo, QString(), false, registro);
    ASSERT_TRUE(processo.waitForFinished(60000));
    ASSERT_EQ(QProcess::NormalExit, processo.exitStatus());
    ASSERT_EQ(0, processo.exitCode()) << processo.readAllStandardOutput().data();

    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> righe = f.readAll().trimmed().split('\n');
    QList<QByteArray> stati;
    qsizetype posE = -1;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        if (!righe[i].startsWith("stato "))
            continue;
        stati << righe[i];
        if (righe[i] == "stato E 1")
            posE = i;
    }
    EXPECT_EQ((QList<QByteArray>{"stato 5 1", "stato 1 1", "stato E 1", "stato F 1"}), stati);
    ASSERT_GT(posE, 0);
    // "E" was written before the counter row, in one transaction: logged after its commit.
    EXPECT_TRUE(righe[posE - 1].contains(" conferma ")) << righe[posE - 1].data();
    EXPECT_TRUE(righe[posE - 2].contains("INSERT")) << righe[posE - 2].data();
}

// A company database made before lock owners keeps working: its rows name no owner, and the
// same user's own locks go by the user alone.
TEST_P(ProprietariLockTest, ADatabaseWithoutOwnersKeepsWorking)
{
    tdb.esegui(u"ALTER TABLE LockGest DROP COLUMN Processo"_s);
    QString chiave;

    ASSERT_EQ(BloccoPreso, blocca(anna, chiave).codice);

    Utente annaAltrove{tdb.percorso(), u"anna"_s};
    EXPECT_TRUE(proprio(annaAltrove));
    EXPECT_FALSE(proprio(bruno));
    EXPECT_EQ(u"5"_s, campo(u"Stato"_s));
}

INSTANTIATE_TEST_SUITE_P(Motori, ProprietariLockTest,
                         testing::Values(sc_test::TestDb::Motore::Sqlite,
                                         sc_test::TestDb::Motore::Postgres),
                         sc_test::NomeMotore());
