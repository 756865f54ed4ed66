/*
 * Checks the DatiRiepilogo VAT summary that the document writer emits after the lines, and how
 * engine state such as split payment, VAT totals and fund amounts changes each block. The fixture
 * builds invoice 15 with one line at code 22 and one exempt under N4. riepilogo writes up to the
 * lines, runs a case's change, then calls RiepilogoDocXml and flattens every block into one
 * string. valido checks that the text closes DatiBeniServizi and, when the schema is present,
 * validates the completed document. The last case uses the plain fixture and the full write
 * instead.
 */
#include "ScaFatDocFixture.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Invoice 15 with a line of 100 at 22 % and one of 50 under the exempt code N4.
class ScaFatRiepilogoTest : public ScaFatDocTest
{
protected:
    ScaFatRiepilogoTest()
    {
        // The exempt code's description memo is what reaches RiferimentoNormativo; Esente expects
        // it upper-cased as ART. 8 C.1.
        tdb.esegui(u"UPDATE TabIva SET DescrMemo = 'Art. 8 c.1' WHERE Iva = 'N4'"_s);
        fattura();
        fe({});
        riga(1);
        // Overriding the code and both amounts gives a second summary block: 100 under 22 and 50
        // under N4.
        riga(2, {{"Iva", u"N4"_s}, {"ValUnitario", 50}, {"ValTotale", 50}});
    }
    /// The document written up to the summary, cambia run on the engine before it; the
    /// DatiRiepilogo blocks, each one's element lines without indentation joined by "|", the
    /// blocks joined by " / ".
    QString riepilogo(const std::function<void()> &cambia = {}, const QString &esig = u"I"_s)
    {
        // cambia runs between this and RiepilogoDocXml, so a case's edits to the engine or its VAT
        // totals are read by the summary step and not by the line walk.
        scriviFinoAlleRighe();
        if (cambia)
            cambia();
        motore.RiepilogoDocXml(esig);
        testo = motore.testoDocumento();
        QStringList blocchi;
        // mid(1) drops the text before the first opening tag, and each piece is cut at its closing
        // tag; for example "x<DatiRiepilogo>a</DatiRiepilogo>y" yields the single block "a".
        for (const QString &b : testo.split(u"<DatiRiepilogo>"_s).mid(1)) {
            QStringList righe = b.left(b.indexOf(u"</DatiRiepilogo>"_s)).split(u"\r\n"_s);
            for (QString &r : righe)
                r = r.trimmed();
            // After trimming, the CR LF right after the opening tag and before the closing one
            // leave empty entries; removing them keeps the joined block free of stray "|".
            righe.removeAll(QString());
            blocchi += righe.join(u'|');
        }
        return blocchi.join(u" / "_s);
    }
    // Returns a reference into the footer calculation's VAT collection, so assigning through it
    // changes the figures RiepilogoDocXml then writes.
    scIva &voce(const QString &iva) { return motore.mgCalcPiede().ogIve.ogIva(iva); }
    void valido()
    {
        // The summary is the last thing written inside DatiBeniServizi, so the text must end with
        // its closing tag at two tabs of indentation.
        EXPECT_TRUE(testo.endsWith(u"\t\t</DatiBeniServizi>\r\n"_s));
        if (sc_test::schemaDisponibile()) {
            EXPECT_TRUE(sc_test::FatturaPAValida(documentoCompleto(testo)));
        }
    }
    QString testo;
};

const QString Esente =
    u"<AliquotaIVA>0.00</AliquotaIVA>|<Natura>N4</Natura>|<ImponibileImporto>50.00</"
    "ImponibileImporto>|<Imposta>0.00</Imposta>|<EsigibilitaIVA>%1</EsigibilitaIVA>|"
    "<RiferimentoNormativo>ART. 8 C.1</RiferimentoNormativo>"_s;

} // namespace

TEST_F(ScaFatRiepilogoTest, OneBlockPerVatCode)
{
    // Code 22 comes first and carries neither Natura nor RiferimentoNormativo; the N4 block
    // follows after " / ".
    EXPECT_EQ(u"<AliquotaIVA>22.00</AliquotaIVA>|<ImponibileImporto>100.00</ImponibileImporto>|"
              "<Imposta>22.00</Imposta>|<EsigibilitaIVA>I</EsigibilitaIVA> / "_s
                  + Esente.arg(u"I"_s),
              riepilogo());
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    valido();
    // The esig argument reaches EsigibilitaIVA unchanged, here D.
    EXPECT_TRUE(riepilogo({}, u"D"_s).contains(u"<EsigibilitaIVA>D</EsigibilitaIVA>"_s));
}

TEST_F(ScaFatRiepilogoTest, SplitPaymentAndNormativeText)
{
    const auto split = [&] {
        motore.mbSplitPayment = true;
        motore.msMessIvaSosp = u"Scissione art. 17-ter"_s;
    };
    QString r = riepilogo(split);
    // Under split payment the 22 block takes mode S and writes msMessIvaSosp, upper-cased, as its
    // RiferimentoNormativo.
    EXPECT_TRUE(r.startsWith(u"<AliquotaIVA>22.00</AliquotaIVA>|<ImponibileImporto>100.00</"
                             "ImponibileImporto>|<Imposta>22.00</Imposta>|<EsigibilitaIVA>S</"
                             "EsigibilitaIVA>|<RiferimentoNormativo>SCISSIONE ART. 17-TER</"
                             "RiferimentoNormativo> / "_s))
        << r.toStdString();
    // The exempt code keeps the default mode and its own reference.
    EXPECT_TRUE(r.endsWith(Esente.arg(u"I"_s))) << r.toStdString();
    valido();

    // FEForzaSplit on N4 pulls the exempt code into split payment as well, so its block ends with
    // mode S.
    tdb.esegui(u"UPDATE TabIva SET FEForzaSplit = 'S' WHERE Iva = 'N4'"_s);
    EXPECT_TRUE(riepilogo(split).endsWith(Esente.arg(u"S"_s)));
}

