// A final extraction over a company of faulty posting data (sc-demo --fuzz): the menu stand-in and
// the program as processes of their own. Each invoice ends complete, with a valid document, or
// unprinted and named among the runs' errors; the stock stays consistent and no later run settles
// an invoice twice. SC_TEST_SEED replays a seed; a failure prints it.
#include "aziendaPostgres.h"
#include "e2e/CorsaProgramma.h"
#include "support/ControlloGiacenze.h"
#include "support/SchemaFatturaPA.h"
#include "support/TestDb.h"
#include "support/connessioneProva.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString FinestraFuzz = u"frmScaFat"_s;
constexpr int FattureFuzz = 300;
constexpr int LimiteCorsaFuzzMs = 90000;

QJsonObject azioneFuzz(const QString &tipo, const QString &controllo = QString(), int indice = -1,
                       const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
{
    return CorsaProgramma::azione(FinestraFuzz, tipo, controllo, indice, valore);
}

/// The final run of every unprinted invoice at the end of March, the documents left in the hub
/// folder; then, once the run has said whether it wrote documents, the window is closed.
QList<QJsonObject> estrazioneFuzz()
{
    QJsonObject attesa = azioneFuzz(u"attendi"_s, QString(), -1, u"xml"_s);
    attesa.insert(u"limiteMs"_s, LimiteCorsaFuzzMs);
    return {azioneFuzz(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azioneFuzz(u"opzione"_s, u"OptTipoSta"_s, 1),
            azioneFuzz(u"opzione"_s, u"OptCarHub"_s, 1),
            azioneFuzz(u"clic"_s, u"ComEstrai"_s),
            attesa,
            azioneFuzz(u"chiudi"_s)};
}

QByteArray contenutoFuzz(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Every invoice of the run, its header row whole, keyed by its number.
const QString SqlFattureFuzz = u"SELECT NumRif, * FROM FatTest WHERE NumRif >= 4 ORDER BY NumRif"_s;

/// What a printed invoice is made of: its header rows, its movement's lines and its
/// commissions.
const QStringList SqlStampateFuzz = {
    u"SELECT 'F', f.*, e.* FROM FatTest f LEFT JOIN FatTestFE e ON e.Anno = f.Anno AND e.NumRif "
    "= f.NumRif WHERE f.Stato = 'S' ORDER BY f.NumRif"_s,
    u"SELECT 'M', d.* FROM MovMagDett d JOIN FatTest f ON f.AnnoMovim = d.Anno AND f.NumMovim = "
    "d.NumReg WHERE f.Stato = 'S' ORDER BY d.Anno, d.NumReg, d.RigLiv"_s,
    u"SELECT 'P', p.* FROM FattProvTes p JOIN FatTest f ON f.PreDoc = p.PreDoc AND f.NumDoc = "
    "p.NumDoc AND f.FattDocumento = p.FattDocumento WHERE f.Stato = 'S' ORDER BY p.IdTest"_s,
};

/// Final runs at most: enough to go past the invoices that stop one.
constexpr int MassimoCorseFuzz = 8;

/// The hub documents of a folder, each its name and content.
QStringList documentiFuzz(const QString &cartella)
{
    QStringList documenti;
    for (const QString &f : QDir(cartella).entryList({u"*.hub"_s}, QDir::Files, QDir::Name))
        documenti << f + u' ' + QString::fromLatin1(contenutoFuzz(cartella + u'/' + f).toBase64());
    return documenti;
}

/// Error 3146 as the program's texts name it: "Errore n°3146", "Errore (3146)", "errore 3146".
const QRegularExpression Errore3146Fuzz(u"errore?\\W{0,3}(n°)?\\s*\\(?3146\\b"_s,
                                        QRegularExpression::CaseInsensitiveOption);

/// The rows of a query on a SQLite company file, each row its values joined by "|".
QStringList righeFileFuzz(const QString &file, const QString &sql)
{
    QString errore;
    const QStringList righe = CorsaProgramma::righeFile(file, sql, &errore);
    if (!errore.isEmpty())
        ADD_FAILURE() << sql.toStdString() << ": " << errore.toStdString();
    return righe;
}

/// The fuzzed amounts that a NUMERIC(19,4) column of a PostgreSQL company cannot hold (10^15
/// and beyond; SQLite keeps any number) brought to the largest it holds, sign kept. Returns what
/// went wrong, empty when done.
QString limitaImportiFuzz(QSqlDatabase db)
{
    QSqlQuery tabelle(db);
    if (!tabelle.exec(u"SELECT name FROM sqlite_master WHERE type = 'table'"_s))
        return tabelle.lastError().text();
    while (tabelle.next()) {
        const QString tabella = tabelle.value(0).toString();
        QSqlQuery colonne(db);
        if (!colonne.exec(u"PRAGMA table_info(\""_s + tabella + u"\")"_s))
            return colonne.lastError().text();
        QStringList numeriche;
        while (colonne.next())
            if (colonne.value(2).toString().startsWith(u"NUMERIC(19,4)"_s, Qt::CaseInsensitive))
                numeriche << colonne.value(1).toString();
        for (const QString &c : std::as_const(numeriche)) {
            QSqlQuery limita(db);
            if (!limita.exec(u"UPDATE \""_s + tabella + u"\" SET \""_s + c + u"\" = CASE WHEN \""_s
                             + c
                             + u"\" < 0 THEN -999999999999999 ELSE 999999999999999 END WHERE "
                               "ABS(\""_s
                             + c + u"\") >= 1e15"_s))
                return tabella + u'.' + c + u": "_s + limita.lastError().text();
        }
    }
    return QString();
}

quint32 semeFuzz()
{
    bool ok = false;
    const uint seme = qEnvironmentVariable("SC_TEST_SEED").toUInt(&ok);
    return ok ? seme : 20260331u;
}

class EstrazioneFuzz : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corsa.valida());
        // An invoice whose lock stays is given up after the unattended retries, without waits.
        corsa.impostaVariabile(u"SC_ATTESA_RIPROVA_MS"_s, u"1"_s);
    }

    /// The company of the demo with its unprinted invoices and fatture fuzzed copies.
    void creaDemo(int fatture)
    {
        const CorsaProgramma::Esito esito =
            corsa.esegui(QStringLiteral(SC_DEMO),
                         {u"--crea"_s, corsa.demo(), u"--fatture"_s, QString::number(fatture),
                          u"--fuzz"_s, u"--seme"_s, QString::number(seme)},
                         60000);
        ASSERT_TRUE(esito.finito && esito.codice == 0) << esito.uscita.toStdString();
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "Seme dei dati: " << seme << " (SC_TEST_SEED=" << seme
                      << " ripete la prova)\n";
    }

    /// One run: it ends by itself, normally, within the time limit, leaving no process.
    void esegui()
    {
        corsa.impostaAzioni(estrazioneFuzz());
        const CorsaProgramma::Esito esito =
            corsa.eseguiFinestra(FinestraFuzz, LimiteCorsaFuzzMs + 30000);
        ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(QProcess::NormalExit, esito.stato) << esito.uscita.toStdString();
        EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        // No statement refused for its text: the program's own log names no error 3146.
        const QString uscita = QString::fromLocal8Bit(esito.uscita);
        EXPECT_FALSE(uscita.contains(Errore3146Fuzz)) << esito.uscita.toStdString();
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    }

    /// Every text the run left: its messages and its extraction log.
    QString testiCorsa() const
    {
        QStringList t;
        for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
            t << m.tipo + u": "_s + m.testo;
        QDirIterator voci(corsa.percorso(QString()), {u"LogXml_*.txt"_s}, QDir::Files,
                          QDirIterator::Subdirectories);
        while (voci.hasNext())
            t << QString::fromUtf8(contenutoFuzz(voci.next()));
        return t.join(u'\n');
    }

    void estraiEControlla(const QString &azienda, const std::function<void()> &aggiornaCopia);

    const quint32 seme = semeFuzz();
    CorsaProgramma corsa;
};

