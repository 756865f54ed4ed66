// Prints of the demo company from the "Stampa Fatture" window of direct invoices to one PDF per
// invoice, with the automatic names: pre-print, final print and reprint, as a user runs them.
// The values the PDFs must show are those checked by hand in the footer's demo tests.
#include "e2e/StampaDemo.h"
#include "support/StrumentiPdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString Diretta = u"FrmQuibelDir"_s;
constexpr int LimiteMs = 60000;

/// One demo invoice as its PDF must show it; every text is one line of the page, its blanks
/// collapsed.
struct FatturaAttesa
{
    int numRif = 0;
    int numero = 0; ///< the number the final print gives it ("n/A")
    int pagine = 1;
    QString cliente;
    QStringList righe;     ///< each line: code, description, unit, quantity, price, amount, VAT
    QStringList riepilogo; ///< each VAT rate: code, description, taxable amount, tax
    QStringList piede;     ///< due dates with their amounts, totals, amount to pay
    QStringList assenti;   ///< texts the invoice must not show
};

/// The invoices of the direct window whose footers were checked by hand.
const QList<FatturaAttesa> &controllateAMano()
{
    static const QList<FatturaAttesa> fatture{
        // The credit note: 42.50 at 22 %, titled as such, naming the invoice it corrects; its
        // due date, the one its electronic invoice carries, and no payment terms.
        {9,
         7,
         1,
         u"Edilnova Costruzioni S.p.A."_s,
         {u"VAL-SF12 Valvola a sfera 1/2\" in ottone PZ 5 8,50 42,50 22"_s},
         {u"22 IVA 22% 42,50 9,35"_s},
         {u"NOTA DI CREDITO"_s, u"Rif. fattura n. 1/A del 15/01/2026"_s, u"Scadenze"_s,
          u"31/03/2026 51,85"_s, u"Totale documento 51,85"_s, u"Totale a credito 51,85"_s},
         {u"FATTURA"_s, u"Totale a pagare"_s, u"Pagamento"_s}},
        // The declaration of intent, 4575.00 not taxable and 2.00 of stamp: its closing texts
        // pushed to the bottom of the one page; amount without VAT, VAT and stamp make the
        // total, one due date a line, and the customer's bank for the bank receipts.
        {12,
         10,
         1,
         u"Meccanica Brembana S.r.l."_s,
         {u"CAL-24K Caldaia a condensazione 24 kW PZ 3 1.400,00 4.200,00 NI8C"_s,
          u"TER-SMART Termostato ambiente Wi-Fi PZ 3 125,00 375,00 NI8C"_s},
         {u"NI8C N.I. art. 8/c 4.575,00 0,00"_s, u"E15 Escl. art. 15 2,00 0,00"_s},
         {u"30/04/2026 2.288,50"_s, u"31/05/2026 2.288,50"_s, u"Importi senza IVA 4.575,00"_s,
          u"IVA 0,00"_s, u"Imposta di bollo 2,00"_s, u"Totale documento 4.577,00"_s,
          u"Totale a pagare 4.577,00"_s, u"Pagamento: Ri.Ba. 30-60 gg fine mese"_s,
          u"Banca d'appoggio: Credito Bergamasco Valli"_s, u"IBAN IT33O0889953030000000078901"_s,
          u"P.IVA IT 02987650161"_s, u"Codice destinatario W4PQ2ZX"_s},
         {u"Imponibile 0,00"_s, u"2.288,50-"_s}},
        // 840.00 of consultancy sold to the engineer, named as his electronic invoice names him:
        // the company sells, so neither a pension fund nor a withholding.
        {13,
         11,
         1,
         u"Ing. Paolo Ferri"_s,
         {u"SRV-CONS Consulenza tecnica e progettazione impianti ORE 12 70,00 840,00 22"_s},
         {u"22 IVA 22% 840,00 184,80"_s},
         {u"30/04/2026 1.024,80"_s, u"Imponibile 840,00"_s, u"Totale documento 1.024,80"_s,
          u"Totale a pagare 1.024,80"_s, u"P.IVA IT 03987650169 C.F. FRRPLA72S03L400M"_s,
          u"PEC paolo.ferri@ingpec.example"_s,
          u"Bonifico a: Banca Orobica di Credito Cooperativo"_s,
          u"IBAN IT37N0894011100000000012345"_s},
         {u"Spese"_s, u"Cassa previdenziale"_s, u"Contributo integrativo"_s, u"Ritenuta"_s}},
        // The export in US dollars: its amounts in dollars with the code, the total in euro at
        // the invoice's rate (7590.00 / 1.082), the customer's country.
        {11,
         9,
         1,
         u"Great Lakes Machinery Inc."_s,
         {u"CAL-24K Caldaia a condensazione 24 kW PZ 4 1.590,00 6.360,00 NI8A"_s},
         {u"NI8A N.I. art. 8/a 7.590,00 0,00"_s},
         {u"Stati Uniti d'America"_s, u"P.IVA US 364127890"_s, u"31/05/2026 7.590,00"_s,
          u"Importo USD"_s, u"Totale a pagare USD 7.590,00"_s,
          u"Importi in USD, cambio 1,082 per 1 EUR"_s, u"totale documento EUR 7.014,79"_s},
         {u"364127890 C.F."_s, u"Imponibile 0,00"_s}},
        // The sealant by lot and the pumps by serial number: each lot and the serial numbers
        // under their article's line.
        {16,
         14,
         1,
         u"Idrotermica Seriana S.n.c."_s,
         {u"SIL-300 Sigillante siliconico neutro 300 ml PZ 10 6,20 62,00 22"_s,
          u"Lotto: L2601A quantità: 6,00"_s, u"Lotto: L2602B quantità: 4,00"_s,
          u"POM-CIR Circolatore elettronico a basso consumo PZ 2 189,00 378,00 22"_s,
          u"Matricole: CIR26-000107, CIR26-000108"_s},
         {u"22 IVA 22% 440,00 96,80"_s},
         {u"31/03/2026 536,80"_s, u"Totale documento 536,80"_s, u"Totale a pagare 536,80"_s},
         {}},
    };
    return fatture;
}