TEST_F(ScaFatRiepilogoTest, RoundingAgainstTheLinesWritten)
{
    // Each case names itself, edits the code-22 totals through cambia and gives the element
    // expected between AliquotaIVA and ImponibileImporto.
    struct Caso
    {
        QString nome;
        std::function<void()> cambia;
        QString atteso; // Arrotondamento and SpeseAccessorie of code 22, "" for neither
    };
    // Lines totalling 100.00 against a VAT-exclusive figure of 99.99 leave an Arrotondamento of
    // 0.01; equal figures leave none. With VAT-inclusive prices the discount of 12.20 counts
    // 10.00, so 110 less 10 matches the 100 of the lines. Expenses of 14 less a fund amount of 4
    // on code 22 give SpeseAccessorie 10; expenses of 4 less 4 give none.
    const Caso casi[] = {
        {u"lines 99.99"_s, [&] { voce(u"22"_s).odValIvScorp = Currency::fromDouble(99.99); },
         u"<Arrotondamento>0.01</Arrotondamento>"_s},
        {u"lines 100.00"_s, [] {}, QString()},
        {u"VAT-inclusive discount"_s,
         [&] {
             voce(u"22"_s).odImpon = Currency(100);
             voce(u"22"_s).odValIvScorp = Currency(110);
             voce(u"22"_s).odScoPagam = Currency::fromDouble(12.2);
         },
         QString()},
        {u"fund out of expenses 14"_s,
         [&] {
             voce(u"22"_s).odSValSpese = Currency(14);
             // msIvaCassaPrev and muImpCassaPrev are paired by position: the second entry ties the
             // fund amount 4 to code 22, the first stays empty.
             motore.msIvaCassaPrev = {QString(), u"22"_s};
             motore.muImpCassaPrev = {Currency(), Currency(4)};
         },
         u"<SpeseAccessorie>10.00</SpeseAccessorie>"_s},
        {u"fund out of expenses 4"_s,
         [&] {
             voce(u"22"_s).odSValSpese = Currency(4);
             motore.msIvaCassaPrev = {QString(), u"22"_s};
             motore.muImpCassaPrev = {Currency(), Currency(4)};
         },
         QString()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        // The discount of 12.20 includes its VAT: 10.00 is taken from the lines.
        tdb.esegui(u"UPDATE FatTest SET PrezziIvati = '%1'"_s.arg(
            c.nome.startsWith(u"VAT-inclusive"_s) ? u"S"_s : u"N"_s));
        const QString r = riepilogo(c.cambia);
        // Keeps only the first block, the one of code 22.
        const QString blocco = r.left(r.indexOf(u" / "_s));
        // Compares only what precedes Imposta, so Arrotondamento or SpeseAccessorie must sit
        // between AliquotaIVA and ImponibileImporto.
        EXPECT_EQ(u"<AliquotaIVA>22.00</AliquotaIVA>|"_s
                      + (c.atteso.isEmpty() ? QString() : c.atteso + u'|')
                      + u"<ImponibileImporto>100.00</ImponibileImporto>"_s,
                  blocco.left(blocco.indexOf(u"|<Imposta>"_s)));
    }
}

TEST_F(ScaFatDocTest, VatInclusiveSplitExpenseIsNoAccessoryExpense)
{
    // Prices with VAT, one line of 122 at 22 % and an expense of 20 whose VAT follows the
    // goods: the whole share goes to code 22 as a split-expense line, net of VAT.
    fattura({{"PrezziIvati", u"S"_s}});
    fe({});
    riga(1, {{"ValUnitario", 122}, {"ValTotale", 122}});
    spesa(1, u"TRA"_s, u"22"_s, 20,
          {{"Descrizione", u"Trasporto"_s}, {"TipoAddebito", u"I"_s}, {"AddebitoIva", u"R"_s}});

    const QString testo = scrivi();

    const scIva &voce = motore.mgCalcPiede().ogIve.ogIva(u"22"_s);
    // The expense lands in odSpeseRipart, spread over the goods, and not in odSValSpese, which is
    // why no SpeseAccessorie appears.
    EXPECT_EQ(Currency(), voce.odSValSpese);
    EXPECT_EQ(Currency(20), voce.odSpeseRipart);
    EXPECT_FALSE(testo.contains(u"SpeseAccessorie"_s)) << testo.toStdString();
    EXPECT_TRUE(testo.contains(u"<Descrizione>Trasporto (totale Euro 20,00)</Descrizione>\r\n"
                               "\t\t\t\t<PrezzoUnitario>20.00</PrezzoUnitario>\r\n"
                               "\t\t\t\t<PrezzoTotale>20.00</PrezzoTotale>\r\n"_s))
        << testo.toStdString();
    // The taxable 120 is the net line of 100 plus the expense line of 20, and 22 % of 120 gives
    // the 26.40 of Imposta.
    EXPECT_TRUE(testo.contains(u"\t\t\t\t<ImponibileImporto>120.00</ImponibileImporto>\r\n"
                               "\t\t\t\t<Imposta>26.40</Imposta>\r\n"_s))
        << testo.toStdString();
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_VALIDA(testo);
}
