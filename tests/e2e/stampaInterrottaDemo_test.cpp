// The demo company's final print to PDF killed right after a lock state (the test hook
// SC_TEST_KILL_STATE), the program a process of its own, then the same print run again: it
// settles the interrupted invoice first, lists it, and leaves every invoice printed once, the
// stock consistent, commissions and production movements once and no lock.
#include "e2e/StampaDemo.h"
#include "support/ControlloGiacenze.h"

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
};

[[maybe_unused]] void PrintTo(const StampaInterrotta &caso, std::ostream *os)
{
    *os << caso.uccisione;
    if (caso.uccisioneFinitura)
        *os << "+" << caso.uccisioneFinitura;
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
    const QStringList daStampare =
        demo.corsa().righe(u"SELECT NumRif FROM FatTest WHERE Anno = 2026 AND (Stato IS NULL OR "
                           "Stato = '') AND FattAccomp = 'N' ORDER BY NumRif"_s);
    ASSERT_TRUE(daStampare.contains(u"18"_s)) << "no summary invoice among the direct ones";

    demo.impostaAmbiente(u"SC_TEST_KILL_STATE"_s, QString::fromLatin1(GetParam().uccisione));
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
    const std::optional<int> codice = demo.esegui(
        FinestraStampaInterrotta, StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 1),
        LimiteStampaInterrottaMs);
    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice);
    EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());

    const QString messaggi = demo.messaggi().join(u'\n');
    EXPECT_TRUE(messaggi.contains(QString::fromLatin1(GetParam().esito))) << messaggi.toStdString();
    EXPECT_EQ(1, messaggi.count(u"elaborazione interrotta"_s)) << messaggi.toStdString();
    // An invoice completed past its numbering never reached the PDF: the user reprints it.
    if (messaggi.contains(u"ristampare la fattura"_s)) {
        const QRegularExpressionMatch interrotta =
            QRegularExpression(u"Fattura n\\.rif (\\d+) anno 2026: elaborazione interrotta"_s)
                .match(messaggi);
        ASSERT_TRUE(interrotta.hasMatch()) << messaggi.toStdString();
        const int numRif = interrotta.captured(1).toInt();
        const std::optional<int> ristampa =
            demo.esegui(FinestraStampaInterrotta,
                        StampaDemo::stampaEChiudi(FinestraStampaInterrotta, 2, numRif, numRif),
                        LimiteStampaInterrottaMs);
        ASSERT_EQ(std::optional<int>(0), ristampa) << qPrintable(demo.uscita());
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
}

INSTANTIATE_TEST_SUITE_P(
    PuntiDiUccisione, StampaInterrottaDemo,
    testing::Values(StampaInterrotta{"5:2", "riportata da emettere"},
                    StampaInterrotta{"1:1", "riportata da emettere"},
                    StampaInterrotta{"2:1", "completata; la stampa potrebbe mancare"},
                    StampaInterrotta{"3:1", "completata; la stampa potrebbe mancare"},
                    StampaInterrotta{"C:1", "completata; la stampa potrebbe mancare"},
                    StampaInterrotta{"F:1", "completata; la stampa potrebbe mancare"},
                    StampaInterrotta{"F:3", "completata; la stampa potrebbe mancare"},
                    // The settling itself killed, then run again.
                    StampaInterrotta{"2:1", "completata; la stampa potrebbe mancare", "F:1"}),
    [](const testing::TestParamInfo<StampaInterrotta> &info) {
        return std::to_string(info.index);
    });
