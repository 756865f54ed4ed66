// A final extraction loaded on the hub at once, killed as it asks the menu for the hand-over
// (after every document is written and marked for the hub): the request never reaches the
// menu, and the documents wait marked. One of their files is then deleted. The same run again
// finds nothing to extract, asks the hand-over of the others, says how many wait and names the
// one whose file is gone, and the menu sends each of the others once and names it too; a third
// run asks for no hand-over and still names it.
// The stand-in's engine runs inside the test (StampaDemo), so the kill hook counts the
// program's steps only.
#include "e2e/StampaDemo.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString FinestraInvioPerso = u"frmScaFat"_s;
constexpr int LimiteInvioPersoMs = 120000;

QJsonObject azioneInvioPerso(const QString &tipo, const QString &controllo = QString(),
                             int indice = -1,
                             const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
{
    return StampaDemo::azione(FinestraInvioPerso, tipo, controllo, indice, valore);
}

/// The final run of every unprinted invoice at the end of March, loaded on the hub at once
/// (carico 0) or deferred (1), then the wait for one of the texts and the close.
QList<QJsonObject> estrazioneInvioPerso(int carico, const QJsonValue &attesa)
{
    QJsonObject attendi = azioneInvioPerso(u"attendi"_s, QString(), -1, attesa);
    attendi.insert(u"limiteMs"_s, 60000);
    return {azioneInvioPerso(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azioneInvioPerso(u"opzione"_s, u"OptTipoSta"_s, 1),
            azioneInvioPerso(u"opzione"_s, u"OptCarHub"_s, carico),
            azioneInvioPerso(u"clic"_s, u"ComEstrai"_s),
            attendi,
            azioneInvioPerso(u"chiudi"_s)};
}

/// The last counted step of the program in a clean final run with loading deferred: the run's
/// steps are those of a run loaded at once up to its hand-over request, which counts none.
/// 0 when there is none (the reason in errore).
qint64 ultimoPassoEstrazione(QString *errore)
{
    StampaDemo prova;
    if (!prova.prepara(errore))
        return 0;
    const QString registro = prova.corsa().percorso(u"passi.log"_s);
    prova.impostaAmbiente(u"SC_TEST_STEP_LOG"_s, registro);
    const std::optional<int> codice = prova.esegui(
        FinestraInvioPerso, estrazioneInvioPerso(1, u"Estrazione completata: file xml generati"_s),
        LimiteInvioPersoMs);
    if (codice != std::optional<int>(0)) {
        *errore = u"clean run: "_s + prova.uscita();
        return 0;
    }
    QFile f(registro);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = u"no step log"_s;
        return 0;
    }
    qint64 ultimo = 0;
    for (const QByteArray &riga : f.readAll().split('\n'))
        ultimo = std::max(ultimo, riga.left(riga.indexOf(' ')).toLongLong());
    if (ultimo == 0)
        *errore = u"no counted step"_s;
    return ultimo;
}

QStringList documentiHub(const QString &cartella)
{
    return QDir(cartella).entryList({u"*.hub"_s}, QDir::Files, QDir::Name);
}

QStringList testiInvioPerso(const CorsaProgramma &corsa, qsizetype da = 0)
{
    QStringList testi;
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi().mid(da))
        testi << m.testo;
    return testi;
}

} // namespace

