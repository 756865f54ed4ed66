/*
 * Checks the DettaglioLinee part of the document: which rows, level rows and descriptive rows
 * become numbered lines, and what each line carries, from codes and description to quantities,
 * prices, discounts, VAT nature, withholding and AltriDatiGestionali items. ScaFatDocRigheTest
 * adds level rows to invoice 15 and parses the written text back. numeri lists the NumeroLinea
 * values, linea flattens one DettaglioLinee block, parte cuts a span out of it and voci reads its
 * items. Most cases write through scriviValido, which also validates against the schema when it is
 * available; a few prepare the engine and call RigheDocXml or DettaglioDocXml directly.
 */
#include "ScaFatDocFixture.h"
#include "core/StatoProgramma.h"
#include "einvoice/ControlloFatturaPA.h"
#include "einvoice/ValoriRiga_p.h"
#include "suite/decode/TeldoxAiutoDecod.h"

#include <QRegularExpression>

#include <cmath>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The lines of invoice 15 as the document writer walks them.
class ScaFatDocRigheTest : public ScaFatDocTest
{
protected:
    /// A level row of the invoice's line riga.
    void livello(int riga, const QString &livello1, const QString &livello2 = QString(),
                 double prezzo = 0)
    {
        // Quantity 1 with the price as both unit and total value; a null livello2 is stored as an
        // empty string.
        tdb.inserisci("FatLiv", {{"Anno", 2024},
                                 {"NumRif", 15},
                                 {"RigLiv", riga},
                                 {"Livello1", livello1},
                                 {"Livello2", livello2.isNull() ? u""_s : livello2},
                                 {"Qta", 1},
                                 {"ValUnitario", prezzo},
                                 {"ValTotale", prezzo}});
    }
    /// The NumeroLinea values of a document, in order.
    static QList<int> numeri(const QString &testo)
    {
        QList<int> lista;
        // Static, so the pattern is built once across calls.
        static const QRegularExpression re(u"<NumeroLinea>(\\d+)</NumeroLinea>"_s);
        for (const auto &m : re.globalMatch(testo))
            lista.append(m.captured(1).toInt());
        return lista;
    }
    /// The line numbered n, its element lines without indentation joined by "|".
    static QString linea(const QString &testo, int n)
    {
        const qsizetype numero = testo.indexOf(u"<NumeroLinea>%1</NumeroLinea>"_s.arg(n));
        if (numero < 0)
            return QString();
        // The nearest opening tag before the number and the nearest closing tag after it bound
        // that line's block.
        const qsizetype da = testo.lastIndexOf(u"<DettaglioLinee>"_s, numero);
        const qsizetype a = testo.indexOf(u"</DettaglioLinee>"_s, numero);
        QStringList righe = testo.mid(da, a - da).split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (QString &r : righe)
            r = r.trimmed();
        // mid(1) drops the opening DettaglioLinee tag; the closing tag already lies outside the
        // cut.
        return righe.mid(1).join(u'|');
    }
    /// The part of the line numbered n from the line holding primo to the one holding ultimo.
    static QString parte(const QString &testo, int n, const QString &primo, const QString &ultimo)
    {
        const QString l = linea(testo, n);
        // An absent primo gives an empty string, so a missing element shows as a mismatch rather
        // than as text from elsewhere.
        const qsizetype da = l.indexOf(primo);
        if (da < 0)
            return QString();
        const qsizetype fine = l.indexOf(ultimo, da);
        // The cut ends at the "|" after ultimo's element; if that element is the last one, a is -1
        // and the rest of the line is kept.
        const qsizetype a = l.indexOf(u'|', fine);
        return l.mid(da, a < 0 ? -1 : a - da);
    }
    /// The AltriDatiGestionali items of the line numbered n, "Tipo:Testo:Numero:Data" joined by
    /// " / ".
    static QString voci(const QString &testo, int n)
    {
        QStringList lista;
        // Splitting on the opening item tag gives one piece per item; mid(1) drops the line text
        // before the first.
        for (const QString &v : linea(testo, n).split(u"|<AltriDatiGestionali>|"_s).mid(1)) {
            QString voce;
            for (const char16_t *tag :
                 {u"TipoDato", u"RiferimentoTesto", u"RiferimentoNumero", u"RiferimentoData"}) {
                const QString t = QString::fromUtf16(tag);
                // A tag the item lacks leaves its field empty but still adds its separator.
                const qsizetype da = v.indexOf(u'<' + t + u'>');
                if (tag != std::u16string_view(u"TipoDato"))
                    voce += u':';
                if (da >= 0)
                    voce +=
                        v.mid(da + t.size() + 2, v.indexOf(u"</"_s + t, da) - da - t.size() - 2);
            }
            // Trailing empty fields are dropped, so an item with only TipoDato reads "ZurPromo",
            // while an inner gap stays: no text but a number reads "ZurPrLordo::12.20".
            while (voce.endsWith(u':'))
                voce.chop(1);
            lista += voce;
        }
        return lista.join(u" / "_s);
    }
    /// The written document, checked against the schema with the fixed rest.
    QString scriviValido()
    {
        // Validates with the fixed rest of the document only when the schema can be found, and
        // returns the text either way.
        const QString testo = scrivi();
        if (sc_test::schemaDisponibile()) {
            EXPECT_TRUE(sc_test::FatturaPAValida(completo(testo)));
        }
        return testo;
    }
};

} // namespace

