/*
 * Runs the demo company's final extraction at the end of March through a ScaFatProva engine and
 * checks the selection, the due dates its header loads, and the FatturaPA documents it writes for
 * the hub. The fixture's constructor fixes the print date and run type and sends the output to the
 * folder's "uscita". documentiDellaCorsa runs the extraction and reads each document back through
 * its FatTestFE.FEFileXML name, decoding it from base64. Header tests load one invoice with
 * carica, and document tests pick tags out with the small elemento and blocco helpers.
 */
#include "ScaFatFixture.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "support/AziendaDemoFixture.h"
#include "support/SchemaFatturaPA.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

class ScaFatDemoTest : public AziendaDemoTest
{
protected:
    ScaFatDemoTest()
    {
        // Set before any run, so every document lands in the temporary folder's "uscita", where
        // the tests read them.
        qputenv("SC_OUTPUT_DIR", cartella.filePath(u"uscita"_s).toUtf8());
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.oiTipoSta = 1;
    }
    ~ScaFatDemoTest() override
    {
        // ChiudiEstrazione comes first; only then is the output variable removed, so it does not
        // reach later tests of the same process.
        motore.ChiudiEstrazione();
        qunsetenv("SC_OUTPUT_DIR");
    }

    /// The final run of every invoice still to extract; each document it wrote for the hub, by
    /// the invoice's reference number.
    QMap<int, QString> documentiDellaCorsa()
    {
        // The same detail ordering and version as the final-run test, so the documents read here
        // are the ones that test checks.
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        motore.oiVersione = 2;
        // One run over the whole selection; msErrori collects its errors and must stay empty.
        motore.AvviaStampa();
        EXPECT_EQ(QString(), motore.msErrori);

        const QDir uscita(cartella.filePath(u"uscita"_s));
        GestRecordset rs;
        // The inner join keeps only invoices from number 4 that have a FatTestFE row naming their
        // file; an invoice without one is missing from the map rather than failing here.
        const QString k =
            rs.Apri(db, QString(), QString(),
                    u"SELECT FatTest.NumRif, FatTestFE.FEFileXML FROM FatTest JOIN FatTestFE ON "
                    "FatTestFE.Anno = FatTest.Anno AND FatTestFE.NumRif = FatTest.NumRif WHERE "
                    "FatTest.NumRif >= 4 ORDER BY FatTest.NumRif"_s,
                    false, GestRecordset::TipoSnapshot);
        QMap<int, QString> documenti;
        for (rs.PrimoRecord(k); !rs.FineRecord(k); rs.Successivo(k)) {
            // FEFileXML holds the file name inside "uscita"; a missing file fails the expectation
            // and its entry then holds an empty document.
            QFile f(uscita.filePath(rs.Valore(k, u"FEFileXML"_s).toText()));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            // Keyed by NumRif; each hub file is base64 text whose decoding is the UTF-8 XML.
            documenti.insert(int(rs.Valore(k, u"NumRif"_s).toLong()),
                             QString::fromUtf8(QByteArray::fromBase64(f.readAll())));
        }
        rs.Chiudi(k);
        return documenti;
    }

    ScaFatProva motore;
};

TEST_F(ScaFatDemoTest, FinalSelectionAtTheEndOfMarch)
{
    // prepara builds the selection without extracting: at March 31 it holds reference numbers 4 to
    // 22, nineteen invoices.
    ASSERT_TRUE(motore.prepara());
    EXPECT_EQ((QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}),
              motore.numeriSelezionati());
}