TEST(InvioHubPerso, ARequestLostByAKillIsAskedByTheNextRunAndEachDocumentGoesOnce)
{
    QString errore;
    const qint64 passo = ultimoPassoEstrazione(&errore);
    ASSERT_GT(passo, 0) << qPrintable(errore);

    StampaDemo demo;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    CorsaProgramma &corsa = demo.corsa();
    const QString uscitaHub = corsa.demo() + u"/hub-uscita"_s;
    const QString righe = u"SELECT FatTestFE.NumRif || '|' || FatTestFE.FEHubInvio || '|' || "
                          "lower(FatTestFE.FEFileXML) FROM FatTestFE JOIN FatTest ON "
                          "FatTest.Anno = FatTestFE.Anno AND FatTest.NumRif = FatTestFE.NumRif "
                          "WHERE FatTest.Anno = 2026 AND FatTest.NumRif >= 4 AND FatTest.Tipo = "
                          "'3' ORDER BY FatTestFE.NumRif"_s;

    // Killed right after its last step: every document written and marked, no request sent.
    demo.impostaAmbiente(u"SC_TEST_KILL_AT"_s, QString::number(passo));
    ASSERT_EQ(std::optional<int>(-1),
              demo.esegui(FinestraInvioPerso,
                          estrazioneInvioPerso(0, u"Estrazione completata - invio in corso"_s),
                          LimiteInvioPersoMs))
        << "the hook did not kill: " << qPrintable(demo.uscita());
    const QStringList marcate = corsa.righe(righe);
    ASSERT_EQ(18, marcate.size()) << marcate.join(u'\n').toStdString();
    QStringList documenti;
    for (const QString &riga : marcate) {
        EXPECT_EQ(u"A"_s, riga.section(u'|', 1, 1)) << riga.toStdString();
        documenti << riga.section(u'|', 2);
    }
    QStringList scritti = documentiHub(corsa.uscita());
    for (QString &nome : scritti)
        nome = nome.toLower();
    EXPECT_EQ(documenti, scritti);
    EXPECT_TRUE(documentiHub(uscitaHub).isEmpty());
    EXPECT_EQ(0, corsa.righeLock());
    EXPECT_FALSE(testiInvioPerso(corsa).join(u'\n').contains(u"invio in corso"_s))
        << testiInvioPerso(corsa).join(u'\n').toStdString();

    // A document's file deleted from the hub folder: it cannot go, and is named, not counted.
    const QStringList nomiScritti = documentiHub(corsa.uscita());
    ASSERT_FALSE(nomiScritti.isEmpty());
    const QString perso = nomiScritti.first();
    const QString rigaPersa = marcate.at(documenti.indexOf(perso.toLower()));
    ASSERT_TRUE(QFile::remove(QDir(corsa.uscita()).filePath(perso)));
    documenti.removeAll(perso.toLower());
    const QString mancante = perso + u" (fattura n.rif "_s + rigaPersa.section(u'|', 0, 0)
                             + u" anno 2026) - file mancante nella cartella dell'Hub: ristampare "
                               "la fattura dalla finestra Fattura Elettronica (Ristampa) per "
                               "scriverlo di nuovo"_s;

    // The same run again: nothing to extract, the waiting documents handed over, each once.
    demo.impostaAmbiente(u"SC_TEST_KILL_AT"_s, QString());
    const qsizetype prima = corsa.messaggi().size();
    ASSERT_EQ(
        std::optional<int>(0),
        demo.esegui(FinestraInvioPerso, estrazioneInvioPerso(0, u"Inviate "_s), LimiteInvioPersoMs))
        << qPrintable(demo.uscita());
    const QStringList seconda = testiInvioPerso(corsa, prima);
    const QString tutti = seconda.join(u'\n');
    EXPECT_EQ(1, seconda.count(u"Non ci sono dati nell'intervallo richiesto"_s))
        << tutti.toStdString();
    EXPECT_EQ(1, seconda.count(u"17 fatture già estratte in attesa di invio all'Hub - invio in "
                               "corso\r\nFatture già estratte non inviabili all'Hub: "_s
                               + mancante))
        << tutti.toStdString();
    EXPECT_EQ(1,
              seconda.count(u"Inviate 17 fatture\r\nFatture non inviate per errori: "_s + mancante))
        << tutti.toStdString();
    EXPECT_FALSE(tutti.contains(u"File xml non generato"_s)) << tutti.toStdString();

    QStringList inviati = documentiHub(uscitaHub);
    for (QString &nome : inviati)
        nome = nome.toLower();
    EXPECT_EQ(documenti, inviati);
    EXPECT_TRUE(documentiHub(corsa.uscita()).isEmpty());
    for (const QString &riga : corsa.righe(righe))
        EXPECT_EQ(riga == rigaPersa ? u"A"_s : u"I"_s, riga.section(u'|', 1, 1))
            << riga.toStdString();
    EXPECT_EQ(0, corsa.righeLock());

    // Only the one without its file waits: a third run asks for no hand-over, and names it.
    const qsizetype dopo = corsa.messaggi().size();
    ASSERT_EQ(std::optional<int>(0),
              demo.esegui(FinestraInvioPerso, estrazioneInvioPerso(0, u"File xml non generato"_s),
                          LimiteInvioPersoMs))
        << qPrintable(demo.uscita());
    const QStringList terza = testiInvioPerso(corsa, dopo);
    EXPECT_FALSE(terza.join(u'\n').contains(u"Inviate"_s)) << terza.join(u'\n').toStdString();
    EXPECT_EQ(1, terza.count(u"File xml non generato\r\nFatture già estratte non inviabili "
                             "all'Hub: "_s
                             + mancante))
        << terza.join(u'\n').toStdString();
    EXPECT_EQ(documenti.size(), documentiHub(uscitaHub).size());
}