TEST_F(ScaFatDocRigheTest, NumberingFollowsTheLevelSetting)
{
    fattura();
    fe({});
    // Rows 1 to 4 are plain, row 5 has three levels and row 6 none; each row names its own order.
    for (int r = 1; r <= 4; ++r)
        riga(r, {}, {{"FEOrdAcqIdDoc", u"ORD-%1"_s.arg(r)}});
    riga(5, {}, {{"FEOrdAcqIdDoc", u"ORD-5"_s}});
    for (const char16_t *l : {u"42", u"44", u"46"})
        livello(5, QString::fromUtf16(l));
    riga(6, {}, {{"FEOrdAcqIdDoc", u"ORD-6"_s}});
    struct Caso
    {
        QString livelli;
        QList<int> numeri;
        int ultima; // the number of the line after the levels
    };
    // Under N row 5 writes only its three levels: 4 + 3 + 1 = 8 lines. Under S levels are dropped:
    // 6 lines. Under L, F and the unknown X row 5 writes its line and its levels: 4 + 1 + 3 + 1 =
    // 9. ultima is row 6's line in every case.
    const Caso casi[] = {
        {u"N"_s, {1, 2, 3, 4, 5, 6, 7, 8}, 8},    {u"S"_s, {1, 2, 3, 4, 5, 6}, 6},
        {u"L"_s, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9}, {u"F"_s, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
        {u"X"_s, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.livelli.toStdString());
        tdb.esegui(u"UPDATE FatTestFE SET FENoStampaLivelli = '%1'"_s.arg(c.livelli));
        const QString testo = scriviValido();
        EXPECT_EQ(c.numeri, numeri(testo));
        EXPECT_TRUE(linea(testo, c.ultima).contains(u"<Descrizione>Vite</Descrizione>"_s));
        // Every line a reference names is a line the walk wrote, for the same row.
        for (const scFEDatiRif &rif : std::as_const(motore.mcOrdAcq)) {
            if (rif.osFEIdDoc == u"ORD-6"_s) {
                // ORD-6 must point at the line the walk gave row 6, whatever the setting.
                EXPECT_EQ(c.ultima, rif.olNumLinea(1));
            }
            for (qint16 i = 1; i <= rif.oiTotLinee; ++i)
                EXPECT_TRUE(numeri(testo).contains(rif.olNumLinea(i)))
                    << rif.osFEIdDoc.toStdString();
        }
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
    }
}

TEST_F(ScaFatDocRigheTest, RowKindsAndAnEmptyInvoice)
{
    fattura();
    fe({});
    scrivi();
    // With no rows DatiBeniServizi is opened and closed with nothing between.
    EXPECT_TRUE(letto().contains(u"\t\t</DatiGenerali>\r\n\t\t<DatiBeniServizi>\r\n"
                                 "\t\t</DatiBeniServizi>"_s));

    riga(1, {{"TipoRiga", u"a"_s}});
    riga(2, {{"TipoRiga", u"X"_s}, {"Descrizione", u"Comando"_s}});
    riga(3, {{"TipoRiga", u"m"_s}, {"Descrizione", u"Posa"_s}});
    const QString testo = scriviValido();
    EXPECT_EQ((QList<int>{1, 2}), numeri(testo));
    EXPECT_TRUE(linea(testo, 2).contains(u"<Descrizione>Posa</Descrizione>"_s));
    EXPECT_FALSE(testo.contains(u"Comando"_s));
}

TEST_F(ScaFatDocRigheTest, DescriptionRowsAndTheirItems)
{
    // The writer upper-cases the item's text and shows its number with two decimals, as utente
    // expects.
    const QList<Campo> altri = {{"FEAltriTipo", u"tipo1"_s},
                                {"FEAltriRifTesto", u"testo"_s},
                                {"FEAltriRifNumero", 2.5},
                                {"FEAltriRifData", QDate(2024, 1, 9)}};
    // With DescPers1 "S N" the row's user items stay on its line, with "S S" they move to the next
    // article line; a first flag of N, as in ItemsOfTheLine, writes no descriptive line.
    const auto descrittiva = [&](int r, const QString &flag) {
        riga(r,
             {{"TipoRiga", u"D"_s},
              {"NotaSopra", u"Nota %1"_s.arg(r)},
              {"NotaSopraStamp", u"S"_s},
              {"DescPers1", flag}},
             altri);
    };
    // propria is the item a written descriptive line always carries of its own.
    const QString propria = u"ZurTRiga:Descrittivo #DE#"_s;
    const QString utente = u"TIPO1:TESTO:2.50:2024-01-09"_s;

    // The items stay in the descriptive line.
    fattura();
    fe({});
    descrittiva(1, u"S N"_s);
    riga(2);
    QString testo = scriviValido();
    EXPECT_EQ(propria + u" / "_s + utente, voci(testo, 1));
    EXPECT_EQ(u""_s, voci(testo, 2));

    // They travel to the next article line.
    tdb.esegui(u"UPDATE FatDett SET DescPers1 = 'S S' WHERE RigDet = 1"_s);
    testo = scriviValido();
    EXPECT_EQ(propria, voci(testo, 1));
    EXPECT_EQ(utente, voci(testo, 2));

    // A NOXML invoice (the run marks it) writes no descriptive line; the items still travel.
    motore.mbNoXml = true;
    testo = scriviValido();
    EXPECT_EQ((QList<int>{1}), numeri(testo));
    EXPECT_EQ(utente, voci(testo, 1));

    // Items after the last article line are written nowhere.
    motore.mbNoXml = false;
    descrittiva(3, u"S S"_s);
    testo = scriviValido();
    EXPECT_EQ((QList<int>{1, 2, 3}), numeri(testo));
    EXPECT_EQ(propria, voci(testo, 3));
    EXPECT_EQ(1, testo.count(u"TIPO1"_s));
}

TEST_F(ScaFatDocRigheTest, SpecialLineKinds)
{
    fattura();
    fe({});
    // The marker is matched case-insensitively, taken out of the note and the rest joined to the
    // description; the line gets the discount item.
    riga(1, {{"NotaSotto", u"#sc#  sconto finale"_s}, {"NotaSottoStamp", u"S"_s}});
    // Without the hash marks the note is plain text and adds no item.
    riga(2, {{"NotaSotto", u"SC senza cancelletti"_s}, {"NotaSottoStamp", u"S"_s}});
    QString testo = scriviValido();
    EXPECT_TRUE(linea(testo, 1).contains(u"<Descrizione>Vite sconto finale</Descrizione>"_s));
    EXPECT_EQ(u"ZurTRiga:Riga sconto #SC#"_s, voci(testo, 1));
    EXPECT_TRUE(
        linea(testo, 2).contains(u"<Descrizione>Vite SC senza cancelletti</Descrizione>"_s));
    EXPECT_EQ(u""_s, voci(testo, 2));
    EXPECT_EQ(0, motore.miTipoRiga);

    // Under "N" the levels, the only lines of their row, take the kind of their own line.
    tdb.esegui(u"UPDATE FatDett SET NotaSotto = '#AC#' WHERE RigDet = 2"_s);
    // Row 2 now carries #AC#, and row 3 #SM# with a single priced level.
    riga(3, {{"NotaSotto", u"#SM#"_s}});
    livello(3, u"42"_s, QString(), 100);
    tdb.esegui(u"UPDATE FatTestFE SET FENoStampaLivelli = 'N'"_s);
    testo = scriviValido();
    EXPECT_EQ(u"ZurTRiga:Acconto #AC#"_s, voci(testo, 2));
    EXPECT_EQ(u"ZurRifRiga:Fashion #3#"_s, voci(testo, 3));
    EXPECT_EQ(2, motore.miTipoRiga);
}

TEST_F(ScaFatDocRigheTest, CodesAndDescription)
{
    tdb.inserisci("Articoli", {{"Articolo", u"ART"_s},
                               {"Descrizione", u"Bullone"_s},
                               {"DesLunga", u"Acciaio zincato"_s}});
    tdb.inserisci("Articoli", {{"Articolo", u"MUTO"_s},
                               {"Descrizione", u"Dado"_s},
                               {"DesLunga", u"NOXML solo interno"_s}});
    tdb.inserisci("Articoli", {{"Articolo", u"TRAD"_s}, {"Descrizione", u"Rondella"_s}});
    tdb.inserisci("ArtLingue", {{"Articolo", u"TRAD"_s},
                                {"Lingua", u"FPA"_s},
                                {"Descrizione", u"Rondella"_s},
                                {"DesLunga", u"EAN|->8001234<-|"_s}});
    struct Caso
    {
        QList<Campo> campi;
        QString attesa; // from CodiceArticolo (or Descrizione) to Descrizione
    };
    // One character over the 1000 that Descrizione keeps, so the write truncates it and warns.
    const QString lunga1001(1001, u'x');
    // A NotaSopra marker "t|->v<-|resto" gives CodiceTipo T, upper-cased, and CodiceValore v as
    // written; the rest joins the description only when the note is printed. A marker with no
    // closing part still gives the code. For ART, DoveStampoDesLung 1 puts the long description
    // first, 2 after the row text, 3 leaves it out; an empty row description takes the article's.
    // A long description starting NOXML is never written, and TRAD's FPA-language long description
    // supplies the code.
    const Caso casi[] = {
        {{{"NotaSopra", u"t|->v<-|resto"_s}, {"NotaSopraStamp", u"S"_s}},
         u"<CodiceArticolo>|<CodiceTipo>T</CodiceTipo>|<CodiceValore>v</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>resto Vite</Descrizione>"_s},
        {{{"NotaSopra", u"t|->v<-|resto"_s}, {"NotaSopraStamp", u"N"_s}},
         u"<CodiceArticolo>|<CodiceTipo>T</CodiceTipo>|<CodiceValore>v</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>Vite</Descrizione>"_s},
        {{{"NotaSopra", u"T|->V"_s}, {"NotaSopraStamp", u"S"_s}},
         u"<CodiceArticolo>|<CodiceTipo>T</CodiceTipo>|<CodiceValore>V</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>Vite</Descrizione>"_s},
        {{{"Articolo", u"ART"_s}, {"Descrizione", QString()}, {"DoveStampoDesLung", u"1"_s}},
         u"<CodiceArticolo>|<CodiceTipo>ZurArtFor</CodiceTipo>|<CodiceValore>ART</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>Acciaio zincato Bullone</Descrizione>"_s},
        {{{"Articolo", u"ART"_s}, {"DoveStampoDesLung", u"2"_s}},
         u"<CodiceArticolo>|<CodiceTipo>ZurArtFor</CodiceTipo>|<CodiceValore>ART</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>Vite Acciaio zincato</Descrizione>"_s},
        {{{"Articolo", u"ART"_s}, {"DoveStampoDesLung", u"3"_s}},
         u"<CodiceArticolo>|<CodiceTipo>ZurArtFor</CodiceTipo>|<CodiceValore>ART</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>Vite</Descrizione>"_s},
        {{{"Articolo", u"MUTO"_s}, {"DoveStampoDesLung", u"1"_s}},
         u"<CodiceArticolo>|<CodiceTipo>ZurArtFor</CodiceTipo>|<CodiceValore>MUTO</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>Vite</Descrizione>"_s},
        {{{"Articolo", u"TRAD"_s}},
         u"<CodiceArticolo>|<CodiceTipo>EAN</CodiceTipo>|<CodiceValore>8001234</CodiceValore>|"
         "</CodiceArticolo>|<Descrizione>Vite</Descrizione>"_s},
        {{{"Descrizione", lunga1001}},
         u"<Descrizione>"_s + lunga1001.left(1000) + u"</Descrizione>"_s},
    };
    fattura();
    fe({});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.attesa.left(80).toStdString());
        tdb.esegui(u"DELETE FROM FatDett"_s);
        riga(1, c.campi);
        const QString testo = scriviValido();
        // The span starts at the first element of the expected text and ends at Descrizione.
        const QString primo = c.attesa.section(u'|', 0, 0);
        EXPECT_EQ(c.attesa, parte(testo, 1, primo, u"</Descrizione>"_s));
    }
    // Only the 1001-character case warns, and msSegnalazioni holds the notices of the last write.
    EXPECT_EQ(u"\r\nDescrizione della riga: Descrizione Linea 1 troncato"_s, motore.msSegnalazioni);

    // Level lines append their levels to the article code; the null marker is no level.
    tdb.esegui(u"DELETE FROM FatDett"_s);
    tdb.esegui(u"UPDATE FatTestFE SET FENoStampaLivelli = 'X'"_s);
    riga(1, {{"Articolo", u"ART"_s}, {"ValUnitario", 0}, {"ValTotale", 0}});
    // Level codes join the article with "#": 42 and L give ART#42#L.
    livello(1, u"42"_s, u"L"_s);
    livello(1, u"44"_s, u"~ç~"_s);
    const QString testo = scriviValido();
    EXPECT_TRUE(linea(testo, 1).contains(u"<CodiceValore>ART</CodiceValore>"_s));
    EXPECT_TRUE(linea(testo, 2).contains(u"<CodiceValore>ART#42#L</CodiceValore>"_s));
    EXPECT_TRUE(linea(testo, 3).contains(u"<CodiceValore>ART#44</CodiceValore>"_s));

    // Neither a marker nor an article: no CodiceArticolo.
    tdb.esegui(u"DELETE FROM FatDett"_s);
    riga(1);
    // A plain row has neither an article nor a note marker.
    EXPECT_FALSE(scriviValido().contains(u"CodiceArticolo"_s));
}