TEST_F(ScaFatDemoTest, AWrittenRowStaysInTheSelectionWithItsNewValues)
{
    ASSERT_TRUE(motore.prepara());
    GestRecordset &rs = motore.mgRecordset();
    // The recordset is positioned on the selection's first row, invoice 4, whose Stato is still
    // empty.
    const QString k = motore.msRsSelezione;
    EXPECT_EQ(QString(), rs.Valore(k, u"FatTest.Stato"_s).toText());
    // Modifica, ImpostaValore and Aggiorna write NumDoc 77 and Stato "S" back through the
    // selection itself.
    rs.Modifica(k);
    rs.ImpostaValore(k, u"FatTest.NumDoc"_s, Variant(qint32(77)));
    rs.ImpostaValore(k, u"FatTest.Stato"_s, Variant(u"S"_s));
    rs.Aggiorna(k);
    // After the update the cursor stays on the same row and reads the new values, not those of the
    // selection as it was opened.
    EXPECT_EQ(4, rs.Valore(k, u"FatTest.NumRif"_s).toLong());
    EXPECT_EQ(u"S"_s, rs.Valore(k, u"FatTest.Stato"_s).toText());
    EXPECT_EQ(77, rs.Valore(k, u"FatTest.NumDoc"_s).toLong());
    // Back at the start, the selection still lists all nineteen numbers: a row marked "S" is not
    // dropped from it.
    rs.PrimoRecord(k);
    EXPECT_EQ((QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}),
              motore.numeriSelezionati());
}

class ElabCampiTestaDemoTest : public ScaFatDemoTest
{
protected:
    /// Positions a selection of every demo invoice on invoice numRif, opens its header query and
    /// loads its header as the document writer does for its first copy.
    void carica(int numRif)
    {
        motore.apriFattura(numRif);
        motore.miCopia = 1;
        motore.ElabCampiTesta();
    }
    double somma(const QList<double> &importi)
    {
        double s = 0;
        // The due-date arrays are indexed from 1 to miScadNum; value() gives 0.0 past the list's
        // end, so a missing entry adds nothing.
        for (qsizetype i = 1; i <= motore.miScadNum; ++i)
            s += importi.value(i);
        return s;
    }
};

TEST_F(ElabCampiTestaDemoTest, TheDueDatesOfEveryInvoiceAreItsStoredOnes)
{
    GestRecordset scadenze;
    // Every demo invoice from 1 to 22, including those the final selection leaves out.
    for (int numRif = 1; numRif <= 22; ++numRif) {
        carica(numRif);
        // The stored due dates in Rata order, with both payment-type codes from PagTipi; the LEFT
        // JOIN keeps a due date whose PagTipo has no PagTipi row.
        const QString k = scadenze.Apri(
            db, QString(), QString(),
            u"SELECT FatScadenze.*, PagTipi.FETipPag, PagTipi.AFeTipPag FROM FatScadenze LEFT "
            "JOIN PagTipi ON FatScadenze.PagTipo = PagTipi.PagTipo WHERE Anno = 2026 AND NumRif "
            "= "_s
                + QString::number(numRif) + u" ORDER BY Rata"_s,
            false, GestRecordset::TipoSnapshot);
        if (scadenze.Vuoto(k)) {
            // Computed rows: the euro amounts are the amounts, no payment type of their own.
            for (qint16 i = 1; i <= motore.miScadNum; ++i) {
                EXPECT_EQ(motore.mdScadImporto[i], motore.mdScadImportoEuro[i]) << numRif;
                EXPECT_EQ(QString(), motore.msScadPagTipo[i]) << numRif;
                EXPECT_EQ(u"S"_s, motore.msScadStDatRifPag[i]) << numRif;
            }
        } else {
            // With stored rows there are as many due dates as rows, compared one to one; i counts
            // from 1 like the engine's arrays.
            EXPECT_EQ(scadenze.NumRecord(k), motore.miScadNum) << numRif;
            qint16 i = 1;
            for (scadenze.PrimoRecord(k); !scadenze.FineRecord(k); scadenze.Successivo(k), ++i) {
                // Stops before reading past miScadNum when the engine holds fewer due dates than
                // there are rows.
                ASSERT_LE(i, motore.miScadNum);
                EXPECT_EQ(scadenze.Valore(k, u"DataScad"_s).toDate(), motore.mtScadData[i]);
                EXPECT_EQ(scadenze.Valore(k, u"ImportoEuro"_s).toDouble(),
                          motore.mdScadImportoEuro[i])
                    << numRif << "/" << i;
                EXPECT_EQ(scadenze.Valore(k, u"PagTipo"_s).toText(), motore.msScadPagTipo[i]);
                EXPECT_EQ(scadenze.Valore(k, u"PagTipi.FETipPag"_s).toText(),
                          motore.msScadFETipPag[i]);
                EXPECT_EQ(scadenze.Valore(k, u"PagTipi.AFeTipPag"_s).toText(),
                          motore.msScadAFeTipPag[i]);
                EXPECT_EQ(scadenze.Valore(k, u"StDatRifPag"_s).toText(),
                          motore.msScadStDatRifPag[i]);
            }
        }
        scadenze.Chiudi(k);
    }
}