/// The direct invoices of the demo still to print, by reference number, and the number each
/// gets: 4 to 19 of prefix "A", in the order of their reference numbers.
const QList<std::pair<int, int>> DaStampare{
    {4, 4},   {5, 5},   {6, 6},   {9, 7},   {10, 8},  {11, 9},  {12, 10}, {13, 11},
    {14, 12}, {15, 13}, {16, 14}, {17, 15}, {18, 16}, {19, 17}, {20, 18}, {21, 19}};

/// The words of a PDF with their boxes in points (pdftotext -bbox).
QString RiquadriParole(const QString &file)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, file, u"-"_s});
    if (!p.waitForFinished(LimiteMs) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// The lines of a text, each trimmed and its runs of blanks made one.
QStringList righe(const QString &testo)
{
    QStringList r;
    for (const QString &riga : testo.split(u'\n')) {
        const QString pulita = riga.simplified();
        if (!pulita.isEmpty())
            r << pulita;
    }
    return r;
}

/// The pages of a PDF's text (pdftotext ends each with a form feed).
QStringList pagine(const QString &testo)
{
    QStringList p = testo.split(u'\f');
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

class StampaPdfDemo : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()
            || QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            GTEST_SKIP() << "pdftotext e pdfinfo (poppler-utils) non installati";
        QString errore;
        ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
        ASSERT_TRUE(demo.destinazionePdf(Diretta, &errore)) << qPrintable(errore);
    }

    /// Runs a print of the window and closes the window and the progress window.
    void stampa(int tipo, int da = 0, int a = 0, const QString &finestra = Diretta)
    {
        const std::optional<int> codice =
            demo.esegui(finestra, StampaDemo::stampaEChiudi(finestra, tipo, da, a), LimiteMs);
        ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
        EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
        EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());
    }

    /// The PDF of the invoice numbered n/A ("Fattura_n_A_<date>_<customer>.pdf", the automatic
    /// names, after the pre-print's prefix when a pre-print wrote it); empty when there is none.
    QString file(int numero) const
    {
        const QString inizio = prefisso + u"Fattura_%1_A_"_s.arg(numero);
        for (const QString &nome : demo.filePdf()) {
            if (nome.startsWith(inizio))
                return demo.cartellaPdf() + u'/' + nome;
        }
        return QString();
    }

    /// The text of every invoice's PDF, by number.
    QMap<int, QString> testi() const
    {
        QMap<int, QString> t;
        for (const auto &[numRif, numero] : DaStampare)
            t.insert(numero, TestoPdf(file(numero)));
        return t;
    }

    /// Checks one invoice's PDF: its number (none shown when numero is 0), date, customer,
    /// lines, VAT summary and footer, its pages and the carried total of a two-page invoice.
    void controlla(const FatturaAttesa &f, const QString &data, bool prova,
                   const QString &riporto = u"4.575,00"_s)
    {
        const QString percorso = file(f.numero);
        ASSERT_FALSE(percorso.isEmpty()) << f.numRif;
        EXPECT_EQ(f.pagine, PaginePdf(percorso)) << f.numRif;
        const QString testo = TestoPdf(percorso);
        const QStringList tutte = righe(testo);
        const auto contiene = [&](const QString &attesa) {
            EXPECT_TRUE(tutte.contains(attesa) || testo.simplified().contains(attesa))
                << "fattura " << f.numRif << ": manca \"" << attesa.toStdString() << "\"\n"
                << testo.toStdString();
        };
        contiene(u"Numero %1/A"_s.arg(f.numero));
        contiene(u"Data "_s + data);
        contiene(f.cliente);
        for (const QString &r : f.righe + f.riepilogo + f.piede)
            contiene(r);
        for (const QString &r : f.assenti)
            EXPECT_FALSE(testo.contains(r))
                << "fattura " << f.numRif << ": \"" << r.toStdString() << "\" non atteso\n"
                << testo.toStdString();
        EXPECT_EQ(prova, testo.contains(u"*** PROVA ****"_s)) << f.numRif;
        if (f.pagine == 2) {
            const QStringList p = pagine(testo);
            ASSERT_EQ(2, p.size());
            EXPECT_TRUE(p[0].simplified().contains(u"A riportare "_s + riporto))
                << p[0].toStdString();
            EXPECT_TRUE(p[1].simplified().contains(u"Riporto "_s + riporto)) << p[1].toStdString();
        }
    }

    StampaDemo demo;
    /// How the names of the PDFs checked begin before the automatic name.
    QString prefisso;
};

