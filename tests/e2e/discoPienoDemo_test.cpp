// A final extraction of the demo company that meets a full disk (the test hook
// SC_TEST_DISK_FULL_AT: from a step on, every write of a file and of SQLite fails as on a full
// disk; with SC_TEST_DISK_FULL_FILES only the files, as when the database is on a server), the
// menu stand-in and the program as processes of their own; then the same run with room again.
// The full run says so in Italian and stops, leaving at most the invoice it stopped at; the next
// settles that invoice by itself, and every invoice ends printed once, marked for the hub with
// its document, the stock consistent and no lock left. Last, a hub hand-over whose outbox, a
// file system of its own, fills up.
#include "e2e/CorsaProgramma.h"
#include "support/ControlloAffidabilita.h"
#include "support/ControlloGiacenze.h"
#include "support/DiscoPiccolo.h"
#include "support/SchemaFatturaPA.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString FinestraPiena = u"frmScaFat"_s;
constexpr int LimitePienoMs = 90000;

QJsonObject azionePiena(const QString &tipo, const QString &controllo = QString(), int indice = -1,
                        const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
{
    return CorsaProgramma::azione(FinestraPiena, tipo, controllo, indice, valore);
}

/// The final run of every unprinted invoice at the end of March, of every kind of account (the
/// customers' and the supplier's self-billing one), the documents left in the hub folder; the
/// window closed once the run has said whether it wrote documents.
QList<QJsonObject> estrazionePiena()
{
    QJsonObject attesa = azionePiena(u"attendi"_s, QString(), -1, u"xml"_s);
    attesa.insert(u"limiteMs"_s, LimitePienoMs);
    return {azionePiena(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azionePiena(u"opzione"_s, u"optTipoFattura"_s, 2),
            azionePiena(u"opzione"_s, u"OptTipoSta"_s, 1),
            azionePiena(u"opzione"_s, u"OptCarHub"_s, 1),
            azionePiena(u"clic"_s, u"ComEstrai"_s),
            attesa,
            azionePiena(u"chiudi"_s)};
}

/// Where the disk fills up: from the step a clean run's step log shows first after the line
/// that starts with dopo (a lock state written, "stato 3 1"), or at the first step whose line
/// ends with fine (a file written).
struct DiscoPieno
{
    const char *nome;
    const char *dopo;
    const char *fine;
    bool soloFile = false; ///< the database's disk has room
};

[[maybe_unused]] void PrintTo(const DiscoPieno &caso, std::ostream *os)
{
    *os << caso.nome;
}

/// The step of the log that the case names; 0 when the log has none.
qint64 passoPieno(const QString &registro, const DiscoPieno &caso)
{
    QFile f(registro);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool visto = false;
    for (const QByteArray &riga : f.readAll().split('\n')) {
        const qint64 numero = riga.left(riga.indexOf(' ')).toLongLong();
        if (caso.dopo && riga.startsWith(caso.dopo))
            visto = true;
        if (numero <= 0)
            continue;
        if (caso.dopo && visto)
            return numero;
        if (caso.fine && riga.endsWith(caso.fine))
            return numero;
    }
    return 0;
}

class EstrazioneDiscoPieno : public testing::TestWithParam<DiscoPieno>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corsa.valida());
        QString errore;
        ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
    }

    /// One run to its end: it ends by itself, normally, leaving no process.
    void esegui()
    {
        corsa.impostaAzioni(estrazionePiena());
        const CorsaProgramma::Esito esito = corsa.eseguiFinestra(FinestraPiena, LimitePienoMs);
        ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(QProcess::NormalExit, esito.stato) << esito.uscita.toStdString();
        EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    }

    QString testi() const
    {
        QStringList t;
        for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
            t << m.tipo + u": "_s + m.testo;
        return t.join(u'\n');
    }

    CorsaProgramma corsa;
};

} // namespace

