/*
 * Tests how the engine writes the auxiliary line of technical information for invoice 15 into the
 * FatturaPA document. The fixture puts the hub payment-type code table into a menu database and
 * points the program state at it. It also installs a scripted code library and sets a version and
 * a 22 rate. Each test edits the invoice tables, calls apri to open the invoice and a fresh
 * document, and may load due dates through scadenze. It then calls InformazioniDocumento with a
 * running line counter and checks the written text, the counter, the XML nesting level and the
 * missing-field and warning logs.
 */
#include "ScaFatFixture.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "support/SchemaFatturaPA.h"
#include "support/TeldoxAiutoFinto.h"

#include <QDate>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The technical information line of invoice 15: the hub's codes decode through a scripted
/// library, the hub payment types stand in the menu database's code table.
class ScaFatInfoTest : public ScaFatTest
{
protected:
    // Invoice 15 gets payment 30GG and advance mode MP05. The two AFETipPag rows map hub codes BB
    // and RB to descriptions ending in " - " plus a FatturaPA mode. The tests expect only the text
    // before that dash, followed by the code in hashes, e.g. "Ricevuta bancaria #RB#".
    ScaFatInfoTest()
    {
        fattura(15, {{"Pagamento", u"30GG"_s}, {"FEModPagAnt", u"MP05"_s}});
        menuDb.inserisci("Decodifiche", {{"TipoTab", u"AFETipPag"_s},
                                         {"Codice", u"BB"_s},
                                         {"Descrizione", u"Bonifico bancario - MP05"_s}});
        menuDb.inserisci("Decodifiche", {{"TipoTab", u"AFETipPag"_s},
                                         {"Codice", u"RB"_s},
                                         {"Descrizione", u"Ricevuta bancaria - MP12"_s}});
        // The opened menu database id goes on the program state so that code-table look-ups reach
        // menuDb rather than the invoice database.
        Programma().sIdDbMenu = db.ApriDatabase(menuDb.percorso());
        // The library resolves document type TD01 and tax treatment RC in TheWholeLine. BB has no
        // entry here, so its text can only come from the menu table.
        libreria.codici = {{u"TD01"_s, u"Fattura"_s},
                           {u"RC"_s, u"Reverse charge"_s},
                           {u"RB"_s, u"Ricevuta bancaria - MP12"_s}};
        // The program keeps a raw pointer to the fixture-owned library; the destructor clears it,
        // because libreria is destroyed with the fixture.
        Programma().ogTeldoxAiuto = &libreria;
        menu.impostaValore(u"Versione"_s, u"2023.10"_s);
        // Written as AliquotaIVA 22.00; tests that need a zero rate overwrite it after apri.
        motore.muAliquotaDescr = Currency(22);
    }
    ~ScaFatInfoTest() override
    {
        motore.testoDocumento();
        Programma().ogTeldoxAiuto = nullptr;
    }

    // Reopening within one test first closes every recordset left by an earlier apri; the close
    // runs only when haRecordsetProva reports that one exists.
    void apri()
    {
        if (motore.haRecordsetProva())
            motore.mgRecordset().ChiudiTutti();
        motore.apriFattura(15);
        motore.apriDocumento(cartella.filePath(u"doc.xht"_s));
    }
    /// The due-date table: amount, payment type, its FatturaPA mode and its hub type per due
    /// date, from 1.
    void scadenze(const QList<std::tuple<double, QString, QString, QString>> &righe)
    {
        // Each array gets a blank slot 0 so that due date n sits at index n. This matches the
        // 1-based numbers the engine reports: for three rows, index 1 becomes RiferimentoNumero
        // 1.00 and index 3 becomes 3.00.
        motore.miScadNum = qint16(righe.size());
        motore.mdScadImportoEuro = {0};
        motore.msScadPagTipo = {QString()};
        motore.msScadFETipPag = {QString()};
        motore.msScadAFeTipPag = {QString()};
        for (const auto &[importo, tipo, modo, hub] : righe) {
            motore.mdScadImportoEuro << importo;
            motore.msScadPagTipo << tipo;
            motore.msScadFETipPag << modo;
            motore.msScadAFeTipPag << hub;
        }
    }