TEST_F(StampaPdfDemo, APrePrintWritesEachInvoiceWithTheNumberItWouldGetAndChangesNoRow)
{
    const QStringList prima = demo.corsa().istantanea();

    stampa(0);
    // A pre-print's files are told from the final print's by their names.
    prefisso = u"Prestampa_"_s;

    EXPECT_EQ(prima, demo.corsa().istantanea());
    EXPECT_EQ(DaStampare.size(), demo.filePdf().size()) << demo.filePdf().join(u' ').toStdString();
    // Each invoice shows the date the final print will give it: the working date, which the
    // window proposes as the print date.
    for (const FatturaAttesa &f : controllateAMano())
        controlla(f, u"31/03/2026"_s, true);
    for (const auto &[numRif, numero] : DaStampare)
        EXPECT_TRUE(TestoPdf(file(numero)).contains(u"rif.%1 del"_s.arg(numRif))) << numRif;
    EXPECT_EQ(QStringList{u"Cambi: "_s}, demo.messaggi());
}

TEST_F(StampaPdfDemo, AFinalPrintNumbersTheInvoicesAndWritesTheirValues)
{
    stampa(1);

    EXPECT_EQ(DaStampare.size(), demo.filePdf().size()) << demo.filePdf().join(u' ').toStdString();
    for (const FatturaAttesa &f : controllateAMano())
        controlla(f, u"31/03/2026"_s, false);
    // Every invoice: one page, its number and the date.
    for (const auto &[numRif, numero] : DaStampare) {
        EXPECT_EQ(1, PaginePdf(file(numero))) << numRif;
        const QStringList testo = righe(TestoPdf(file(numero)));
        EXPECT_FALSE(testo.filter(QRegularExpression(u"^Numero %1/A"_s.arg(numero))).isEmpty())
            << numRif;
        EXPECT_FALSE(testo.filter(QRegularExpression(u"^Data 31/03/2026"_s)).isEmpty()) << numRif;
    }

    // The description lines, the fixed notes and the split-payment text of the invoices, and what
    // each shows of its kind.
    const QList<std::pair<int, QString>> testiAttesi{
        {4, u"Consegna presso il cantiere di Treviglio"_s},
        {4, u"Vs. riferimento: Ordine n. 118 del 25/02/2026"_s},
        {5, u"Rif. DDT n. 3 del 03/03/2026"_s},
        {5, u"Rif. DDT n. 5 del 12/03/2026"_s},
        {6, u"Rif. DDT n. 4 del 05/03/2026"_s},
        {6, u"Rif. DDT n. 6 del 17/03/2026"_s},
        {16, u"Rif. DDT n. 21 del 12/02/2026"_s},
        {16, u"Rif. DDT n. 22 del 06/03/2026"_s},
        {17, u"Rif. DDT n. 23 del 10/03/2026"_s},
        {17, u"Rif. DDT n. 24 del 18/03/2026"_s},
        {7, u"Reso per difetto di fabbricazione"_s},
        {8, u"Scissione dei pagamenti: IVA da versare a cura del committente"_s},
        {8, u"Codice destinatario UFB4RT"_s},
        {8, u"Contratto DET-45/2026 del 20/02/2026"_s},
        {8, u"CIG B3C4D5E6F7 CUP J21B26000010004"_s},
        {8, u"Totale documento 1.024,80"_s},
        {8, u"IVA in scissione pagamenti -184,80"_s},
        {8, u"Totale a pagare 840,00"_s},
        // "30 gg data fattura" from the date printed on the invoice.
        {8, u"30/04/2026 840,00"_s},
        {19, u"30/04/2026 1.134,60"_s},
        {11, u"Verifica del progetto di impianto termico - pratica n. 2026/014"_s},
        {12, u"Operazione soggetta a inversione contabile ai sensi dell'art. 17 c.6 lett. a) DPR "
             "633/72: imposta a carico del committente."_s},
    };
    for (const auto &[numero, atteso] : testiAttesi) {
        const QString testo = TestoPdf(file(numero)).simplified();
        EXPECT_TRUE(testo.contains(atteso)) << numero << ": " << atteso.toStdString() << "\n"
                                            << testo.toStdString();
    }
    // Every word at least 5 mm (14.17 points) inside the A4 page (595 x 842 points).
    static const QRegularExpression parola(
        u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""_s);
    for (const auto &[numRif, numero] : DaStampare) {
        const QString riquadri = RiquadriParole(file(numero));
        ASSERT_FALSE(riquadri.isEmpty()) << numRif;
        double sinistra = 1e9, destra = 0, alto = 1e9, basso = 0;
        for (const QRegularExpressionMatch &m : parola.globalMatch(riquadri)) {
            sinistra = std::min(sinistra, m.captured(1).toDouble());
            alto = std::min(alto, m.captured(2).toDouble());
            destra = std::max(destra, m.captured(3).toDouble());
            basso = std::max(basso, m.captured(4).toDouble());
        }
        EXPECT_GE(sinistra, 14.17) << numRif;
        EXPECT_GE(alto, 14.17) << numRif;
        EXPECT_LE(destra, 595.28 - 14.17) << numRif;
        EXPECT_LE(basso, 841.89 - 14.17) << numRif;
    }

    // Contiguous numbers of prefix "A" after the three printed before, the register advanced,
    // every invoice printed, no lock left.
    QStringList attese;
    for (const auto &[numRif, numero] : DaStampare)
        attese << u"%1|A|%2|S|2026-03-31"_s.arg(numRif).arg(numero);
    EXPECT_EQ(attese,
              demo.corsa().righe(u"SELECT NumRif, PreDoc, NumDoc, Stato, "
                                 "substr(DataDoc, 1, 10) FROM FatTest WHERE Anno = 2026 "
                                 "AND NumRif IN (4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
                                 "19, 20, 21) ORDER BY NumRif"_s));
    EXPECT_EQ(QStringList{u"19|2026-03-31"_s},
              demo.corsa().righe(u"SELECT NumDoc, substr(DataUltDoc, 1, 10) FROM LibriIva "
                                 "WHERE Anno = 2026 AND TipoReg = 'V' AND Pref = 'A'"_s));
    EXPECT_EQ(0, demo.corsa().righeLock());
    // The exchange rates confirmed, and no remark: the posting is done without one.
    const QStringList messaggi = demo.messaggi();
    ASSERT_EQ(1, messaggi.size()) << messaggi.join(u'\n').toStdString();
    EXPECT_EQ(u"Cambi: "_s, messaggi[0]);
    // Each printed invoice that moves stock has its movement posted, with its lines.
    EXPECT_FALSE(demo.corsa()
                     .righe(u"SELECT NumRif FROM FatTest WHERE Anno = 2026 AND NumMovim > 0"_s)
                     .isEmpty());
    EXPECT_EQ(QStringList{u"0"_s},
              demo.corsa().righe(
                  u"SELECT count(*) FROM FatTest WHERE Anno = 2026 AND NumMovim > 0 AND NOT "
                  "EXISTS (SELECT 1 FROM MovMagDett WHERE MovMagDett.Anno = FatTest.AnnoMovim "
                  "AND MovMagDett.NumReg = FatTest.NumMovim)"_s));
}