TEST_F(ScaFatDocRigheTest, QuantitiesPricesAndDiscounts)
{
    struct Caso
    {
        double qta, unitario, totale;
        QString sconti;
        QString attesa; // from the first element after Descrizione to PrezzoTotale
    };
    const QString sc = u"<ScontoMaggiorazione>|<Tipo>SC</Tipo>|"_s;
    const QString mg = u"<ScontoMaggiorazione>|<Tipo>MG</Tipo>|"_s;
    const QString fine = u"</ScontoMaggiorazione>|"_s;
    // A negative quantity is written positive and the sign moves to the price: -3 and 10 give 3
    // and -10. "10+5" gives two SC percentages, "10-5" an SC then an MG. The chain "12,5+3,333"
    // goes as one amount: 100 − 84.58 = 15.42, and with quantity 3 per unit, (300 − 253.75) / 3 =
    // 15.41666667. For the large row, (3136000000 − 2868410984.32) / 2000000 = 133.79450784. A
    // total of 3.5 over quantity 3 gives a price of 1.16666667.
    const Caso casi[] = {
        {-3, 10, -30, QString(),
         u"<Quantita>3.00</Quantita>|<PrezzoUnitario>-10.00</PrezzoUnitario>|"
         "<PrezzoTotale>-30.00</PrezzoTotale>"_s},
        {1, 100, 85.5, u"10+5"_s,
         u"<Quantita>1.00</Quantita>|<PrezzoUnitario>100.00</PrezzoUnitario>|"_s + sc
             + u"<Percentuale>10.00</Percentuale>|"_s + fine + sc
             + u"<Percentuale>5.00</Percentuale>|"_s + fine
             + u"<PrezzoTotale>85.50</PrezzoTotale>"_s},
        {1, 100, 94.5, u"10-5"_s,
         u"<Quantita>1.00</Quantita>|<PrezzoUnitario>100.00</PrezzoUnitario>|"_s + sc
             + u"<Percentuale>10.00</Percentuale>|"_s + fine + mg
             + u"<Percentuale>5.00</Percentuale>|"_s + fine
             + u"<PrezzoTotale>94.50</PrezzoTotale>"_s},
        {1, 100, 84.58, u"12,5+3,333"_s,
         u"<Quantita>1.00</Quantita>|<PrezzoUnitario>100.00</PrezzoUnitario>|"_s + sc
             + u"<Importo>15.42</Importo>|"_s + fine + u"<PrezzoTotale>84.58</PrezzoTotale>"_s},
        // The exchange system reads an amount discount per unit.
        {3, 100, 253.75, u"12,5+3,333"_s,
         u"<Quantita>3.00</Quantita>|<PrezzoUnitario>100.00</PrezzoUnitario>|"_s + sc
             + u"<Importo>15.41666667</Importo>|"_s + fine
             + u"<PrezzoTotale>253.75</PrezzoTotale>"_s},
        // Percentages taken one after the other miss a large total made with the chain's whole
        // percentage at six decimals: the discount goes as an amount.
        {2000000, 1568, 2868410984.32, u"5+2,5+1,25"_s,
         u"<Quantita>2000000.00</Quantita>|<PrezzoUnitario>1568.00</PrezzoUnitario>|"_s + sc
             + u"<Importo>133.79450784</Importo>|"_s + fine
             + u"<PrezzoTotale>2868410984.32</PrezzoTotale>"_s},
        {3, 1, 3.5, QString(),
         u"<Quantita>3.00</Quantita>|<PrezzoUnitario>1.16666667</PrezzoUnitario>|"
         "<PrezzoTotale>3.50</PrezzoTotale>"_s},
        // Without quantity the line is read as one piece: the price follows the total.
        {0, 10, 5, QString(),
         u"<PrezzoUnitario>5.00</PrezzoUnitario>|<PrezzoTotale>5.00</PrezzoTotale>"_s},
        // A quantity of 0 with a total of 0 is written, so that the price by it is the total.
        {0, 10, 0, QString(),
         u"<Quantita>0.00</Quantita>|<PrezzoUnitario>10.00</PrezzoUnitario>|"
         "<PrezzoTotale>0.00</PrezzoTotale>"_s},
    };
    fattura();
    fe({});
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.attesa.toStdString());
        tdb.esegui(u"DELETE FROM FatDett"_s);
        // ScontoTot holds the discount chain the writer reads.
        riga(1, {{"Qta", c.qta},
                 {"ValUnitario", c.unitario},
                 {"ValTotale", c.totale},
                 {"ScontoTot", c.sconti}});
        const QString testo = scriviValido();
        EXPECT_EQ(c.attesa, parte(testo, 1, c.attesa.section(u'|', 0, 0), u"</PrezzoTotale>"_s));
        // The zero-quantity notice appears only when the total is not zero; a zero total is
        // written with quantity 0 instead.
        EXPECT_EQ(c.qta == 0 && c.totale != 0
                      ? u"\r\nPrezzoUnitario Linea 1 quantità zero: prezzo ricavato dal "
                        "totale"_s
                      : QString(),
                  motore.msSegnalazioni);
    }

    // Prices including VAT are taken net of it; the gross price travels in an item.
    tdb.esegui(u"DELETE FROM FatDett"_s);
    tdb.esegui(u"UPDATE FatTest SET PrezziIvati = 'S'"_s);
    // With VAT-inclusive prices 12.20 at 22 % is written as 10.00 net, 2 × 10.00 = 20.00, and the
    // gross price goes into a ZurPrLordo item as its number.
    riga(1, {{"Qta", 2}, {"ValUnitario", 12.2}, {"ValTotale", 24.4}});
    QString testo = scriviValido();
    EXPECT_EQ(u"<Quantita>2.00</Quantita>|<PrezzoUnitario>10.00</PrezzoUnitario>|"
              "<PrezzoTotale>20.00</PrezzoTotale>"_s,
              parte(testo, 1, u"<Quantita>"_s, u"</PrezzoTotale>"_s));
    EXPECT_EQ(u"ZurPrLordo::12.20"_s, voci(testo, 1));
    // The summary's VAT-exclusive figure for code 22 is the 20 of the net line.
    EXPECT_EQ(20.0, motore.mgCalcPiede().ogIve.ocCollIva.Elemento(u"22"_s).odValIvScorp.toDouble());
}

