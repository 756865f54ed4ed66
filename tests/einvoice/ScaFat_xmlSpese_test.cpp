#include "ScaFatFixture.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "support/SchemaFatturaPA.h"
#include "support/TeldoxAiutoFinto.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

/// Expense, stamp-duty and payment-discount lines of invoice 15, whose footer each test fills
/// by hand: VAT codes 22, 10, ES15 (stamp duty, not taxable N1) and E41 (exempt N2.2 with
/// exemption code E41).
class ScaFatSpeseTest : public ScaFatTest
{
protected:
    ScaFatSpeseTest()
    {
        fattura(15);
        tdb.inserisci("TabIva", {{"Iva", u"10"_s}, {"Aliquota", 10}});
        tdb.inserisci("TabIva", {{"Iva", u"ES15"_s}, {"Aliquota", 0}, {"FENatura", u"N1"_s}});
        tdb.inserisci(
            "TabIva",
            {{"Iva", u"E41"_s}, {"Aliquota", 0}, {"FENatura", u"N2.2"_s}, {"AFEIvaEse", u"E41"_s}});
        tdb.inserisci("TaBolli", {{"CodEseBollo", u"ES15"_s}});
        libreria.codici = {{u"SP01"_s, u"Spese di trasporto"_s},
                           {u"SP03"_s, u"Spese di imballo"_s},
                           {u"E41"_s, u"Esente art. 41"_s}};
        Programma().ogTeldoxAiuto = &libreria;
        motore.oiVersione = 2;
    }
    ~ScaFatSpeseTest() override
    {
        motore.testoDocumento();
        Programma().ogTeldoxAiuto = nullptr;
    }

    /// An expense code and its row on the invoice; the fields given replace or add to these.
    void spesa(int riga, const QString &codice, const QString &descrizione, double importo,
               const QList<Campo> &perSpesa = {}, const QList<Campo> &perRiga = {})
    {
        const auto uniti = [](QList<Campo> base, const QList<Campo> &altri) {
            for (const Campo &c : altri) {
                base.removeIf([&](const Campo &b) { return b.nome == c.nome; });
                base.append(c);
            }
            return base;
        };
        tdb.inserisci(
            "Spese",
            uniti({{"Spesa", codice}, {"Descrizione", descrizione}, {"TipoAddebito", u"I"_s}},
                  perSpesa));
        tdb.inserisci("FatSpese", uniti({{"Anno", 2024},
                                         {"NumRif", 15},
                                         {"Riga", riga},
                                         {"Spesa", codice},
                                         {"Iva", u"22"_s},
                                         {"Importo", importo}},
                                        perRiga));
    }
    /// Opens the invoice, its expense query and a new document.
    void apri()
    {
        if (motore.haRecordsetProva())
            motore.mgRecordset().ChiudiTutti();
        motore.apriFattura(15);
        QString sql;
        motore.PrepSqlSpese(sql);
        motore.msRsSpese = motore.apri(sql, GestRecordset::TipoDynaset);
        motore.apriDocumento(cartella.filePath(u"doc.xht"_s));
    }
    /// A VAT line of the footer's summary.
    scIva &voce(const QString &iva, int aliquota)
    {
        scIve &ive = motore.mgCalcPiede().ogIve;
        ive.AddIva(iva);
        ive.ogIva(iva).odAliquota = Currency(aliquota);
        return ive.ogIva(iva);
    }
    scCalcPiedeFat &piede() { return motore.mgCalcPiede(); }

    TeldoxAiutoFinto libreria;
};

QString documento(const QString &righe)
{
    return sc_test::DocumentoConBlocco(righe, u"DettaglioLinee"_s, sc_test::PostoBlocco::Dopo);
}

} // namespace