TEST_F(StampaPdfDemo, AReprintWritesTheFinalPrintsTextPageByPage)
{
    stampa(1);
    const QMap<int, QString> finali = testi();
    for (const QFileInfo &f : QDir(demo.cartellaPdf()).entryInfoList(QDir::Files))
        QFile::remove(f.filePath());

    stampa(2, 4, 21);

    EXPECT_EQ(DaStampare.size(), demo.filePdf().size()) << demo.filePdf().join(u' ').toStdString();
    const QMap<int, QString> ristampe = testi();
    for (const auto &[numRif, numero] : DaStampare) {
        const QStringList attese = pagine(finali.value(numero));
        EXPECT_FALSE(attese.isEmpty()) << numRif;
        EXPECT_EQ(attese, pagine(ristampe.value(numero))) << numRif;
    }
    for (const FatturaAttesa &f : controllateAMano())
        controlla(f, u"31/03/2026"_s, false);
    EXPECT_EQ(0, demo.corsa().righeLock());
}

// The window opens on the customers' invoices; the suppliers' run, "F" written in its
// "Clienti/Fornitori" field, prints the self-billing invoice that the company issues on behalf of
// the engineer: numbered on the register of its prefix, it labels the two parties, shows his
// pension fund and the withholding on his fee, and pays him the rest at his bank. Its electronic
// invoice, extracted afterwards, carries the number its page printed.
TEST_F(StampaPdfDemo, TheSuppliersRunPrintsTheProfessionalsSelfBillingInvoice)
{
    const QStringList clienti =
        demo.corsa().righe(u"SELECT NumRif, NumDoc, Stato FROM FatTest WHERE Tipo = '3'"_s);
    QList<QJsonObject> azioni = StampaDemo::stampa(Diretta, 1);
    azioni.insert(2, StampaDemo::azione(Diretta, u"testo"_s, u"txt"_s, 130, u"F"_s));
    azioni << StampaDemo::azione(Diretta, u"chiudi"_s);
    const std::optional<int> codice = demo.esegui(Diretta, azioni, LimiteMs);
    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();

    ASSERT_EQ(QStringList{u"Fattura_1_AF_20260331_12200002.pdf"_s}, demo.filePdf());
    const QString percorso = demo.cartellaPdf() + u"/Fattura_1_AF_20260331_12200002.pdf"_s;
    EXPECT_EQ(1, PaginePdf(percorso));
    const QString testo = TestoPdf(percorso);
    const QStringList tutte = righe(testo);
    for (const QString &attesa :
         {u"AUTOFATTURA"_s,
          u"Numero 1/AF"_s,
          u"Data 31/03/2026"_s,
          u"Cedente/prestatore"_s,
          u"Ing. Paolo Ferri"_s,
          u"P.IVA IT 03987650169 C.F. FRRPLA72S03L400M"_s,
          u"Cessionario/committente: l'intestatario, che emette la fattura per conto del "
          "cedente/prestatore"_s,
          u"SRV-CONS Consulenza tecnica e progettazione impianti ORE 12 70,00 840,00 22"_s,
          u"Progetto dell'impianto idrico-sanitario del cantiere di Treviglio"_s,
          u"Contributo integrativo cassa di previdenza 4% 33,60 22"_s,
          u"Autofatturazione: fattura emessa dal committente per conto del prestatore ai sensi "
          "dell'art. 21 DPR 633/72."_s,
          u"22 IVA 22% 873,60 192,19"_s,
          u"30/04/2026 897,79"_s,
          u"Cassa previdenziale 33,60"_s,
          u"Imponibile 873,60"_s,
          u"Totale documento 1.065,79"_s,
          u"Ritenuta d'acconto 168,00"_s,
          u"Totale a pagare 897,79"_s,
          u"Bonifico a: Banca di Credito Bergamasco"_s,
          u"IBAN IT57P0851411102000000067890"_s}) {
        EXPECT_TRUE(tutte.contains(attesa) || testo.simplified().contains(attesa))
            << "manca \"" << attesa.toStdString() << "\"\n"
            << testo.toStdString();
    }
    EXPECT_FALSE(testo.contains(u"Spett.le"_s));
    EXPECT_FALSE(testo.contains(u"Studio Ferri"_s));

    // Numbered on the register of its prefix, no supplier's counter; the customers' invoices as
    // they were.
    EXPECT_EQ(QStringList{u"22|AF|1|S|2026-03-31"_s},
              demo.corsa().righe(u"SELECT NumRif, PreDoc, NumDoc, Stato, substr(DataDoc, 1, 10) "
                                 "FROM FatTest WHERE Tipo = '2'"_s));
    EXPECT_EQ(QStringList{u"AF|1|2026-03-31"_s},
              demo.corsa().righe(u"SELECT Pref, NumDoc, substr(DataUltDoc, 1, 10) FROM LibriIva "
                                 "WHERE Anno = 2026 AND Pref = 'AF'"_s));
    EXPECT_EQ(QStringList(), demo.corsa().righe(u"SELECT Codice FROM Numeratori"_s));
    EXPECT_EQ(clienti,
              demo.corsa().righe(u"SELECT NumRif, NumDoc, Stato FROM FatTest WHERE Tipo = '3'"_s));
    EXPECT_EQ(0, demo.corsa().righeLock());

    // The reprint of its electronic invoice from the suppliers' run of the extraction window.
    const QString estrazione = u"frmScaFat"_s;
    const auto passo = [&](const QString &tipo, const QString &controllo, int indice,
                           const QJsonValue &valore = QJsonValue(QJsonValue::Undefined)) {
        return CorsaProgramma::azione(estrazione, tipo, controllo, indice, valore);
    };
    QJsonObject fine =
        passo(u"attendi"_s, QString(), -1, u"Estrazione completata: file xml generati"_s);
    fine.insert(u"limiteMs"_s, 30000);
    const std::optional<int> esitoEstrazione = demo.esegui(
        estrazione,
        {passo(u"opzione"_s, u"optTipoFattura"_s, 1), passo(u"opzione"_s, u"OptTipoSta"_s, 2),
         passo(u"testo"_s, u"txt"_s, 50, u"22"_s), passo(u"testo"_s, u"txt"_s, 60, u"22"_s),
         passo(u"spunta"_s, u"CheNoInvio"_s, -1, false), passo(u"opzione"_s, u"OptCarHub"_s, 1),
         passo(u"clic"_s, u"ComEstrai"_s, -1), fine, passo(u"chiudi"_s, QString(), -1)},
        LimiteMs);
    ASSERT_TRUE(esitoEstrazione.has_value()) << qPrintable(demo.uscita());
    const QStringList file =
        demo.corsa().righe(u"SELECT FEFileXML FROM FatTestFE WHERE NumRif = 22"_s);
    ASSERT_EQ(1, file.size()) << demo.messaggi().join(u'\n').toStdString();
    QFile hub(demo.corsa().uscita() + u'/' + file.first());
    ASSERT_TRUE(hub.open(QIODevice::ReadOnly)) << hub.fileName().toStdString();
    const QString documento = QString::fromUtf8(QByteArray::fromBase64(hub.readAll()));
    EXPECT_TRUE(documento.contains(u"<Numero>1/AF</Numero>"_s)) << documento.toStdString();
}