    sc_test::TestDb menuDb{sc_test::TestDb::Tipo::Menu};
    TeldoxAiutoFinto libreria;
};

// Builds the expected AltriDatiGestionali block one tab inside DettaglioLinee; RiferimentoNumero
// is added only for a non-empty numero.
QStringList voce(const QString &tipo, const QString &testo, const QString &numero = QString())
{
    QStringList r = {u"\t<AltriDatiGestionali>"_s, u"\t\t<TipoDato>"_s + tipo + u"</TipoDato>"_s,
                     u"\t\t<RiferimentoTesto>"_s + testo + u"</RiferimentoTesto>"_s};
    if (!numero.isEmpty())
        r << u"\t\t<RiferimentoNumero>"_s + numero + u"</RiferimentoNumero>"_s;
    r << u"\t</AltriDatiGestionali>"_s;
    return r;
}

// Places the written line after the DettaglioLinee block of a full document, so the schema checks
// see it in its real position.
QString documento(const QString &righe)
{
    return sc_test::DocumentoConBlocco(righe, u"DettaglioLinee"_s, sc_test::PostoBlocco::Dopo);
}

} // namespace

TEST_F(ScaFatInfoTest, TheWholeLine)
{
    // TD01 and RC resolve through the scripted library into "Fattura #TD01#" and "Reverse charge
    // #RC#".
    tdb.esegui(u"UPDATE FattDocumenti SET AFETipDoc = 'TD01', AFETratFisc = 'RC'"_s);
    // The "u:" prefix is dropped from ZurDestB2B. The VAT-inclusive prices and discount mode 2
    // produce the CD13 and PRS entries. PdcDicIntenti 3 selects the declaration row inserted next.
    tdb.esegui(u"UPDATE FatTest SET RifCli = 'u:ABC1234', PrezziIvati = 's', ScontoPag = '2', "
               "PdcDicIntenti = 3"_s);
    tdb.inserisci("PdcDicIntenti", {{"Gruppo", u"01"_s},
                                    {"Mastro", u"02"_s},
                                    {"Conto", u"0003"_s},
                                    {"PdcDicIntenti", 3},
                                    {"NrDichIntenti", 123},
                                    {"DataDichIntenti", QDate(2023, 3, 15)},
                                    {"NrPrgIntenti", 4}});
    apri();
    motore.mgCalcPiede().odAcconto = Currency(100);
    // The due date of nothing in the middle is skipped and not counted.
    scadenze({{50, u"BON"_s, u"MP05"_s, u""_s},
              {0, u"BON"_s, u"MP05"_s, u""_s},
              {50, u""_s, u""_s, u"RB"_s}});
    // The counter enters at 12; the line is numbered 13 and the counter is left at 13.
    qint32 cont = 12;

    motore.InformazioniDocumento(cont);

    EXPECT_EQ(13, cont);
    // Every element the line opened must be closed again, bringing the nesting level back to zero.
    EXPECT_EQ(0, motore.miLivelloXml);
    QStringList attese = {
        u"<DettaglioLinee>"_s,
        u"\t<NumeroLinea>13</NumeroLinea>"_s,
        u"\t<Descrizione>Riga ausiliaria contenente informazioni tecniche e aggiuntive del "
        "documento</Descrizione>"_s,
        u"\t<PrezzoUnitario>0.00</PrezzoUnitario>"_s,
        u"\t<PrezzoTotale>0.00</PrezzoTotale>"_s,
        u"\t<AliquotaIVA>22.00</AliquotaIVA>"_s,
    };
    attese += voce(u"ZurTRiga"_s, u"Informazioni documento #ID#"_s);
    attese += voce(u"ZurRelStd"_s, u"Versione #Zur0100#"_s);
    attese += voce(u"ZurSwHouse"_s, u"Bramwelts/Morvelant/2023.10"_s);
    attese += voce(u"ZurDestB2B"_s, u"ABC1234"_s);
    attese += voce(u"ZurTipoDoc"_s, u"Fattura #TD01#"_s);
    attese += voce(u"ZurTratFis"_s, u"Reverse charge #RC#"_s);
    attese += voce(u"ZurCarDoc"_s, u"Scorporo a fine fattura #CD13#"_s);
    attese += voce(u"ZurTratSco"_s, u"Percentuali come righe sconto #PRS#"_s);
    // The declaration number is zero-padded and followed by "/" and the year of its date; the
    // progressive 4 becomes RiferimentoNumero 4.00.
    attese += QStringList{
        u"\t<AltriDatiGestionali>"_s,
        u"\t\t<TipoDato>ZurDichInt</TipoDato>"_s,
        u"\t\t<RiferimentoTesto>00000000000000123/2023</RiferimentoTesto>"_s,
        u"\t\t<RiferimentoNumero>4.00</RiferimentoNumero>"_s,
        u"\t\t<RiferimentoData>2023-03-15</RiferimentoData>"_s,
        u"\t</AltriDatiGestionali>"_s,
    };
    // The first two due dates have no hub type but mode MP05, so they are expected as BB, the
    // code-table row whose description carries MP05. The third has only hub type RB.
    attese += voce(u"ZurTipoPag"_s, u"Bonifico bancario#BB#"_s, u"1.00"_s);
    attese += voce(u"ZurTipoPag"_s, u"Bonifico bancario #BB#"_s, u"2.00"_s);
    attese += voce(u"ZurTipoPag"_s, u"Ricevuta bancaria #RB#"_s, u"3.00"_s);
    attese << u"</DettaglioLinee>"_s;
    const QString testo = motore.testoDocumento();
    EXPECT_EQ(righeDocumento(attese), testo);
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    EXPECT_EQ(u""_s, motore.msSegnalazioni);
    SC_EXPECT_FATTURAPA_VALIDA(documento(testo));
}

