// The e-invoice extraction on a fresh demo company as a user runs it: the menu stand-in and the
// program as processes of their own, the window driven by the program's test actions, every
// message answered by the message log. The hub round trip goes through the stand-in.
#include "HubInvio.h"
#include "e2e/CorsaProgramma.h"
#include "suite/db/GestDatabase.h"
#include "support/ControlloGiacenze.h"
#include "support/SchemaFatturaPA.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Finestra = u"frmScaFat"_s;
constexpr int LimiteMs = 90000;

/// The invoices still to print, by reference number, and the number each gets at the final run:
/// 4 to 21 of prefix "A", in the order of their reference numbers.
const QList<std::pair<int, int>> Numerate{
    {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 12},
    {13, 13}, {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}, {20, 20}, {21, 21}};

QJsonObject azione(const QString &tipo, const QString &controllo = QString(), int indice = -1,
                   const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
{
    return CorsaProgramma::azione(Finestra, tipo, controllo, indice, valore);
}

QJsonObject attendi(const QString &testo)
{
    QJsonObject o = azione(u"attendi"_s, QString(), -1, testo);
    o.insert(u"limiteMs"_s, 30000);
    return o;
}

/// The final run of every unprinted invoice at the end of March, loaded on the hub at once.
QList<QJsonObject> estrazioneFinale()
{
    return {azione(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azione(u"opzione"_s, u"OptTipoSta"_s, 1), azione(u"opzione"_s, u"OptCarHub"_s, 0),
            azione(u"clic"_s, u"ComEstrai"_s)};
}

QStringList fileHub(const QString &cartella)
{
    return QDir(cartella).entryList({u"*.hub"_s}, QDir::Files, QDir::Name);
}

QByteArray contenuto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class EstrazioneDemo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(corsa.valida());
        QString errore;
        ASSERT_TRUE(corsa.creaDemo(&errore)) << qPrintable(errore);
        movimenti = corsa.righe(u"SELECT Anno, NumReg FROM MovMagTes ORDER BY Anno, NumReg"_s);
    }

    /// Runs the stand-in with the e-invoice window until the program and the stand-in end.
    void esegui(const QList<QJsonObject> &azioni, int codiceAtteso = 0)
    {
        corsa.impostaAzioni(azioni);
        const CorsaProgramma::Esito esito = corsa.eseguiFinestra(Finestra, LimiteMs);
        uscita = QString::fromLocal8Bit(esito.uscita);
        ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(QProcess::NormalExit, esito.stato) << esito.uscita.toStdString();
        EXPECT_EQ(codiceAtteso, esito.codice) << esito.uscita.toStdString();
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    }

    QStringList testi() const
    {
        QStringList t;
        for (const CorsaProgramma::Messaggio &m : corsa.messaggi())
            t << m.tipo + u": "_s + m.testo;
        return t;
    }

    /// The customers' invoices to print, those the window selects as it opens, as the run leaves
    /// them: number, document, state, hub mark, file named.
    QStringList fatture() const
    {
        return corsa.righe(u"SELECT FatTest.NumRif, FatTest.PreDoc || FatTest.NumDoc, "
                           "FatTest.Stato, FatTestFE.FEHubInvio, FatTestFE.FEFileXML FROM FatTest "
                           "LEFT JOIN FatTestFE ON FatTestFE.Anno = FatTest.Anno AND "
                           "FatTestFE.NumRif = FatTest.NumRif WHERE FatTest.NumRif >= 4 AND "
                           "FatTest.Tipo = '3' ORDER BY FatTest.NumRif"_s);
    }

    QString hubUscita() const { return corsa.demo() + u"/hub-uscita"_s; }

    CorsaProgramma corsa;
    QStringList movimenti; ///< the warehouse movements of the fresh demo company
    QString uscita;        ///< what the stand-in and the program wrote
};

