// Every window of the program shows each caption whole: no label or button text is wider or
// taller than the room its control gives it.
#include "print_output/FrmSceltaStamForm.h"
#include "print_output/FrmVStampa.h"
#include "print_output/frmStampaInCorso.h"
#include "print_output/frmVStaPar.h"
#include "suite/util/CollVett.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/aspettoFinestre.h"
#include "updates/FinestreAggiornamentiSchermo.h"
#include "updates/frmCreaDiba.h"
#include "warehouse/FinestreMagazzinoSchermo.h"
#include "warehouse/frmErrAggMov.h"
#include "warehouse/frmInElab.h"
#include "windows/Form1.h"
#include "windows/Form2.h"
#include "windows/FrmInpCambi.h"
#include "windows/FrmQuibelFixture.h"
#include "windows/frmEmailTesti.h"
#include "windows/frmSelClaAttrCF.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

/// The captions of a window that do not fit their control, one line each: window, control,
/// what the text needs and the room it has.
QStringList didascalieTagliate(QWidget *finestra, const QString &nomeFinestra)
{
    QStringList tagliate;
    const QList<QWidget *> controlli = finestra->findChildren<QWidget *>();
    for (const QWidget *c : controlli) {
        if (!c->isVisibleTo(finestra))
            continue;
        const MisuraTesto m = MisuraDidascalia(c);
        if (m.testo.isEmpty())
            continue;
        if (m.testo.width() > m.area.width() || m.testo.height() > m.area.height())
            tagliate << u"%1.%2 (%3): testo %4x%5, spazio %6x%7"_s.arg(nomeFinestra)
                            .arg(c->objectName() + u'(' + c->property("Index").toString() + u')',
                                 QString::fromLatin1(c->metaObject()->className()))
                            .arg(m.testo.width())
                            .arg(m.testo.height())
                            .arg(m.area.width())
                            .arg(m.area.height());
    }
    return tagliate;
}

class DidascalieFinestreTest : public FrmQuibelTest
{
protected:
    /// Shows the window, checks it and collects what is cut.
    void controlla(QWidget *finestra, const QString &nome)
    {
        finestra->show();
        QCoreApplication::processEvents();
        tagliate << didascalieTagliate(finestra, nome);
    }

    QStringList tagliate;
};

} // namespace

TEST_F(DidascalieFinestreTest, TheWindowsUseTheFontOfTheLegacyMeasures)
{
    const QFontMetrics fm(QApplication::font());
    const QString alfabeto = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    const double media = fm.horizontalAdvance(alfabeto) / double(alfabeto.size());
    EXPECT_GE(media, 5.0);
    EXPECT_LE(media, 6.5);
    EXPECT_EQ(13, fm.height());
    EXPECT_EQ(11, QFontInfo(QApplication::font()).pixelSize());
}

