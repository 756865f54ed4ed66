// A final print to PDF over a company of faulty posting data (sc-demo --fuzz), from each of the
// three print windows: the menu stand-in and the program as processes of their own. Each invoice
// ends printed with its own PDF, or unprinted and named among the runs' errors, with a PDF only
// when its posting failed after it was printed; the stock stays consistent and no later run
// prints an invoice twice. SC_TEST_SEED replays a seed; a failure prints it.
#include "e2e/CorsaProgramma.h"
#include "e2e/StampaDemo.h"
#include "support/ControlloGiacenze.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace Qt::StringLiterals;

namespace {

constexpr int FattureStampaFuzz = 200;
constexpr int LimiteStampaFuzzMs = 90000;
/// Final runs of one window at most: enough to go past every invoice that stops one.
constexpr int MassimoCorseStampaFuzz = 60;

/// Each window prints its own kind of invoice: direct, accompanying, retail.
const QStringList FinestreStampaFuzz = {u"FrmQuibelDir"_s, u"frmQuibelAcc"_s, u"FrmQuibelDett"_s};

/// Every invoice of the runs, its header row whole, keyed by its number.
const QString SqlTestateStampaFuzz =
    u"SELECT NumRif, * FROM FatTest WHERE NumRif >= 4 ORDER BY NumRif"_s;

/// What a printed invoice is made of: its header row, its movement's lines and its commissions.
const QStringList SqlStampateStampaFuzz = {
    u"SELECT 'F', f.* FROM FatTest f WHERE f.Stato = 'S' ORDER BY f.NumRif"_s,
    u"SELECT 'M', d.* FROM MovMagDett d JOIN FatTest f ON f.AnnoMovim = d.Anno AND f.NumMovim = "
    "d.NumReg WHERE f.Stato = 'S' ORDER BY d.Anno, d.NumReg, d.RigLiv"_s,
    u"SELECT 'P', p.* FROM FattProvTes p JOIN FatTest f ON f.PreDoc = p.PreDoc AND f.NumDoc = "
    "p.NumDoc AND f.FattDocumento = p.FattDocumento WHERE f.Stato = 'S' ORDER BY p.IdTest"_s,
};

/// Error 3146 as the program's texts name it: "Errore n°3146", "Errore (3146)", "errore 3146".
const QRegularExpression Errore3146StampaFuzz(u"errore?\\W{0,3}(n°)?\\s*\\(?3146\\b"_s,
                                              QRegularExpression::CaseInsensitiveOption);

/// An automatic PDF name of the demo, "Fattura_§NumDoc§_§DataRov§_§CodCli§.pdf": the number (its
/// prefix after "_") and the customer's account, the day of the run left out.
const QRegularExpression NomePdfStampaFuzz(u"^Fattura_(.+)_\\d{8}_([^_]*)\\.pdf$"_s);

quint32 semeStampaFuzz()
{
    bool ok = false;
    const uint seme = qEnvironmentVariable("SC_TEST_SEED").toUInt(&ok);
    return ok ? seme : 20260331u;
}

/// The PDFs of a folder, each its name and a digest of its content.
QMap<QString, QByteArray> pdfStampaFuzz(const QString &cartella)
{
    QMap<QString, QByteArray> pdf;
    for (const QString &nome : QDir(cartella).entryList({u"*.pdf"_s}, QDir::Files)) {
        QFile f(cartella + u'/' + nome);
        pdf.insert(nome, f.open(QIODevice::ReadOnly)
                             ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                             : QByteArray());
    }
    return pdf;
}

/// The invoice each PDF name stands for, "number|account", sorted; a name of another form as
/// itself.
QStringList fatturePdfStampaFuzz(const QMap<QString, QByteArray> &pdf)
{
    QStringList fatture;
    for (auto i = pdf.cbegin(); i != pdf.cend(); ++i) {
        const QRegularExpressionMatch m = NomePdfStampaFuzz.match(i.key());
        fatture << (m.hasMatch() ? m.captured(1) + u'|' + m.captured(2) : i.key());
    }
    fatture.sort();
    return fatture;
}

/// Whether the runs' texts name invoice numRif: "Fattura n.rif 12 ...", "Fattura rif. n° 12: ...".
bool nominataStampaFuzz(const QString &testi, const QString &numRif)
{
    return testi.contains(
        QRegularExpression(u"(n\\.\\s?rif\\.?\\s|rif\\. n° )"_s + numRif + u"\\b"_s));
}

/// The stock check's lines on the progressives: the rows left in the lock and scratch tables are
/// checked apart, against the invoices that kept them.
QStringList giacenzeStampaFuzz(const QString &file)
{
    QStringList righe = sc_test::ControlloGiacenze(file, true);
    righe.removeIf([](const QString &r) { return r.endsWith(u" righe rimaste"_s); });
    return righe;
}

class StampaFuzz : public testing::Test
{
protected:
    void SetUp() override
    {
        QString errore;
        ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
        // An invoice whose lock stays is given up after the unattended retries, without waits.
        demo.impostaAmbiente(u"SC_ATTESA_RIPROVA_MS"_s, u"1"_s);
        CorsaProgramma &corsa = demo.corsa();
        const CorsaProgramma::Esito esito = corsa.esegui(
            QStringLiteral(SC_DEMO),
            {u"--crea"_s, corsa.demo(), u"--sovrascrivi"_s, u"--fatture"_s,
             QString::number(FattureStampaFuzz), u"--fuzz"_s, u"--seme"_s, QString::number(seme)},
            60000);
        ASSERT_TRUE(esito.finito && esito.codice == 0) << esito.uscita.toStdString();
        for (const QString &finestra : FinestreStampaFuzz)
            ASSERT_TRUE(demo.destinazionePdf(finestra, &errore)) << qPrintable(errore);
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "Seme dei dati: " << seme << " (SC_TEST_SEED=" << seme
                      << " ripete la prova)\n";
    }