TEST_F(ScaFatDocRigheTest, QuantitiesKeepTheirDecimalsSoThatPriceTimesQuantityGivesTheTotal)
{
    struct CasoQuantita
    {
        double qta, unitario, totale;
        const char16_t *quantita, *prezzo, *prezzoTotale;
    };
    // Quantities keep up to 8 decimals and at least 2: 3 gives 3.00 while 1.125 stays. 1.123456789
    // rounds to 1.12345679. In the last row the stored total 1.50 does not match 3 × 0.33333333,
    // so the price is rederived as 1.5 / 0.33333333 = 4.50000005 at 8 decimals.
    const CasoQuantita casiQuantita[] = {
        {3, 2.5, 7.5, u"3.00", u"2.50", u"7.50"},
        {1.125, 10, 11.25, u"1.125", u"10.00", u"11.25"},
        {2.12345, 100, 212.35, u"2.12345", u"100.00", u"212.35"},
        {1.12345678, 1000, 1123.46, u"1.12345678", u"1000.00", u"1123.46"},
        // Beyond the 8 decimals of the format the quantity is rounded, and the figures follow.
        {1.123456789, 1000, 1123.46, u"1.12345679", u"1000.00", u"1123.46"},
        {0.00000001, 5000000, 0.05, u"0.00000001", u"5000000.00", u"0.05"},
        {987654321.125, 8, 7901234569, u"987654321.125", u"8.00", u"7901234569.00"},
        {-2.125, 4, -8.5, u"2.125", u"-4.00", u"-8.50"},
        // A stored total that strays: the price is brought back from it over the quantity
        // written.
        {0.333333333, 3, 1.5, u"0.33333333", u"4.50000005", u"1.50"},
    };
    // Returns the text between "<tag>" and the next "<", or an empty string when the tag is
    // absent.
    const auto valore = [](const QString &l, const QString &tag) {
        const qsizetype da = l.indexOf(u'<' + tag + u'>');
        return da < 0 ? QString() : l.mid(da + tag.size() + 2).section(u'<', 0, 0);
    };
    fattura();
    fe({});
    // The company's quantity decimals are saved and restored; the expected texts are the same for
    // 0, 2 and 5, so the written quantity does not follow that setting. Checks use EXPECT, so the
    // restore is always reached.
    const qint16 prima = Programma().DecimaliQta;
    for (const int decimali : {0, 2, 5}) {
        Programma().DecimaliQta = qint16(decimali);
        for (const CasoQuantita &c : casiQuantita) {
            SCOPED_TRACE(QString::fromUtf16(c.quantita).toStdString() + " with "
                         + std::to_string(decimali) + " company decimals");
            tdb.esegui(u"DELETE FROM FatDett"_s);
            riga(1, {{"Qta", c.qta}, {"ValUnitario", c.unitario}, {"ValTotale", c.totale}});
            const QString l = linea(scriviValido(), 1);
            EXPECT_EQ(QString::fromUtf16(c.quantita), valore(l, u"Quantita"_s));
            EXPECT_EQ(QString::fromUtf16(c.prezzo), valore(l, u"PrezzoUnitario"_s));
            EXPECT_EQ(QString::fromUtf16(c.prezzoTotale), valore(l, u"PrezzoTotale"_s));
            // The exchange system's check of a line, on the texts written.
            const double scarto =
                valore(l, u"PrezzoUnitario"_s).toDouble() * valore(l, u"Quantita"_s).toDouble()
                - valore(l, u"PrezzoTotale"_s).toDouble();
            EXPECT_LE(std::abs(scarto), 0.01 + 1e-9);
        }
    }
    Programma().DecimaliQta = prima;
}