TEST_F(ScaFatSpeseTest, ExpenseSplitSharesAndStampsNumberOnFromTheCounter)
{
    spesa(1, u"TR"_s, u"Trasporto"_s, 25, {{"AFETipoSpesa", u"SP01"_s}});
    spesa(2, u"IM"_s, u"Imballo"_s, 30, {{"AddebitoIva", u"R"_s}, {"AFETipoSpesa", u"SP03"_s}});
    spesa(3, u"CP"_s, u"Cassa previdenza"_s, 4, {}, {{"CassaPrev", u"S"_s}});
    apri();
    voce(u"22"_s, 22).odSpeseRipart = Currency(20);
    voce(u"10"_s, 10).odSpeseRipart = Currency(10);
    voce(u"ES15"_s, 0);
    piede().odTotBolli = Currency(2);

    qint32 cont = 5;
    motore.RigheSpese(cont);

    EXPECT_EQ(9, cont);
    EXPECT_EQ(0, motore.miLivelloXml);
    const auto spesaRipartita = [](const QString &n, const QString &importo,
                                   const QString &aliquota) {
        return QStringList{
            u"<DettaglioLinee>"_s,
            u"\t<NumeroLinea>"_s + n + u"</NumeroLinea>"_s,
            u"\t<TipoCessionePrestazione>AC</TipoCessionePrestazione>"_s,
            u"\t<Descrizione>Imballo (totale Euro 30,00)</Descrizione>"_s,
            u"\t<PrezzoUnitario>"_s + importo + u"</PrezzoUnitario>"_s,
            u"\t<PrezzoTotale>"_s + importo + u"</PrezzoTotale>"_s,
            u"\t<AliquotaIVA>"_s + aliquota + u"</AliquotaIVA>"_s,
            u"\t<AltriDatiGestionali>"_s,
            u"\t\t<TipoDato>ZurSpAcces</TipoDato>"_s,
            u"\t\t<RiferimentoTesto>Spese di imballo #SP03#</RiferimentoTesto>"_s,
            u"\t</AltriDatiGestionali>"_s,
            u"</DettaglioLinee>"_s,
        };
    };
    QStringList attese = {
        u"<DettaglioLinee>"_s,
        u"\t<NumeroLinea>6</NumeroLinea>"_s,
        u"\t<TipoCessionePrestazione>AC</TipoCessionePrestazione>"_s,
        u"\t<Descrizione>Trasporto</Descrizione>"_s,
        u"\t<PrezzoUnitario>25.00</PrezzoUnitario>"_s,
        u"\t<PrezzoTotale>25.00</PrezzoTotale>"_s,
        u"\t<AliquotaIVA>22.00</AliquotaIVA>"_s,
        u"\t<AltriDatiGestionali>"_s,
        u"\t\t<TipoDato>ZurSpAcces</TipoDato>"_s,
        u"\t\t<RiferimentoTesto>Spese di trasporto #SP01#</RiferimentoTesto>"_s,
        u"\t</AltriDatiGestionali>"_s,
        u"</DettaglioLinee>"_s,
    };
    attese += spesaRipartita(u"7"_s, u"20.00"_s, u"22.00"_s);
    attese += spesaRipartita(u"8"_s, u"10.00"_s, u"10.00"_s);
    attese += QStringList{
        u"<DettaglioLinee>"_s,
        u"\t<NumeroLinea>9</NumeroLinea>"_s,
        u"\t<TipoCessionePrestazione>AC</TipoCessionePrestazione>"_s,
        u"\t<Descrizione>Bolli</Descrizione>"_s,
        u"\t<PrezzoUnitario>2.00</PrezzoUnitario>"_s,
        u"\t<PrezzoTotale>2.00</PrezzoTotale>"_s,
        u"\t<AliquotaIVA>0.00</AliquotaIVA>"_s,
        u"\t<Natura>N1</Natura>"_s,
        u"\t<AltriDatiGestionali>"_s,
        u"\t\t<TipoDato>ZurSpAcces</TipoDato>"_s,
        u"\t\t<RiferimentoTesto>Spese bolli #SP02#</RiferimentoTesto>"_s,
        u"\t</AltriDatiGestionali>"_s,
        u"</DettaglioLinee>"_s,
    };
    const QString testo = motore.testoDocumento();
    EXPECT_EQ(righeDocumento(attese), testo);
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    const scIve &ive = piede().ogIve;
    EXPECT_EQ(Currency(45), ive.odValIvScorp(u"22"_s));
    EXPECT_EQ(Currency(10), ive.odValIvScorp(u"10"_s));
    EXPECT_EQ(Currency(2), ive.odValIvScorp(u"ES15"_s));
    EXPECT_EQ(Currency(2), ive.ogIva(u"ES15"_s).odSpeseAccRiga);
    EXPECT_EQ(Currency(0), ive.ogIva(u"22"_s).odSpeseAccRiga);
    EXPECT_TRUE(motore.mvRigheScoPag.isEmpty());
    SC_EXPECT_FATTURAPA_SCHEMA(documento(testo));
}

