// The print of the demo company's direct invoices to the screen: the preview driven page by
// page as a user leafs through it.
#include "e2e/StampaDemo.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Diretta = u"FrmQuibelDir"_s;

/// The preview's page numbers "Pag.001" to page n.
QStringList pagine(int n)
{
    QStringList p;
    for (int pagina = 1; pagina <= n; ++pagina)
        p << u"Pag.%1"_s.arg(pagina, 3, 10, QChar(u'0'));
    return p;
}

TEST(AnteprimaDemo, EveryPageIsShownByNextAndItsFilesGoWithThePreview)
{
    StampaDemo demo;
    QString errore;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    ASSERT_TRUE(demo.destinazioneVideo(Diretta, &errore)) << qPrintable(errore);
    const QStringList prima = demo.corsa().istantanea();

    QList<QJsonObject> azioni = StampaDemo::stampa(Diretta, 0);
    // In the preview: "next" up to the last page; back one page and forward again, both
    // from the page files; "next" until the print ends; "Esci".
    azioni << StampaDemo::attendiAnteprima(Diretta) << StampaDemo::azione(Diretta, u"chiudi"_s)
           << StampaDemo::azioneAnteprima(3, u"Pag.016"_s) << StampaDemo::azioneAnteprima(2)
           << StampaDemo::azioneAnteprima(3) << StampaDemo::scorriAnteprima();
    const std::optional<int> codice = demo.esegui(Diretta, azioni);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    // Sixteen invoices of one page each: the number of each page shown when an arrow left it.
    EXPECT_EQ((pagine(16) + QStringList{u"Pag.015"_s, u"Pag.016"_s}), demo.controlliLetti());
    // A page file that could not be read would have said so.
    EXPECT_EQ(QStringList{u"Cambi: "_s}, demo.messaggi());
    // The pages kept as files ("stem.001"...) went with the preview.
    static const QRegularExpression pagina(u"\\.\\d{3}$"_s);
    QStringList rimaste;
    QDirIterator voci(demo.corsa().percorso(QString()), QDir::Files, QDirIterator::Subdirectories);
    while (voci.hasNext()) {
        const QString voce = voci.next();
        if (pagina.match(voce).hasMatch())
            rimaste << voce;
    }
    EXPECT_TRUE(rimaste.isEmpty()) << rimaste.join(u' ').toStdString();
    EXPECT_TRUE(QDir(demo.corsa().uscita()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(demo.filePdf().isEmpty());
    EXPECT_EQ(prima, demo.corsa().istantanea());
    EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());
}

TEST(AnteprimaDemo, TheDestinationWindowTurnsAPdfPrintToTheScreen)
{
    StampaDemo demo;
    QString errore;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    ASSERT_TRUE(demo.destinazionePdf(Diretta, &errore)) << qPrintable(errore);

    const QString scelta = u"FrmSceltaStamForm"_s;
    QList<QJsonObject> azioni{StampaDemo::azione(Diretta, u"clic"_s, u"comSceStam"_s)};
    azioni << StampaDemo::stampa(Diretta, 0);
    azioni << StampaDemo::attendiAnteprima(Diretta) << StampaDemo::azione(Diretta, u"chiudi"_s)
           << StampaDemo::azione(scelta, u"opzione"_s, u"OptStampaSu"_s, 1)
           << StampaDemo::azione(scelta, u"clic"_s, u"ComChiudi"_s)
           << StampaDemo::scorriAnteprima();
    const std::optional<int> codice = demo.esegui(Diretta, azioni);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    EXPECT_EQ(pagine(16), demo.controlliLetti());
    EXPECT_TRUE(demo.filePdf().isEmpty()) << demo.filePdf().join(u' ').toStdString();
    EXPECT_EQ(QStringList{u"Cambi: "_s}, demo.messaggi());
    EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());
}

TEST(AnteprimaDemo, LeavingTheScreenDuringAFinalPrintStopsIt)
{
    StampaDemo demo;
    QString errore;
    ASSERT_TRUE(demo.prepara(&errore)) << qPrintable(errore);
    ASSERT_TRUE(demo.destinazioneVideo(Diretta, &errore)) << qPrintable(errore);

    QList<QJsonObject> azioni = StampaDemo::stampa(Diretta, 1);
    azioni << StampaDemo::attendiAnteprima(Diretta) << StampaDemo::azione(Diretta, u"chiudi"_s);
    QJsonObject esci = StampaDemo::azione(u"FrmVStampa"_s, u"clic"_s, u"ComEsci"_s);
    esci.insert(u"registra"_s, u"labPage"_s);
    // "Esci" on page 4 during the run, and again once the run is over.
    azioni << StampaDemo::azioneAnteprima(3, u"Pag.004"_s) << esci << esci;
    const std::optional<int> codice = demo.esegui(Diretta, azioni);

    ASSERT_TRUE(codice.has_value()) << qPrintable(demo.uscita());
    EXPECT_EQ(0, *codice) << demo.messaggi().join(u'\n').toStdString();
    // Left on page 4, the first page of invoice 9: the invoices shown are printed, that one
    // included, and the run went no further.
    EXPECT_EQ((pagine(4) << u"Pag.004"_s), demo.controlliLetti());
    EXPECT_EQ((QStringList{u"4|4|S"_s, u"5|5|S"_s, u"6|6|S"_s, u"7|0|"_s, u"8|0|"_s, u"9|7|S"_s,
                           u"10|0|"_s, u"11|0|"_s, u"12|0|"_s, u"13|0|"_s, u"14|0|"_s, u"15|0|"_s,
                           u"16|0|"_s, u"17|0|"_s, u"18|0|"_s, u"19|0|"_s, u"20|0|"_s, u"21|0|"_s,
                           u"22|0|"_s}),
              demo.corsa().righe(u"SELECT NumRif, NumDoc, Stato FROM FatTest WHERE Anno = 2026 "
                                 "AND NumRif >= 4 ORDER BY NumRif"_s));
    EXPECT_EQ(QStringList{u"7"_s},
              demo.corsa().righe(u"SELECT NumDoc FROM LibriIva WHERE Anno = 2026 AND "
                                 "TipoReg = 'V' AND Pref = 'A'"_s));
    EXPECT_EQ(0, demo.corsa().righeLock());
    EXPECT_EQ(QStringList{u"Cambi: "_s}, demo.messaggi());
    EXPECT_TRUE(demo.corsa().processiRimasti().isEmpty());
}

} // namespace
