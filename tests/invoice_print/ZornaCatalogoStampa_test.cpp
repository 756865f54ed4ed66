// The field catalogue model printed by the real print run over the demo company: the run's
// selection, header, lines and footer through the layout engine into a delimited text file,
// compared with a golden file checked by hand against the demo's data.

#include "MotoreFixture.h"
#include "ScriptSql.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "support/AziendaDemoFixture.h"
#include "support/golden.h"
#include "support/support.h"
#include "support/testfiles.h"

#include <QDate>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

class ZornaCatalogoStampaTest : public AziendaDemoTest
{
protected:
    ZornaCatalogoStampaTest()
    {
        const QString testo = QString::fromUtf8(
            sc_test::readBytes(sc_test::testDataDir() + u"/print/modello_catalogo.sql"_s));
        EXPECT_FALSE(testo.isEmpty());
        Programma().sIdDbMenu = db.ApriDatabase(QDir(cartella.path()).filePath(u"menu.db"_s));
        for (const QString &istruzione : istruzioniScript(testo))
            db.Esegui(Programma().sIdDbMenu, istruzione);

        // The end-of-body section the demo's settings name is one of the demo's own models.
        menu.impostaValore(u"Personal.Fatture.§FineCorpo"_s, Variant(QString()));
        uscita = QDir(cartella.path()).filePath(u"catalogo.txt"_s);
        opzioni.Sezione(u"StampaFattureFrmQuibelDir"_s);
        opzioni.StaVid(2);
        opzioni.DoveStampo(u"L"_s);
        opzioni.Modello(u"CATALOGO"_s);
        opzioni.FileForm(1);
        opzioni.FileName(uscita);
        opzioni.SepCampi(u";"_s);
        opzioni.DelimStr(u"\""_s);
        motore.ogOpzSta = &opzioni;
        // The order of the lines the print windows choose by default.
        motore.osOrdStaDettBy(u" §dett§.RigDet, §liv§.RigLiv"_s);
        motore.otDataStampa = vb::Date::fromQDate(QDate(2026, 3, 31));
        motore.oiQualeEmailPec = 1;
        // The working date the menu program sets at start-up ("Oggi").
        Programma().gtDataLavoro = vb::Date::fromQDate(QDate(2026, 3, 31));
    }
    ~ZornaCatalogoStampaTest() override { motore.mgRecordset().ChiudiTutti(); }

    /// Runs the print of every invoice of the kind (all variants) and gives back the file
    /// written. Neither the run nor the model reports anything: no model error, no field name
    /// left unanswered.
    QString stampa(int tipoSta)
    {
        motore.oiTipoSta = tipoSta;
        motore.osFattAcc = QString();
        motore.AvviaStampa();
        EXPECT_EQ(QString(), motore.msErrori);
        EXPECT_EQ(QStringList(), messaggi.testi());
        const QString testo = QString::fromUtf8(sc_test::readBytes(uscita));
        EXPECT_FALSE(testo.contains(u"Nome campo"_s));
        return testo;
    }

    QString uscita;
    OpzioniStampa opzioni;
    ZornaProva motore;
};

// The invoices not yet printed (4 to 14), numbered by the pre-print's counter. Checked by hand
// against the demo: the footers of 8, 9, 12 and 13 (totals, VAT rows, withholding, pension fund,
// stamp duty) and their due dates equal those of the footer's demo tests.
TEST_F(ZornaCatalogoStampaTest, PrePrintOfTheInvoicesNotYetPrinted)
{
    sc_test::confrontaGolden(u"print/catalogo_demo_prestampa.txt"_s, stampa(0));
}

// The printed invoices 1 to 3 again, with their own numbers; the footers of 1 and 2 and their
// due dates as the footer's demo tests have them.
TEST_F(ZornaCatalogoStampaTest, ReprintOfThePrintedInvoices)
{
    sc_test::confrontaGolden(u"print/catalogo_demo_ristampa.txt"_s, stampa(2));
}