TEST_F(StampaPdfDemo, AReprintOfTheInvoicesPrintedBeforeShowsTheirValues)
{
    const QList<FatturaAttesa> fatture{
        // 340.00 + 423.00 (10 % off 470.00) + 378.00 of goods and 25.00 of transport at 22 %.
        {1,
         1,
         1,
         u"Edilnova Costruzioni S.p.A."_s,
         {u"VAL-SF12 Valvola a sfera 1/2\" in ottone PZ 40 8,50 340,00 22"_s,
          u"TUB-MS20 Tubo multistrato 20x2 mm M 200 2,35 10 423,00 22"_s,
          u"POM-CIR Circolatore elettronico a basso consumo PZ 2 189,00 378,00 22"_s,
          u"Spese di trasporto 25,00 22"_s},
         {u"22 IVA 22% 1.166,00 256,52"_s},
         {u"28/02/2026 474,17"_s, u"31/03/2026 474,17"_s, u"30/04/2026 474,18"_s,
          u"Totale documento 1.422,52"_s, u"Totale a pagare 1.422,52"_s},
         {}},
        // Three lines at 22 %: 390.00 + 352.50 + 1450.00.
        {2,
         2,
         1,
         u"Edilnova Costruzioni S.p.A."_s,
         {u"RAC-PF20 Raccordo a pressare diritto 20 mm PZ 100 3,90 390,00 22"_s,
          u"TUB-MS20 Tubo multistrato 20x2 mm M 150 2,35 352,50 22"_s,
          u"CAL-24K Caldaia a condensazione 24 kW PZ 1 1.450,00 1.450,00 22"_s},
         {u"22 IVA 22% 2.192,50 482,35"_s},
         {u"28/02/2026 1.337,43"_s, u"31/03/2026 1.337,42"_s, u"Totale documento 2.674,85"_s,
          u"Totale a pagare 2.674,85"_s},
         {}},
    };
    const QStringList prima = demo.corsa().istantanea();

    stampa(2);

    EXPECT_EQ((QStringList{u"Fattura_1_A_20260115_04100001.pdf"_s,
                           u"Fattura_2_A_20260131_04100001.pdf"_s}),
              demo.filePdf());
    controlla(fatture[0], u"15/01/2026"_s, false);
    controlla(fatture[1], u"31/01/2026"_s, false);
    // A reprint numbers nothing and posts nothing.
    EXPECT_EQ(prima, demo.corsa().istantanea());
    EXPECT_TRUE(demo.messaggi().isEmpty()) << demo.messaggi().join(u'\n').toStdString();
}

