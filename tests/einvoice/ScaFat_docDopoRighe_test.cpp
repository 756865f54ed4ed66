/*
 * Tests of what the writer adds after an invoice's own lines: expense lines numbered on from them,
 * the declaration-of-intent line, and the single letter that RigheDopoDocXml returns. The fixture
 * stores a transport expense, reduces a document to "number:description" pairs by a regex, and
 * writes each document through scriviValido. scriviValido checks the document against the schema
 * when the schema is available, and always checks that no field is missing.
 */
#include "ScaFatDocFixture.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

class ScaFatDocDopoRigheTest : public ScaFatDocTest
{
protected:
    // Adds expense row nr of invoice 2024/15 at VAT 22, all under the single expense code TR.
    void spesa(int nr, double importo)
    {
        // The Spese master row is inserted only with the first row, so a second call would not
        // insert TR twice.
        if (nr == 1)
            tdb.inserisci(
                "Spese",
                {{"Spesa", u"TR"_s}, {"Descrizione", u"Trasporto"_s}, {"TipoAddebito", u"I"_s}});
        tdb.inserisci("FatSpese", {{"Anno", 2024},
                                   {"NumRif", 15},
                                   {"Riga", nr},
                                   {"Spesa", u"TR"_s},
                                   {"Iva", u"22"_s},
                                   {"Importo", importo}});
    }
    /// The NumeroLinea and Descrizione of every line, "n:text" joined by " / ".
    static QString righe(const QString &testo)
    {
        QStringList lista;
        // Skips an optional TipoCessionePrestazione and any number of CodiceArticolo blocks
        // between the number and the description; being static, it is compiled once for all calls.
        static const QRegularExpression re(
            u"<NumeroLinea>(\\d+)</NumeroLinea>\\s*(?:<TipoCessionePrestazione>\\w+</"
            "TipoCessionePrestazione>\\s*)?(?:<CodiceArticolo>[\\s\\S]*?</CodiceArticolo>\\s*)*"
            "<Descrizione>([^<]*)</Descrizione>"_s);
        // Only the escapes of £ and § are turned back into characters, so the expected texts can
        // use them; other escapes stay, which is why the test escapes its expected text with
        // toHtmlEscaped.
        for (const auto &m : re.globalMatch(testo))
            lista += m.captured(1) + u':'
                     + m.captured(2).replace(u"&#163;"_s, u"£"_s).replace(u"&#167;"_s, u"§"_s);
        return lista.join(u" / "_s);
    }
    QString scriviValido()
    {
        const QString testo = scrivi();
        if (sc_test::schemaDisponibile()) {
            EXPECT_TRUE(sc_test::FatturaPAValida(completo(testo)));
        }
        EXPECT_EQ(u""_s, motore.msCampiMancanti);
        return testo;
    }
};

} // namespace

// The expense line always takes the number after the last article line: 2 with one line, 3 once a
// second line is added.
TEST_F(ScaFatDocDopoRigheTest, ExpenseLinesNumberOnFromTheLastLine)
{
    fattura();
    fe({});
    spesa(1, 10);
    riga(1);
    EXPECT_EQ(u"1:Vite / 2:Trasporto"_s, righe(scriviValido()));
    riga(2, {{"Descrizione", u"Dado"_s}});
    EXPECT_EQ(u"1:Vite / 2:Dado / 3:Trasporto"_s, righe(scriviValido()));
}

