// The demo company's final print to PDF killed right after a lock state (the test hook
// SC_TEST_KILL_STATE) or at a step of its PDF (SC_TEST_KILL_AT, the step a clean print's log
// shows), the program a process of its own, then the same print run again: it settles the
// interrupted invoice first, lists it, and leaves every invoice printed once, the stock
// consistent, commissions and production movements once and no lock; the reliability check holds
// after the kill and at the end. A print whose disk fills up at its first PDF says so in Italian
// and leaves the same.
#include "e2e/StampaDemo.h"
#include "support/ControlloAffidabilita.h"
#include "support/ControlloGiacenze.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString FinestraStampaInterrotta = u"FrmQuibelDir"_s;
constexpr int LimiteStampaInterrottaMs = 120000;

/// A kill point (s:k) of the first run and the settling's entry for the invoice it leaves: sent
/// back to be printed, or completed and to be reprinted (its copies had not left the run).
struct StampaInterrotta
{
    const char *uccisione;
    const char *esito;
    const char *uccisioneFinitura = nullptr; ///< a second run, killed while it settles
    /// Instead of a lock state: the kill at the first step of a clean print whose log line ends
    /// with this text.
    const char *passo = nullptr;
    /// The invoices the last run lists as interrupted: a second one when the settling run was
    /// killed after it completed the first.
    int interrotte = 1;
};

[[maybe_unused]] void PrintTo(const StampaInterrotta &caso, std::ostream *os)
{
    *os << (caso.passo ? caso.passo : caso.uccisione);
    if (caso.uccisioneFinitura)
        *os << "+" << caso.uccisioneFinitura;
}

/// The first step of a clean final print of a fresh demo whose log line ends with fine; 0 when
/// none (the reason in errore).
qint64 passoStampaPulita(const char *fine, QString *errore)
{
    StampaDemo prova;
    if (!prova.prepara(errore) || !prova.destinazionePdf(FinestraStampaInterrotta, errore))
        return 0;
    const QString registro = prova.corsa().percorso(u"passi.log"_s);
    prova.impostaAmbiente(u"SC_TEST_STEP_LOG"_s, registro);
    if (prova.esegui(FinestraStampaInterrotta,
                     StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
                     LimiteStampaInterrottaMs)
        != std::optional<int>(0)) {
        *errore = u"clean print: "_s + prova.uscita();
        return 0;
    }
    QFile f(registro);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = u"no step log"_s;
        return 0;
    }
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.endsWith(fine) && riga.left(riga.indexOf(' ')).toLongLong() > 0)
            return riga.left(riga.indexOf(' ')).toLongLong();
    *errore = u"no step ending with "_s + QString::fromLatin1(fine);
    return 0;
}

/// The warehouse movements that no invoice or delivery note names, its own or its production
/// movements.
const QString SqlMovimentiSenzaDocumento =
    u"SELECT m.Anno || '/' || m.NumReg FROM MovMagTes m WHERE NOT EXISTS (SELECT 1 FROM FatTest "
    "t WHERE (t.AnnoMovim = m.Anno AND t.NumMovim = m.NumReg) OR (t.AnnoMovProd = m.Anno AND "
    "t.NumMovProd = m.NumReg) OR (t.AnnoMovDiBa = m.Anno AND t.NumMovDiBa = m.NumReg)) AND NOT "
    "EXISTS (SELECT 1 FROM DdtTest d WHERE d.AnnoMovim = m.Anno AND d.NumMovim = m.NumReg) ORDER "
    "BY m.Anno, m.NumReg"_s;

class StampaInterrottaDemo : public testing::TestWithParam<StampaInterrotta>
{
};

} // namespace