TEST_F(StampaPdfDemo, TheRetailAndAccompanyingWindowsPrintTheirOwnInvoices)
{
    QString errore;
    for (const QString &finestra : {u"FrmQuibelDett"_s, u"frmQuibelAcc"_s}) {
        ASSERT_TRUE(demo.destinazionePdf(finestra, &errore)) << qPrintable(errore);
        stampa(1, 0, 0, finestra);
    }

    // Retail, prices with VAT, a boiler replaced in a private home: the labour and the boiler
    // up to the labour's value at 10 % (297.00 each, 540.00 + 54.00), the boiler's excess at
    // 22 % (1439.60, 1180.00 + 259.60); the note on prices at the bottom of the one page.
    controlla({8,
               4,
               1,
               u"Rossi Giulia"_s,
               {u"CAL-24K Caldaia a condensazione 24 kW PZ 1 297,00 297,00 10"_s,
                u"Caldaia a condensazione 24 kW: quota eccedente 1 1.439,60 1.439,60 22"_s,
                u"SRV-MONT Manodopera per installazione impianti ORE 6 49,50 297,00 10"_s},
               {u"10 IVA 10% 540,00 54,00"_s, u"22 IVA 22% 1.180,00 259,60"_s},
               {u"31/03/2026 2.033,60"_s, u"Totale documento 2.033,60"_s,
                u"Totale a pagare 2.033,60"_s, u"C.F. RSSGLI85E52A794E"_s},
               {u"P.IVA RSSGLI85E52A794E"_s}},
              u"31/03/2026"_s, false);
    // Accompanying: 36 x 6.20 with its two lots and 189.00, at 22 %; no pickup date, so no
    // pickup line; the goods go to the customer's own address, with the delivery terms and the
    // weight stored.
    controlla({7,
               5,
               1,
               u"Idrotermica Seriana S.n.c."_s,
               {u"SIL-300 Sigillante siliconico neutro 300 ml PZ 36 6,20 223,20 22"_s,
                u"Lotto: L2601A quantità: 20,00"_s, u"Lotto: L2602B quantità: 16,00"_s,
                u"POM-CIR Circolatore elettronico a basso consumo PZ 1 189,00 189,00 22"_s},
               {u"22 IVA 22% 412,20 90,68"_s},
               {u"31/03/2026 502,88"_s, u"Totale documento 502,88"_s, u"Totale a pagare 502,88"_s,
                u"Resa: Franco destino"_s, u"Peso: 35 kg"_s},
               {}},
              u"31/03/2026"_s, false);
    EXPECT_TRUE(TestoPdf(file(5)).contains(u"FATTURA ACCOMPAGNATORIA"_s));
    EXPECT_FALSE(TestoPdf(file(5)).contains(u"Ritiro"_s)) << TestoPdf(file(5)).toStdString();
    // Delivered to the customer's own address: "STESSO", without an empty address after it.
    EXPECT_TRUE(righe(TestoPdf(file(5))).contains(u"STESSO Vendita Cartoni"_s))
        << TestoPdf(file(5)).toStdString();
    EXPECT_EQ((QStringList{u"8|4|S"_s, u"7|5|S"_s}),
              demo.corsa().righe(u"SELECT NumRif, NumDoc, Stato FROM FatTest WHERE Anno = 2026 "
                                 "AND NumRif IN (7, 8) ORDER BY NumDoc"_s));
    EXPECT_EQ(0, demo.corsa().righeLock());
}

