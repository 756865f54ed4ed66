// A company on PostgreSQL as a user puts it there, following docs/postgresql.md word for word on
// the test server: the role and the databases, the password file, sc-demo creating the demo and
// a generated company there and copying a SQLite company, the stand-in started on the company's
// folder for a final extraction and on the copied company's. What each leaves on the server is
// compared with SQLite's.
#include "aziendaPostgres.h"
#include "e2e/CorsaProgramma.h"
#include "support/SchemaFatturaPA.h"
#include "support/TestDb.h"
#include "support/connessioneProva.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int LimiteMs = 180000;

/// The connection text of the guide for one database.
QString testoGuida(const QString &database)
{
    return u"ODBC;Driver={PostgreSQL Unicode};Servername=localhost;Port=5432;Database="_s + database
           + u";UID=orobica"_s;
}

QString creaDatabase(const QString &nome)
{
    return u"sudo -u postgres createdb --owner=orobica --encoding=UTF8 --locale=C.UTF-8 "
           "--template=template0 "_s
           + nome;
}

// The guide's commands, in its order.
const QString CreaRuolo = u"sudo -u postgres createuser --pwprompt orobica"_s;
const QString FilePassword = u"touch ~/.pgpass && chmod 600 ~/.pgpass"_s;
const QString RigaPassword = u"localhost:5432:*:orobica:"_s;
const QString CreaDemo = u"build-run/tools/demo/sc-demo --crea ~/orobica --postgres \""_s
                         + testoGuida(u"orobica"_s) + u'"';
const QString CreaGrande =
    u"build-run/tools/demo/sc-demo --crea ~/grande --fatture 100 --postgres \""_s
    + testoGuida(u"grande"_s) + u'"';
const QString CopiaDemo = u"build-run/tools/demo/sc-demo --copia ./demo/azienda.db --postgres \""_s
                          + testoGuida(u"demo"_s) + u'"';
const QString RigaMenuCopia = u"NomeDBAzie="_s + testoGuida(u"demo"_s);
const QString AvviaMenu = u"build-run/tools/menu/menu-standin --config ~/orobica"_s;
const QString Psql = u"psql \"host=localhost port=5432 dbname=orobica user=orobica\" -c "
                     "\"SELECT count(*) FROM fattest\""_s;
const QString CreaAltro = u"sudo -u postgres createuser --pwprompt altro"_s;
const QString ConcediAltro =
    u"psql \"host=localhost port=5432 dbname=orobica user=orobica\" -c \"GRANT SELECT, INSERT, "
    "UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO altro\""_s;
const QString RigaPasswordAltro = u"localhost:5432:*:altro:"_s;

/// The keys of an ODBC connect text, by upper-case name.
QHash<QString, QString> chiaviOdbc(const QString &testo)
{
    QHash<QString, QString> chiavi;
    for (const QString &parte : testo.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype uguale = parte.indexOf(u'=');
        if (uguale > 0)
            chiavi.insert(parte.left(uguale).trimmed().toUpper(), parte.mid(uguale + 1));
    }
    return chiavi;
}

/// The folder of the server's programs (createuser, createdb, psql) of the newest version.
QString cartellaProgrammiPostgres()
{
    QStringList versioni =
        QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versioni.begin(), versioni.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    for (auto i = versioni.crbegin(); i != versioni.crend(); ++i) {
        const QString bin = u"/usr/lib/postgresql/"_s + *i + u"/bin"_s;
        if (QFile::exists(bin + u"/createuser"_s))
            return bin;
    }
    return QString();
}