    /// One final print from the window, of the invoices from reference number da on (all when
    /// 0): it ends by itself, normally, within the time limit, leaving no process and naming no
    /// error 3146.
    void stampa(const QString &finestra, int da)
    {
        CorsaProgramma &corsa = demo.corsa();
        corsa.impostaAzioni(StampaDemo::stampaEChiudi(finestra, 1, da));
        const CorsaProgramma::Esito esito = corsa.eseguiFinestra(finestra, LimiteStampaFuzzMs);
        ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(QProcess::NormalExit, esito.stato) << esito.uscita.toStdString();
        EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        EXPECT_FALSE(QString::fromLocal8Bit(esito.uscita).contains(Errore3146StampaFuzz))
            << esito.uscita.toStdString();
        EXPECT_TRUE(corsa.processiRimasti().isEmpty());
    }

    /// The invoices that a condition on FatTest picks, each "number|account" as its automatic
    /// PDF name carries them.
    QStringList fattureConNome(const QString &condizione) const
    {
        QStringList fatture;
        for (const QString &r : demo.corsa().righe(
                 u"SELECT NumDoc, PreDoc, GruppoCli || MastroCli || ContoCli FROM FatTest WHERE "
                 "NumRif >= 4 AND "_s
                 + condizione)) {
            const QStringList campi = r.split(u'|');
            const QString prefisso = campi[1].trimmed().toUpper();
            fatture << campi[0]
                           + (prefisso.isEmpty() || prefisso == u"."_s ? QString()
                                                                       : u'_' + prefisso)
                           + u'|' + campi[2];
        }
        fatture.sort();
        return fatture;
    }