// The accompanying invoice travels with the goods: the transport start and the pick-up typed in
// the window, times in the "hh.mm" form the window proposes, are written with the numbering and
// printed on the invoice.
TEST_F(StampaPdfDemo, TheAccompanyingInvoiceKeepsAndPrintsTheTransportStartAndPickUpTyped)
{
    const QString finestra = u"frmQuibelAcc"_s;
    QString errore;
    ASSERT_TRUE(demo.destinazionePdf(finestra, &errore)) << qPrintable(errore);
    QList<QJsonObject> azioni = StampaDemo::stampa(finestra, 1);
    const QJsonObject stampaClic = azioni.takeLast();
    for (const auto &[indice, testo] :
         {std::pair{180, u"31/03/2026"_s}, std::pair{190, u"03.12"_s},
          std::pair{200, u"30/03/2026"_s}, std::pair{210, u"15.30"_s}})
        azioni << StampaDemo::azione(finestra, u"testo"_s, u"txt"_s, indice, testo);
    azioni << stampaClic << StampaDemo::azione(finestra, u"chiudi"_s);

    const std::optional<int> codice = demo.esegui(finestra, azioni, LimiteMs);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    // Invoice 3, printed before, keeps its own.
    EXPECT_EQ((QStringList{u"3|S|2026-02-10|09:30|2026-02-10|09:00"_s,
                           u"7|S|2026-03-31|03:12|2026-03-30|15:30"_s}),
              demo.corsa().righe(u"SELECT NumRif, Stato, substr(DataInizioTrasp, 1, 10), "
                                 "substr(OraInizioTrasp, 12, 5), substr(DataRitiroMerce, 1, 10), "
                                 "substr(OraRitiroMerce, 12, 5) FROM FatTest WHERE Anno = 2026 "
                                 "AND FattAccomp = 'S' ORDER BY NumRif"_s));
    ASSERT_EQ(1, demo.filePdf().size()) << demo.filePdf().join(u' ').toStdString();
    const QStringList testo = righe(TestoPdf(demo.cartellaPdf() + u'/' + demo.filePdf().first()));
    const auto contiene = [&](const QString &atteso) {
        return std::any_of(testo.cbegin(), testo.cend(),
                           [&](const QString &riga) { return riga.contains(atteso); });
    };
    EXPECT_TRUE(contiene(u"Inizio trasporto: 31/03/2026 ore 03:12"_s))
        << testo.join(u'\n').toStdString();
    EXPECT_TRUE(contiene(u"Ritiro: 30/03/2026 15:30"_s)) << testo.join(u'\n').toStdString();
}