TEST_F(ElabCampiTestaDemoTest, WithoutStoredDueDatesTheTermsSplitTheAmountToPay)
{
    // Without invoice 4's stored due dates, carica has to compute them from the payment terms.
    db.Esegui(Programma().sIdDbAzienda, u"DELETE FROM FatScadenze WHERE NumRif = 4"_s);
    carica(4);
    // Three instalments from the print date 2026-03-31: the first on April 30 and the third on
    // June 30, adding up to the total to pay within 1e-9.
    ASSERT_EQ(3, motore.miScadNum);
    EXPECT_EQ(QDate(2026, 4, 30), motore.mtScadData[1].date());
    EXPECT_EQ(QDate(2026, 6, 30), motore.mtScadData[3].date());
    EXPECT_NEAR(motore.mgCalcPiede().odTotPagare.toDouble(), somma(motore.mdScadImportoEuro), 1e-9);
    // No stamp duty on the instalments: the count is 0 and both stamp slots are zero.
    EXPECT_EQ(0, motore.miNumBolliScad);
    EXPECT_EQ((QList<double>{0.0, 0.0}), motore.mdBolliScad);
    EXPECT_EQ(QDate(2026, 3, 31), motore.mtScadDataIniz.date());

    // Under split payment the VAT is left out of the due dates.
    motore.mbSplitPayment = true;
    // carica runs again so the header is rebuilt with split payment on; the positive VAT makes the
    // two totals differ, so the check can tell the cases apart.
    carica(4);
    const double pagare = motore.mgCalcPiede().odTotPagare.toDouble();
    const double iva = motore.mgCalcPiede().odTotIva.toDouble();
    EXPECT_GT(iva, 0.0);
    EXPECT_NEAR(pagare - iva, somma(motore.mdScadImportoEuro), 1e-9);
}