TEST_P(StampaInterrottaDemo, TheNextFinalPrintSettlesTheInterruptedInvoiceAndGoesOn)
{
    StampaDemo demo;
    QString errore;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    ASSERT_TRUE(demo.destinazionePdf(FinestraStampaInterrotta, &errore)) << qPrintable(errore);
    const QStringList senzaDocumentoPrima = demo.corsa().righe(SqlMovimentiSenzaDocumento);
    // The direct invoices the window prints as it opens: the customers'.
    const QStringList daStampare =
        demo.corsa().righe(u"SELECT NumRif FROM FatTest WHERE Anno = 2026 AND (Stato IS NULL OR "
                           "Stato = '') AND FattAccomp = 'N' AND Tipo = '3' ORDER BY NumRif"_s);
    ASSERT_TRUE(daStampare.contains(u"18"_s)) << "no summary invoice among the direct ones";

    if (GetParam().passo) {
        const qint64 passo = passoStampaPulita(GetParam().passo, &errore);
        ASSERT_GT(passo, 0) << qPrintable(errore);
        demo.impostaAmbiente(u"SC_TEST_KILL_AT"_s, QString::number(passo));
    } else {
        demo.impostaAmbiente(u"SC_TEST_KILL_STATE"_s, QString::fromLatin1(GetParam().uccisione));
    }
    const std::optional<int> ucciso = demo.esegui(
        FinestraStampaInterrotta, StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
        LimiteStampaInterrottaMs);
    ASSERT_EQ(std::optional<int>(-1), ucciso)
        << "the hook did not kill: " << qPrintable(demo.uscita());
    ASSERT_LT(0, demo.corsa().righeLock());
    // The end of an invoice is one commit: a numbered invoice is either printed and released or
    // neither.
    EXPECT_EQ(QStringList(),
              demo.corsa().righe(u"SELECT t.NumRif FROM FatTest t WHERE t.NumRif IN ("_s
                                 + daStampare.join(u',')
                                 + u") AND t.NumDoc > 0 AND (t.Stato = 'S') = EXISTS (SELECT 1 "
                                   "FROM LockGest l WHERE l.Tipo = 'F' AND l.Anno = t.Anno AND "
                                   "l.NumReg = t.NumRif)"_s));
    const sc_test::AziendaAffidabilita azienda{demo.corsa().demo() + u"/azienda.db"_s,
                                               demo.corsa().uscita(), nullptr};
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita(azienda, sc_test::FaseAffidabilita::DopoArresto));

    if (GetParam().uccisioneFinitura) {
        demo.impostaAmbiente(u"SC_TEST_KILL_STATE"_s,
                             QString::fromLatin1(GetParam().uccisioneFinitura));
        ASSERT_EQ(std::optional<int>(-1),
                  demo.esegui(FinestraStampaInterrotta,
                              StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
                              LimiteStampaInterrottaMs))
            << "the hook did not kill the settling: " << qPrintable(demo.uscita());
    }

    demo.impostaAmbiente(u"SC_TEST_KILL_STATE"_s, QString());
    demo.impostaAmbiente(u"SC_TEST_KILL_AT"_s, QString());
    const std::optional<int> codice = demo.esegui(
        FinestraStampaInterrotta, StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
        LimiteStampaInterrottaMs);
    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice);
    EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());
    // The working file of a PDF that a kill left, empty or whole, is gone before any reprint.
    EXPECT_EQ(QStringList(), QDir(demo.cartellaPdf()).entryList({u"*.tmp"_s}, QDir::Files));

    const QString messaggi = demo.messaggi().join(u'\n');
    EXPECT_TRUE(messaggi.contains(QString::fromLatin1(GetParam().esito))) << messaggi.toStdString();
    EXPECT_EQ(GetParam().interrotte, messaggi.count(u"elaborazione interrotta"_s))
        << messaggi.toStdString();
    // An invoice completed past its numbering never reached the PDF: the user reprints it, and
    // is told so by every final run until then.
    QList<int> daRistampare;
    QRegularExpressionMatchIterator avvisi =
        QRegularExpression(u"Fattura n\\.rif (\\d+) anno 2026: [^\\r\\n]*ristampare la fattura"_s)
            .globalMatch(messaggi);
    while (avvisi.hasNext())
        daRistampare << avvisi.next().captured(1).toInt();
    EXPECT_EQ(messaggi.count(u"ristampare la fattura"_s), daRistampare.size());
    for (const int numRif : std::as_const(daRistampare)) {
        const std::optional<int> ristampa =
            demo.esegui(FinestraStampaInterrotta,
                        StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 2, numRif, numRif),
                        LimiteStampaInterrottaMs);
        ASSERT_EQ(std::optional<int>(0), ristampa) << qPrintable(demo.uscita());
    }
    if (!daRistampare.isEmpty()) {
        const qsizetype prima = demo.messaggi().join(u'\n').size();
        ASSERT_EQ(std::optional<int>(0),
                  demo.esegui(FinestraStampaInterrotta,
                              StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
                              LimiteStampaInterrottaMs))
            << qPrintable(demo.uscita());
        const QString dopo = demo.messaggi().join(u'\n').mid(prima);
        EXPECT_FALSE(dopo.contains(u"ristampare"_s)) << dopo.toStdString();
    }
    // Every invoice of the window printed, each with a number of its own and its PDF.
    EXPECT_EQ(QStringList(), demo.corsa().righe(u"SELECT NumRif FROM FatTest WHERE NumRif IN ("_s
                                                + daStampare.join(u',')
                                                + u") AND (Stato <> 'S' OR NumDoc <= 0)"_s));
    EXPECT_EQ(QStringList(),
              demo.corsa().righe(u"SELECT PreDoc || NumDoc FROM FatTest WHERE Anno = 2026 AND "
                                 "NumDoc > 0 GROUP BY PreDoc, NumDoc HAVING count(*) > 1"_s));
    const QStringList pdf = demo.filePdf();
    for (const QString &numero : demo.corsa().righe(
             u"SELECT NumDoc FROM FatTest WHERE NumRif IN ("_s + daStampare.join(u',') + u")"_s)) {
        bool scritto = false;
        for (const QString &nome : pdf)
            scritto = scritto || nome.startsWith(u"Fattura_%1_A_"_s.arg(numero));
        EXPECT_TRUE(scritto) << numero.toStdString() << ": " << pdf.join(u' ').toStdString();
    }
    // Commissions and movements once.
    EXPECT_EQ(QStringList(),
              demo.corsa().righe(u"SELECT Agente || ' ' || PreDoc || NumDoc FROM FattProvTes "
                                 "GROUP BY Agente, PreDoc, NumDoc HAVING count(*) > 1"_s));
    EXPECT_EQ(senzaDocumentoPrima, demo.corsa().righe(SqlMovimentiSenzaDocumento));
    EXPECT_EQ(0, demo.corsa().righeLock());
    EXPECT_EQ(QStringList(),
              sc_test::ControlloGiacenze(demo.corsa().demo() + u"/azienda.db"_s, true));
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita(azienda, sc_test::FaseAffidabilita::DopoArresto));
}