QString contenuto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QJsonObject azioneScaFat(const QString &tipo, const QString &controllo = QString(), int indice = -1,
                         const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
{
    return CorsaProgramma::azione(u"frmScaFat"_s, tipo, controllo, indice, valore);
}

/// The final run of every unprinted invoice at the end of March, loaded on the hub at once.
QList<QJsonObject> estrazioneFinale()
{
    QJsonObject attesa = azioneScaFat(u"attendi"_s, QString(), -1, u"Inviate "_s);
    attesa.insert(u"limiteMs"_s, 60000);
    return {azioneScaFat(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azioneScaFat(u"opzione"_s, u"OptTipoSta"_s, 1),
            azioneScaFat(u"opzione"_s, u"OptCarHub"_s, 0),
            azioneScaFat(u"clic"_s, u"ComEstrai"_s),
            attesa,
            azioneScaFat(u"chiudi"_s)};
}

/// Every row of every table of a SQLite company file, each table in the order of its primary
/// key, after a line "--" + its name.
QStringList righeAzienda(const QString &file)
{
    QStringList tutte;
    for (const QString &tabella : CorsaProgramma::righeFile(
             file, u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                   "'sqlite%' ORDER BY lower(name)"_s)) {
        const QStringList chiave =
            CorsaProgramma::righeFile(file, u"SELECT name FROM pragma_table_info('"_s + tabella
                                                + u"') WHERE pk > 0 "
                                                  "ORDER BY pk"_s);
        tutte << u"--"_s + tabella.toLower();
        tutte << CorsaProgramma::righeFile(
            file, u"SELECT * FROM \""_s + tabella + u"\" ORDER BY "_s
                      + (chiave.isEmpty() ? u"rowid"_s : chiave.join(u", "_s)));
    }
    return tutte;
}

/// The lines that differ between two lists, for the failure message (at most 20).
QString differenze(const QStringList &attese, const QStringList &trovate)
{
    QStringList diverse;
    for (qsizetype i = 0; i < std::max(attese.size(), trovate.size()) && diverse.size() < 20; ++i)
        if (attese.value(i) != trovate.value(i))
            diverse << u"- "_s + attese.value(i) << u"+ "_s + trovate.value(i);
    return diverse.join(u'\n');
}

class AziendaPostgres : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString assente = sc_test::TestDb::postgresAssente();
        if (!assente.isEmpty())
            GTEST_SKIP() << assente.toStdString();
        m_server = chiaviOdbc(qEnvironmentVariable("SC_TEST_PG_DSN"));
        m_programmi = cartellaProgrammiPostgres();
        ASSERT_FALSE(m_programmi.isEmpty()) << "createuser not found under /usr/lib/postgresql";
        ASSERT_TRUE(corsa.valida());
        m_guida = contenuto(QStringLiteral(SC_GUIDA_POSTGRES));
        ASSERT_FALSE(m_guida.isEmpty()) << SC_GUIDA_POSTGRES;
        // The guide's programs where it names them, in the folder its commands run from.
        for (const auto &[link, programma] :
             {std::pair{u"build-run/tools/demo/sc-demo"_s, QStringLiteral(SC_DEMO)},
              std::pair{u"build-run/tools/menu/menu-standin"_s, QStringLiteral(SC_MENU_STANDIN)}}) {
            QDir().mkpath(QFileInfo(corsa.percorso(link)).path());
            ASSERT_TRUE(QFile::link(programma, corsa.percorso(link)));
        }
        rimuoviDatabase();
    }

    void TearDown() override
    {
        if (!m_server.isEmpty())
            rimuoviDatabase();
    }

    /// The databases and the role of the guide dropped, so that the server is as fresh.
    void rimuoviDatabase()
    {
        for (const QString &sql :
             {u"DROP DATABASE IF EXISTS orobica WITH (FORCE)"_s,
              u"DROP DATABASE IF EXISTS grande WITH (FORCE)"_s,
              u"DROP DATABASE IF EXISTS demo WITH (FORCE)"_s, u"DROP ROLE IF EXISTS orobica"_s,
              u"DROP ROLE IF EXISTS ospite"_s, u"DROP ROLE IF EXISTS altro"_s}) {
            const CorsaProgramma::Esito esito =
                shell(u"psql -v ON_ERROR_STOP=1 -qAt -c \""_s + sql + u'"', true);
            EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        }
    }

    /// A command of the guide with the test server's address instead of localhost:5432.
    QString alServer(QString comando) const
    {
        const QString cartella = m_server.value(u"SERVERNAME"_s);
        const QString porta = m_server.value(u"PORT"_s);
        comando.replace(u"Servername=localhost;Port=5432"_s,
                        u"Servername="_s + cartella + u";Port="_s + porta);
        comando.replace(u"localhost:5432:"_s, cartella + u':' + porta + u':');
        comando.replace(u"host=localhost port=5432"_s, u"host="_s + cartella + u" port="_s + porta);
        return comando;
    }

    /// Runs a command of the guide through the shell, in the folder of the run with its home:
    /// "sudo -u postgres" as the server's superuser, any other as the user (whose password is
    /// in ~/.pgpass). Without a terminal, so that a password asked is read from ingresso.
    CorsaProgramma::Esito shell(QString comando, bool amministratore,
                                const QByteArray &ingresso = QByteArray(), int limiteMs = LimiteMs)
    {
        QProcessEnvironment ambiente = corsa.ambiente();
        for (const QString &nome : ambiente.keys())
            if (nome.startsWith(u"PG"_s))
                ambiente.remove(nome);
        ambiente.insert(u"PATH"_s, m_programmi + u':' + ambiente.value(u"PATH"_s));
        if (amministratore) {
            comando.remove(u"sudo -u postgres "_s);
            ambiente.insert(u"PGHOST"_s, m_server.value(u"SERVERNAME"_s));
            ambiente.insert(u"PGPORT"_s, m_server.value(u"PORT"_s));
            ambiente.insert(u"PGUSER"_s, m_server.value(u"UID"_s));
            ambiente.insert(u"PGPASSWORD"_s, m_server.value(u"PWD"_s));
            ambiente.insert(u"PGDATABASE"_s, u"postgres"_s);
        }
        CorsaProgramma::Avvio avvio;
        avvio.ambiente = ambiente;
        avvio.ingresso = ingresso;
        avvio.senzaTerminale = true;
        return corsa.esegui(u"/bin/bash"_s, {u"-c"_s, alServer(comando)}, limiteMs, avvio);
    }

    /// A command the guide holds as written, run.
    CorsaProgramma::Esito passoGuida(const QString &comando, bool amministratore = false,
                                     const QByteArray &ingresso = QByteArray())
    {
        EXPECT_TRUE(m_guida.contains(comando)) << "not in the guide: " << comando.toStdString();
        const CorsaProgramma::Esito esito = shell(comando, amministratore, ingresso);
        EXPECT_TRUE(esito.finito) << comando.toStdString();
        EXPECT_EQ(0, esito.codice) << comando.toStdString() << "\n" << esito.uscita.toStdString();
        return esito;
    }

    /// Every row of a company database of the server, read into a SQLite copy.
    QStringList righePostgres(const QString &database)
    {
        sc_test::TestDb copia(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Sqlite);
        const QString dsn =
            qEnvironmentVariable("SC_TEST_PG_DSN")
                .replace(QRegularExpression(u"Database=[^;]*"_s), u"Database="_s + database)
            + u";UnknownsAsLongVarchar=1;MaxLongVarcharSize=-4"_s;
        EXPECT_EQ(QString(), sc_test::conConnessione(u"QODBC"_s, dsn, [&](QSqlDatabase &pg) {
                      EXPECT_EQ(QString(), copiaRigheAzienda(pg, copia.database(), false));
                  }));
        return righeAzienda(copia.percorso());
    }

    QString casa(const QString &relativo) const { return corsa.percorso(u"home/"_s + relativo); }

    CorsaProgramma corsa;
    QHash<QString, QString> m_server;
    QString m_programmi;
    QString m_guida;
};