TEST_F(ScaFatDemoTest, TheFinalRunAtTheEndOfMarchWritesADocumentForTheHubForEachInvoice)
{
    motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
    motore.oiVersione = 2;
    // With obFaiLog the run writes to osFileLog one CRLF-ended line per invoice, which are counted
    // at the end.
    motore.obFaiLog = true;
    motore.osFileLog = cartella.filePath(u"estrazione.log"_s);
    motore.AvviaStampa();

    EXPECT_EQ(QString(), motore.msErrori);
    const QDir uscita(cartella.filePath(u"uscita"_s));
    const QStringList hub = uscita.entryList({u"*.hub"_s}, QDir::Files, QDir::Name);
    // Nineteen hub documents, one for each of numbers 4 to 22, and no file with the .xht or .err
    // extension.
    EXPECT_EQ(19, hub.size()) << hub.join(u' ').toStdString();
    EXPECT_TRUE(uscita.entryList({u"*.xht"_s, u"*.err"_s}, QDir::Files).isEmpty());
    for (const QString &nome : hub) {
        QFile f(uscita.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString documento = QString::fromUtf8(QByteArray::fromBase64(f.readAll()));
        // Each decoded document must pass the FatturaPA schema check.
        SC_EXPECT_FATTURAPA_VALIDA(documento);
        // Each IBAN is one of the demo's banks', whole.
        QRegularExpressionMatchIterator iban =
            QRegularExpression(u"<IBAN>([^<]*)</IBAN>"_s).globalMatch(documento);
        while (iban.hasNext()) {
            const QString valore = iban.next().captured(1);
            EXPECT_TRUE(
                (QStringList{u"IT37N0894011100000000012345"_s, u"IT59X0569611200000000045678"_s,
                             u"IT33O0889953030000000078901"_s, u"IT57P0851411102000000067890"_s})
                    .contains(valore))
                << nome.toStdString() << ": " << valore.toStdString();
        }
    }

    // Numbers 4 to 21 on prefix "A", as the counters give them, the self-billing invoice the
    // first of its own prefix "AF", and no lock left.
    GestRecordset rs;
    // The LEFT JOIN keeps an invoice that got no FatTestFE row; it would then show "-" and fail
    // the comparison.
    const QString k = rs.Apri(db, QString(), QString(),
                              u"SELECT FatTest.NumRif, FatTest.NumDoc, FatTest.PreDoc, "
                              "FatTest.Stato, FatTestFE.FEHubInvio, FatTestFE.FEFileXML FROM "
                              "FatTest LEFT JOIN FatTestFE ON FatTestFE.Anno = FatTest.Anno AND "
                              "FatTestFE.NumRif = FatTest.NumRif WHERE FatTest.NumRif >= 4 ORDER "
                              "BY FatTest.NumRif"_s,
                              false, GestRecordset::TipoSnapshot);
    QStringList righe;
    // Each row reads "NumRif PreDocNumDoc StatoFEHubInvio hub-or-dash"; Stato and FEHubInvio are
    // joined with no space, so "SA" in the expected lines is their two values together.
    for (rs.PrimoRecord(k); !rs.FineRecord(k); rs.Successivo(k))
        righe.append(rs.Valore(k, u"NumRif"_s).toText() + u" "_s
                     + rs.Valore(k, u"PreDoc"_s).toText() + rs.Valore(k, u"NumDoc"_s).toText()
                     + u" "_s + rs.Valore(k, u"Stato"_s).toText()
                     + rs.Valore(k, u"FEHubInvio"_s).toText() + u" "_s
                     + (hub.contains(rs.Valore(k, u"FEFileXML"_s).toText()) ? u"hub"_s : u"-"_s));
    rs.Chiudi(k);
    QStringList attese;
    // Reference n gets document n on prefix A, so n = 4 gives "4 A4 SA hub"; invoice 22, the
    // self-billing one, is AF1.
    for (int n = 4; n <= 21; ++n)
        attese.append(QString::number(n) + u" A"_s + QString::number(n) + u" SA hub"_s);
    attese.append(u"22 AF1 SA hub"_s);
    EXPECT_EQ(attese, righe);
    GestRecordset lock;
    const QString l = lock.Apri(db, QString(), QString(), u"SELECT * FROM LockGest"_s, false,
                                GestRecordset::TipoSnapshot);
    // Every lock the run took has been released.
    EXPECT_TRUE(lock.Vuoto(l));
    lock.Chiudi(l);

    // One line an invoice; the posting adds no warning.
    QFile log(motore.osFileLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(log.readAll());
    // Nineteen CRLF endings: one line per invoice and no extra line.
    EXPECT_EQ(19, testo.count(u"\r\n"_s));
    EXPECT_FALSE(testo.contains(u"Movimento di magazzino"_s)) << testo.toStdString();
}

// The stamp duty that an invoice's footer charges reaches its document as a virtual stamp with
// its amount; no other document declares one.
TEST_F(ScaFatDemoTest, EveryDocumentWhoseFooterChargesTheStampDeclaresItAsVirtual)
{
    // Runs the final extraction once, then checks each of its documents against the footer
    // computed again for the same invoice.
    const QMap<int, QString> documenti = documentiDellaCorsa();
    int conBollo = 0;
    for (auto d = documenti.cbegin(); d != documenti.cend(); ++d) {
        const qint32 numRif = d.key();
        const QString &documento = d.value();
        SCOPED_TRACE(numRif);
        scCalcPiedeFat piede;
        // CalcPiedeFat recomputes the 2026 footer apart from the document; it must report no error
        // before its totals are compared.
        piede.CalcPiedeFat(2026, numRif, false, -1);
        ASSERT_EQ(0, piede.oiNumErrori) << piede.osErrori.toStdString();
        SC_EXPECT_FATTURAPA_VALIDA(documento);

        // Requires the three elements in this order with only whitespace between the tags; the
        // captured amount is compared as Currency, so its decimal format does not matter.
        const QRegularExpressionMatch bollo =
            QRegularExpression(u"<DatiBollo>\\s*<BolloVirtuale>SI</BolloVirtuale>\\s*"
                               "<ImportoBollo>([0-9.]+)</ImportoBollo>\\s*</DatiBollo>"_s)
                .match(documento);
        if (piede.odTotBolli > Currency()) {
            ++conBollo;
            ASSERT_TRUE(bollo.hasMatch()) << documento.toStdString();
            EXPECT_EQ(piede.odTotBolli, Currency::fromDouble(bollo.captured(1).toDouble()));
        } else {
            // Without a stamp charge the document has no DatiBollo block at all.
            EXPECT_FALSE(documento.contains(u"DatiBollo"_s));
        }
    }
    EXPECT_EQ(19, documenti.size());
    // Exactly one of the nineteen invoices charges stamp duty.
    EXPECT_EQ(1, conBollo);
}

namespace {

/// The text of the first element of a document's part, empty when it has none.
QString elemento(const QString &testo, const QString &nome)
{
    // Takes the first match anywhere in testo; [^<]* matches text content only, so an element
    // holding child elements gives empty. nome enters the pattern unescaped.
    return QRegularExpression(u"<"_s + nome + u">([^<]*)</"_s + nome + u">"_s)
        .match(testo)
        .captured(1);
}

/// A block of a document, from its opening to its closing tag, empty when it has none.
QString blocco(const QString &documento, const QString &nome)
{
    // The slice runs from the first opening tag up to the first closing tag, which it leaves out;
    // a missing closing tag gives -1, caught by fine < inizio.
    const qsizetype inizio = documento.indexOf(u"<"_s + nome + u">"_s);
    const qsizetype fine = documento.indexOf(u"</"_s + nome + u">"_s);
    return inizio < 0 || fine < inizio ? QString() : documento.mid(inizio, fine - inizio);
}

} // namespace

// A withholding and a professional's pension fund belong to the professional who sells: the
// one document carrying them is the self-billing invoice that the company, the buyer, issues on
// behalf of the engineer; the contribution is not itself subject to the withholding, which is
// 20 % of his fee alone. Wherever the company sells, no withholding and no pension fund.
TEST_F(ScaFatDemoTest, OnlyTheProfessionalsSelfBillingInvoiceWithholdsAndChargesAPensionFund)
{
    const QString partIvaDitta = u"03125460166"_s;
    const QString partIvaFerri = u"03987650169"_s;
    const QMap<int, QString> documenti = documentiDellaCorsa();
    ASSERT_EQ(19, documenti.size());
    QList<int> conRitenuta;
    for (auto d = documenti.cbegin(); d != documenti.cend(); ++d) {
        const int numRif = d.key();
        const QString &documento = d.value();
        SCOPED_TRACE(numRif);
        // The seller and buyer blocks are searched separately, because both contain an IdCodice.
        const QString cedente = blocco(documento, u"CedentePrestatore"_s);
        const QString cessionario = blocco(documento, u"CessionarioCommittente"_s);
        const bool ritenuta = documento.contains(u"<DatiRitenuta>"_s);
        const bool cassa = documento.contains(u"<DatiCassaPrevidenziale>"_s);
        // The withholding and the pension fund appear together or not at all.
        EXPECT_EQ(ritenuta, cassa);
        if (!ritenuta && !cassa) {
            // Without them the company itself is the seller, and no line is marked for
            // withholding.
            EXPECT_EQ(partIvaDitta, elemento(cedente, u"IdCodice"_s));
            EXPECT_FALSE(documento.contains(u"<Ritenuta>"_s));
            continue;
        }
        conRitenuta.append(numRif);
        EXPECT_EQ(partIvaFerri, elemento(cedente, u"IdCodice"_s));
        EXPECT_EQ(u"RF01"_s, elemento(cedente, u"RegimeFiscale"_s));
        EXPECT_EQ(partIvaDitta, elemento(cessionario, u"IdCodice"_s));
        // "CC" marks the buyer as the issuer; no third-party intermediary block appears.
        EXPECT_EQ(u"CC"_s, elemento(documento, u"SoggettoEmittente"_s));
        EXPECT_FALSE(documento.contains(u"<TerzoIntermediarioOSoggettoEmittente>"_s));
        EXPECT_EQ(u"TD01"_s, elemento(documento, u"TipoDocumento"_s));
        const QString datiRitenuta = blocco(documento, u"DatiRitenuta"_s);
        EXPECT_EQ(u"RT01"_s, elemento(datiRitenuta, u"TipoRitenuta"_s));
        // Worked numbers: the fee is 840.00 (ImponibileCassa); 20 % of it, 168.00, is withheld;
        // the 4 % fund is 33.60 and is not itself withheld; the total 1065.79 less the 168.00
        // withheld gives the payment 897.79.
        EXPECT_EQ(u"168.00"_s, elemento(datiRitenuta, u"ImportoRitenuta"_s));
        EXPECT_EQ(u"20.00"_s, elemento(datiRitenuta, u"AliquotaRitenuta"_s));
        EXPECT_EQ(u"A"_s, elemento(datiRitenuta, u"CausalePagamento"_s));
        const QString datiCassa = blocco(documento, u"DatiCassaPrevidenziale"_s);
        EXPECT_EQ(u"TC04"_s, elemento(datiCassa, u"TipoCassa"_s));
        EXPECT_EQ(u"4.00"_s, elemento(datiCassa, u"AlCassa"_s));
        EXPECT_EQ(u"33.60"_s, elemento(datiCassa, u"ImportoContributoCassa"_s));
        EXPECT_EQ(u"840.00"_s, elemento(datiCassa, u"ImponibileCassa"_s));
        // The fund block carries no Ritenuta element, while the detail lines carry Ritenuta SI.
        EXPECT_EQ(QString(), elemento(datiCassa, u"Ritenuta"_s));
        EXPECT_EQ(u"SI"_s, elemento(blocco(documento, u"DettaglioLinee"_s), u"Ritenuta"_s));
        EXPECT_EQ(u"1065.79"_s, elemento(documento, u"ImportoTotaleDocumento"_s));
        EXPECT_EQ(u"897.79"_s, elemento(documento, u"ImportoPagamento"_s));
    }
    // Only invoice 22, the self-billing one, carries them.
    EXPECT_EQ(QList<int>{22}, conRitenuta);
}

// A credit note names the invoice it corrects as that invoice's own document numbers it, the
// prefix after the number: extracted together, the reference is the invoice's Numero and Data.
TEST_F(ScaFatDemoTest, ACreditNoteNamesItsInvoiceAsTheInvoicesOwnDocumentNumbersIt)
{
    // The final run first handles invoices 4 to 22; a type 2 run over 1 to 20 then gives documents
    // for invoices 1 and 2 too, which the final selection left out.
    documentiDellaCorsa();
    motore.oiTipoSta = 2;
    motore.olNumRifDa = 1;
    motore.olNumRifA = 20;
    motore.AvviaStampa();
    ASSERT_EQ(QString(), motore.msErrori);

    const QDir uscita(cartella.filePath(u"uscita"_s));
    // Reads an invoice's document through its FEFileXML name in "uscita", decoded from base64.
    const auto documento = [&](int numRif) {
        GestRecordset rs;
        const QString k = rs.Apri(
            db, QString(), QString(),
            u"SELECT FEFileXML FROM FatTestFE WHERE Anno = 2026 AND NumRif = %1"_s.arg(numRif),
            false, GestRecordset::TipoSnapshot);
        QFile f(uscita.filePath(rs.Valore(k, u"FEFileXML"_s).toText()));
        rs.Chiudi(k);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QString::fromUtf8(QByteArray::fromBase64(f.readAll()));
    };
    // Pairs of invoice and credit note: note 9 corrects invoice 1, and note 20 corrects invoice 2.
    for (const auto &[fattura, nota] : {std::pair{1, 9}, std::pair{2, 20}}) {
        SCOPED_TRACE(nota);
        const QString generali = blocco(documento(fattura), u"DatiGeneraliDocumento"_s);
        const QString collegata = blocco(documento(nota), u"DatiFattureCollegate"_s);
        ASSERT_FALSE(collegata.isEmpty());
        // The invoice's Numero is its number followed by its prefix ("1/A"); the note's
        // IdDocumento and Data must equal the invoice's Numero and Data.
        EXPECT_EQ(QString::number(fattura) + u"/A"_s, elemento(generali, u"Numero"_s));
        EXPECT_EQ(elemento(generali, u"Numero"_s), elemento(collegata, u"IdDocumento"_s));
        EXPECT_EQ(elemento(generali, u"Data"_s), elemento(collegata, u"Data"_s));
    }
}