TEST_F(EstrazioneDemo, TheFinalRunMarksEveryInvoiceAndTheHubTakesTheirDocuments)
{
    QList<QJsonObject> azioni = estrazioneFinale();
    azioni << attendi(u"Inviate 18 fatture"_s) << azione(u"chiudi"_s);
    esegui(azioni);

    // The documents left the program's folder for the hub's outbox.
    EXPECT_TRUE(fileHub(corsa.uscita()).isEmpty())
        << fileHub(corsa.uscita()).join(u' ').toStdString();
    const QStringList inviati = fileHub(hubUscita());
    ASSERT_EQ(18, inviati.size()) << inviati.join(u' ').toStdString();
    for (const QString &nome : inviati)
        SC_EXPECT_FATTURAPA_VALIDA(
            QString::fromUtf8(QByteArray::fromBase64(contenuto(hubUscita() + u'/' + nome))));
    EXPECT_TRUE(QDir(corsa.uscita()).entryList({u"*.xht"_s, u"*.err"_s}, QDir::Files).isEmpty());

    QStringList attese;
    const QStringList righe = fatture();
    for (int i = 0; i < Numerate.size(); ++i) {
        const QString riga = righe.value(i);
        const QString file = riga.section(u'|', 4);
        EXPECT_TRUE(inviati.contains(file, Qt::CaseInsensitive)) << riga.toStdString();
        attese << u"%1|A%2|S|I|"_s.arg(Numerate[i].first).arg(Numerate[i].second) + file;
    }
    EXPECT_EQ(attese, righe);
    EXPECT_EQ(QStringList{u"21|2026-03-31"_s},
              corsa.righe(u"SELECT NumDoc, substr(DataUltDoc, 1, 10) FROM LibriIva WHERE Anno = "
                          "2026 AND TipoReg = 'V' AND Pref = 'A'"_s));
    EXPECT_EQ(0, corsa.righeLock());
    // The demo's movements stay; each invoice that moves stock has its own movement posted,
    // with its lines, and the one that sells an assembled kit its two production movements.
    const QStringList dopo =
        corsa.righe(u"SELECT Anno, NumReg FROM MovMagTes ORDER BY Anno, NumReg"_s);
    EXPECT_EQ(movimenti, dopo.mid(0, movimenti.size()));
    const QStringList postati = corsa.righe(
        u"SELECT Anno, Numero FROM (SELECT AnnoMovim AS Anno, NumMovim AS Numero FROM FatTest "
        "WHERE NumRif >= 4 AND NumMovim > 0 UNION ALL SELECT AnnoMovProd, NumMovProd FROM "
        "FatTest WHERE NumMovProd > 0 UNION ALL SELECT AnnoMovDiBa, NumMovDiBa FROM FatTest WHERE "
        "NumMovDiBa > 0) ORDER BY Anno, Numero"_s);
    EXPECT_FALSE(postati.isEmpty());
    EXPECT_EQ(postati, dopo.mid(movimenti.size()));
    EXPECT_EQ(QStringList{u"0"_s},
              corsa.righe(u"SELECT count(*) FROM FatTest WHERE NumRif >= 4 AND NumMovim > 0 "
                          "AND NOT EXISTS (SELECT 1 FROM MovMagDett WHERE MovMagDett.Anno = "
                          "FatTest.AnnoMovim AND MovMagDett.NumReg = FatTest.NumMovim)"_s));

    // The extraction log: one line per invoice.
    QString log;
    QDirIterator voci(corsa.percorso(QString()), {u"LogXml_2026-03-31.txt"_s}, QDir::Files,
                      QDirIterator::Subdirectories);
    if (voci.hasNext())
        log = QString::fromUtf8(contenuto(voci.next()));
    // Seventeen invoices have nothing to say; the posting adds no warning.
    EXPECT_EQ(18, log.count(u"\r\n"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"Movimento di magazzino"_s)) << log.toStdString();
    EXPECT_EQ(17, log.count(u" - Estratta correttamente\r\n"_s)) << log.toStdString();
    // The one private customer without a certified address is named: the document reaches her
    // only through the tax portal.
    EXPECT_EQ(1, log.count(u"Altre segnalazioni:Cliente 04-10-0002 Rossi Giulia: codice "
                           "destinatario 0000000 senza PEC"_s))
        << log.toStdString();

    // The hub request came back and the program no longer waits for it (while it waits, the
    // window's unload asks, and the log's default answer keeps the window: the run would not
    // have ended). It says how many left.
    const QStringList messaggi = testi();
    EXPECT_TRUE(messaggi.contains(u"msgCom: Inviate 18 fatture"_s))
        << messaggi.join(u'\n').toStdString();
    // Every document is complete: the only remark left is the posting to do.
    EXPECT_FALSE(messaggi.join(u'\n').contains(u"troncato"_s))
        << messaggi.join(u'\n').toStdString();
    EXPECT_FALSE(messaggi.join(u'\n').contains(u"rror"_s)) << messaggi.join(u'\n').toStdString();
}