TEST_F(ScaFatInfoTest, LogTextsNameTheLine)
{
    // A 70-character reference with an upper-case "U:" prefix is expected cut to 60 characters and
    // logged as truncated. ScoPagSuDett 'S' turns the discount entry into PSR.
    tdb.esegui(u"UPDATE FatTest SET RifCli = 'U:"_s + QString(70, u'X')
               + u"', ScontoPag = '3', ScoPagSuDett = 'S'"_s);
    apri();
    // With a zero rate and no nature set, no Natura element follows AliquotaIVA, and the nature is
    // logged as missing.
    motore.muAliquotaDescr = Currency(0);
    qint32 cont = 12;

    motore.InformazioniDocumento(cont);

    const QString testo = motore.testoDocumento();
    EXPECT_TRUE(testo.contains(u"\t<AliquotaIVA>0.00</AliquotaIVA>\r\n\t<AltriDatiGestionali>"_s));
    EXPECT_TRUE(
        testo.contains(u"<RiferimentoTesto>"_s + QString(60, u'X') + u"</RiferimentoTesto>"_s));
    EXPECT_TRUE(testo.contains(u"Percentuali in sconti riga #PSR#"_s));
    EXPECT_EQ(u"\r\nRiferimentoTesto Linea 13 troncato"_s, motore.msSegnalazioni);
    // A zero rate without a nature: the nature is missing, with no text of its own.
    EXPECT_EQ(u"\r\nNatura dell'esenzione (codice IVA): Natura "_s, motore.msCampiMancanti);
}