/// Whether the run's texts name invoice numRif among its errors: an entry of the error list, or
/// its log line with errors or missing fields.
bool nominataFuzz(const QString &testi, const QString &numRif)
{
    const QRegularExpression voce(u"(n\\.\\s?rif\\.?\\s|rif\\. n° )"_s + numRif
                                  + u"\\b[^\\r\\n]*"_s);
    for (auto i = voce.globalMatch(testi); i.hasNext();) {
        const QString riga = i.next().captured(0);
        if (!riga.contains(u"Estratta correttamente"_s))
            return true;
    }
    return false;
}

/// The stock check's lines on the progressives: the rows left in the lock and scratch tables are
/// checked apart, against the invoices that kept them.
QStringList giacenzeFuzz(const QString &file)
{
    QStringList righe = sc_test::ControlloGiacenze(file, true);
    righe.removeIf([](const QString &r) { return r.endsWith(u" righe rimaste"_s); });
    return righe;
}

/// Repeats the final run over the fuzzed invoices and checks what the runs left in the
/// SQLite company file azienda; aggiornaCopia brings that file up to date, before the first run
/// and after each.
void EstrazioneFuzz::estraiEControlla(const QString &azienda,
                                      const std::function<void()> &aggiornaCopia)
{
    aggiornaCopia();
    ASSERT_FALSE(HasFatalFailure());
    const QStringList giacenzePrima = giacenzeFuzz(azienda);
    const QStringList righePrima = righeFileFuzz(azienda, SqlFattureFuzz);

    // A run stops at an invoice whose numbering fails and the next goes past it (its lock
    // stays): the final run is repeated while it prints more. Each run leaves every invoice
    // printed before as it was, with its movement, its commissions and its document.
    QStringList stampate, documenti;
    for (int corse = 0; corse < MassimoCorseFuzz; ++corse) {
        esegui();
        ASSERT_FALSE(HasFatalFailure()) << "corsa " << corse + 1;
        aggiornaCopia();
        ASSERT_FALSE(HasFatalFailure()) << "corsa " << corse + 1;
        QStringList stampateOra;
        for (const QString &sql : SqlStampateFuzz)
            stampateOra << righeFileFuzz(azienda, sql);
        const QStringList documentiOra = documentiFuzz(corsa.uscita());
        for (const QString &r : std::as_const(stampate))
            EXPECT_TRUE(stampateOra.contains(r))
                << "corsa " << corse + 1 << ": " << r.toStdString();
        for (const QString &d : std::as_const(documenti))
            EXPECT_TRUE(documentiOra.contains(d))
                << "corsa " << corse + 1 << ": " << d.left(80).toStdString();
        if (corse > 0 && stampateOra.size() == stampate.size())
            break;
        stampate = stampateOra;
        documenti = documentiOra;
    }

    const QString testi = testiCorsa();
    EXPECT_FALSE(testi.contains(Errore3146Fuzz)) << testi.toStdString();
    EXPECT_EQ(giacenzePrima, giacenzeFuzz(azienda));

    // Complete: printed, marked for the hub, its document there and valid. Refused by the
    // document check: printed, not marked, no document for the hub, named in the closing list.
    // Otherwise: not printed and named among the errors.
    const QStringList fatture = righeFileFuzz(
        azienda,
        u"SELECT FatTest.NumRif, FatTest.Stato, FatTestFE.FEHubInvio, FatTestFE.FEFileXML FROM "
        "FatTest LEFT JOIN FatTestFE ON FatTestFE.Anno = FatTest.Anno AND FatTestFE.NumRif = "
        "FatTest.NumRif WHERE FatTest.NumRif >= 4 AND FatTest.Tipo = '3' ORDER BY "
        "FatTest.NumRif"_s);
    // The demo's own unprinted invoices of the customers, those the window selects as it opens,
    // 4 to 21, and the fuzzed copies.
    ASSERT_EQ(FattureFuzz + 18, fatture.size());
    QString rifiutate;
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
        if (m.testo.contains(u" ma non inviat"_s))
            rifiutate += m.testo;
    // The list of errors keeps its first entries only; a run stops at an invoice whose numbering
    // fails. An unprinted invoice that no text names is then one the run left as it was.
    const bool elencoTroncato = testi.contains(u".............."_s)
                                || testi.contains(u"in Prende Numero Fattura E lock testata"_s);
    const QStringList righeDopo = righeFileFuzz(azienda, SqlFattureFuzz);
    int complete = 0, nonStampate = 0;
    for (const QString &riga : fatture) {
        const QStringList campi = riga.split(u'|');
        const QString &numRif = campi[0];
        if (campi[1] == u"S"_s && campi[2] == u"A"_s) {
            ++complete;
            const QByteArray hub = contenutoFuzz(corsa.uscita() + u'/' + campi[3]);
            ASSERT_FALSE(hub.isEmpty()) << riga.toStdString();
            if (sc_test::schemaDisponibile()) {
                EXPECT_TRUE(
                    sc_test::FatturaPAValida(QString::fromUtf8(QByteArray::fromBase64(hub))))
                    << riga.toStdString();
            }
        } else if (campi[1] == u"S"_s) {
            EXPECT_TRUE(campi[2].isEmpty()) << riga.toStdString();
            EXPECT_TRUE(rifiutate.contains(u" n. rif. "_s + numRif + u' ')) << riga.toStdString();
        } else {
            ++nonStampate;
            EXPECT_TRUE(campi[1].isEmpty()) << riga.toStdString();
            if (nominataFuzz(testi, numRif))
                continue;
            EXPECT_TRUE(elencoTroncato) << riga.toStdString();
            const QString chiave = numRif + u'|';
            const auto comeEra = [&](const QStringList &r) {
                QStringList sue;
                for (const QString &x : r)
                    if (x.startsWith(chiave))
                        sue << x;
                return sue;
            };
            EXPECT_EQ(comeEra(righePrima), comeEra(righeDopo)) << riga.toStdString();
        }
    }
    EXPECT_GT(complete, 0);
    EXPECT_GT(nonStampate, 0);
    // The locks and scratch rows left are those of unprinted invoices whose posting failed
    // (the lock of an invoice with a numbered error stays): none of a printed invoice.
    EXPECT_EQ(
        QStringList(),
        righeFileFuzz(azienda,
                      u"SELECT 'LockGest ' || l.Tipo || ' ' || l.NumReg FROM LockGest l "
                      "WHERE NOT EXISTS (SELECT 1 FROM FatTest f WHERE f.Stato = '' AND "
                      "((l.Tipo = 'F' AND f.Anno = l.Anno AND f.NumRif = l.NumReg) OR "
                      "(l.Tipo = 'M' AND f.AnnoMovim = l.Anno AND f.NumMovim = l.NumReg)))"_s));
    EXPECT_EQ(QStringList(),
              righeFileFuzz(azienda,
                            u"SELECT 'MovMagDettApp ' || a.NumReg FROM MovMagDettApp a WHERE NOT "
                            "EXISTS (SELECT 1 FROM FatTest f WHERE f.Stato = '' AND f.AnnoMovim = "
                            "a.Anno AND f.NumMovim = a.NumReg)"_s));
    // Lines are posted one by one, each whole: the posted lines of an unprinted invoice are
    // those before the one that failed, and the invoice keeps its lock for them.
    EXPECT_EQ(QStringList(),
              righeFileFuzz(azienda,
                            u"SELECT 'MovMagDett ' || d.NumReg FROM MovMagDett d JOIN FatTest f ON "
                            "f.AnnoMovim = d.Anno AND f.NumMovim = d.NumReg WHERE f.Stato = '' AND "
                            "NOT EXISTS (SELECT 1 FROM LockGest l WHERE l.Tipo = 'F' AND l.Anno = "
                            "f.Anno AND l.NumReg = f.NumRif)"_s));

    // Every document left for the hub is one that a record names, or that of an unprinted
    // invoice whose posting failed once begun, named by the lock it keeps: whoever settles it
    // records that document.
    const QStringList registrati = righeFileFuzz(
        azienda,
        u"SELECT FEFileXML FROM FatTestFE WHERE FEFileXML IS NOT NULL AND FEFileXML <> ''"_s);
    QStringList bloccati;
    for (const QString &varie :
         righeFileFuzz(azienda, u"SELECT Varie FROM LockGest WHERE Tipo = 'F' AND Varie <> ''"_s))
        bloccati << QFileInfo((varie.startsWith(u'!') ? varie.mid(1) : varie).section(u'\t', 0, 0))
                        .fileName();
    for (const QString &f : QDir(corsa.uscita()).entryList({u"*.hub"_s}, QDir::Files))
        EXPECT_TRUE(registrati.contains(f, Qt::CaseInsensitive)
                    || bloccati.contains(f, Qt::CaseInsensitive))
            << f.toStdString();
}