TEST_F(EstrazioneDemo, TheFinalRunLeavesEveryInvoicePostedAndASecondRunChangesNoRow)
{
    ASSERT_EQ(QStringList(), sc_test::ControlloGiacenze(corsa.demo() + u"/azienda.db"_s, true));
    QList<QJsonObject> azioni = estrazioneFinale();
    azioni << attendi(u"Inviate 18 fatture"_s) << azione(u"chiudi"_s);
    esegui(azioni);

    // All but the supplier's self-billing invoice, which a run of the customers' invoices leaves.
    EXPECT_EQ(QStringList{u"22|"_s},
              corsa.righe(u"SELECT NumRif || '|' || Stato FROM FatTest WHERE Stato IS NULL OR "
                          "Stato <> 'S' ORDER BY NumRif"_s));
    EXPECT_EQ(0, corsa.righeLock());
    EXPECT_EQ(QStringList(), sc_test::ControlloGiacenze(corsa.demo() + u"/azienda.db"_s, true));
    for (const CorsaProgramma::Messaggio &m : corsa.messaggi()) {
        EXPECT_FALSE(m.tipo.contains(u"ErroreAggMov"_s)) << m.testo.toStdString();
        EXPECT_FALSE(m.testo.contains(u"ErroreAggMov"_s)) << m.testo.toStdString();
    }

    // The same run again finds every invoice done.
    const QStringList prima = corsa.istantanea();
    const qsizetype messaggiPrima = testi().size();
    esegui(estrazioneFinale() << azione(u"chiudi"_s));

    EXPECT_EQ(prima, corsa.istantanea());
    const QStringList secondi = testi().mid(messaggiPrima);
    EXPECT_TRUE(secondi.contains(u"msgCom: Non ci sono dati nell'intervallo richiesto"_s))
        << secondi.join(u'\n').toStdString();
}

// A hand-over that did not end (here the outbox could not be made) leaves the documents marked
// in the hub folder; the stand-in's next start hands them over before it launches the program,
// so that run, which extracts nothing, finds none waiting and asks for no hand-over.
TEST_F(EstrazioneDemo, AHandOverThatDidNotEndIsTakenUpByTheNextRunWithNothingToExtract)
{
    const QString menuIni = corsa.demo() + u"/menu.ini"_s;
    const QString nonCartella = corsa.demo() + u"/non-cartella"_s;
    QFile file(nonCartella);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(
        CorsaProgramma::riscriviIni(menuIni, {{u"CartellaUscitaHub"_s, nonCartella + u"/hub"_s}}));
    QList<QJsonObject> azioni = estrazioneFinale();
    azioni << attendi(u"Errore nell'invio delle fatture"_s) << azione(u"chiudi"_s);
    esegui(azioni);
    ASSERT_EQ(18, fileHub(corsa.uscita()).size());
    ASSERT_EQ(QStringList{u"A"_s},
              corsa.righe(u"SELECT DISTINCT FEHubInvio FROM FatTestFE WHERE NumRif >= 4"_s));
    ASSERT_TRUE(CorsaProgramma::riscriviIni(menuIni, {{u"CartellaUscitaHub"_s, hubUscita()}}));
    const qsizetype messaggiPrima = testi().size();

    esegui(estrazioneFinale() << azione(u"chiudi"_s));

    EXPECT_TRUE(fileHub(corsa.uscita()).isEmpty())
        << fileHub(corsa.uscita()).join(u' ').toStdString();
    EXPECT_EQ(18, fileHub(hubUscita()).size());
    EXPECT_EQ(QStringList{u"I"_s},
              corsa.righe(u"SELECT DISTINCT FEHubInvio FROM FatTestFE WHERE NumRif >= 4"_s));
    const QStringList secondi = testi().mid(messaggiPrima);
    EXPECT_TRUE(secondi.contains(u"msgCom: Non ci sono dati nell'intervallo richiesto"_s))
        << secondi.join(u'\n').toStdString();
}

