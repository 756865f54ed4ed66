// Every window of the program shows each caption whole: no label or button text is wider or
// taller than the room its control gives it.
#include "print_output/FrmSceltaStamForm.h"
#include "print_output/FrmVStampa.h"
#include "print_output/frmStampaInCorso.h"
#include "print_output/frmVStaPar.h"
#include "suite/decode/TabelleDecodifica.h"
#include "suite/util/CollVett.h"
#include "ui_common/DialogoRicerca.h"
#include "ui_common/aperturaForm.h"
#include "ui_common/frmMsgCom.h"
#include "ui_common/stileFinestre.h"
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

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

/// The part of a control's rectangle (in its own pixels) left visible by its parents and its
/// window: what lies beyond an edge is cut.
QRect parteVisibile(const QWidget *c, const QRect &area)
{
    // The control's area is moved into the window's coordinates, and each ancestor's rectangle is
    // brought there too, so one intersection per ancestor clips it; the result lies in window
    // coordinates and callers read only its size.
    QRect visibile(c->mapTo(c->window(), area.topLeft()), area.size());
    // The walk up stops at the first ancestor that is a window; an area lying wholly outside some
    // parent ends as an empty rectangle, zero wide and high.
    for (const QWidget *p = c->parentWidget(); p != nullptr; p = p->parentWidget()) {
        const QRect spazio =
            p->isWindow() ? p->rect() : p->rect().translated(p->mapTo(p->window(), QPoint()));
        visibile &= spazio;
        if (p->isWindow())
            break;
    }
    return visibile;
}

// Names a control in a report line as window.objectName(Index) (class), so members of a control
// array, which share a name, differ by their Index property; an unset Index gives empty
// parentheses.
QString voce(const QString &nomeFinestra, const QWidget *c)
{
    return u"%1.%2 (%3)"_s.arg(nomeFinestra,
                               c->objectName() + u'(' + c->property("Index").toString() + u')',
                               QString::fromLatin1(c->metaObject()->className()));
}

/// The captions of a window that do not fit their control, one line each: window, control,
/// what the text needs and the room it has. Labels and buttons in their control and inside the
/// window's edges, every item of a list box in its text field, the column captions of a grid,
/// and the window's title in its title bar (unless conTitolo is false).
QStringList didascalieTagliate(QWidget *finestra, const QString &nomeFinestra,
                               bool conTitolo = true)
{
    // Each entry is one line built by segnala; the test compares the whole list with an empty one,
    // so every cut caption appears in the failure message.
    QStringList tagliate;
    const auto segnala = [&](const QString &chi, const QSize &testo, const QSize &spazio) {
        tagliate << u"%1: testo %2x%3, spazio %4x%5"_s.arg(chi)
                        .arg(testo.width())
                        .arg(testo.height())
                        .arg(spazio.width())
                        .arg(spazio.height());
    };
    // findChildren searches recursively, so nested controls are included; isVisibleTo judges
    // visibility relative to the window, leaving out controls hidden by themselves or by a parent.
    const QList<QWidget *> controlli = finestra->findChildren<QWidget *>();
    for (const QWidget *c : controlli) {
        if (!c->isVisibleTo(finestra))
            continue;
        // A combo box is measured item by item against its edit field rather than by its current
        // caption, so any item the user could pick must fit; only widths are compared.
        if (const auto *lista = qobject_cast<const QComboBox *>(c)) {
            QStyleOptionComboBox o;
            o.initFrom(lista);
            o.editable = lista->isEditable();
            // The style's edit-field rectangle leaves out the frame and the drop-down arrow, so
            // the room is what the text can use.
            const QRect campo = lista->style()->subControlRect(QStyle::CC_ComboBox, &o,
                                                               QStyle::SC_ComboBoxEditField, lista);
            const QRect visibile = parteVisibile(lista, campo);
            for (int i = 0; i < lista->count(); ++i) {
                const QSize testo(lista->fontMetrics().horizontalAdvance(lista->itemText(i)),
                                  lista->fontMetrics().height());
                if (testo.width() > visibile.width())
                    segnala(voce(nomeFinestra, c) + u" voce \""_s + lista->itemText(i) + u'"',
                            testo, visibile.size());
            }
            // Combo boxes skip the generic caption check below.
            continue;
        }
        // Only horizontal headers, the column captions of a grid, are checked here; vertical
        // headers fall through to the generic check.
        if (const auto *intestazione = qobject_cast<const QHeaderView *>(c);
            intestazione && intestazione->orientation() == Qt::Horizontal) {
            const QAbstractItemModel *modello = intestazione->model();
            // The header margin is counted on both sides: a caption 60 pixels wide with a margin
            // of 4 needs 68, so a section of 66 pixels is reported.
            const int margine = 2 * intestazione->style()->pixelMetric(QStyle::PM_HeaderMargin);
            // With no model the loop does nothing; hidden columns take no room and are skipped.
            for (int i = 0; modello && i < modello->columnCount(); ++i) {
                if (intestazione->isSectionHidden(i))
                    continue;
                const QString testo = modello->headerData(i, Qt::Horizontal).toString();
                const int serve = intestazione->fontMetrics().horizontalAdvance(testo) + margine;
                if (serve > intestazione->sectionSize(i))
                    segnala(voce(nomeFinestra, c) + u" colonna \""_s + testo + u'"',
                            QSize(serve, 0), QSize(intestazione->sectionSize(i), 0));
            }
            continue;
        }
        // MisuraDidascalia gives the caption's size and the control's area meant for it; an empty
        // text size means there is no caption to check.
        const MisuraTesto m = MisuraDidascalia(c);
        if (m.testo.isEmpty())
            continue;
        // The room is the caption's area clipped by every parent and the window, so a label
        // running past its frame's edge counts as cut even when its own rectangle is large enough.
        const QRect visibile = parteVisibile(c, m.area);
        // Either dimension overflowing is reported: a text 13 pixels high in a visible area 12
        // pixels high is cut though its width fits.
        if (m.testo.width() > visibile.width() || m.testo.height() > visibile.height())
            segnala(voce(nomeFinestra, c), m.testo, visibile.size());
    }
    // The title is compared with the width of the frame geometry, which includes the window frame;
    // a widget that is not a window has no title bar and is not checked here.
    if (conTitolo && finestra->isWindow()
        && LarghezzaTitolo(finestra->windowTitle()) > finestra->frameGeometry().width())
        segnala(nomeFinestra + u" titolo \""_s + finestra->windowTitle() + u'"',
                QSize(LarghezzaTitolo(finestra->windowTitle()), 0),
                QSize(finestra->frameGeometry().width(), 0));
    return tagliate;
}