INSTANTIATE_TEST_SUITE_P(
    PuntiDiUccisione, StampaInterrottaDemo,
    testing::Values(
        StampaInterrotta{"5:2", "riportata da emettere"},
        StampaInterrotta{"1:1", "riportata da emettere"},
        StampaInterrotta{"2:1", "completata; la stampa potrebbe mancare"},
        StampaInterrotta{"3:1", "completata; la stampa potrebbe mancare"},
        StampaInterrotta{"C:1", "completata; la stampa potrebbe mancare"},
        StampaInterrotta{"F:1", "completata; la stampa potrebbe mancare"},
        StampaInterrotta{"F:3", "completata; la stampa potrebbe mancare"},
        // The settling itself killed, then run again.
        StampaInterrotta{"2:1", "completata; la stampa potrebbe mancare", "F:1"},
        // Inside the hand-over of the first invoice's PDF (LavoroStampa::FineStampa):
        // written, not yet renamed; then renamed, the invoice not yet marked.
        StampaInterrotta{nullptr, "completata; la stampa potrebbe mancare", nullptr, ".pdf.tmp"},
        StampaInterrotta{nullptr, "completata; la stampa potrebbe mancare", nullptr, ".pdf"},
        // The run that settles the first invoice killed at its own next one, before it showed
        // its list: the next run lists both to be reprinted.
        StampaInterrotta{"F:1", "completata; la stampa potrebbe mancare", "F:1", nullptr, 2}),
    [](const testing::TestParamInfo<StampaInterrotta> &info) {
        return std::to_string(info.index);
    });