TEST_F(ScaFatDocRigheTest, VatWithholdingNatureAndAdministrationReference)
{
    tdb.esegui(u"UPDATE TabIva SET FENatura = 'N1' WHERE Iva = '22'"_s);
    tdb.inserisci("TabIva", {{"Iva", u"Z0"_s}, {"Aliquota", 0}, {"FENatura", u"n4"_s}});
    tdb.inserisci("TabIva", {{"Iva", u"Z1"_s}, {"Aliquota", 0}});
    fattura();
    fe({});
    // SoggRitAcc marks row 1 as subject to withholding; the 25-character reference is upper-cased
    // and cut to 20 with a notice.
    riga(1, {{"SoggRitAcc", u"s"_s}}, {{"FERifAmmin", u"abcdefghij0123456789KLMNO"_s}});
    riga(2, {{"Iva", u"Z0"_s}});
    riga(3, {{"Iva", u"Z1"_s}});
    QString testo = scrivi();
    EXPECT_EQ(u"<AliquotaIVA>22.00</AliquotaIVA>|"
              "<RiferimentoAmministrazione>ABCDEFGHIJ0123456789</RiferimentoAmministrazione>"_s,
              parte(testo, 1, u"<AliquotaIVA>"_s, u"</RiferimentoAmministrazione>"_s));
    EXPECT_EQ(u"<AliquotaIVA>0.00</AliquotaIVA>|<Natura>N4</Natura>"_s,
              parte(testo, 2, u"<AliquotaIVA>"_s, u"</Natura>"_s));
    EXPECT_FALSE(linea(testo, 3).contains(u"<Natura>"_s));
    // The line of Z1 lacks its nature; the summary of both zero-rate codes lacks the normative
    // reference, and that of Z1 its nature too.
    EXPECT_EQ(u"\r\nNatura dell'esenzione (codice IVA): Natura "
              "\r\nDescrizione dell'esenzione (codice IVA) nel riepilogo IVA: "
              "RiferimentoNormativo DatiRiepilogo Z0"
              "\r\nNatura dell'esenzione (codice IVA): Natura "
              "\r\nDescrizione dell'esenzione (codice IVA) nel riepilogo IVA: "
              "RiferimentoNormativo DatiRiepilogo Z1"_s,
              motore.msCampiMancanti);
    // The document check finds the same two missing natures.
    QStringList codici;
    // ControlloFatturaPA reads the completed text; its problems are compared as "codice:riga"
    // pairs.
    for (const ProblemaFatturaPA &p : ControlloFatturaPA::controlla(completo(testo)))
        codici += p.codice + u':' + QString::number(p.riga);
    EXPECT_EQ((QStringList{u"00400:3"_s, u"00429:0"_s}), codici);
    EXPECT_EQ(u"\r\nRiferimentoAmministrazione Linea 1 troncato"_s, motore.msSegnalazioni);

    // With a withholding on the invoice the line subject to it says so.
    scriviFinoAiRiferimenti([](scCalcPiedeFat &piede) { piede.odRitAcc = Currency(120); });
    qint32 linee = 0;
    // RigheDocXml counts the written lines into linee, 3 here.
    motore.RigheDocXml(linee);
    testo = motore.testoDocumento();
    EXPECT_EQ(3, linee);
    // Ritenuta SI follows AliquotaIVA only on the row marked subject.
    EXPECT_TRUE(linea(testo, 1).contains(u"</AliquotaIVA>|<Ritenuta>SI</Ritenuta>|"_s));
    EXPECT_FALSE(linea(testo, 2).contains(u"Ritenuta"_s));
}