TEST_F(DidascalieFinestreTest, EveryCaptionOfEveryWindowFits)
{
    const QList<FinestraApribile> apribili = FinestreApribili();
    ASSERT_FALSE(apribili.isEmpty());
    for (const FinestraApribile &riga : apribili) {
        FormContratto *frm = riga.prepara(nullptr, riga.nome, riga.variante);
        frm->setOsKeySec(riga.nome);
        frm->Carica();
        controlla(frm, riga.nome);
        frm->ScaricaForzata();
        delete frm;
    }

    OpzioniStampa opzioni;
    opzioni.Sezione(Sezione);
    FrmSceltaStamForm &scelta = FormSceltaStampa();
    scelta.ogOpzSta = &opzioni;
    scelta.Carica();
    scelta.CompilaForm(false);
    ASSERT_TRUE(scelta.VisDecodOk());
    controlla(&scelta, u"FrmSceltaStamForm"_s);
    qobject_cast<QRadioButton *>(scelta.controllo(u"OptTipoStampa"_s, 1))->click();
    controlla(&scelta, u"FrmSceltaStamForm (aghi)"_s);
    scelta.ComParIniPE_Click();
    controlla(&scelta, u"FrmSceltaStamForm (PicPdfEmail)"_s);
    scelta.ScaricaForzata();
    scelta.hide();

    CollVett cambi;
    cambi.ScriviStringa(u"USD"_s, true, u"Dollaro USA"_s);
    cambi.ScriviDouble(u"USD"_s, true, 1.08);
    FrmInpCambi inpCambi;
    inpCambi.ogCambi = &cambi;
    inpCambi.Carica();
    controlla(&inpCambi, u"FrmInpCambi"_s);
    inpCambi.ScaricaForzata();

    frmStampaInCorso progresso;
    progresso.Carica();
    progresso.ImpostaTitolo(u"Stampa Fattura"_s);
    progresso.MostraEtichetta(u"LblPrePag"_s, true);
    progresso.MostraEtichetta(u"LblPag"_s, true);
    progresso.ImpostaEtichetta(u"LblPag"_s, u"002"_s);
    controlla(&progresso, u"frmStampaInCorso"_s);
    progresso.ScaricaForzata();

    FrmVStampa anteprima;
    anteprima.Carica();
    controlla(&anteprima, u"FrmVStampa"_s);
    anteprima.ScaricaForzata();

    frmVStaPar grandezza;
    grandezza.Carica();
    controlla(&grandezza, u"frmVStaPar"_s);
    grandezza.ScaricaForzata();

    frmSelClaAttrCF classi;
    classi.Carica();
    controlla(&classi, u"frmSelClaAttrCF"_s);
    classi.ScaricaForzata();

    frmEmailTesti testi;
    testi.Carica();
    controlla(&testi, u"frmEmailTesti"_s);
    testi.ScaricaForzata();

    // The posting's progress at a retry of a detail line, and its error window with the
    // longest values of a movement.
    AvanzamentoElabSchermo avanzamento;
    QPointer<QObject> inElab;
    avanzamento.Apri(inElab, 999999, u"Aggiornamento movimenti in corso: Righe di dettaglio"_s, 0,
                     true, true, 16, u" Aggiornamento Movimenti"_s, 2, true);
    avanzamento.Avanza(999999, std::nullopt, true);
    avanzamento.Messaggio(u"Disaggiornamento movimenti in corso: Righe di dettaglio\r\n"
                          "Dati modificati tentativo n. 10"_s);
    controlla(&FormInElab(), u"frmInElab"_s);
    FormInElab().ScaricaForzata();
    delete &FormInElab();

    DatiErroreAggMov errore;
    errore.titolo = u"Errore durante il Disaggiornamento"_s;
    errore.messaggio = u"Errore (3146) Chiamata ODBC non riuscita: il server ha chiuso la "
                       "connessione in modo imprevisto durante l'aggiornamento della riga"_s;
    errore.valori = {u"2147483647"_s,  u"31/12/2024"_s,      u"VENDCLIENT"_s,
                     u"MAGAZZINO1"_s,  u"MAGAZZINO2"_s,      u"LISTINO001"_s,
                     u"Euro"_s,        u"1.936,27"_s,        u"ARTICOLO-CODICE-LUNGO-0000042"_s,
                     u"123.456,500"_s, u"12.345,678901"_s,   u"152.415.678,12"_s,
                     u"123.456,500"_s, u"295.123.456.789"_s, u"152.415.678,12"_s};
    frmErrAggMov errAggMov;
    errAggMov.Carica();
    errAggMov.Riempi(errore);
    controlla(&errAggMov, u"frmErrAggMov"_s);
    errAggMov.ScaricaForzata();

    // The production window with an article of the longest code and a long description.
    FinestraCreaDibaSchermo creaDiba;
    creaDiba.Mostra();
    creaDiba.Articolo(u"ARTICOLO-CODICE-LUNGO-0000042"_s,
                      u"Armadio a due ante in legno massello con cassetti e ripiani regolabili"_s);
    controlla(&FormCreaDiba(), u"frmCreaDiba"_s);
    creaDiba.Scarica();
    delete &FormCreaDiba();

    Form1 prova1;
    controlla(&prova1, u"Form1"_s);
    Form2 prova2;
    controlla(&prova2, u"Form2"_s);

    EXPECT_EQ(QStringList(), tagliate);
}