TEST_F(EstrazioneFuzz, EachInvoiceIsCompleteOrUnprintedAndNamedAndNoRunSettlesOneTwice)
{
    creaDemo(FattureFuzz);
    ASSERT_FALSE(HasFatalFailure());
    estraiEControlla(corsa.demo() + u"/azienda.db"_s, [] {});
}

/// The same company copied into a schema of the PostgreSQL test server, which the stand-in names
/// by its ODBC text among its secrets; the checks read a SQLite copy of what the runs left there.
TEST_F(EstrazioneFuzz, OnPostgresqlTooEachInvoiceIsCompleteOrUnprintedAndNamed)
{
    sc_test::TestDb postgres(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Postgres);
    if (postgres.percorso().isEmpty())
        return; // skipped with the reason
    creaDemo(FattureFuzz);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(QString(),
              sc_test::conConnessione(
                  u"QSQLITE"_s, corsa.demo() + u"/azienda.db"_s, [&](QSqlDatabase &sqlite) {
                      ASSERT_EQ(QString(), limitaImportiFuzz(sqlite));
                      ASSERT_EQ(QString(), copiaRigheAzienda(sqlite, postgres.database(), true));
                  }));
    ASSERT_FALSE(HasFatalFailure());
    // The stand-in ignores credentials in its settings: the ODBC text goes among its secrets.
    ASSERT_TRUE(
        CorsaProgramma::riscriviIni(corsa.demo() + u"/menu.ini"_s, {{u"NomeDBAzie"_s, QString()}}));
    {
        QFile segreti(corsa.demo() + u"/segreti.ini"_s);
        ASSERT_TRUE(segreti.open(QIODevice::Append));
        segreti.write((u"\nNomeDBAzie="_s + postgres.percorso() + u'\n').toUtf8());
    }
    sc_test::TestDb copia(sc_test::TestDb::Tipo::Azienda, sc_test::TestDb::Motore::Sqlite);
    estraiEControlla(copia.percorso(), [&] {
        ASSERT_EQ(QString(), copiaRigheAzienda(postgres.database(), copia.database(), false));
    });
}