TEST_F(StampaPdfDemo, StoppingThePrintAsItStartsNumbersNothingAndWritesNoFile)
{
    const QStringList prima = demo.corsa().istantanea();
    // The progress window's stop button, pressed while the run works; the window goes by
    // itself once the run is over, and the program ends with the main window.
    QJsonObject ferma = StampaDemo::azione(u"frmStampaInCorso"_s, u"clic"_s, u"ComStampa"_s);
    ferma.insert(u"ancheOccupata"_s, true);
    QList<QJsonObject> azioni = StampaDemo::stampa(Diretta, 1);
    azioni << StampaDemo::azione(Diretta, u"chiudi"_s) << ferma;

    const std::optional<int> codice = demo.esegui(Diretta, azioni, LimiteMs);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    // The run looks at the stop request before each invoice: none was printed.
    EXPECT_TRUE(demo.filePdf().isEmpty()) << demo.filePdf().join(u' ').toStdString();
    EXPECT_EQ(prima, demo.corsa().istantanea());
    EXPECT_EQ((QStringList{u"Cambi: "_s, u"msgCom: Non ci sono dati nell'intervallo richiesto"_s}),
              demo.messaggi());
    EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());
}

/// The demo as a user finds it: the window's destination the printer, every other setting the
/// demo's own.
class StampaPdfImpostazioniDemo : public StampaPdfDemo
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()
            || QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
            GTEST_SKIP() << "pdftotext e pdfinfo (poppler-utils) non installati";
        QString errore;
        ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
        ASSERT_TRUE(demo.impostaStampa(Diretta, u"StaVid"_s, u"0"_s, &errore))
            << qPrintable(errore);
    }
};

// The window opens with the automatic PDF names and the PDF printer: each invoice goes to its
// own file, named without asking.
TEST_F(StampaPdfImpostazioniDemo, AFinalPrintWritesEachInvoiceToItsOwnNamedPdf)
{
    stampa(1);

    EXPECT_EQ(DaStampare.size(), demo.filePdf().size()) << demo.filePdf().join(u' ').toStdString();
    for (const auto &[numRif, numero] : DaStampare)
        EXPECT_FALSE(file(numero).isEmpty()) << numRif;
    EXPECT_EQ(QStringList{u"Cambi: "_s}, demo.messaggi());
}

// "Unico file pdf per tutte le fatture": the whole run in one file named by the demo, followed
// by the print date; a pre-print's file has its prefix.
TEST_F(StampaPdfImpostazioniDemo, ASinglePdfHoldsTheWholeRun)
{
    const QStringList prima = demo.corsa().istantanea();
    QList<QJsonObject> azioni{StampaDemo::azione(Diretta, u"spunta"_s, u"ChePdfUno"_s)};
    azioni << StampaDemo::stampaEChiudi(Diretta, 0);

    const std::optional<int> codice = demo.esegui(Diretta, azioni, LimiteMs);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    ASSERT_EQ(QStringList{u"Prestampa_Fatture_20260331.pdf"_s}, demo.filePdf())
        << demo.messaggi().join(u'\n').toStdString();
    const QString unico = demo.cartellaPdf() + u"/Prestampa_Fatture_20260331.pdf"_s;
    EXPECT_EQ(DaStampare.size(), PaginePdf(unico));
    const QString testo = TestoPdf(unico);
    for (const auto &[numRif, numero] : DaStampare)
        EXPECT_TRUE(testo.contains(u"rif.%1 del"_s.arg(numRif))) << numRif;
    EXPECT_EQ(prima, demo.corsa().istantanea());
}

} // namespace