TEST_F(ScaFatDocRigheTest, ItemsOfTheLevels)
{
    fattura();
    fe({});
    for (int r = 1; r <= 4; ++r)
        riga(r);
    // Row 5 is a gift with two levels priced 12.50 each.
    riga(5, {{"Descrizione", u"Maglia"_s}, {"Omaggio", u"S"_s}});
    livello(5, u"42"_s, QString(), 12.5);
    livello(5, u"44"_s, QString(), 12.5);
    struct Caso
    {
        QString livelli;
        QString padre, figlio1, figlio2;
        QString prezzoPadre; // PrezzoUnitario of line 5
    };
    const QString gift = u"ZurTRiga:Omaggio fuori campo Iva ex art.2 c.2(4) DPR 633/72 #OS#"_s;
    // Under F row 5's line has price 100.00 and a KitPadre item numbered 2.00 plus the gift; under
    // L the line is at 0.00 with KitPadre 1.00 and each level carries the gift. Under N row 5
    // writes no line of its own, and under S there are no levels and the line keeps the gift.
    const Caso casi[] = {
        // The line carries the price: its levels are zero-price lines, without the gift.
        {u"F"_s, u"ZurRifRiga:KitPadre #5#:2.00 / "_s + gift, u"ZurRifRiga:KitFiglio #5#:12.50"_s,
         u"ZurRifRiga:KitFiglio #5#:12.50"_s, u"100.00"_s},
        // The levels carry it: the line is the zero-price one.
        {u"L"_s, u"ZurRifRiga:KitPadre #5#:1.00"_s, u"ZurRifRiga:KitFiglio #5#:12.50 / "_s + gift,
         u"ZurRifRiga:KitFiglio #5#:12.50 / "_s + gift, u"0.00"_s},
        {u"N"_s, QString(), u"ZurRifRiga:Fashion #5# / "_s + gift,
         u"ZurRifRiga:Fashion #5# / "_s + gift, QString()},
        {u"S"_s, gift, QString(), QString(), u"100.00"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.livelli.toStdString());
        tdb.esegui(u"UPDATE FatTestFE SET FENoStampaLivelli = '%1'"_s.arg(c.livelli));
        const QString testo = scriviValido();
        const int primo = c.livelli == u"N"_s ? 4 : 5; // the number before the levels
        if (!c.padre.isEmpty() || c.livelli == u"S"_s) {
            EXPECT_EQ(c.padre, voci(testo, 5));
            EXPECT_TRUE(linea(testo, 5).contains(u"<PrezzoUnitario>"_s + c.prezzoPadre));
        }
        if (c.livelli != u"S"_s) {
            EXPECT_EQ(c.figlio1, voci(testo, primo + 1));
            EXPECT_EQ(c.figlio2, voci(testo, primo + 2));
        }
    }
}