TEST_F(ScaFatSpeseTest, PaymentDiscountOnTheLineOrQueued)
{
    spesa(1, u"TR"_s, u"Trasporto"_s, 100, {{"SoggScontoPagam", u"s"_s}});
    spesa(2, u"IN"_s, u"Incasso"_s, 3);
    piede().odScontoPag = Currency(2);
    for (const bool suDettaglio : {true, false}) {
        SCOPED_TRACE(suDettaglio);
        motore.mgCalcPiede().ogIve.Clear();
        voce(u"22"_s, 22);
        motore.mvRigheScoPag.clear();
        motore.mbScoPagSuDett = suDettaglio;
        apri();
        qint32 cont = 0;

        motore.RigheSpese(cont);

        const QString testo = motore.testoDocumento();
        const QString prima = testo.left(testo.indexOf(u"</DettaglioLinee>"_s));
        EXPECT_TRUE(prima.contains(u"\t<PrezzoUnitario>100.00</PrezzoUnitario>\r\n"_s));
        if (suDettaglio) {
            EXPECT_TRUE(prima.contains(u"\t<ScontoMaggiorazione>\r\n\t\t<Tipo>SC</Tipo>\r\n"
                                       "\t\t<Percentuale>2.00</Percentuale>\r\n"
                                       "\t</ScontoMaggiorazione>\r\n"
                                       "\t<PrezzoTotale>98.00</PrezzoTotale>\r\n"_s))
                << testo.toStdString();
            EXPECT_EQ(Currency(101), piede().ogIve.odValIvScorp(u"22"_s));
            EXPECT_TRUE(motore.mvRigheScoPag.isEmpty());
        } else {
            EXPECT_FALSE(prima.contains(u"ScontoMaggiorazione"_s));
            EXPECT_TRUE(prima.contains(u"\t<PrezzoTotale>100.00</PrezzoTotale>\r\n"_s));
            EXPECT_EQ(Currency(103), piede().ogIve.odValIvScorp(u"22"_s));
            ASSERT_EQ(1, motore.mvRigheScoPag.size());
            EXPECT_EQ(1, motore.mvRigheScoPag[0].olNumLinea);
            EXPECT_EQ(u"22"_s, motore.mvRigheScoPag[0].osIva);
        }
        // The expense not subject to the discount has neither the group nor a queued line.
        EXPECT_EQ(suDettaglio ? 1 : 0, testo.count(u"ScontoMaggiorazione>"_s) / 2);
        SC_EXPECT_FATTURAPA_SCHEMA(documento(testo));
    }
}

TEST_F(ScaFatSpeseTest, SplitTextInItalianForm)
{
    struct Caso
    {
        Currency ripartite22, perSconto22, ripartite10, perSconto10;
        QString atteso;
    };
    const Caso casi[] = {
        {Currency(20), Currency(10), Currency(10), Currency(0),
         u"Trasporto Imballo (totale Euro 30,00 di cui 10,00 con sconto pagamento)"_s},
        {Currency(20), Currency(20), Currency(10), Currency(10),
         u"Trasporto Imballo (totale Euro 30,00)"_s},
        {Currency(20), Currency(0), Currency(10), Currency(0),
         u"Trasporto Imballo (totale Euro 30,00)"_s},
        {Currency::fromRaw(12340000), Currency::fromRaw(5000), Currency(0), Currency(7),
         u"Trasporto Imballo (totale Euro 1.234,00 di cui 0,50 con sconto pagamento)"_s},
    };
    // Two split rows of one type (in two letter cases) give one item, described as the first.
    spesa(1, u"TR"_s, u"Trasporto"_s, 20, {{"AddebitoIva", u"R"_s}, {"AFETipoSpesa", u"SP01"_s}});
    spesa(2, u"IM"_s, u"Imballo"_s, 10, {{"AddebitoIva", u"r"_s}, {"AFETipoSpesa", u"sp01"_s}});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.atteso.toStdString());
        piede().ogIve.Clear();
        scIva &v22 = voce(u"22"_s, 22);
        v22.odSpeseRipart = c.ripartite22;
        v22.odSValSpesePerSco = c.perSconto22;
        scIva &v10 = voce(u"10"_s, 10);
        v10.odSpeseRipart = c.ripartite10;
        v10.odSValSpesePerSco = c.perSconto10;
        apri();
        qint32 cont = 0;

        motore.RigheSpese(cont);

        const QString testo = motore.testoDocumento();
        EXPECT_TRUE(testo.contains(u"\t<Descrizione>"_s + c.atteso + u"</Descrizione>\r\n"_s))
            << testo.toStdString();
        EXPECT_EQ(cont, testo.count(u"<RiferimentoTesto>Spese di trasporto #SP01#<"_s));
    }
}