/// Lines the database or the document cannot hold, on the demo's own invoices, and the entry
/// each invoice gets.
const QList<std::pair<QString, QString>> RigheGuasteEstrazione = {
    {u"UPDATE FatDett SET Qta = 1e15 WHERE Anno = 2026 AND NumRif = 4 AND RigLiv = 1"_s,
     u"Fattura n.rif 4 anno 2026, riga 1 (CAL-24K): quantità 1000000000000000 fuori dai limiti "
     "(in valore assoluto minore di 1.000.000.000.000); fattura saltata"_s},
    {u"UPDATE FatDett SET Qta = NULL WHERE Anno = 2026 AND NumRif = 5 AND RigLiv = 2"_s,
     u"Fattura n.rif 5 anno 2026, riga 2 (TUB-MS20): quantità mancante (importo 705); fattura saltata"_s},
    {u"UPDATE FatDett SET ValUnitario = NULL WHERE Anno = 2026 AND NumRif = 8 AND RigLiv = 1"_s,
     u"Fattura n.rif 8 anno 2026, riga 1 (CAL-24K): prezzo mancante (importo 297); fattura saltata"_s},
    {u"UPDATE FatDett SET ValTotale = 2e11 WHERE Anno = 2026 AND NumRif = 12 AND RigLiv = 1"_s,
     u"Fattura n.rif 12 anno 2026, riga 1 (CAL-24K): importo 200000000000 fuori dai limiti (in "
     "valore assoluto minore di 100.000.000.000); fattura saltata"_s},
};