TEST_F(ScaFatDocRigheTest, ItemsOfTheLine)
{
    // A separate menu database supplies the decodings that item texts are built from.
    sc_test::TestDb menuDb(sc_test::TestDb::Tipo::Menu);
    menuDb.inserisci(
        "Decodifiche",
        {{"TipoTab", u"TSTipoSpesa"_s}, {"Codice", u"TS01XY"_s}, {"Descrizione", u"Farmaci"_s}});
    menuDb.inserisci(
        "Decodifiche",
        {{"TipoTab", u"AFEIvaEse"_s}, {"Codice", u"N4"_s}, {"Descrizione", u"Esente"_s}});
    // Both the menu database and the decoding library go into the global program state;
    // ogTeldoxAiuto points at the local libreria, so it is set back to null at the end before
    // libreria goes away.
    Programma().sIdDbMenu = db.ApriDatabase(menuDb.percorso());
    TeldoxAiutoDecod libreria;
    libreria.ImpostaValore(u"PathDbMenu"_s, 8, menuDb.percorso());
    Programma().ogTeldoxAiuto = &libreria;
    // msMatrGest S makes row 6's serial numbers in FatMatr become items.
    motore.msMatrGest = u"S"_s;

    tdb.inserisci("Articoli", {{"Articolo", u"FARM"_s}, {"TSTipoSpesa", u"XY"_s}});
    tdb.inserisci("Articoli", {{"Articolo", u"ND"_s}, {"TSTipoSpesa", u"nd"_s}});
    tdb.inserisci("Articoli", {{"Articolo", u"VUOTO"_s}, {"Cauzione", u"S"_s}});
    tdb.inserisci(
        "TabIva",
        {{"Iva", u"E4"_s}, {"Aliquota", 0}, {"FENatura", u"N4"_s}, {"AFEIvaEse", u"N4"_s}});
    tdb.inserisci("FatMatr",
                  {{"Anno", 2024}, {"NumRif", 15}, {"RigLiv", 6}, {"Matricola", u"a1"_s}});
    tdb.inserisci("FatMatr",
                  {{"Anno", 2024}, {"NumRif", 15}, {"RigLiv", 6}, {"Matricola", u"a2"_s}});
    fattura({{"ScoPagSuDett", u"S"_s}, {"ScontoPag", u"5"_s}});
    fe({});
    const auto descrittiva = [&](int r, const QString &tipo) {
        riga(r, {{"TipoRiga", u"D"_s}, {"DescPers1", u"N S"_s}},
             {{"FEAltriTipo", tipo}, {"FEAltriRifTesto", u"t"_s}});
    };
    // RigLivRaee 20 ties row 1 to row 20, whose line then carries the RAEE item.
    riga(1, {{"Omaggio", u"I"_s}, {"RigLivRaee", 20}});
    riga(2, {{"Omaggio", u"n"_s}, {"ScontoTot", u"10+5"_s}, {"ValTotale", 85.5}});
    riga(3, {{"Omaggio", u"S"_s}}, {{"FEAltriTipo", u"x"_s}, {"FEAltriRifTesto", u"In OMAGGIO"_s}});
    descrittiva(4, u"p1"_s);
    descrittiva(5, u"p2"_s);
    riga(6, {{"Omaggio", u"S"_s}, {"FlScontoPag", u"S"_s}});
    riga(7, {{"Articolo", u"FARM"_s}, {"Iva", u"E4"_s}});
    riga(8, {{"Articolo", u"ND"_s}, {"Promozione", u"s"_s}});
    riga(20, {{"Articolo", u"VUOTO"_s}});
    const QString testo = scriviValido();
    EXPECT_EQ(u"ZurTRiga:Omaggio ex art.2 c.2(4) DPR 633/72 con rivalsa IVA #OC#"_s,
              voci(testo, 1));
    EXPECT_TRUE(linea(testo, 1).contains(u"<TipoCessionePrestazione>AB"_s));
    EXPECT_EQ(u"ZurSconMag:Sconto incondizionato #DI# / "
              "ZurSconMag:Sconto pagamento (vecchio codice X01) #EAB#:1.00"_s,
              voci(testo, 2));
    // Row 3's user item takes the place of a gift item, its text upper-cased.
    EXPECT_EQ(u"X:IN OMAGGIO"_s, voci(testo, 3));
    EXPECT_EQ(u"ZurTRiga:Omaggio fuori campo Iva ex art.2 c.2(4) DPR 633/72 #OS# / P1:T / P2:T / "
              "ZurMatric:a1 / ZurMatric:a2"_s,
              voci(testo, 4));
    // The AFEIvaEse decoding of E4 and the TSTipoSpesa decoding of FARM both come from the menu
    // database.
    EXPECT_EQ(u"ZurCodIVA:Esente#N4# / ZurSpSanit:Farmaci #XY#"_s, voci(testo, 5));
    // Row 8's nd finds no decoding and adds no item; Promozione adds ZurPromo.
    EXPECT_EQ(u"ZurPromo"_s, voci(testo, 6));
    EXPECT_EQ(u"ZurSconMag:Eco contributo RAEE (WEEE) #AEO#:1.00 / "
              "ZurSconMag:Cauzione vuoto #RAD#"_s,
              voci(testo, 7));
    ASSERT_EQ(1, motore.mvRigheScoPag.size());
    EXPECT_EQ(4, motore.mvRigheScoPag.at(0).olNumLinea);
    EXPECT_EQ(u"22"_s, motore.mvRigheScoPag.at(0).osIva);
    Programma().ogTeldoxAiuto = nullptr;
}