TEST_F(EstrazioneDemo, ADeferredLoadingLeavesTheDocumentsMarkedForTheHub)
{
    QList<QJsonObject> azioni = estrazioneFinale();
    azioni[2] = azione(u"opzione"_s, u"OptCarHub"_s, 1);
    azioni << attendi(u"Estrazione completata: file xml generati"_s) << azione(u"chiudi"_s);
    esegui(azioni);

    const QStringList scritti = fileHub(corsa.uscita());
    ASSERT_EQ(18, scritti.size()) << scritti.join(u' ').toStdString();
    QStringList attese;
    const QStringList righe = fatture();
    for (int i = 0; i < Numerate.size(); ++i)
        attese << u"%1|A%2|S|A|"_s.arg(Numerate[i].first).arg(Numerate[i].second)
                      + righe.value(i).section(u'|', 4);
    EXPECT_EQ(attese, righe);
    for (const QString &riga : righe)
        EXPECT_TRUE(scritti.contains(riga.section(u'|', 4))) << riga.toStdString();
    EXPECT_TRUE(fileHub(hubUscita()).isEmpty());
    EXPECT_FALSE(testi().join(u'\n').contains(u"Inviate"_s));
}

TEST_F(EstrazioneDemo, AReprintAfterTheRoundTripWritesTheDocumentsTheHubTook)
{
    QList<QJsonObject> azioni = estrazioneFinale();
    azioni << attendi(u"Inviate 18 fatture"_s) << azione(u"opzione"_s, u"OptTipoSta"_s, 2)
           << azione(u"testo"_s, u"txt"_s, 50, u"4"_s) << azione(u"testo"_s, u"txt"_s, 60, u"21"_s)
           << azione(u"spunta"_s, u"CheNoInvio"_s, -1, false)
           << azione(u"opzione"_s, u"OptCarHub"_s, 1) << azione(u"clic"_s, u"ComEstrai"_s)
           << attendi(u"Estrazione completata: file xml generati"_s) << azione(u"chiudi"_s);
    esegui(azioni);

    const QStringList inviati = fileHub(hubUscita());
    ASSERT_EQ(18, inviati.size()) << inviati.join(u' ').toStdString();
    EXPECT_EQ(inviati, fileHub(corsa.uscita()));
    for (const QString &nome : inviati)
        EXPECT_EQ(contenuto(hubUscita() + u'/' + nome), contenuto(corsa.uscita() + u'/' + nome))
            << nome.toStdString();
    EXPECT_EQ(0, corsa.righeLock());
    const QStringList messaggi = testi();
    EXPECT_FALSE(messaggi.join(u'\n').contains(u"rror"_s)) << messaggi.join(u'\n').toStdString();
}