// tagliate gathers the reports of every controlla call in a test, and is asserted only at the end,
// so one run lists the cut captions of all windows together.
class DidascalieFinestreTest : public FrmQuibelTest
{
protected:
    /// Shows the window, checks it and collects what is cut.
    void controlla(QWidget *finestra, const QString &nome)
    {
        // The window is shown and pending events processed so the geometry set up by showing it is
        // in place before anything is measured.
        finestra->show();
        QCoreApplication::processEvents();
        tagliate << didascalieTagliate(finestra, nome);
    }

    QStringList tagliate;
};

} // namespace

TEST_F(DidascalieFinestreTest, TheWindowsUseTheFontOfTheLegacyMeasures)
{
    // Checks the application font: over the 52 letters an average width between 5 and 6.5 pixels,
    // a line height of 13 and a pixel size of 11, the measures the window layouts rely on.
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
    // Every window the program can open is built, loaded, checked, force-unloaded and deleted in
    // turn before the next.
    const QList<FinestraApribile> apribili = FinestreApribili();
    ASSERT_FALSE(apribili.isEmpty());
    for (const FinestraApribile &riga : apribili) {
        // Each window is built with no parent for its name and variant, and given its name as key
        // before Carica loads it.
        FormContratto *frm = riga.prepara(nullptr, riga.nome, riga.variante);
        frm->setOsKeySec(riga.nome);
        frm->Carica();
        controlla(frm, riga.nome);
        frm->ScaricaForzata();
        delete frm;
    }

    // The print-choice window is checked in three states: as loaded, after choosing the second
    // print type, and after ComParIniPE_Click; its options are given a section first.
    OpzioniStampa opzioni;
    opzioni.Sezione(Sezione);
    FrmSceltaStamForm &scelta = FormSceltaStampa();
    scelta.ogOpzSta = &opzioni;
    // The print offers the choice of the customer's address: its two lists are shown.
    scelta.oiQualeEmail = 2;
    scelta.oiEmailTuttiSost = 2;
    scelta.Carica();
    scelta.CompilaForm(false);
    ASSERT_TRUE(scelta.VisDecodOk());
    controlla(&scelta, u"FrmSceltaStamForm"_s);
    // Index 1 of the OptTipoStampa array is clicked; the cast would give null if that control were
    // not a radio button.
    qobject_cast<QRadioButton *>(scelta.controllo(u"OptTipoStampa"_s, 1))->click();
    controlla(&scelta, u"FrmSceltaStamForm (aghi)"_s);
    scelta.ComParIniPE_Click();
    controlla(&scelta, u"FrmSceltaStamForm (PicPdfEmail)"_s);
    scelta.ScaricaForzata();
    // scelta is a reference returned by FormSceltaStampa and is not deleted here, only unloaded
    // and hidden.
    scelta.hide();

    // One exchange rate, USD with its description and value, gives the rate input window a row to
    // show.
    CollVett cambi;
    cambi.ScriviStringa(u"USD"_s, true, u"Dollaro USA"_s);
    cambi.ScriviDouble(u"USD"_s, true, 1.08);
    FrmInpCambi inpCambi;
    inpCambi.ogCambi = &cambi;
    inpCambi.Carica();
    controlla(&inpCambi, u"FrmInpCambi"_s);
    inpCambi.ScaricaForzata();

    // The progress window gets a title and both page labels shown, with a three-digit page number,
    // before it is measured.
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
    // 999999 is passed both to Apri and to Avanza, and the message has two lines, so the progress
    // window shows long values in its captions.
    avanzamento.Apri(inElab, 999999, u"Aggiornamento movimenti in corso: Righe di dettaglio"_s, 0,
                     true, true, 16, u" Aggiornamento Movimenti"_s, 2, true);
    avanzamento.Avanza(999999, std::nullopt, true);
    avanzamento.Messaggio(u"Disaggiornamento movimenti in corso: Righe di dettaglio\r\n"
                          "Dati modificati tentativo n. 10"_s);
    controlla(&FormInElab(), u"frmInElab"_s);
    FormInElab().ScaricaForzata();
    // The window returned by FormInElab() is unloaded and then deleted.
    delete &FormInElab();

    DatiErroreAggMov errore;
    errore.titolo = u"Errore durante il Disaggiornamento"_s;
    errore.messaggio = u"Errore (3146) Chiamata ODBC non riuscita: il server ha chiuso la "
                       "connessione in modo imprevisto durante l'aggiornamento della riga"_s;
    // Fifteen values in the widest form their fields could take (the largest 32-bit integer, long
    // codes, amounts with thousands separators), so any field too narrow shows up.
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
    // The window checked is the one FormCreaDiba() returns, after creaDiba's Mostra and Articolo;
    // it is deleted after Scarica.
    controlla(&FormCreaDiba(), u"frmCreaDiba"_s);
    creaDiba.Scarica();
    delete &FormCreaDiba();

    // A short message: the window as wide as its button. Its title is not checked: a short
    // message's window takes the width of its buttons, and the title bar shortens a longer title.
    for (const QString &titolo : {u"Stampa Fatture"_s, u"Stampa Fatture di Accompagnamento"_s}) {
        MsgComArgs messaggio;
        messaggio.psLabel = u"Stampa terminata"_s;
        messaggio.psCom1 = u"&Ok"_s;
        messaggio.pvTitolo = titolo;
        // mostra returns only once a button is pressed, so the check is queued with a zero timer:
        // it runs inside mostra's event loop while the message is on screen, and clicking the
        // first button ends it.
        QTimer::singleShot(0, [&] {
            frmMsgCom *f = frmMsgCom::istanza();
            ASSERT_NE(nullptr, f);
            // The title is part of the window name, so the two runs report apart.
            tagliate << didascalieTagliate(f, u"frmMsgCom ("_s + titolo + u')', false);
            f->ComEsegui().at(0)->click();
        });
        frmMsgCom::mostra(messaggio);
    }

    // The look-up of a document type, with the library's captions.
    const TabellaDecodifica *documenti = CercaTabellaDecodifica(u"FattDocumento"_s);
    ASSERT_NE(nullptr, documenti);
    RichiestaRicerca ricerca;
    // The title and column captions are built from the decode table's definition: Codice and
    // Descrizione, then one caption for each further column.
    ricerca.titolo = u"Ricerca "_s + documenti->titolo.toString();
    ricerca.intestazioni = QStringList{u"Codice"_s, u"Descrizione"_s};
    for (const QString &colonna : documenti->colonneAltre())
        ricerca.intestazioni << IntestazioneColonnaDecodifica(colonna);
    // The search ignores mode and text and returns the same two rows of five values each time.
    ricerca.cerca = [](ModoRicerca, const QString &) {
        return QList<QList<Variant>>{{Variant(u"FA"_s), Variant(u"Fattura accompagnatoria"_s),
                                      Variant(u"F"_s), Variant(u"S"_s), Variant(u"FATTACC"_s)},
                                     {Variant(u"FT"_s), Variant(u"Fattura"_s), Variant(u"F"_s),
                                      Variant(u"N"_s), Variant(u"FATTURA"_s)}};
    };
    DialogoRicerca dialogoRicerca(ricerca);
    controlla(&dialogoRicerca, u"frmRicerca"_s);
    dialogoRicerca.hide();

    // Form1 and Form2 are checked as constructed, without Carica.
    Form1 prova1;
    controlla(&prova1, u"Form1"_s);
    Form2 prova2;
    controlla(&prova2, u"Form2"_s);

    EXPECT_EQ(QStringList(), tagliate);
}