// As the print run: an invoice whose lines hold what the fields or the document cannot is
// refused before its number, run after run, and leaves no lock, scratch row or document.
TEST_F(EstrazioneFuzz, DamagedLinesAreRefusedBeforeTheNumberAndLeaveNothingBehind)
{
    QString errore;
    ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
    for (const auto &guasto : RigheGuasteEstrazione)
        ASSERT_TRUE(corsa.modificaAzienda(guasto.first, &errore)) << qPrintable(errore);
    ASSERT_TRUE(corsa.modificaAzienda(
        u"UPDATE FatDett SET Qta = NULL, ValUnitario = NULL, ValTotale = NULL, ValLire = NULL, "
        "ValEuro = NULL WHERE Anno = 2026 AND NumRif = 9 AND RigLiv = 2"_s,
        &errore))
        << qPrintable(errore);
    const QString azienda = corsa.demo() + u"/azienda.db"_s;
    const QStringList giacenzePrima = sc_test::ControlloGiacenze(azienda, true);
    const QString sqlGuaste =
        u"SELECT f.NumRif, f.NumDoc, f.Stato, Coalesce(f.NumMovim, 0), Coalesce(e.FEHubInvio, '') "
        "FROM FatTest f LEFT JOIN FatTestFE e ON e.Anno = f.Anno AND e.NumRif = f.NumRif WHERE "
        "f.NumRif IN (4, 5, 8, 12) ORDER BY f.NumRif"_s;
    const QStringList guastePrima = corsa.righe(sqlGuaste);
    ASSERT_EQ(4, guastePrima.size());

    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE("corsa " + std::to_string(volta));
        const qsizetype giaLetti = corsa.messaggi().size();
        esegui();
        ASSERT_FALSE(HasFatalFailure());
        QStringList testi;
        for (const CorsaProgramma::Messaggio &m : corsa.messaggi().mid(giaLetti))
            testi << m.testo;
        const QString tutti = testi.join(u'\n');
        for (const auto &guasto : RigheGuasteEstrazione)
            EXPECT_TRUE(tutti.contains(guasto.second)) << guasto.second.toStdString() << '\n'
                                                       << tutti.toStdString();
        EXPECT_FALSE(tutti.contains(u"elaborazione interrotta"_s)) << tutti.toStdString();
        EXPECT_EQ(guastePrima, corsa.righe(sqlGuaste));
        EXPECT_EQ(QStringList(), corsa.righe(u"SELECT Tipo || ' ' || NumReg || ' ' || Stato FROM "
                                             "LockGest"_s));
        EXPECT_EQ(QStringList(), corsa.righe(u"SELECT NumReg FROM MovMagDettApp"_s));
        EXPECT_EQ(giacenzePrima, sc_test::ControlloGiacenze(azienda, true));
    }
    EXPECT_FALSE(
        corsa.righe(u"SELECT NumRif FROM FatTest WHERE NumRif > 4 AND Stato = 'S'"_s).isEmpty());
    // A description line whose values are all empty reads them as 0.
    EXPECT_EQ(QStringList{u"S"_s}, corsa.righe(u"SELECT Stato FROM FatTest WHERE NumRif = 9"_s));
}

} // namespace