TEST_P(EstrazioneDiscoPieno, TheFullRunSaysSoAndTheNextSettlesTheStoppedInvoiceByItself)
{
    // Where the disk fills up, from a clean run of the same company.
    qint64 pieno = 0;
    {
        CorsaProgramma prova;
        QString errore;
        ASSERT_TRUE(prova.creaDemo(&errore)) << qPrintable(errore);
        const QString registro = prova.percorso(u"passi.log"_s);
        prova.impostaVariabile(u"SC_TEST_STEP_LOG"_s, registro);
        prova.impostaAzioni(estrazionePiena());
        ASSERT_TRUE(prova.eseguiFinestra(FinestraPiena, LimitePienoMs).finito);
        pieno = passoPieno(registro, GetParam());
    }
    ASSERT_GT(pieno, 0);

    corsa.impostaVariabile(u"SC_TEST_DISK_FULL_AT"_s, QString::number(pieno));
    if (GetParam().soloFile)
        corsa.impostaVariabile(u"SC_TEST_DISK_FULL_FILES"_s, u"1"_s);
    esegui();
    ASSERT_FALSE(HasFatalFailure());
    const QString piena = testi();
    EXPECT_TRUE(piena.contains(u"spazio su disco esaurito"_s)) << piena.toStdString();
    // A full disk is never told as a missing field. A hub file that meets it is told once, by
    // the entry of the run's list that stops the run, not by a message of its own; with the
    // database's disk having room nothing else meets it.
    EXPECT_FALSE(piena.contains(u"Campi obbligatori mancanti"_s)) << piena.toStdString();
    if (GetParam().fine) {
        static const QRegularExpression voceArresto(
            u"Errore n°75 : Fattura n\\.rif \\d+ anno 2026: [^\\r\\n]*\\.hub: spazio su disco "
            "esaurito[^\\r\\n]*, estrazione interrotta in "_s);
        EXPECT_EQ(1, piena.count(u".hub: spazio su disco esaurito"_s)) << piena.toStdString();
        EXPECT_TRUE(piena.contains(voceArresto)) << piena.toStdString();
    }
    if (GetParam().soloFile) {
        EXPECT_EQ(1, piena.count(u"spazio su disco esaurito"_s)) << piena.toStdString();
    }
    EXPECT_FALSE(piena.contains(u"Errore sconosciuto"_s)) << piena.toStdString();
    // The run says that it stopped, never that it is complete; when the disk refused the first
    // document, it does not say it wrote one.
    EXPECT_TRUE(piena.contains(u"Estrazione interrotta: "_s)) << piena.toStdString();
    EXPECT_FALSE(piena.contains(u"Estrazione completata"_s)) << piena.toStdString();
    if (GetParam().fine) {
        EXPECT_TRUE(piena.contains(u"Estrazione interrotta: nessun file xml generato"_s))
            << piena.toStdString();
    }
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita({corsa.demo() + u"/azienda.db"_s, corsa.uscita(), {}},
                                             sc_test::FaseAffidabilita::DopoArresto));

    // Room again: the next run settles the stopped invoice and prints the rest; one more finds
    // nothing left to settle.
    corsa.impostaVariabile(u"SC_TEST_DISK_FULL_AT"_s, QString());
    corsa.impostaVariabile(u"SC_TEST_DISK_FULL_FILES"_s, QString());
    esegui();
    ASSERT_FALSE(HasFatalFailure());
    const QString dopo = testi().mid(piena.size());
    EXPECT_FALSE(dopo.contains(u"lasciata bloccata"_s)) << dopo.toStdString();
    esegui();
    EXPECT_FALSE(testi().mid(piena.size() + dopo.size()).contains(u"elaborazione interrotta"_s));

    EXPECT_EQ(QStringList(),
              corsa.righe(u"SELECT FatTest.NumRif || ' ' || FatTest.Stato || ' ' || "
                          "ifnull(FatTestFE.FEHubInvio, '-') FROM FatTest LEFT JOIN FatTestFE ON "
                          "FatTestFE.Anno = FatTest.Anno AND FatTestFE.NumRif = FatTest.NumRif "
                          "WHERE FatTest.NumRif >= 4 AND (FatTest.Stato <> 'S' OR "
                          "ifnull(FatTestFE.FEHubInvio, '') <> 'A')"_s));
    EXPECT_EQ(0, corsa.righeLock());
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita({corsa.demo() + u"/azienda.db"_s, corsa.uscita(), {}},
                                             sc_test::FaseAffidabilita::Finale));
    EXPECT_EQ(QStringList(), sc_test::ControlloGiacenze(corsa.demo() + u"/azienda.db"_s, true));
}

INSTANTIATE_TEST_SUITE_P(PuntiDiDiscoPieno, EstrazioneDiscoPieno,
                         testing::Values(
                             // The invoice's stock lines written, its posting going on.
                             DiscoPieno{"Registrazione", "stato 3 1", nullptr},
                             // The invoice's own movement lines being written.
                             DiscoPieno{"RigheMovimento", "stato 2 1", nullptr},
                             // The first document's hub file.
                             DiscoPieno{"FileHub", nullptr, ".hub"},
                             // The same, the database's disk having room: the run stops there
                             // instead of numbering every invoice after it without its document.
                             DiscoPieno{"FileHubSoloFile", nullptr, ".hub", true}),
                         [](const testing::TestParamInfo<DiscoPieno> &info) {
                             return std::string(info.param.nome);
                         });