TEST_F(ScaFatSpeseTest, ZeroAmountsAreWholeLinesOfZero)
{
    // An expense of 0, a computed amount, one the footer did not compute, and a split share that
    // the payment discount brings to 0.
    spesa(1, u"TR"_s, u"Trasporto"_s, 0);
    spesa(2, u"PC"_s, u"Percentuale"_s, 99, {{"TipoAddebito", u"P"_s}});
    spesa(3, u"PS"_s, u"Peso"_s, 99, {{"TipoAddebito", u"s"_s}});
    spesa(4, u"IM"_s, u"Imballo"_s, 10, {{"AddebitoIva", u"R"_s}});
    apri();
    voce(u"22"_s, 22);
    scIva &ripartita = voce(u"10"_s, 10);
    ripartita.odSpeseRipart = Currency(10);
    ripartita.odScoPagamSpese = Currency(10);
    piede().odScontoPag = Currency(100);
    motore.mbScoPagSuDett = true;
    piede().ogSpesePerc.ScriviValuta(u"2"_s, true, Currency::fromRaw(123456));
    qint32 cont = 0;

    motore.RigheSpese(cont);

    const QString testo = motore.testoDocumento();
    const QStringList righe = testo.split(u"</DettaglioLinee>"_s);
    ASSERT_EQ(5, righe.size());
    const struct
    {
        const char16_t *prezzi;
        const char16_t *aliquota;
    } atteseRighe[] = {
        {u"<PrezzoUnitario>0.00</PrezzoUnitario>\r\n\t<PrezzoTotale>0.00</PrezzoTotale>", u"22.00"},
        {u"<PrezzoUnitario>12.35</PrezzoUnitario>\r\n\t<PrezzoTotale>12.35</PrezzoTotale>",
         u"22.00"},
        {u"<PrezzoUnitario>0.00</PrezzoUnitario>\r\n\t<PrezzoTotale>0.00</PrezzoTotale>", u"22.00"},
        {u"<Percentuale>100.00</Percentuale>\r\n\t</ScontoMaggiorazione>\r\n"
         u"\t<PrezzoTotale>0.00</PrezzoTotale>",
         u"10.00"},
    };
    for (qsizetype i = 0; i < 4; ++i) {
        const QString attesa = QString::fromUtf16(atteseRighe[i].prezzi) + u"\r\n\t<AliquotaIVA>"_s
                               + QString::fromUtf16(atteseRighe[i].aliquota) + u"</AliquotaIVA>"_s;
        EXPECT_TRUE(righe[i].contains(attesa)) << i << righe[i].toStdString();
    }
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    // The schema only: the fixed document's summary does not hold these lines' rates.
    SC_EXPECT_FATTURAPA_SCHEMA(documento(testo));
}