TEST(StampaDiscoPieno,
     AFullDiskAtTheFirstPdfIsToldInItalianAndARunWithRoomLeavesEveryInvoicePrinted)
{
    QString errore;
    const qint64 passo = passoStampaPulita(".pdf.tmp", &errore);
    ASSERT_GT(passo, 0) << qPrintable(errore);
    StampaDemo demo;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    ASSERT_TRUE(demo.destinazionePdf(FinestraStampaInterrotta, &errore)) << qPrintable(errore);
    const QStringList daStampare =
        demo.corsa().righe(u"SELECT NumRif FROM FatTest WHERE Anno = 2026 AND (Stato IS NULL OR "
                           "Stato = '') AND FattAccomp = 'N' AND Tipo = '3' ORDER BY NumRif"_s);
    ASSERT_FALSE(daStampare.isEmpty());

    demo.impostaAmbiente(u"SC_TEST_DISK_FULL_AT"_s, QString::number(passo));
    ASSERT_TRUE(demo.esegui(FinestraStampaInterrotta,
                            StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
                            LimiteStampaInterrottaMs)
                    .has_value())
        << qPrintable(demo.uscita());
    const QString piena = demo.messaggi().join(u'\n');
    EXPECT_TRUE(piena.contains(u"Stampa non consegnata"_s)) << piena.toStdString();
    EXPECT_TRUE(piena.contains(u"spazio su disco esaurito"_s)) << piena.toStdString();
    EXPECT_FALSE(piena.contains(u"Errore sconosciuto"_s)) << piena.toStdString();
    const sc_test::AziendaAffidabilita azienda{demo.corsa().demo() + u"/azienda.db"_s,
                                               demo.corsa().uscita(), nullptr};
    EXPECT_EQ(QStringList(),
              sc_test::ControlloAffidabilita(azienda, sc_test::FaseAffidabilita::DopoArresto));

    // Room again: the final print settles what the full disk stopped and prints the rest; the
    // reprint of the window's invoices writes every PDF the full disk kept from the folder.
    demo.impostaAmbiente(u"SC_TEST_DISK_FULL_AT"_s, QString());
    ASSERT_EQ(std::optional<int>(0),
              demo.esegui(FinestraStampaInterrotta,
                          StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
                          LimiteStampaInterrottaMs))
        << qPrintable(demo.uscita());
    EXPECT_FALSE(demo.messaggi().join(u'\n').mid(piena.size()).contains(u"lasciata bloccata"_s));
    EXPECT_EQ(0, demo.corsa().righeLock());
    EXPECT_EQ(QStringList(), demo.corsa().righe(u"SELECT NumRif FROM FatTest WHERE NumRif IN ("_s
                                                + daStampare.join(u',')
                                                + u") AND (Stato <> 'S' OR NumDoc <= 0)"_s));
    EXPECT_EQ(QStringList(),
              sc_test::ControlloGiacenze(demo.corsa().demo() + u"/azienda.db"_s, true));
    ASSERT_EQ(std::optional<int>(0),
              demo.esegui(FinestraStampaInterrotta,
                          StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 2,
                                                    daStampare.first().toInt(),
                                                    daStampare.last().toInt()),
                          LimiteStampaInterrottaMs))
        << qPrintable(demo.uscita());
    const QStringList pdf = demo.filePdf();
    for (const QString &numero : demo.corsa().righe(
             u"SELECT NumDoc FROM FatTest WHERE NumRif IN ("_s + daStampare.join(u',') + u")"_s)) {
        bool scritto = false;
        for (const QString &nome : pdf)
            scritto = scritto || nome.startsWith(u"Fattura_%1_A_"_s.arg(numero));
        EXPECT_TRUE(scritto) << numero.toStdString() << ": " << pdf.join(u' ').toStdString();
    }
}