TEST_F(EstrazioneDemo, AnInvoiceWhoseDocumentFailsTheCheckIsNumberedUnsentAndAReprintSendsIt)
{
    // Meccanica Brembana, the customer of invoice 12 alone, given the company's own VAT number:
    // an ordinary invoice to oneself, which the exchange system refuses.
    const QString cliente = u" WHERE Gruppo = '04' AND Mastro = '10' AND Conto = '0007'"_s;
    ASSERT_EQ(QStringList{u"02987650161"_s},
              corsa.righe(u"SELECT PartIva FROM PianoConti"_s + cliente));
    ASSERT_EQ(QStringList{u"12"_s},
              corsa.righe(u"SELECT NumRif FROM FatTest WHERE NumRif >= 4 AND GruppoCli = '04' "
                          "AND MastroCli = '10' AND ContoCli = '0007'"_s));
    QString errore;
    ASSERT_TRUE(corsa.modificaAzienda(u"UPDATE PianoConti SET PartIva = '03125460166'"_s + cliente,
                                      &errore))
        << errore.toStdString();

    QList<QJsonObject> azioni = estrazioneFinale();
    azioni << attendi(u"Inviate 17 fatture"_s) << azione(u"chiudi"_s);
    esegui(azioni);

    // The other seventeen are marked and the hub took their documents; invoice 12 is numbered and
    // printed like them, but neither marked nor given a hub file: its document stays as written.
    EXPECT_TRUE(fileHub(corsa.uscita()).isEmpty())
        << fileHub(corsa.uscita()).join(u' ').toStdString();
    const QStringList scritti = QDir(corsa.uscita()).entryList({u"*.xht"_s}, QDir::Files);
    EXPECT_EQ(1, scritti.size()) << scritti.join(u' ').toStdString();
    const QStringList inviati = fileHub(hubUscita());
    ASSERT_EQ(17, inviati.size()) << inviati.join(u' ').toStdString();
    QStringList righe = fatture();
    ASSERT_EQ(18, righe.size()) << righe.join(u'\n').toStdString();
    for (int i = 0; i < Numerate.size(); ++i) {
        const auto [n, numero] = Numerate[i];
        const QString riga = righe.value(i);
        if (n == 12) {
            EXPECT_EQ(u"12|A12|S||"_s, riga);
            continue;
        }
        const QString file = riga.section(u'|', 4);
        EXPECT_EQ(u"%1|A%2|S|I|"_s.arg(n).arg(numero) + file, riga);
        EXPECT_TRUE(inviati.contains(file, Qt::CaseInsensitive)) << riga.toStdString();
    }
    EXPECT_EQ(QStringList{u"21|2026-03-31"_s},
              corsa.righe(u"SELECT NumDoc, substr(DataUltDoc, 1, 10) FROM LibriIva WHERE Anno = "
                          "2026 AND TipoReg = 'V' AND Pref = 'A'"_s));
    EXPECT_EQ(0, corsa.righeLock());

    // The run's errors name it, and the closing message lists it apart with how to send it.
    const QString motivo = u"Tipo documento TD01 con cedente e cessionario della stessa partita "
                           "IVA IT03125460166"_s;
    const QStringList primi = testi();
    const QString tutti = primi.join(u'\n');
    EXPECT_TRUE(primi.contains(u"msgCom: Inviate 17 fatture"_s)) << tutti.toStdString();
    EXPECT_EQ(1, tutti.count(u"Fattura n.rif 12 anno 2026: "_s + motivo)) << tutti.toStdString();
    EXPECT_EQ(1, tutti.count(u"Fattura n.rif "_s)) << tutti.toStdString();
    EXPECT_TRUE(primi.contains(
        u"msgCom: 1 fattura numerata ma non inviata all'hub: il documento non supera i controlli "
        "dello SDI, che lo scarterebbe. Correggere i dati indicati e ristampare le fatture con "
        "gli stessi numeri dalla finestra Fattura Elettronica (Ristampa): la ristampa le "
        "invia.\r\nFattura anno 2026 n. rif. 12 n. "
        "doc. 12/A del 31/03/2026\r\n"_s
        + motivo))
        << tutti.toStdString();

    // Its data mended, a reprint of its number marks it and the hub takes it.
    ASSERT_TRUE(corsa.modificaAzienda(u"UPDATE PianoConti SET PartIva = '02987650161'"_s + cliente,
                                      &errore))
        << errore.toStdString();
    esegui({azione(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azione(u"opzione"_s, u"OptTipoSta"_s, 2), azione(u"testo"_s, u"txt"_s, 50, u"12"_s),
            azione(u"testo"_s, u"txt"_s, 60, u"12"_s),
            azione(u"spunta"_s, u"CheNoInvio"_s, -1, true), azione(u"opzione"_s, u"OptCarHub"_s, 0),
            azione(u"clic"_s, u"ComEstrai"_s), attendi(u"Inviate 1 fatture"_s),
            azione(u"chiudi"_s)});

    EXPECT_TRUE(fileHub(corsa.uscita()).isEmpty())
        << fileHub(corsa.uscita()).join(u' ').toStdString();
    EXPECT_TRUE(QDir(corsa.uscita()).entryList({u"*.xht"_s}, QDir::Files).isEmpty());
    const QStringList inviatiDopo = fileHub(hubUscita());
    ASSERT_EQ(18, inviatiDopo.size()) << inviatiDopo.join(u' ').toStdString();
    righe = fatture();
    const QString file12 = righe.value(12 - 4).section(u'|', 4);
    EXPECT_EQ(u"12|A12|S|I|"_s + file12, righe.value(12 - 4));
    EXPECT_FALSE(inviati.contains(file12, Qt::CaseInsensitive)) << file12.toStdString();
    EXPECT_TRUE(inviatiDopo.contains(file12, Qt::CaseInsensitive)) << file12.toStdString();
    SC_EXPECT_FATTURAPA_VALIDA(
        QString::fromUtf8(QByteArray::fromBase64(contenuto(hubUscita() + u'/' + file12))));
    EXPECT_EQ(QStringList{u"21|2026-03-31"_s},
              corsa.righe(u"SELECT NumDoc, substr(DataUltDoc, 1, 10) FROM LibriIva WHERE Anno = "
                          "2026 AND TipoReg = 'V' AND Pref = 'A'"_s));
    EXPECT_EQ(0, corsa.righeLock());
    const QString dopo = testi().mid(primi.size()).join(u'\n');
    EXPECT_TRUE(dopo.contains(u"Inviate 1 fatture"_s)) << dopo.toStdString();
    EXPECT_FALSE(dopo.contains(u"non inviat"_s)) << dopo.toStdString();
    EXPECT_FALSE(dopo.contains(u"rror"_s)) << dopo.toStdString();
}

TEST_F(EstrazioneDemo, APrePrintChangesNoRowAndTheHubTakesNoneOfItsFiles)
{
    const QStringList prima = corsa.istantanea();
    esegui({azione(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s),
            azione(u"opzione"_s, u"OptTipoSta"_s, 0), azione(u"opzione"_s, u"OptCarHub"_s, 0),
            azione(u"clic"_s, u"ComEstrai"_s),
            attendi(u"Estrazione completata: file xml generati"_s), azione(u"chiudi"_s)});

    EXPECT_EQ(prima, corsa.istantanea());
    const QStringList scritti = fileHub(corsa.uscita());
    EXPECT_EQ(18, scritti.size()) << scritti.join(u' ').toStdString();

    // A hub request after it, as the stand-in answers one: none of these files is marked.
    GestDatabase db;
    const QString chiave = db.ApriDatabase(corsa.demo() + u"/azienda.db"_s);
    const EsitoHub esito = spostaFileHub(corsa.uscita(), hubUscita(), db, chiave);
    db.ChiudiDatabase(chiave);
    EXPECT_EQ(0, esito.codice) << esito.testo.toStdString();
    EXPECT_EQ(0, esito.inviati);
    EXPECT_EQ(scritti, fileHub(corsa.uscita()));
    EXPECT_TRUE(fileHub(hubUscita()).isEmpty());
}

TEST_F(EstrazioneDemo, AnActionOnAnUnknownControlEndsTheProgramWithAnError)
{
    esegui({azione(u"testo"_s, u"txt"_s, 170, u"31/03/2026"_s), azione(u"clic"_s, u"ComManca"_s),
            azione(u"clic"_s, u"ComEstrai"_s)},
           1);

    const QList<CorsaProgramma::Messaggio> messaggi = corsa.messaggi();
    ASSERT_EQ(1, messaggi.size()) << testi().join(u'\n').toStdString();
    EXPECT_EQ(u"AzioniTest"_s, messaggi[0].tipo);
    EXPECT_TRUE(messaggi[0].testo.contains(u"ComManca"_s)) << messaggi[0].testo.toStdString();
    EXPECT_TRUE(uscita.contains(u"controllo sconosciuto"_s)) << uscita.toStdString();
    EXPECT_TRUE(fileHub(corsa.uscita()).isEmpty());
    EXPECT_EQ(0, corsa.righeLock());
}

} // namespace