TEST_F(ScaFatSpeseTest, ExemptExpenseWithWithholdingAndReference)
{
    spesa(1, u"TR"_s, u"Trasporto"_s, 10, {},
          {{"Iva", u"E41"_s},
           {"SoggRitAcc", u"S"_s},
           {"FERifAmmin", u"RIF-AMMINISTRAZIONE-12345"_s}});
    spesa(2, u"IN"_s, u"Incasso"_s, 5, {}, {{"SoggRitAcc", u"S"_s}});
    apri();
    voce(u"22"_s, 22);
    voce(u"E41"_s, 0);
    qint32 cont = 1;
    piede().odRitAcc = Currency(1);

    motore.RigheSpese(cont);

    const QString testo = motore.testoDocumento();
    EXPECT_TRUE(
        testo.contains(u"\t<AliquotaIVA>0.00</AliquotaIVA>\r\n"
                       "\t<Ritenuta>SI</Ritenuta>\r\n"
                       "\t<Natura>N2.2</Natura>\r\n"
                       "\t<RiferimentoAmministrazione>RIF-AMMINISTRAZIONE-"
                       "</RiferimentoAmministrazione>\r\n"
                       "\t<AltriDatiGestionali>\r\n"
                       "\t\t<TipoDato>ZurCodIVA</TipoDato>\r\n"
                       "\t\t<RiferimentoTesto>Esente art. 41#E41#</RiferimentoTesto>\r\n"_s))
        << testo.toStdString();
    EXPECT_EQ(u"\r\nRiferimentoAmministrazione Spesa 2 - Trasporto troncato"_s,
              motore.msSegnalazioni);
    EXPECT_EQ(2, testo.count(u"<Ritenuta>SI</Ritenuta>"_s));
    EXPECT_EQ(1, testo.count(u"<Natura>"_s));
    SC_EXPECT_FATTURAPA_SCHEMA(documento(testo));

    // Without a withholding amount no line is subject to it.
    piede().odRitAcc = Currency(0);
    piede().ogIve.Clear();
    voce(u"22"_s, 22);
    voce(u"E41"_s, 0);
    apri();
    motore.RigheSpese(cont);
    EXPECT_FALSE(motore.testoDocumento().contains(u"Ritenuta"_s));
}

TEST_F(ScaFatSpeseTest, DiscountLinesByVatCode)
{
    voce(u"22"_s, 22).odScoPagam = Currency(2);
    voce(u"ES15"_s, 0);
    voce(u"10"_s, 10).odScoPagam = Currency(1);
    voce(u"E41"_s, 0).odScoPagamSpese = Currency::fromRaw(45000);
    voce(u"5"_s, 5).odScoPagam = Currency::fromRaw(123456);
    motore.mvRigheScoPag = {{3, u"22"_s}, {4, u"10"_s}, {5, u"22"_s}, {7, u"22"_s}, {8, u"5"_s}};
    apri();
    qint32 cont = 9;

    motore.ScontoPagDet(cont);

    EXPECT_EQ(13, cont);
    const QString testo = motore.testoDocumento();
    const QStringList righe = testo.split(u"</DettaglioLinee>\r\n"_s);
    ASSERT_EQ(5, righe.size());
    EXPECT_EQ(righeDocumento({
                  u"<DettaglioLinee>"_s,
                  u"\t<NumeroLinea>10</NumeroLinea>"_s,
                  u"\t<TipoCessionePrestazione>SC</TipoCessionePrestazione>"_s,
                  u"\t<Descrizione>Sconto pagamento</Descrizione>"_s,
                  u"\t<PrezzoUnitario>0.00</PrezzoUnitario>"_s,
                  u"\t<ScontoMaggiorazione>"_s,
                  u"\t\t<Tipo>SC</Tipo>"_s,
                  u"\t\t<Importo>2.00</Importo>"_s,
                  u"\t</ScontoMaggiorazione>"_s,
                  u"\t<PrezzoTotale>-2.00</PrezzoTotale>"_s,
                  u"\t<AliquotaIVA>22.00</AliquotaIVA>"_s,
                  u"\t<AltriDatiGestionali>"_s,
                  u"\t\t<TipoDato>ZurTRiga</TipoDato>"_s,
                  u"\t\t<RiferimentoTesto>Riga sconto #SC#</RiferimentoTesto>"_s,
                  u"\t</AltriDatiGestionali>"_s,
                  u"\t<AltriDatiGestionali>"_s,
                  u"\t\t<TipoDato>ZurRifRiga</TipoDato>"_s,
                  u"\t\t<RiferimentoTesto>Riga sconto #3-5-7#</RiferimentoTesto>"_s,
                  u"\t\t<RiferimentoNumero>2.00</RiferimentoNumero>"_s,
                  u"\t</AltriDatiGestionali>"_s,
              }),
              righe[0]);
    EXPECT_TRUE(righe[1].contains(u"<NumeroLinea>11</NumeroLinea>"_s));
    EXPECT_TRUE(righe[1].contains(u"<RiferimentoTesto>Riga sconto #4#</RiferimentoTesto>"_s));
    EXPECT_FALSE(righe[1].contains(u"Natura"_s));
    EXPECT_TRUE(righe[2].contains(u"\t\t<Importo>4.50</Importo>\r\n"_s));
    EXPECT_TRUE(righe[2].contains(u"\t<PrezzoTotale>-4.50</PrezzoTotale>\r\n"
                                  "\t<AliquotaIVA>0.00</AliquotaIVA>\r\n"
                                  "\t<Natura>N2.2</Natura>\r\n"_s));
    EXPECT_TRUE(
        righe[2].contains(u"\t\t<TipoDato>ZurCodIVA</TipoDato>\r\n"
                          "\t\t<RiferimentoTesto>Esente art. 41#E41#</RiferimentoTesto>"_s));
    EXPECT_TRUE(righe[2].contains(u"<RiferimentoTesto>Riga sconto ##</RiferimentoTesto>\r\n"
                                  "\t\t<RiferimentoNumero>4.50</RiferimentoNumero>"_s));
    EXPECT_TRUE(righe[3].contains(u"\t\t<Importo>12.3456</Importo>\r\n"_s));
    EXPECT_TRUE(righe[3].contains(u"\t<PrezzoTotale>-12.35</PrezzoTotale>\r\n"_s));
    EXPECT_TRUE(righe[3].contains(u"<RiferimentoTesto>Riga sconto #8#</RiferimentoTesto>\r\n"
                                  "\t\t<RiferimentoNumero>12.35</RiferimentoNumero>"_s));
    EXPECT_EQ(u""_s, righe[4]);
    for (const scIva &v : piede().ogIve.ocCollIva)
        EXPECT_EQ(Currency(0), v.odValIvScorp) << v.osIva.toStdString();
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_SCHEMA(documento(testo));
}

