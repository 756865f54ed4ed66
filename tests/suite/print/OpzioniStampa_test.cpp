// The print options and the job's printer object.

#include "runtime/VbError.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/lavoro/Stampante.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(OpzioniStampaTest, PropertiesAndNamedValuesKeepWhatWasWritten)
{
    OpzioniStampa o;
    o.Sezione(u"StampaFattureFrmQuibelDir"_s);
    o.StaVid(3);
    o.FisColonne(136);
    o.Fatt(1.25);
    o.DelimStr(QString());
    o.FisUtilComp(-1);
    EXPECT_EQ(u"StampaFattureFrmQuibelDir"_s, o.Sezione());
    EXPECT_EQ(3, o.StaVid());
    EXPECT_EQ(136, o.FisColonne());
    EXPECT_EQ(1.25, o.Fatt());
    EXPECT_TRUE(o.FisUtilComp());

    o.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint16(2)));
    EXPECT_EQ(Variant(qint16(2)), o.ValoreOpzione(u"NUMCASSETTO"_s, 12));
    EXPECT_TRUE(o.ValoreOpzione(u"MaiScritto"_s).isEmpty());

    const QList<Variant> par{Variant(u"a.ini"_s), Variant(u"b.ini"_s), Variant(u"S"_s),
                             Variant(u"S"_s), Variant(u"N"_s)};
    o.ValoreOpzione(u"PdfAutomImpPar"_s, 12, par);
    EXPECT_EQ(par, o.ListaOpzione(u"pdfautomimppar"_s));
}

TEST(OpzioniStampaTest, FileFormatsAndTheirFixedOptions)
{
    EXPECT_EQ(u"Compatibile Excel"_s, OpzioniStampa::DescFormatoFile(0));
    EXPECT_EQ(u"Testo"_s, OpzioniStampa::DescFormatoFile(1));
    EXPECT_EQ(u"Formato Excel"_s, OpzioniStampa::DescFormatoFile(2));
    EXPECT_EQ(QString(), OpzioniStampa::DescFormatoFile(7));

    for (int formato : {0, 1, 2}) {
        OpzioniStampa o;
        o.FileForm(formato);
        o.SepCampi(u";"_s);
        o.DelimStr(u"'"_s);
        o.RadSepCampo(true);
        o.PreparaOpzioniFile();
        const bool fissati = formato != 1;
        EXPECT_EQ(fissati ? u"\t"_s : u";"_s, o.SepCampi()) << formato;
        EXPECT_EQ(fissati ? u"\""_s : u"'"_s, o.DelimStr()) << formato;
        EXPECT_EQ(fissati, o.NumNoForm()) << formato;
        EXPECT_EQ(!fissati, o.RadSepCampo()) << formato;
    }
}

TEST(OpzioniStampaTest, BlockedDestinations)
{
    OpzioniStampa o;
    bool bloccata = false;
    o.DestinazioneBloccata(2, bloccata);
    EXPECT_FALSE(bloccata);
    o.ValoreOpzione(u"DestinazioniBloccate"_s, 12, Variant(u"1; 2"_s));
    o.DestinazioneBloccata(2, bloccata);
    EXPECT_TRUE(bloccata);
    bool altra = false;
    o.DestinazioneBloccata(3, altra);
    EXPECT_FALSE(altra);
}

TEST(OpzioniStampaTest, DescriptionOfTheCurrentDestination)
{
    const Stampante laser(u"Laser"_s, true, {u"Automatico"_s, u"Vassoio 2"_s});
    struct Caso
    {
        int staVid;
        QString stampante;
        int cassetto;
        QString atteso;
        bool fisStampante = true;
    };
    const QList<Caso> casi = {
        {0, u"Ufficio"_s, 0, u"Stampante Ufficio"_s},
        {0, QString(), 2, u"Stampante Laser - cassetto Vassoio 2"_s},
        {0, QString(), 5, u"Stampante Laser - cassetto 5"_s},
        {1, QString(), 0, u"Video (125%)"_s},
        {2, QString(), 0, u"File fatture.csv (Testo)"_s},
        {3, QString(), 0, u"Stampante ad aghi /dev/lp0"_s},
        // The fixed-pitch output named as a file is told as one.
        {3, QString(), 0, u"File a caratteri fissi /dev/lp0"_s, false},
    };
    for (const Caso &c : casi) {
        OpzioniStampa o;
        o.StaVid(c.staVid);
        o.NomeStampante(c.stampante);
        o.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint16(c.cassetto)));
        o.Fatt(1.25);
        o.FileName(u"fatture.csv"_s);
        o.FileForm(1);
        o.FisFileName(u"/dev/lp0"_s);
        o.FisStampante(c.fisStampante);
        EXPECT_EQ(c.atteso, o.DescStampaAttuale(&laser));
    }
    OpzioniStampa o;
    o.NomeStampante(u"Ufficio"_s);
    o.DoveStampo(u"L"_s);
    o.Modello(u"FATTURA"_s);
    o.DesModello(u"Fattura su foglio A4"_s);
    EXPECT_EQ(u"Stampante Ufficio - Modello L FATTURA Fattura su foglio A4"_s,
              o.DescStampaAttuale(nullptr));
}

TEST(StampanteTest, CopiesOnlyOnAQueueThatMakesThem)
{
    Stampante s(u"Laser"_s, true);
    s.ImpostaProprieta(u"copyes"_s, Variant(qint16(3)));
    EXPECT_EQ(3, s.Copie());
    EXPECT_EQ(Variant(3), s.LeggiProprieta(u"Copyes"_s));

    Stampante senza(u"Etichette"_s, false);
    for (const QString &nome : {u"copyes"_s, u"copies"_s}) {
        try {
            senza.ImpostaProprieta(nome, Variant(qint16(2)));
            ADD_FAILURE() << "no error for " << nome.toStdString();
        } catch (const VbError &e) {
            EXPECT_EQ(438, e.number());
        }
    }
    EXPECT_EQ(1, senza.Copie());
}

} // namespace