TEST_F(ScaFatDocRigheTest, VatCodesOfEqualRate)
{
    tdb.inserisci("TabIva", {{"Iva", u"Z0"_s}, {"Aliquota", 0}, {"FENatura", u"N4"_s}});
    fattura();
    fe({});
    // N4 and Z0 share rate 0, and the item's number tells them apart: 1.00 for N4, 2.00 for Z0.
    riga(1, {{"Iva", u"N4"_s}, {"Articolo", u"A1"_s}});
    riga(2, {{"Iva", u"Z0"_s}, {"Omaggio", u"I"_s}});
    riga(3, {{"Iva", u"Z0"_s}, {"Articolo", u"A1"_s}});
    riga(4, {{"Iva", u"Z0"_s}});
    const QString testo = scriviValido();
    EXPECT_EQ(u"ZurTRiga:Normale #NO#:1.00"_s, voci(testo, 1));
    EXPECT_EQ(u"ZurTRiga:Omaggio ex art.2 c.2(4) DPR 633/72 con rivalsa IVA #OC#:2.00"_s,
              voci(testo, 2));
    EXPECT_EQ(u"ZurTRiga:Normale #NO#:2.00"_s, voci(testo, 3));
    // Without an article the Z0 row gets a different marker, #VA#.
    EXPECT_EQ(u"ZurTRiga:Normale #VA#:2.00"_s, voci(testo, 4));
}

TEST_F(ScaFatDocRigheTest, LineNumbersStopAt9999)
{
    fattura();
    fe({});
    riga(1);
    scrivi();
    // A fresh document receives only the two DettaglioDocXml calls, with the detail recordset on
    // its first row.
    motore.apriDocumento(cartella.filePath(u"riga.xht"_s));
    motore.mgRecordset().PrimoRecord(motore.msRsDettaglio);
    for (const qint32 n : {9999, 10000}) {
        ValoriRigaXml valori;
        valori.numero = n;
        motore.DettaglioDocXml(valori);
    }
    const QString testo = motore.testoDocumento();
    // Number 10000 is not written although its block is: one NumeroLinea, two closing tags.
    EXPECT_EQ(1, testo.count(u"<NumeroLinea>"_s));
    EXPECT_TRUE(testo.contains(u"<NumeroLinea>9999</NumeroLinea>"_s));
    EXPECT_EQ(2, testo.count(u"</DettaglioLinee>"_s));
    // Such a document is never taken as complete.
    EXPECT_EQ(u"\r\nNumeroLinea Linea 10000 oltre 9999"_s, motore.msCampiMancanti);
}

TEST_F(ScaFatDocRigheTest, VatSummaryAccumulators)
{
    fattura();
    fe({{"FENoStampaLivelli", u"L"_s}});
    // Lower-case ac is written as AC.
    riga(1, {{"FETipoCesPrest", u"ac"_s}, {"ValTotale", 100}});
    // A zero-price line adds nothing: here the line of the levels.
    riga(2, {{"ValTotale", 25}});
    livello(2, u"42"_s, QString(), 12.5);
    livello(2, u"44"_s, QString(), 12.5);
    const QString testo = scriviValido();
    EXPECT_TRUE(linea(testo, 1).contains(u"<TipoCessionePrestazione>AC"_s));
    const scIva &voce = motore.mgCalcPiede().ogIve.ocCollIva.Elemento(u"22"_s);
    EXPECT_EQ(125.0, voce.odValIvScorp.toDouble());
    // odSpeseAccRiga gathers only the 100 of the AC line.
    EXPECT_EQ(100.0, voce.odSpeseAccRiga.toDouble());
}