// The hand-over of a final run meets its outbox, a small file system of its own, full half-way:
// the documents that fit go whole, the others stay marked in the hub folder, the user is told
// which and why, and the hand-over stays pending; with room again the stand-in's next start sends
// the rest, each once.
TEST(ConsegnaHubUscitaPiena, TheDocumentsAFullOutboxRefusesStayMarkedAndGoOnceItHasRoom)
{
    SC_ESCI_SENZA_SCHEMA_FATTURAPA();
    sc_test::DiscoPiccolo disco(64 * 1024);
    SC_ESCI_SENZA_DISCO_PICCOLO(disco);
    CorsaProgramma corsa;
    ASSERT_TRUE(corsa.valida());
    QString errore;
    ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
    const QString uscitaHub = disco.percorso() + u"/hub-uscita"_s;
    ASSERT_TRUE(CorsaProgramma::riscriviIni(corsa.demo() + u"/menu.ini"_s,
                                            {{u"CartellaUscitaHub"_s, uscitaHub}}));
    // The demo's invoices sent before: the hub took their documents, the new outbox never held
    // them.
    sc_test::AziendaAffidabilita azienda{
        corsa.demo() + u"/azienda.db"_s, corsa.uscita(), {}, true, uscitaHub};
    azienda.inviateInPrecedenza = corsa.righe(u"SELECT Anno || '/' || NumRif FROM FatTestFE WHERE "
                                              "FEHubInvio = 'I' ORDER BY Anno, NumRif"_s);
    // None of the invoices this hand-over sends among them.
    EXPECT_EQ(QStringList(), corsa.righe(u"SELECT NumRif FROM FatTestFE WHERE NumRif >= 4 AND "
                                         "FEHubInvio = 'I'"_s));
    const auto corri = [&corsa](QList<QJsonObject> azioni) {
        azioni.prepend(azionePiena(u"opzione"_s, u"OptCarHub"_s, 0));
        azioni.prepend(azionePiena(u"opzione"_s, u"OptTipoSta"_s, 1));
        azioni.prepend(azionePiena(u"opzione"_s, u"optTipoFattura"_s, 2));
        azioni.prepend(azionePiena(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s));
        corsa.impostaAzioni(azioni);
        const CorsaProgramma::Esito esito = corsa.eseguiFinestra(FinestraPiena, LimitePienoMs);
        EXPECT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    };
    const auto documenti = [](const QString &cartella) {
        return QDir(cartella).entryList({u"*.hub"_s}, QDir::Files, QDir::Name);
    };
    const auto stati = [&corsa] {
        return corsa.righe(u"SELECT FEHubInvio, count(*) FROM FatTestFE WHERE NumRif >= 4 GROUP "
                           "BY FEHubInvio ORDER BY FEHubInvio"_s);
    };
    QJsonObject attesa = azionePiena(u"attendi"_s, QString(), -1, u"non inviate"_s);
    attesa.insert(u"limiteMs"_s, LimitePienoMs);

    corri({azionePiena(u"clic"_s, u"ComEstrai"_s), attesa, azionePiena(u"chiudi"_s)});

    const qsizetype inviati = documenti(uscitaHub).size();
    const qsizetype rimasti = documenti(corsa.uscita()).size();
    EXPECT_GT(inviati, 0);
    EXPECT_GT(rimasti, 0);
    EXPECT_EQ(19, inviati + rimasti);
    EXPECT_EQ((QStringList{u"A|%1"_s.arg(rimasti), u"I|%1"_s.arg(inviati)}), stati());
    QString esito;
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
        if (m.testo.startsWith(u"Inviate "_s))
            esito = m.testo;
    EXPECT_TRUE(
        esito.startsWith(u"Inviate %1 fatture\r\nFatture non inviate per errori: "_s.arg(inviati)))
        << esito.toStdString();
    EXPECT_TRUE(esito.contains(u" - spazio su disco esaurito"_s)) << esito.toStdString();
    EXPECT_TRUE(QFileInfo::exists(corsa.demo() + u"/invio-hub.in-corso"_s));
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita(azienda, sc_test::FaseAffidabilita::Finale));

    ASSERT_TRUE(disco.ridimensiona(4 * 1024 * 1024));
    corri({azionePiena(u"clic"_s, u"ComEstrai"_s), azionePiena(u"chiudi"_s)});

    EXPECT_EQ(19, documenti(uscitaHub).size()) << documenti(uscitaHub).join(u' ').toStdString();
    EXPECT_EQ(QStringList(), documenti(corsa.uscita()));
    EXPECT_EQ(QStringList{u"I|19"_s}, stati());
    EXPECT_FALSE(QFileInfo::exists(corsa.demo() + u"/invio-hub.in-corso"_s));
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita(azienda, sc_test::FaseAffidabilita::Finale));
}