TEST_F(ScaFatSpeseTest, NoDiscountLinesWhenTheDiscountIsOnTheLines)
{
    voce(u"22"_s, 22).odScoPagam = Currency(2);
    motore.mvRigheScoPag = {{3, u"22"_s}};
    motore.mbScoPagSuDett = true;
    apri();
    qint32 cont = 4;

    motore.ScontoPagDet(cont);

    EXPECT_EQ(4, cont);
    EXPECT_EQ(u""_s, motore.testoDocumento());
}

TEST_F(ScaFatSpeseTest, VatCodesMatchWithoutRegardToCase)
{
    voce(u"E41"_s, 0).odScoPagam = Currency(1);
    motore.mvRigheScoPag = {{7, u"e41"_s}};
    apri();
    qint32 cont = 7;

    motore.ScontoPagDet(cont);

    EXPECT_TRUE(motore.testoDocumento().contains(u"Riga sconto #7#"_s));
}

TEST_F(ScaFatSpeseTest, ExemptSplitShareNamesItsExemptionAfterABlank)
{
    spesa(1, u"IM"_s, u"Imballo"_s, 8, {{"AddebitoIva", u"R"_s}, {"AFETipoSpesa", u"SP03"_s}});
    apri();
    voce(u"E41"_s, 0).odSpeseRipart = Currency(8);
    qint32 cont = 3;

    motore.RigheSpese(cont);

    EXPECT_EQ(4, cont);
    const QString testo = motore.testoDocumento();
    EXPECT_TRUE(
        testo.contains(u"\t<AliquotaIVA>0.00</AliquotaIVA>\r\n"
                       "\t<Natura>N2.2</Natura>\r\n"
                       "\t<AltriDatiGestionali>\r\n"
                       "\t\t<TipoDato>ZurSpAcces</TipoDato>\r\n"
                       "\t\t<RiferimentoTesto>Spese di imballo #SP03#</RiferimentoTesto>\r\n"
                       "\t</AltriDatiGestionali>\r\n"
                       "\t<AltriDatiGestionali>\r\n"
                       "\t\t<TipoDato>ZurCodIVA</TipoDato>\r\n"
                       "\t\t<RiferimentoTesto>Esente art. 41 #E41#</RiferimentoTesto>\r\n"
                       "\t</AltriDatiGestionali>\r\n"
                       "</DettaglioLinee>\r\n"_s))
        << testo.toStdString();
    EXPECT_EQ(Currency(8), piede().ogIve.odValIvScorp(u"E41"_s));
    SC_EXPECT_FATTURAPA_SCHEMA(documento(testo));
}
