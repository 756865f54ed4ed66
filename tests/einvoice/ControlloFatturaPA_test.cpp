// The check of FatturaPA documents: schema and content rules of the Exchange System.

#include "einvoice/ControlloFatturaPA.h"
#include "support/SchemaFatturaPA.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using sc_test::DocumentoConBlocco;
using sc_test::DocumentoFisso;
using sc_test::PostoBlocco;

namespace {

/// The fixed document with its goods and services (lines and summaries) replaced.
QString controlloConBeni(const QString &psBeni)
{
    // The second argument names the element of the fixed document that the new block takes the
    // place of. Wrapping the fragment in DatiBeniServizi lets each case pass only its lines and
    // summaries.
    return DocumentoConBlocco(u"<DatiBeniServizi>"_s + psBeni + u"</DatiBeniServizi>"_s,
                              u"DatiBeniServizi"_s);
}

/// One document line; psDopoPrezzo goes between the unit and the total price (discounts),
/// psFine after the rate (withholding, nature).
QString controlloLinea(int pNumero, const QString &psQuantita, const QString &psUnitario,
                       const QString &psTotale, const QString &psAliquota,
                       const QString &psDopoPrezzo = {}, const QString &psFine = {})
{
    // An empty quantity leaves out the Quantita element altogether. The cases built with no
    // quantity pass when the unit price equals the total, as in linea100 below.
    QString quantita =
        psQuantita.isEmpty() ? QString() : u"<Quantita>"_s + psQuantita + u"</Quantita>"_s;
    return u"<DettaglioLinee><NumeroLinea>%1</NumeroLinea><Descrizione>Vite</Descrizione>"_s.arg(
               pNumero)
           + quantita + u"<PrezzoUnitario>"_s + psUnitario + u"</PrezzoUnitario>"_s + psDopoPrezzo
           + u"<PrezzoTotale>"_s + psTotale + u"</PrezzoTotale><AliquotaIVA>"_s + psAliquota
           + u"</AliquotaIVA>"_s + psFine + u"</DettaglioLinee>"_s;
}

/// One VAT summary; psNatura empty for none.
QString controlloRiepilogo(const QString &psAliquota, const QString &psImponibile,
                           const QString &psImposta, const QString &psNatura = {},
                           const QString &psEsigibilita = u"I"_s,
                           const QString &psArrotondamento = {})
{
    // The optional elements go in their schema positions: Natura and Arrotondamento before the
    // taxable amount, EsigibilitaIVA last. An empty argument drops the element, so passing {} for
    // psEsigibilita gives a summary without it rather than the default "I".
    return u"<DatiRiepilogo><AliquotaIVA>"_s + psAliquota + u"</AliquotaIVA>"_s
           + (psNatura.isEmpty() ? QString() : u"<Natura>"_s + psNatura + u"</Natura>"_s)
           + (psArrotondamento.isEmpty()
                  ? QString()
                  : u"<Arrotondamento>"_s + psArrotondamento + u"</Arrotondamento>"_s)
           + u"<ImponibileImporto>"_s + psImponibile + u"</ImponibileImporto><Imposta>"_s
           + psImposta + u"</Imposta>"_s
           + (psEsigibilita.isEmpty()
                  ? QString()
                  : u"<EsigibilitaIVA>"_s + psEsigibilita + u"</EsigibilitaIVA>"_s)
           + u"</DatiRiepilogo>"_s;
}

// Builds a discount (SC) or surcharge (MG) of a line or of the document. When both the percentage
// and the amount are empty, only Tipo remains. The 00437 and 00438 cases still write that bare
// element by hand.
QString controlloSconto(const QString &psTipo, const QString &psPercentuale,
                        const QString &psImporto = {})
{
    return u"<ScontoMaggiorazione><Tipo>"_s + psTipo + u"</Tipo>"_s
           + (psPercentuale.isEmpty() ? QString()
                                      : u"<Percentuale>"_s + psPercentuale + u"</Percentuale>"_s)
           + (psImporto.isEmpty() ? QString() : u"<Importo>"_s + psImporto + u"</Importo>"_s)
           + u"</ScontoMaggiorazione>"_s;
}

QString controlloCassa(const QString &psAliquota, const QString &psRitenuta,
                       const QString &psNatura = {})
{
    // The contribution is fixed at 4.00, which is 4% of a 100.00 base. At rate 22.00 it lifts the
    // 22% taxable amount from 100.00 to 104.00, which is why the contribution cases pair it with a
    // 104.00 summary.
    return u"<DatiCassaPrevidenziale><TipoCassa>TC22</TipoCassa><AlCassa>4.00</AlCassa>"
           "<ImportoContributoCassa>4.00</ImportoContributoCassa>"
           "<ImponibileCassa>100.00</ImponibileCassa><AliquotaIVA>"_s
           + psAliquota + u"</AliquotaIVA>"_s
           + (psRitenuta.isEmpty() ? QString() : u"<Ritenuta>"_s + psRitenuta + u"</Ritenuta>"_s)
           + (psNatura.isEmpty() ? QString() : u"<Natura>"_s + psNatura + u"</Natura>"_s)
           + u"</DatiCassaPrevidenziale>"_s;
}

/// The document with a block put after the document number (withholding, contributions,
/// discounts of the document) and its goods and services replaced.
QString controlloConGenerali(const QString &psDopoNumero, const QString &psBeni)
{
    // Builds the goods-and-services part first, so the number element below is still the one from
    // the fixed document.
    QString documento = controlloConBeni(psBeni);
    const QString numero = u"<Numero>15</Numero>"_s;
    // The block goes straight after Numero, where the schema accepts DatiRitenuta,
    // DatiCassaPrevidenziale, ScontoMaggiorazione and the rest, as the "element out of place"
    // message lists. If the fixed number ever changed, replace would match nothing and the block
    // would be silently lost.
    documento.replace(numero, numero + psDopoNumero);
    return documento;
}

QString controlloSostituito(const QString &psDa, const QString &psA)
{
    QString documento = DocumentoFisso();
    // A psDa that does not occur would leave the fixed, valid document untouched and make a case
    // pass or fail for the wrong reason. This check makes that show up as its own failure.
    EXPECT_TRUE(documento.contains(psDa)) << psDa.toStdString();
    // Every occurrence is replaced, not just the first. Callers pick fragments long enough, such
    // as "<CodiceDestinatario>0000000<", to hit only the intended element.
    return documento.replace(psDa, psA);
}

// The codes are joined with single spaces in the order they were found. An empty list gives "",
// which is how a case says the document is valid.
QString controlloCodici(const QList<ProblemaFatturaPA> &problemi)
{
    QStringList codici;
    for (const ProblemaFatturaPA &p : problemi)
        codici += p.codice;
    return codici.join(u' ');
}

// A document-level withholding: 20.00 at 20% of the 100.00 line. It supplies the withholding data
// that lines or contributions marked Ritenuta SI need.
const QString RitenutaDoc = u"<DatiRitenuta><TipoRitenuta>RT02</TipoRitenuta>"
                            "<ImportoRitenuta>20.00</ImportoRitenuta>"
                            "<AliquotaRitenuta>20.00</AliquotaRitenuta>"
                            "<CausalePagamento>A</CausalePagamento></DatiRitenuta>"_s;
// With this buyer VAT number a TD01 document gives 00471 and a TD27 one passes. The cases
// therefore treat it as the seller's own number. The tax code is put back so the replacement
// removes only what it means to.
const QString BuyerIva = u"<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>05678901234</IdCodice>"
                         "</IdFiscaleIVA><CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s;
// A VAT number other than the one above; with it a TD27 document gives 00472.
const QString BuyerAltraIva = u"<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>09876543210</IdCodice>"
                              "</IdFiscaleIVA><CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s;

// A third party with its own VAT identity. The cases put it after CessionarioCommittente together
// with a SoggettoEmittente code.
const QString TerzoEmittente =
    u"<TerzoIntermediarioOSoggettoEmittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
    "<IdCodice>01234567890</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Intermediario Srl"
    "</Denominazione></Anagrafica></DatiAnagrafici></TerzoIntermediarioOSoggettoEmittente>"_s;

// One row of the table-driven test: a name for SCOPED_TRACE, the document, and the exact codes
// expected.
struct CasoControllo
{
    const char *nome;
    QString documento;
    QString codici; ///< the codes found, in order, space-separated; "" for a valid document
    // Compared only when some problem is found. It stays 0 for rules that concern the whole
    // document rather than a numbered line.
    int riga = 0;   ///< the line of the first problem
};

TEST(ControlloFatturaPA, TheFixedDocumentPasses)
{
    // controlla runs the schema check as well as the content rules. The "schema" codes it returns
    // in the cases below show this, so a clean result here means both passed.
    const QList<ProblemaFatturaPA> problemi = ControlloFatturaPA::controlla(DocumentoFisso());

    EXPECT_TRUE(problemi.isEmpty()) << ControlloFatturaPA::testo(problemi).toStdString();
}

TEST(ControlloFatturaPA, EachBrokenRuleIsCaughtWithItsCode)
{
    // riep22 and linea100 match each other: 22% of 100.00 is 22.00. Most cases change just one
    // side of this pair to break a single rule.
    const QString riep22 = controlloRiepilogo(u"22.00"_s, u"100.00"_s, u"22.00"_s);
    // No quantity, so the total must equal the unit price.
    const QString linea100 = controlloLinea(1, {}, u"100.00"_s, u"100.00"_s, u"22.00"_s);
    // A zero-rate summary with nature N2.2, for cases whose lines carry no tax.
    const QString zeroN22 = controlloRiepilogo(u"0.00"_s, u"100.00"_s, u"0.00"_s, u"N2.2"_s);
    // Worked numbers: 3 × 185.7567 = 557.2701, about 557.27 against 557.08, so 00423. Discounts
    // apply in order: 100 less 10% is 90, less 5 is 85, times 2 is 170. Applied the other way, 95
    // less 10% gives 85.50, times 2 is 171, so 00423. Tax: 22% of 100.05 is 22.011, so 22.00 is
    // one cent off and passes. The taxable amount may differ from the lines by up to 1.00: 101.00
    // passes, 101.01 gives 00422.
    const QList<CasoControllo> casi{
        {"total price is not quantity times unit price",
         controlloConBeni(controlloLinea(1, u"3.00"_s, u"185.7567"_s, u"557.08"_s, u"22.00"_s)
                          + controlloRiepilogo(u"22.00"_s, u"557.08"_s, u"122.56"_s)),
         u"00423"_s, 1},
        {"total price a cent off is within tolerance",
         controlloConBeni(controlloLinea(1, {}, u"100.00"_s, u"100.01"_s, u"22.00"_s) + riep22),
         u""_s},
        {"total price two cents off",
         controlloConBeni(controlloLinea(1, {}, u"100.00"_s, u"100.02"_s, u"22.00"_s) + riep22),
         u"00423"_s, 1},
        {"percentage then amount discount, in order, times the quantity",
         controlloConBeni(controlloLinea(2, u"2.00"_s, u"100.00"_s, u"170.00"_s, u"22.00"_s,
                                         controlloSconto(u"SC"_s, u"10.00"_s)
                                             + controlloSconto(u"SC"_s, {}, u"5.00"_s))
                          + controlloRiepilogo(u"22.00"_s, u"170.00"_s, u"37.40"_s)),
         u""_s},
        {"discounts applied in the other order",
         controlloConBeni(controlloLinea(2, u"2.00"_s, u"100.00"_s, u"171.00"_s, u"22.00"_s,
                                         controlloSconto(u"SC"_s, u"10.00"_s)
                                             + controlloSconto(u"SC"_s, {}, u"5.00"_s))
                          + controlloRiepilogo(u"22.00"_s, u"171.00"_s, u"37.62"_s)),
         u"00423"_s, 2},
        {"surcharge raises the price",
         controlloConBeni(controlloLinea(1, {}, u"100.00"_s, u"105.00"_s, u"22.00"_s,
                                         controlloSconto(u"MG"_s, u"5.00"_s))
                          + controlloRiepilogo(u"22.00"_s, u"105.00"_s, u"23.10"_s)),
         u""_s},
        {"negative prices of a credit line",
         controlloConBeni(controlloLinea(1, u"3.00"_s, u"-10.00"_s, u"-30.00"_s, u"22.00"_s)
                          + controlloRiepilogo(u"22.00"_s, u"-30.00"_s, u"-6.60"_s)),
         u""_s},
        {"negative total a cent too high",
         controlloConBeni(controlloLinea(1, u"3.00"_s, u"-10.00"_s, u"-29.98"_s, u"22.00"_s)
                          + controlloRiepilogo(u"22.00"_s, u"-29.98"_s, u"-6.60"_s)),
         u"00423"_s, 1},
        {"unit price of eight decimals",
         controlloConBeni(controlloLinea(1, u"3.00000000"_s, u"1.16666667"_s, u"3.50"_s, u"22.00"_s)
                          + controlloRiepilogo(u"22.00"_s, u"3.50"_s, u"0.77"_s)),
         u""_s},
        {"tax two cents off",
         controlloConBeni(linea100 + controlloRiepilogo(u"22.00"_s, u"100.00"_s, u"22.02"_s)),
         u"00421"_s},
        {"tax rounded half up, a cent off within tolerance",
         controlloConBeni(controlloLinea(1, {}, u"100.05"_s, u"100.05"_s, u"22.00"_s)
                          + controlloRiepilogo(u"22.00"_s, u"100.05"_s, u"22.00"_s)),
         u""_s},
        {"taxable amount more than a euro from the lines",
         controlloConBeni(linea100 + controlloRiepilogo(u"22.00"_s, u"101.01"_s, u"22.22"_s)),
         u"00422"_s},
        {"taxable amount a euro from the lines is within tolerance",
         controlloConBeni(linea100 + controlloRiepilogo(u"22.00"_s, u"101.00"_s, u"22.22"_s)),
         u""_s},
        {"rounding of the summary counts in the taxable amount",
         controlloConBeni(
             linea100
             + controlloRiepilogo(u"22.00"_s, u"101.50"_s, u"22.33"_s, {}, u"I"_s, u"1.50"_s)),
         u""_s},
        {"taxable amount summed over the summaries of one rate",
         controlloConBeni(controlloLinea(1, {}, u"100.00"_s, u"100.00"_s, u"0.00"_s, {},
                                         u"<Natura>N2.2</Natura>"_s)
                          + controlloLinea(2, {}, u"50.00"_s, u"50.00"_s, u"0.00"_s, {},
                                           u"<Natura>N4</Natura>"_s)
                          + zeroN22
                          + controlloRiepilogo(u"0.00"_s, u"50.00"_s, u"0.00"_s, u"N4"_s)),
         u""_s},
        {"line of zero rate without nature",
         controlloConBeni(controlloLinea(3, {}, u"100.00"_s, u"100.00"_s, u"0.00"_s) + zeroN22),
         u"00400"_s, 3},
        {"line with a rate and a nature",
         controlloConBeni(controlloLinea(1, {}, u"100.00"_s, u"100.00"_s, u"22.00"_s, {},
                                         u"<Natura>N2.2</Natura>"_s)
                          + riep22),
         u"00401"_s, 1},
        {"summary of zero rate without nature",
         controlloConBeni(controlloLinea(1, {}, u"100.00"_s, u"100.00"_s, u"0.00"_s, {},
                                         u"<Natura>N2.2</Natura>"_s)
                          + controlloRiepilogo(u"0.00"_s, u"100.00"_s, u"0.00"_s)),
         u"00429"_s},
        {"summary with a rate and a nature",
         controlloConBeni(linea100
                          + controlloRiepilogo(u"22.00"_s, u"100.00"_s, u"22.00"_s, u"N2.2"_s)),
         u"00430"_s},
        {"reverse charge with split payment",
         controlloConBeni(
             controlloLinea(1, {}, u"100.00"_s, u"100.00"_s, u"0.00"_s, {},
                            u"<Natura>N6.1</Natura>"_s)
             + controlloRiepilogo(u"0.00"_s, u"100.00"_s, u"0.00"_s, u"N6.1"_s, u"S"_s)),
         u"00420"_s},
        {"rate of a line without summary",
         controlloConBeni(linea100 + controlloLinea(2, {}, u"10.00"_s, u"10.00"_s, u"10.00"_s)
                          + riep22),
         u"00419"_s, 2},
        {"line subject to withholding without withholding data",
         controlloConBeni(controlloLinea(4, {}, u"100.00"_s, u"100.00"_s, u"22.00"_s, {},
                                         u"<Ritenuta>SI</Ritenuta>"_s)
                          + riep22),
         u"00411"_s, 4},
        {"line subject to withholding with its data",
         controlloConGenerali(RitenutaDoc,
                              controlloLinea(1, {}, u"100.00"_s, u"100.00"_s, u"22.00"_s, {},
                                             u"<Ritenuta>SI</Ritenuta>"_s)
                                  + riep22),
         u""_s},
        {"contribution subject to withholding without withholding data",
         controlloConGenerali(controlloCassa(u"22.00"_s, u"SI"_s),
                              linea100 + controlloRiepilogo(u"22.00"_s, u"104.00"_s, u"22.88"_s)),
         u"00415"_s},
        {"contribution counts in the taxable amount",
         controlloConGenerali(RitenutaDoc + controlloCassa(u"22.00"_s, u"SI"_s), linea100 + riep22),
         u"00422"_s},
        {"rate of the only contribution without summary",
         controlloConGenerali(controlloCassa(u"10.00"_s, {}), linea100 + riep22), u"00419"_s},
        {"contribution of zero rate without nature",
         controlloConGenerali(controlloCassa(u"0.00"_s, {}),
                              linea100 + riep22
                                  + controlloRiepilogo(u"0.00"_s, u"4.00"_s, u"0.00"_s, u"N2.2"_s)),
         u"00413"_s},
        {"contribution with a rate and a nature",
         controlloConGenerali(controlloCassa(u"22.00"_s, {}, u"N2.2"_s),
                              linea100 + controlloRiepilogo(u"22.00"_s, u"104.00"_s, u"22.88"_s)),
         u"00414"_s},
        {"discount of the document without percentage or amount",
         controlloConGenerali(u"<ScontoMaggiorazione><Tipo>SC</Tipo></ScontoMaggiorazione>"_s,
                              linea100 + riep22),
         u"00437"_s},
        {"discount of a line without percentage or amount",
         controlloConBeni(controlloLinea(1, {}, u"100.00"_s, u"100.00"_s, u"22.00"_s,
                                         u"<ScontoMaggiorazione><Tipo>SC</Tipo>"
                                         "</ScontoMaggiorazione>"_s)
                          + riep22),
         u"00438"_s, 1},
        {"six-character recipient code in a private document",
         controlloSostituito(u"<CodiceDestinatario>0000000<"_s, u"<CodiceDestinatario>ABC123<"_s),
         u"00427"_s},
        {"seven-character recipient code in a public administration document",
         controlloSostituito(u"FPR12"_s, u"FPA12"_s), u"00427"_s},
        {"certified mail with a recipient code",
         controlloSostituito(u"<CodiceDestinatario>0000000</CodiceDestinatario>"_s,
                             u"<CodiceDestinatario>ABC1234</CodiceDestinatario>"
                             "<PECDestinatario>fatture@pec.it</PECDestinatario>"_s),
         u"00426"_s},
        {"certified mail with the code 0000000",
         DocumentoConBlocco(u"<PECDestinatario>fatture@pec.it</PECDestinatario>"_s,
                            u"CodiceDestinatario"_s, PostoBlocco::Dopo),
         u""_s},
        {"format other than the version",
         controlloSostituito(u"versione=\"FPR12\""_s, u"versione=\"FPA12\""_s), u"00428"_s},
        {"buyer without VAT number or tax code",
         controlloSostituito(u"<CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s, {}), u"00417"_s},
        {"invoice to oneself",
         controlloSostituito(u"<CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s, BuyerIva),
         u"00471"_s},
        {"self-consumption to another party",
         controlloSostituito(u"<CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s, BuyerAltraIva)
             .replace(u"TD01"_s, u"TD27"_s),
         u"00472"_s},
        {"self-consumption to oneself",
         controlloSostituito(u"<CodiceFiscale>RSSMRA80A01F205X</CodiceFiscale>"_s, BuyerIva)
             .replace(u"TD01"_s, u"TD27"_s),
         u""_s},
        {"purchase from abroad with an Italian seller", controlloSostituito(u"TD01"_s, u"TD17"_s),
         u"00473"_s},
        {"purchase from San Marino with an Italian seller",
         controlloSostituito(u"TD01"_s, u"TD28"_s), u"00473"_s},
        {"third party issuing in a document the buyer issues",
         DocumentoConBlocco(TerzoEmittente + u"<SoggettoEmittente>CC</SoggettoEmittente>"_s,
                            u"CessionarioCommittente"_s, PostoBlocco::Dopo),
         u"emittente"_s},
        {"third party issuing for the seller",
         DocumentoConBlocco(TerzoEmittente + u"<SoggettoEmittente>TZ</SoggettoEmittente>"_s,
                            u"CessionarioCommittente"_s, PostoBlocco::Dopo),
         u""_s},
        {"buyer issuing with no third party",
         DocumentoConBlocco(u"<SoggettoEmittente>CC</SoggettoEmittente>"_s,
                            u"CessionarioCommittente"_s, PostoBlocco::Dopo),
         u""_s},
        {"document number without digits",
         controlloSostituito(u"<Numero>15</Numero>"_s, u"<Numero>A/B</Numero>"_s), u"00425"_s},
        {"document without a number breaks the schema",
         controlloSostituito(u"<Numero>15</Numero>"_s, {}), u"schema"_s},
    };
    // Each case is checked on its own. A failing expectation does not stop the loop, so one run
    // reports every broken case.
    for (const CasoControllo &c : casi) {
        // Tags any failure with the case's name, since the rows carry no line numbers of their
        // own.
        SCOPED_TRACE(c.nome);

        const QList<ProblemaFatturaPA> problemi = ControlloFatturaPA::controlla(c.documento);

        // Comparing the joined string checks the count, the order and the codes at once. A
        // document that breaks one rule must not also trip another.
        EXPECT_EQ(c.codici, controlloCodici(problemi))
            << ControlloFatturaPA::testo(problemi).toStdString();
        // The index below is guarded: with no problems there is no first one to read, and the code
        // comparison above has already reported the mismatch.
        if (!problemi.isEmpty()) {
            // Only the first problem's riga is checked. For content rules it is the NumeroLinea of
            // the offending line, not a line of the XML file.
            EXPECT_EQ(c.riga, problemi.first().riga);
        }
    }
}

TEST(ControlloFatturaPA, MessageNamesTheLineTheFieldAndTheValues)
{
    // Line number 3 rather than 1 makes sure riga comes from NumeroLinea.
    const QString documento =
        controlloConBeni(controlloLinea(3, u"3.00"_s, u"185.7567"_s, u"557.08"_s, u"22.00"_s)
                         + controlloRiepilogo(u"22.00"_s, u"557.08"_s, u"122.56"_s));

    const QList<ProblemaFatturaPA> problemi = ControlloFatturaPA::controlla(documento);

    // ASSERT stops the test here, so the indexing below never reads past a list that is too short.
    ASSERT_EQ(1, problemi.size());
    EXPECT_EQ(u"00423"_s, problemi[0].codice);
    EXPECT_EQ(3, problemi[0].riga);
    EXPECT_EQ(u"PrezzoTotale"_s, problemi[0].elemento);
    // The computed value 3 × 185.7567 = 557.2701 is shown rounded to cents, with an Italian
    // decimal comma, before the declared total.
    EXPECT_EQ(u"Riga 3: prezzo unitario per quantità, con sconti e maggiorazioni, diverso dal "
              "prezzo totale (557,27 contro 557,08)"_s,
              problemi[0].messaggio);
}

TEST(ControlloFatturaPA, SchemaViolationsAreEachAProblemNamingTheElement)
{
    const QString documento =
        controlloSostituito(u"<Divisa>EUR</Divisa>"_s, u"<Divisa>EURO</Divisa>"_s);

    const QList<ProblemaFatturaPA> problemi = ControlloFatturaPA::controllaSchema(documento);

    ASSERT_FALSE(problemi.isEmpty());
    EXPECT_EQ(u"schema"_s, problemi[0].codice);
    // The problem names the element the validator stopped at, not its parent.
    EXPECT_EQ(u"Divisa"_s, problemi[0].elemento);
    // Only the prefix is checked; the rest carries the file line and the validator's detail.
    EXPECT_TRUE(problemi[0].messaggio.startsWith(u"Documento non conforme allo schema"_s))
        << problemi[0].messaggio.toStdString();
}

// The validator's messages reach the user in the program's words, one per fault.
TEST(ControlloFatturaPA, SchemaMessagesAreInItalianOncePerFault)
{
    // A local table of cases, checked in turn by the loop below.
    const struct
    {
        const char *nome;
        QString documento;
        // The loop cuts off everything up to and including the first "): ". This field holds only
        // the text after it.
        QString messaggio; ///< after "Documento non conforme allo schema (riga N del file): "
    } casi[] = {
        {"quantity of one decimal",
         controlloConBeni(controlloLinea(1, u"1.5"_s, u"1.00"_s, u"1.50"_s, u"22.00"_s)
                          + controlloRiepilogo(u"22.00"_s, u"1.50"_s, u"0.33"_s)),
         u"elemento Quantita: il valore '1.5' non ha la forma ammessa (cifre, decimali o "
         "caratteri)"_s},
        {"quantity of nine decimals",
         controlloConBeni(controlloLinea(1, u"1.123456789"_s, u"1.00"_s, u"1.12"_s, u"22.00"_s)
                          + controlloRiepilogo(u"22.00"_s, u"1.12"_s, u"0.25"_s)),
         u"elemento Quantita: il valore '1.123456789' non ha la forma ammessa (cifre, decimali "
         "o caratteri)"_s},
        {"amount of thirteen integer digits",
         controlloConBeni(
             controlloLinea(1, u"1.00"_s, u"1234567890123.00"_s, u"1234567890123.00"_s, u"22.00"_s)
             + controlloRiepilogo(u"22.00"_s, u"1234567890123.00"_s, u"271604935827.06"_s)),
         u"elemento PrezzoUnitario: il valore '1234567890123.00' non ha la forma ammessa (cifre, "
         "decimali o caratteri)"_s},
        {"unknown document kind",
         controlloSostituito(u"<TipoDocumento>TD01<"_s, u"<TipoDocumento>TD99<"_s),
         u"elemento TipoDocumento: il valore 'TD99' non è tra i codici ammessi"_s},
        {"element out of place",
         controlloSostituito(u"<Numero>15</Numero>"_s,
                             u"<Numero>15</Numero><Divisa>EUR</Divisa>"_s),
         u"elemento Divisa non previsto in questo punto (atteso: DatiRitenuta, DatiBollo, "
         "DatiCassaPrevidenziale, ScontoMaggiorazione, ImportoTotaleDocumento, Arrotondamento, "
         "Causale, Art73)"_s},
        {"missing number", controlloSostituito(u"<Numero>15</Numero>"_s, {}),
         u"elemento DatiGeneraliDocumento: manca un elemento obbligatorio (atteso: Numero)"_s},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const QList<ProblemaFatturaPA> problemi = ControlloFatturaPA::controllaSchema(c.documento);
        ASSERT_FALSE(problemi.isEmpty());
        const QString &m = problemi[0].messaggio;
        // indexOf finds the end of "(riga N del file)", and 3 skips the three characters of "): ".
        // If the marker were missing, indexOf gives -1, the slice starts at 2, and the comparison
        // fails visibly.
        EXPECT_EQ(c.messaggio, m.mid(m.indexOf(u"): "_s) + 3)) << m.toStdString();
        // Each element once, none in the validator's own words.
        QStringList elementi;
        for (const ProblemaFatturaPA &p : problemi) {
            // Any text the validator wrote in its own words, starting with "Element '", shows a
            // message that was not translated.
            EXPECT_FALSE(p.messaggio.contains(u"Element '"_s)) << p.messaggio.toStdString();
            EXPECT_FALSE(elementi.contains(p.elemento)) << p.messaggio.toStdString();
            elementi += p.elemento;
        }
    }
}

// Plain-Latin fields take U+0009 to U+007F, Latin fields up to U+00FF: the edges of each range.
TEST(ControlloFatturaPA, TextFieldsTakeTheCharactersOfTheirRange)
{
    // Each row swaps one field of the fixed document and says whether the schema should still
    // accept it.
    const struct
    {
        const char *nome;
        QString da, a;
        bool valido;
    } casi[] = {
        {"plain-Latin field, ASCII edges", u"<Numero>15</Numero>"_s,
         u"<Numero>15 ~\u007F\t</Numero>"_s, true},
        {"plain-Latin field, a Latin-1 letter", u"<Numero>15</Numero>"_s,
         u"<Numero>15\u00E8</Numero>"_s, false},
        {"plain-Latin field, just past the range", u"<Numero>15</Numero>"_s,
         u"<Numero>15\u0080</Numero>"_s, false},
        {"Latin field, the range's last character", u"<Descrizione>Vite</Descrizione>"_s,
         u"<Descrizione>Vite caff\u00E8 \u00FF\n~</Descrizione>"_s, true},
        {"Latin field, just past the range", u"<Descrizione>Vite</Descrizione>"_s,
         u"<Descrizione>Vite \u0100</Descrizione>"_s, false},
        {"Latin field, the euro sign", u"<Descrizione>Vite</Descrizione>"_s,
         u"<Descrizione>Vite \u20AC</Descrizione>"_s, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const QList<ProblemaFatturaPA> problemi =
            ControlloFatturaPA::controllaSchema(controlloSostituito(c.da, c.a));
        // Only whether a problem was found is compared. On a mismatch the joined text of all
        // problems is printed.
        EXPECT_EQ(c.valido, problemi.isEmpty())
            << ControlloFatturaPA::testo(problemi).toStdString();
        // The message is read only when a problem was both expected and found. An unexpected empty
        // list has already failed above, and indexing it would go out of range.
        if (!c.valido && !problemi.isEmpty()) {
            EXPECT_TRUE(problemi[0].messaggio.contains(u"non ha la forma ammessa"_s))
                << problemi[0].messaggio.toStdString();
        }
    }
}

TEST(ControlloFatturaPA, TextThatIsNotXmlIsASchemaProblem)
{
    // The b element is never closed, so the text is not well-formed XML. controlla reports that as
    // a schema problem instead of failing some other way.
    const QList<ProblemaFatturaPA> problemi = ControlloFatturaPA::controlla(u"<a><b></a>"_s);

    ASSERT_FALSE(problemi.isEmpty());
    EXPECT_EQ(u"schema"_s, problemi[0].codice);
}

TEST(ControlloFatturaPA, ShippedSchemaIsFoundWithoutTheTestsFolder)
{
    // Returns the schema folder that was found, or an empty string when none of the searched
    // folders holds the schema.
    const QString cartella = ControlloFatturaPA::cartellaSchema();

    // On failure, prints every folder searched, taken from cartelleSchema, to show where the
    // schema was looked for.
    ASSERT_FALSE(cartella.isEmpty())
        << ControlloFatturaPA::cartelleSchema().join(u", "_s).toStdString();
    // The signature schema must sit in the same folder as the invoice schema that was found.
    EXPECT_TRUE(QFileInfo::exists(QDir(cartella).filePath(u"xmldsig-core-schema.xsd"_s)));
    // A schema check of the fixed document that passes here proves the folder found is complete
    // enough to validate with.
    EXPECT_TRUE(ControlloFatturaPA::controllaSchema(DocumentoFisso()).isEmpty());
}

} // namespace