TEST_F(ScaFatInfoTest, OnlyWhatTheInvoiceCarries)
{
    // No prefix "U:", no hub codes, no VAT-inclusive prices, no discount, no declaration.
    tdb.esegui(u"UPDATE FatTest SET RifCli = 'ABC1234', ScoPagSuDett = 'S'"_s);
    // An empty payment code leaves the header with no hub payment type, so no due date can resolve
    // one and no ZurTipoPag is written.
    tdb.esegui(u"UPDATE FatTest SET Pagamento = ''"_s);
    apri();
    motore.mgCalcPiede().odAcconto = Currency(100);
    scadenze({{50, u"BON"_s, u"MP05"_s, u""_s}});
    motore.muAliquotaDescr = Currency(0);
    // The lower-case nature is expected to be written upper-case as N4.
    motore.msNaturaDescr = u"n4"_s;
    qint32 cont = 0;

    motore.InformazioniDocumento(cont);

    const QString testo = motore.testoDocumento();
    EXPECT_TRUE(
        testo.contains(u"\t<AliquotaIVA>0.00</AliquotaIVA>\r\n\t<Natura>N4</Natura>\r\n"_s));
    EXPECT_EQ(3, testo.count(u"<AltriDatiGestionali>"_s)) << testo.toStdString();
    EXPECT_FALSE(testo.contains(u"ZurDestB2B"_s));
    EXPECT_FALSE(testo.contains(u"ZurTipoPag"_s));
    EXPECT_EQ(u""_s, motore.msCampiMancanti);
    SC_EXPECT_FATTURAPA_SCHEMA(documento(testo));
}

TEST_F(ScaFatInfoTest, FailingDeclarationQueryLeavesAWellFormedLine)
{
    tdb.esegui(u"UPDATE FatTest SET PdcDicIntenti = 3"_s);
    // Dropping the table makes the declaration query fail. The line must still be closed and keep
    // its later payment entries, with one missing-field entry and one message.
    tdb.esegui(u"DROP TABLE PdcDicIntenti"_s);
    apri();
    scadenze({{50, u""_s, u""_s, u"RB"_s}});
    qint32 cont = 12;

    motore.InformazioniDocumento(cont);

    EXPECT_EQ(0, motore.miLivelloXml);
    const QString testo = motore.testoDocumento();
    EXPECT_FALSE(testo.contains(u"ZurDichInt"_s));
    EXPECT_TRUE(testo.contains(u"Ricevuta bancaria #RB#"_s));
    EXPECT_TRUE(motore.msCampiMancanti.startsWith(
        u"\r\nAltriDatiGestionali ZurDichInt Linea 13 non letto (errore "_s))
        << motore.msCampiMancanti.toStdString();
    EXPECT_EQ(1, motore.msCampiMancanti.count(u"\r\n"_s));
    EXPECT_EQ(1, messaggi.testi().size());
    SC_EXPECT_FATTURAPA_VALIDA(documento(testo));
}

TEST_F(ScaFatInfoTest, EachDueDateFindsItsOwnPaymentType)
{
    // Payment 30GG reaches hub type RB through PagTipi RIBA. That header type is used for due
    // dates that carry neither a mode nor a hub type.
    tdb.inserisci("PagTipi", {{"PagTipo", u"RIBA"_s}, {"AFeTipPag", u"RB"_s}});
    tdb.inserisci("Pagamenti", {{"Pagamento", u"30GG"_s}, {"PagTipo", u"RIBA"_s}});
    apri();
    // 1: its own hub type missing from the code table; 2: a mode with no hub type (nothing
    // written, still counted); 3: the header's type.
    scadenze(
        {{10, u""_s, u""_s, u"XX"_s}, {20, u"CON"_s, u"MP01"_s, u""_s}, {30, u""_s, u""_s, u""_s}});
    qint32 cont = 1;

    motore.InformazioniDocumento(cont);

    const QString testo = motore.testoDocumento();
    QStringList attese;
    // XX has no row in the code table, so it is written with empty text before the code and warned
    // as due date 1. Due date 2, with mode MP01 and no matching row, writes nothing but still
    // takes number 2 and its own warning.
    attese += voce(u"ZurTipoPag"_s, u" #XX#"_s, u"1.00"_s);
    attese += voce(u"ZurTipoPag"_s, u"Ricevuta bancaria #RB#"_s, u"3.00"_s);
    attese << u"</DettaglioLinee>"_s;
    EXPECT_TRUE(testo.endsWith(righeDocumento(attese))) << testo.toStdString();
    EXPECT_EQ(u"\r\nZurTipoPag Scadenza 1: tipo pagamento non trovato nelle decodifiche"
              "\r\nZurTipoPag Scadenza 2: tipo pagamento non trovato nelle decodifiche"_s,
              motore.msSegnalazioni);
    SC_EXPECT_FATTURAPA_VALIDA(documento(testo));
}