    const quint32 seme = semeStampaFuzz();
    StampaDemo demo;
};

TEST_F(StampaFuzz, EachInvoiceIsPrintedWithItsPdfOrUnprintedAndNamed)
{
    CorsaProgramma &corsa = demo.corsa();
    const QString azienda = corsa.demo() + u"/azienda.db"_s;
    const QStringList giacenzePrima = giacenzeStampaFuzz(azienda);
    const QStringList testatePrima = corsa.righe(SqlTestateStampaFuzz);
    ASSERT_EQ(FattureStampaFuzz + 19, testatePrima.size());

    // A run stops at an invoice whose numbering fails and the next goes past it when its lock
    // stays: the final print of each window is repeated while it prints more. A run stopped by
    // an error while an invoice is numbered or printed names it, and the next one starts after
    // it, as a user would go on. Each run leaves every invoice printed before as it was, with its
    // movement, its commissions and its PDF.
    const QRegularExpression arrestoStampa(
        u"\\(Fattura n\\.rif (\\d+) anno \\d+\\) in [\\w ]+ di Zorna"_s);
    QStringList stampate;
    QMap<QString, QByteArray> pdf;
    for (const QString &finestra : FinestreStampaFuzz) {
        int da = 0;
        for (int corse = 0; corse < MassimoCorseStampaFuzz; ++corse) {
            SCOPED_TRACE(finestra.toStdString() + " corsa " + std::to_string(corse + 1));
            const qsizetype giaLetti = demo.messaggi().size();
            stampa(finestra, da);
            ASSERT_FALSE(HasFatalFailure());
            int arresto = 0;
            for (const QString &m : demo.messaggi().mid(giaLetti))
                for (auto i = arrestoStampa.globalMatch(m); i.hasNext();)
                    arresto = std::max(arresto, i.next().captured(1).toInt());
            QStringList stampateOra;
            for (const QString &sql : SqlStampateStampaFuzz)
                stampateOra << corsa.righe(sql);
            const QMap<QString, QByteArray> pdfOra = pdfStampaFuzz(demo.cartellaPdf());
            for (const QString &r : std::as_const(stampate))
                EXPECT_TRUE(stampateOra.contains(r)) << r.toStdString();
            for (auto i = pdf.cbegin(); i != pdf.cend(); ++i)
                EXPECT_EQ(i.value(), pdfOra.value(i.key())) << i.key().toStdString();
            const bool altre = stampateOra.size() != stampate.size();
            stampate = stampateOra;
            pdf = pdfOra;
            if (arresto > 0)
                da = arresto + 1;
            else if (corse > 0 && !altre)
                break;
        }
    }

    const QString testi = demo.messaggi().join(u'\n');
    EXPECT_FALSE(testi.contains(Errore3146StampaFuzz)) << testi.toStdString();
    EXPECT_EQ(giacenzePrima, giacenzeStampaFuzz(azienda));

    // Each invoice printed has its PDF, and each PDF is of an invoice printed or of one printed
    // whose posting failed: that keeps its number and its lock until a later run finishes it.
    const QStringList conPdf = fatturePdfStampaFuzz(pdf);
    const QStringList conNome = fattureConNome(u"Stato = 'S'"_s);
    for (const QString &f : conNome)
        EXPECT_TRUE(conPdf.contains(f)) << f.toStdString();
    const QStringList interrotte = fattureConNome(
        u"Stato = '' AND EXISTS (SELECT 1 FROM LockGest l WHERE l.Tipo = 'F' AND l.Anno = "
        "FatTest.Anno AND l.NumReg = FatTest.NumRif)"_s);
    for (const QString &f : conPdf)
        EXPECT_TRUE(conNome.contains(f) || interrotte.contains(f)) << f.toStdString();

    // An invoice not printed is named among the errors; or the list of errors kept its first
    // entries only, and an invoice that no text names is then one the runs left as they found
    // it. Every run stopped at an invoice named it, and the next started after it.
    const bool elencoTroncato = testi.contains(u".............."_s);
    const QStringList testateDopo = corsa.righe(SqlTestateStampaFuzz);
    // The windows open on the customers' invoices (Tipo "3"): the supplier's self-billing
    // invoice is none of their runs' and stays as it was.
    EXPECT_EQ(testatePrima.filter(QRegularExpression(u"^22\\|"_s)),
              testateDopo.filter(QRegularExpression(u"^22\\|"_s)));
    int nonStampate = 0;
    for (const QString &riga : corsa.righe(u"SELECT NumRif, Stato FROM FatTest WHERE NumRif >= 4 "
                                           "AND Tipo = '3' ORDER BY NumRif"_s)) {
        const QStringList campi = riga.split(u'|');
        if (campi[1] == u"S"_s)
            continue;
        ++nonStampate;
        EXPECT_TRUE(campi[1].isEmpty()) << riga.toStdString();
        if (nominataStampaFuzz(testi, campi[0]))
            continue;
        EXPECT_TRUE(elencoTroncato) << riga.toStdString() << '\n' << testi.toStdString();
        const QString chiave = campi[0] + u'|';
        const auto comeEra = [&](const QStringList &righe) {
            QStringList sue;
            for (const QString &r : righe)
                if (r.startsWith(chiave))
                    sue << r;
            return sue;
        };
        EXPECT_EQ(comeEra(testatePrima), comeEra(testateDopo)) << riga.toStdString();
    }
    EXPECT_FALSE(stampate.isEmpty());
    EXPECT_GT(nonStampate, 0);

    // The locks and scratch rows left are those of unprinted invoices whose posting failed
    // (the lock of an invoice with a numbered error stays): none of a printed invoice.
    EXPECT_EQ(QStringList(),
              corsa.righe(u"SELECT 'LockGest ' || l.Tipo || ' ' || l.NumReg FROM LockGest l "
                          "WHERE NOT EXISTS (SELECT 1 FROM FatTest f WHERE f.Stato = '' AND "
                          "((l.Tipo = 'F' AND f.Anno = l.Anno AND f.NumRif = l.NumReg) OR "
                          "(l.Tipo = 'M' AND f.AnnoMovim = l.Anno AND f.NumMovim = l.NumReg)))"_s));
    EXPECT_EQ(QStringList(),
              corsa.righe(u"SELECT 'MovMagDettApp ' || a.NumReg FROM MovMagDettApp a WHERE NOT "
                          "EXISTS (SELECT 1 FROM FatTest f WHERE f.Stato = '' AND f.AnnoMovim = "
                          "a.Anno AND f.NumMovim = a.NumReg)"_s));
    // Lines are posted one by one, each whole: the posted lines of an unprinted invoice are
    // those before the one that failed, and the invoice keeps its lock for them.
    EXPECT_EQ(QStringList(),
              corsa.righe(u"SELECT 'MovMagDett ' || d.NumReg FROM MovMagDett d JOIN FatTest f ON "
                          "f.AnnoMovim = d.Anno AND f.NumMovim = d.NumReg WHERE f.Stato = '' AND "
                          "NOT EXISTS (SELECT 1 FROM LockGest l WHERE l.Tipo = 'F' AND l.Anno = "
                          "f.Anno AND l.NumReg = f.NumRif)"_s));
}

/// Lines the database or the document cannot hold, on the demo's own invoices: a quantity of
/// 10^15, a line without quantity, an amount of 2 * 10^11; and the entry each invoice gets.
const QList<std::pair<QString, QString>> RigheGuasteStampa = {
    {u"UPDATE FatDett SET Qta = 1e15 WHERE Anno = 2026 AND NumRif = 4 AND RigLiv = 1"_s,
     u"Fattura n.rif 4 anno 2026, riga 1 (CAL-24K): quantità 1000000000000000 fuori dai limiti "
     "(in valore assoluto minore di 1.000.000.000.000); fattura saltata"_s},
    {u"UPDATE FatDett SET Qta = NULL WHERE Anno = 2026 AND NumRif = 5 AND RigLiv = 2"_s,
     u"Fattura n.rif 5 anno 2026, riga 2 (TUB-MS20): quantità mancante (importo 705); fattura saltata"_s},
    {u"UPDATE FatDett SET ValTotale = 2e11 WHERE Anno = 2026 AND NumRif = 12 AND RigLiv = 1"_s,
     u"Fattura n.rif 12 anno 2026, riga 1 (CAL-24K): importo 200000000000 fuori dai limiti (in "
     u"valore "
     "assoluto minore di 100.000.000.000); fattura saltata"_s},
};

// An invoice whose lines hold what the fields or the document cannot is refused before its
// number, run after run: not numbered, nothing posted, no lock or scratch row left, its entry
// naming the line and the value; the other invoices print.
TEST(StampaRigheGuaste, AreRefusedBeforeTheNumberAndLeaveNothingBehind)
{
    StampaDemo demo;
    QString errore;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    const QString finestra = u"FrmQuibelDir"_s;
    ASSERT_TRUE(demo.destinazionePdf(finestra, &errore)) << qPrintable(errore);
    CorsaProgramma &corsa = demo.corsa();
    for (const auto &guasto : RigheGuasteStampa)
        ASSERT_TRUE(corsa.modificaAzienda(guasto.first, &errore)) << qPrintable(errore);
    ASSERT_TRUE(corsa.modificaAzienda(
        u"UPDATE FatDett SET Qta = NULL, ValUnitario = NULL, ValTotale = NULL, ValLire = NULL, "
        "ValEuro = NULL WHERE Anno = 2026 AND NumRif = 9 AND RigLiv = 2"_s,
        &errore))
        << qPrintable(errore);
    const QString azienda = corsa.demo() + u"/azienda.db"_s;
    const QStringList giacenzePrima = sc_test::ControlloGiacenze(azienda, true);
    const QString sqlGuaste = u"SELECT NumRif, NumDoc, Stato, Coalesce(NumMovim, 0) FROM FatTest "
                              "WHERE NumRif IN (4, 5, 12) ORDER BY NumRif"_s;
    const QStringList guastePrima = corsa.righe(sqlGuaste);
    ASSERT_EQ(3, guastePrima.size());

    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE("corsa " + std::to_string(volta));
        const qsizetype giaLetti = demo.messaggi().size();
        corsa.impostaAzioni(StampaDemo::stampaEChiudi(finestra, 1));
        const CorsaProgramma::Esito esito = corsa.eseguiFinestra(finestra, LimiteStampaFuzzMs);
        ASSERT_TRUE(esito.finito) << esito.uscita.toStdString();
        EXPECT_EQ(0, esito.codice) << esito.uscita.toStdString();
        const QString testi = demo.messaggi().mid(giaLetti).join(u'\n');
        for (const auto &guasto : RigheGuasteStampa)
            EXPECT_TRUE(testi.contains(guasto.second)) << guasto.second.toStdString() << '\n'
                                                       << testi.toStdString();
        EXPECT_FALSE(testi.contains(u"elaborazione interrotta"_s)) << testi.toStdString();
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