TEST_F(ScaFatDocDopoRigheTest, DeclarationOfIntentText)
{
    fattura();
    fe({});
    riga(1);
    menu.impostaValore(u"Fat.MessDichIntenti"_s, u"Vs. dich."_s);
    menu.impostaValore(u"Personal.Fatture.§DichIntentiDopo"_s, u"del 2024"_s);
    menu.impostaValore(u"Personal.Fatture.§DichIntentiTesto"_s,
                       u"Dich. §NrDich§/§NrDich§ ric. §NrRic§ del §DtRic§ (§DtDich§)"_s);
    tdb.esegui(u"UPDATE PianoConti SET NrDichIntenti = 0, DataRicComIntenti = '2024-01-15', "
               "DataDichIntenti = '2024-01-10'"_s);
    // fattura is the invoice's ElePdcDicIntenti, cliente the customer's DicIntenti, progressivo
    // its NrPrgIntenti.
    struct Caso
    {
        QString fattura, cliente;
        int progressivo;
        QString atteso; // the text of line 2, "" for no line
    };
    // Traced cases: an invoice text is written as it stands. A plain customer text goes between
    // MessDichIntenti and DichIntentiDopo. A text in £ with progressive 12 takes the template,
    // with NrDichIntenti 0 giving empty §NrDich§ and the dates as dd/MM/yyyy; with progressive 0
    // it stays as written. An invoice "no" or no text at all gives no line.
    const Caso casi[] = {
        {u"Esente art. 8"_s, u"Dich. 7"_s, 0, u"Esente art. 8"_s},
        {QString(), u"Dich. 7"_s, 0, u"Vs. dich. Dich. 7 del 2024"_s},
        {QString(), u"£Dich£"_s, 12, u"Dich. / ric. 12 del 15/01/2024 (10/01/2024)"_s},
        {QString(), u"£Dich£"_s, 0, u"£Dich£"_s},
        {QString(), u"§Dich§"_s, 0, u"§Dich§"_s},
        {u"no"_s, u"Dich. 7"_s, 0, QString()},
        {QString(), QString(), 0, QString()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cliente.toStdString() + " " + std::to_string(c.progressivo));
        tdb.esegui(u"UPDATE FatTest SET ElePdcDicIntenti = '%1'"_s.arg(c.fattura));
        tdb.esegui(
            u"UPDATE PianoConti SET DicIntenti = '%1', NrPrgIntenti = %2"_s.arg(c.cliente).arg(
                c.progressivo));
        const QString testo = scriviValido();
        EXPECT_EQ(c.atteso.isEmpty() ? u"1:Vite"_s : u"1:Vite / 2:"_s + c.atteso.toHtmlEscaped(),
                  righe(testo));
    }

    // Without the texts around it the customer's text keeps both blanks.
    tdb.esegui(u"UPDATE FatTest SET ElePdcDicIntenti = ''"_s);
    menu.impostaValore(u"Fat.MessDichIntenti"_s, QString());
    menu.impostaValore(u"Personal.Fatture.§DichIntentiDopo"_s, QString());
    tdb.esegui(u"UPDATE PianoConti SET DicIntenti = 'Dich. 7', NrPrgIntenti = 0"_s);
    QString testo = scriviValido();
    // With empty surrounding texts the joined result is " Dich. 7 ", a blank on each side.
    EXPECT_TRUE(testo.contains(u"<Descrizione> Dich. 7 </Descrizione>"_s)) << testo.toStdString();
    // A customer text "NO" is joined first, and so written.
    tdb.esegui(u"UPDATE PianoConti SET DicIntenti = 'NO'"_s);
    // The customer's "NO" does not suppress the line as the invoice's "no" does.
    EXPECT_EQ(u"1:Vite / 2: NO "_s, righe(scriviValido()));

    // NOXML: neither the intent line nor the technical line.
    motore.mbNoXml = true;
    // Even with mbAssoInfoDoc set, mbNoXml leaves out every added line.
    motore.mbAssoInfoDoc = true;
    testo = scriviValido();
    EXPECT_EQ(u"1:Vite"_s, righe(testo));
    EXPECT_FALSE(testo.contains(u"INTENTO"_s));
}

TEST_F(ScaFatDocDopoRigheTest, VatDueMode)
{
    fattura();
    fe({});
    riga(1);
    struct Caso
    {
        bool autofattura;
        QString sospesa, cassaAttiva, perCassa, atteso;
    };
    const Caso casi[] = {
        {true, u"S"_s, QString(), u"S"_s, u"I"_s}, {false, u"S"_s, u"N"_s, u"N"_s, u"D"_s},
        {false, u"N"_s, u"n"_s, u"S"_s, u"I"_s},   {false, u"N"_s, QString(), u"S"_s, u"D"_s},
        {false, u"N"_s, u"S"_s, u"n"_s, u"I"_s},   {false, u"s"_s, QString(), u"N"_s, u"D"_s},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.sospesa.toStdString() + c.cassaAttiva.toStdString()
                     + c.perCassa.toStdString());
        tdb.esegui(u"UPDATE FatTest SET IvaSosp = '%1'"_s.arg(c.sospesa));
        menu.impostaValore(u"CoGe.IvaCassaAttiva"_s, c.cassaAttiva);
        // The line count of the partial write is passed to RigheDopoDocXml, and the two flags are
        // set after that write.
        qint32 linee = scriviFinoAlleRighe();
        motore.mbAutofattura = c.autofattura;
        motore.msIvaPerCassa = c.perCassa;
        EXPECT_EQ(c.atteso, motore.RigheDopoDocXml(linee));
    }
}