TEST_F(AziendaPostgres, TheUsersGuideSetsUpCompaniesOnTheServerThatRunAsOnSqlite)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    const QByteArray password = "Pw-" + QByteArray::number(::getpid()) + "-orobica";

    // 1. The role and its databases; 2. the password file.
    passoGuida(CreaRuolo, true, password + '\n' + password + '\n');
    passoGuida(creaDatabase(u"orobica"_s), true);
    passoGuida(FilePassword);
    ASSERT_TRUE(m_guida.contains(RigaPassword));
    {
        QFile pgpass(casa(u".pgpass"_s));
        ASSERT_TRUE(pgpass.open(QIODevice::Append));
        pgpass.write(alServer(RigaPassword).toUtf8() + password + '\n');
    }
    EXPECT_EQ(QFileDevice::ReadOwner | QFileDevice::WriteOwner,
              QFile::permissions(casa(u".pgpass"_s))
                  & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::ReadOther));

    // 4. The demo company on the server: no database file in its folder, menu.ini names the
    // server's database, and psql reads it with the same password file.
    const CorsaProgramma::Esito creata = passoGuida(CreaDemo);
    EXPECT_FALSE(creata.uscita.contains(password)) << creata.uscita.toStdString();
    // The data layer's debug lines only when asked for.
    EXPECT_FALSE(creata.uscita.contains("Connessione ODBC")) << creata.uscita.toStdString();
    EXPECT_FALSE(QFile::exists(casa(u"orobica/azienda.db"_s)));
    EXPECT_TRUE(contenuto(casa(u"orobica/menu.ini"_s))
                    .contains(u"\nNomeDBAzie="_s + alServer(testoGuida(u"orobica"_s)) + u'\n'));
    const CorsaProgramma::Esito conteggio = passoGuida(Psql);
    EXPECT_GT(conteggio.uscita.trimmed().split('\n').value(2).trimmed().toInt(), 0)
        << conteggio.uscita.toStdString();
    // Run again it leaves the company alone.
    const CorsaProgramma::Esito ancora = shell(CreaDemo, false);
    EXPECT_EQ(2, ancora.codice) << ancora.uscita.toStdString();

    // A second role with the rights the owner gives it, and its line in the password file.
    const QByteArray passwordAltro = "Pw-" + QByteArray::number(::getpid()) + "-altro";
    passoGuida(CreaAltro, true, passwordAltro + '\n' + passwordAltro + '\n');
    passoGuida(ConcediAltro);
    ASSERT_TRUE(m_guida.contains(RigaPasswordAltro));
    {
        QFile pgpass(casa(u".pgpass"_s));
        ASSERT_TRUE(pgpass.open(QIODevice::Append));
        pgpass.write(alServer(RigaPasswordAltro).toUtf8() + passwordAltro + '\n');
    }

    // A generated company, row for row what the generator writes on SQLite.
    passoGuida(creaDatabase(u"grande"_s), true);
    passoGuida(CreaGrande);
    const CorsaProgramma::Esito grandeSqlite = corsa.esegui(
        QStringLiteral(SC_DEMO),
        {u"--crea"_s, corsa.percorso(u"grande-sqlite"_s), u"--fatture"_s, u"100"_s}, LimiteMs);
    ASSERT_EQ(0, grandeSqlite.codice) << grandeSqlite.uscita.toStdString();
    const QStringList grandeAttese = righeAzienda(corsa.percorso(u"grande-sqlite/azienda.db"_s));
    const QStringList grande = righePostgres(u"grande"_s);
    EXPECT_EQ(grandeAttese, grande) << differenze(grandeAttese, grande).toStdString();

    // The copy of a SQLite company, then its menu.ini pointed at the server.
    QString errore;
    ASSERT_TRUE(corsa.creaDemo(&errore)) << errore.toStdString();
    passoGuida(creaDatabase(u"demo"_s), true);
    passoGuida(CopiaDemo);
    const QStringList demoAttese = righeAzienda(corsa.demo() + u"/azienda.db"_s);
    const QStringList demo = righePostgres(u"demo"_s);
    EXPECT_EQ(demoAttese, demo) << differenze(demoAttese, demo).toStdString();
    ASSERT_TRUE(m_guida.contains(RigaMenuCopia));
    ASSERT_TRUE(CorsaProgramma::riscriviIni(corsa.demo() + u"/menu.ini"_s,
                                            {{u"NomeDBAzie"_s, alServer(testoGuida(u"demo"_s))}}));

    // 5. The stand-in on the created company's folder: a final extraction, against the same on
    // the SQLite company.
    ASSERT_TRUE(m_guida.contains(AvviaMenu));
    corsa.impostaAzioni(estrazioneFinale());
    const CorsaProgramma::Esito estratta =
        corsa.esegui(QStringLiteral(SC_MENU_STANDIN),
                     {u"--config"_s, casa(u"orobica"_s), u"--socket"_s, corsa.socket(), u"--open"_s,
                      u"frmScaFat"_s, u"--quit-when-closed"_s},
                     LimiteMs);
    ASSERT_TRUE(estratta.finito) << estratta.uscita.toStdString();
    EXPECT_EQ(0, estratta.codice) << estratta.uscita.toStdString();
    EXPECT_FALSE(estratta.uscita.contains(password));

    CorsaProgramma sqlite;
    ASSERT_TRUE(sqlite.creaDemo(&errore)) << errore.toStdString();
    sqlite.impostaAzioni(estrazioneFinale());
    const CorsaProgramma::Esito riferimento = sqlite.eseguiFinestra(u"frmScaFat"_s, LimiteMs);
    ASSERT_EQ(0, riferimento.codice) << riferimento.uscita.toStdString();

    QStringList testi, testiAttesi;
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
        testi << m.tipo + u": "_s + QString(m.testo).replace(casa(u"orobica"_s), u"<azienda>"_s);
    for (const CorsaProgramma::Messaggio &m : sqlite.messaggi())
        testiAttesi << m.tipo + u": "_s + QString(m.testo).replace(sqlite.demo(), u"<azienda>"_s);
    EXPECT_EQ(testiAttesi, testi);

    const QStringList inviati =
        QDir(casa(u"orobica/hub-uscita"_s)).entryList({u"*.hub"_s}, QDir::Files, QDir::Name);
    EXPECT_EQ(
        QDir(sqlite.demo() + u"/hub-uscita"_s).entryList({u"*.hub"_s}, QDir::Files, QDir::Name),
        inviati);
    EXPECT_FALSE(inviati.isEmpty());
    for (const QString &nome : inviati)
        SC_EXPECT_FATTURAPA_VALIDA(QString::fromUtf8(
            QByteArray::fromBase64(contenuto(casa(u"orobica/hub-uscita/"_s) + nome).toLatin1())));

    const QStringList attese = righeAzienda(sqlite.demo() + u"/azienda.db"_s);
    const QStringList trovate = righePostgres(u"orobica"_s);
    EXPECT_EQ(attese, trovate) << differenze(attese, trovate).toStdString();

    // The copied company, its menu.ini naming the server's database as the guide says: the
    // stand-in started on its folder opens the e-invoice window on the server's copy (the SQLite
    // file set aside, so that nothing could read it), with no error.
    ASSERT_TRUE(
        QFile::rename(corsa.demo() + u"/azienda.db"_s, corsa.percorso(u"azienda-copiata.db"_s)));
    const qsizetype messaggiCopia = corsa.messaggi().size();
    corsa.impostaAzioni({azioneScaFat(u"chiudi"_s)});
    const CorsaProgramma::Esito copiata =
        corsa.esegui(QStringLiteral(SC_MENU_STANDIN),
                     {u"--config"_s, corsa.demo(), u"--socket"_s, corsa.socket(), u"--open"_s,
                      u"frmScaFat"_s, u"--quit-when-closed"_s},
                     LimiteMs);
    ASSERT_TRUE(copiata.finito) << copiata.uscita.toStdString();
    EXPECT_EQ(0, copiata.codice) << copiata.uscita.toStdString();
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi().mid(messaggiCopia))
        EXPECT_FALSE(m.testo.contains(u"Errore"_s)) << m.testo.toStdString();

    // The second role runs the company as its owner does: the window opens, with no error and
    // no warning about the program's functions, which the owner made.
    ASSERT_TRUE(CorsaProgramma::riscriviIni(
        casa(u"orobica/menu.ini"_s),
        {{u"NomeDBAzie"_s,
          alServer(testoGuida(u"orobica"_s)).replace(u"UID=orobica"_s, u"UID=altro"_s)}}));
    // The same user, whose password file holds the second role's line too.
    const qsizetype messaggiPrima = corsa.messaggi().size();
    corsa.impostaAzioni({azioneScaFat(u"chiudi"_s)});
    const CorsaProgramma::Esito altro =
        corsa.esegui(QStringLiteral(SC_MENU_STANDIN),
                     {u"--config"_s, casa(u"orobica"_s), u"--socket"_s, corsa.socket(), u"--open"_s,
                      u"frmScaFat"_s, u"--quit-when-closed"_s},
                     LimiteMs);
    ASSERT_TRUE(altro.finito) << altro.uscita.toStdString();
    EXPECT_EQ(0, altro.codice) << altro.uscita.toStdString();
    EXPECT_FALSE(altro.uscita.contains("Funzioni SQL del programma mancanti"))
        << altro.uscita.toStdString();
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi().mid(messaggiPrima))
        EXPECT_FALSE(m.testo.contains(u"Errore"_s)) << m.testo.toStdString();

    // A role that logs in but has no rights on the company's tables, named by the whole connect
    // text with its password in segreti.ini, as the guide allows: the start-up says what the role
    // lacks, not that the tables are missing, and the password shows in no message nor output.
    const QByteArray passwordOspite = "Pw-" + QByteArray::number(::getpid()) + "-ospite";
    const CorsaProgramma::Esito ruolo =
        shell(u"psql -v ON_ERROR_STOP=1 -qAt -c \"CREATE ROLE ospite LOGIN PASSWORD '"_s
                  + QString::fromLatin1(passwordOspite) + u"'\""_s,
              true);
    ASSERT_EQ(0, ruolo.codice) << ruolo.uscita.toStdString();
    {
        QFile segreti(casa(u"orobica/segreti.ini"_s));
        ASSERT_TRUE(segreti.open(QIODevice::ReadOnly));
        QByteArray testo = segreti.readAll();
        segreti.close();
        ASSERT_TRUE(testo.contains("[Segreti]\n"));
        const QByteArray riga = "NomeDBAzie="
                                + alServer(testoGuida(u"orobica"_s))
                                      .replace(u"UID=orobica"_s, u"UID=ospite;PWD="_s)
                                      .toUtf8()
                                + passwordOspite;
        testo.replace(QByteArrayView("[Segreti]\n"), QByteArray("[Segreti]\n" + riga + '\n'));
        ASSERT_TRUE(segreti.open(QIODevice::WriteOnly | QIODevice::Truncate));
        segreti.write(testo);
    }
    CorsaProgramma senzaDiritti;
    senzaDiritti.impostaAzioni({azioneScaFat(u"chiudi"_s)});
    const CorsaProgramma::Esito rifiutata = senzaDiritti.esegui(
        QStringLiteral(SC_MENU_STANDIN),
        {u"--config"_s, casa(u"orobica"_s), u"--socket"_s, senzaDiritti.socket(), u"--open"_s,
         u"frmScaFat"_s, u"--quit-when-closed"_s},
        LimiteMs);
    ASSERT_TRUE(rifiutata.finito) << rifiutata.uscita.toStdString();
    EXPECT_FALSE(rifiutata.uscita.contains(passwordOspite)) << rifiutata.uscita.toStdString();
    QStringList detti;
    for (const CorsaProgramma::Messaggio &m : senzaDiritti.messaggi())
        detti << m.testo;
    const QString tutti = detti.join(u'\n');
    EXPECT_TRUE(
        tutti.contains(u"Errore (3146): Chiamata al database non riuscita (il ruolo con cui "
                       "il programma si collega non ha i permessi sulle tabelle "
                       "dell'azienda"_s))
        << tutti.toStdString();
    EXPECT_TRUE(tutti.contains(u"permission denied for table"_s)) << tutti.toStdString();
    EXPECT_FALSE(tutti.contains(u"non contiene le tabelle"_s)) << tutti.toStdString();
    EXPECT_FALSE(tutti.contains(u"Probabilmente il menù"_s)) << tutti.toStdString();
    EXPECT_FALSE(tutti.contains(QString::fromLatin1(passwordOspite))) << tutti.toStdString();
}

} // namespace
