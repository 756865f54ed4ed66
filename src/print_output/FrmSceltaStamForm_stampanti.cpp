// The destination window: the printer and tray choice and the current destination.

#include "core/StatoProgramma.h"
#include "core/clessidra.h"
#include "print_output/ContestoStampanti.h"
#include "print_output/FrmSceltaStamForm.h"
#include "print_output/stampanti.h"
#include "print_output/stampantiSessione.h"
#include "runtime/VbError.h"
#include "suite/messages/MessageService.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/print/lavoro/Stampante.h"
#include "suite/print/sistema/SistemaStampanti.h"
#include "suite/util/UtilGenerali.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Always item 0 of the tray list; choosing it stores tray 0.
const QString NessunCassetto = u"Nessuna impostazione - Default"_s;

QString cella(const QTableWidget *griglia, int colonna)
{
    // With no current row or no item in that cell, the text is empty.
    const QTableWidgetItem *item = griglia->item(griglia->currentRow(), colonna);
    return item ? item->text() : QString();
}

/// Hourglass for the tray list, put back however the list ends.
struct Clessidra
{
    // Turns the hourglass on when built and off when destroyed, so the hourglass also ends when an
    // error leaves the try block.
    Clessidra() { ImpostaClessidra(true); }
    ~Clessidra() { ImpostaClessidra(false); }
};

} // namespace

void FrmSceltaStamForm::VisStaAttuale()
{
    const Stampante stampante = ContestoStampanti::istanza().StampanteDiLavoro();
    const OpzioniStampa &o = opzioni();
    // The label describes the current destination, given the working printer.
    qobject_cast<QLabel *>(controllo(u"labStaAttuale"_s))->setText(o.DescStampaAttuale(&stampante));
    // The fixed-pitch output goes to a printer's queue or, once "Nome File" named one, to a
    // file: its option says which, as the line above does.
    opzione(u"OptStampaSu"_s, 3)
        ->setText(o.StaVid() == 3 && !o.FisStampante() ? DidascaliaFileFisso : u"&Stampante"_s);
}

void FrmSceltaStamForm::ImpostaCboCassetti()
{
    // Rebuilds the tray list for the chosen printer, or for the current printer when none is
    // chosen. The list always starts with the "none" entry selected, and stops there when the
    // printer is excluded or is a PDF printer.
    auto *cbo = qobject_cast<QComboBox *>(controllo(u"cboCassetti"_s));
    try {
        const Clessidra clessidra;
        const OpzioniStampa &o = opzioni();
        QString nome = o.NomeStampante();
        if (nome.isEmpty())
            nome = ContestoStampanti::istanza().Printer().DeviceName;
        cbo->clear();
        cbo->addItem(NessunCassetto);
        cbo->setCurrentIndex(0);
        // The list names printers with their exact letter case.
        if (m_stampantiNoCassetti.toLower() == u"tutte"_s
            || m_stampantiNoCassetti.contains(u","_s + nome + u","_s))
            return;
        if (nome.isEmpty() || StampantiPdf().contains(nome, Qt::CaseInsensitive))
            return;
        // Trays are numbered from 1 in the order the printing system lists them.
        const QList<VoceCassetto> cassetti = SistemaStampantiCorrente().Cassetti(nome);
        const int scelto = int(o.ValoreOpzione(u"NumCassetto"_s).toDoubleOr0());
        int selezione = 0;
        for (int i = 0; i < cassetti.size(); ++i) {
            const int numero = i + 1;
            // The number is padded with spaces to width 6: tray 2 of "Vassoio" reads "     2 -
            // Vassoio".
            cbo->addItem(u"%1 - %2"_s.arg(numero, 6).arg(cassetti.at(i).nome));
            if (numero == scelto)
                selezione = cbo->count() - 1;
        }
        // A stored number matching no tray selects the "none" entry.
        cbo->setCurrentIndex(selezione);
    } catch (const VbError &e) {
        // The hourglass is already off when the error is shown; the list keeps the entries added
        // before the error.
        MsgErrfrm(e);
    }
}

void FrmSceltaStamForm::cboCassetti_Click()
{
    auto *cbo = qobject_cast<QComboBox *>(controllo(u"cboCassetti"_s));
    const QString testo = cbo->currentText();
    qint32 numero = 0;
    // The number comes from the text before the first '-': "     2 - Vassoio" gives 2. The "none"
    // entry, or a text without '-', gives 0.
    if (cbo->currentIndex() != 0 && testo.contains(u'-'))
        numero = UtilGenerali::istanza().TestoInLong(Variant(testo.section(u'-', 0, 0).trimmed()));
    if (numero == 0)
        opzioni().ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint16(0)));
    else
        opzioni().ValoreOpzione(u"NumCassetto"_s, 12, Variant(numero));
    VisStaAttuale();
}

// Changes the printer, either to the default (pbDefault) or to the grid's current row. Either way
// the tray is reset, then the tray list and label are refreshed.
void FrmSceltaStamForm::ScegliStampante(bool pbDefault)
{
    OpzioniStampa &o = opzioni();
    QString device, nonInstallata, porta;
    if (pbDefault) {
        try {
            LeggiStampanteDefault(device, nonInstallata, porta);
            if (Programma().StampanteFissata != 1) {
                const QString nome =
                    UtilGenerali::istanza().Vuoto(Variant(nonInstallata)) ? device : nonInstallata;
                if (StampanteAltraSessione(nome, Programma().SessioneTerminale)) {
                    msgCom(u"La stampante ("_s + nome
                               + u") predefinita appartiene ad un'altra sessione\r\n"_s
                               + u"Scegliere una stampante o cambiare la stampante predefinita"_s,
                           u"&Ok"_s);
                    return;
                }
            }
        } catch (const VbError &) {
            // Reading and testing the default printer: errors are passed over, as the choice
            // then goes on with what was read.
        }
    }
    // The tray goes back to 0 before the change, even when ImpostaStampanteScelta then refuses it.
    o.ValoreOpzione(u"NumCassetto"_s, 12, Variant(qint16(0)));
    if (pbDefault) {
        if (!ImpostaStampanteScelta(QString(), 1, o.NomeStampante()))
            return;
        // An empty name stands for the default printer, with the port read above.
        o.NomeStampante(QString());
        o.NomePorta(porta);
    } else {
        auto *gri = griglia(u"GriPri"_s);
        const QString nome = cella(gri, 1);
        if (!ImpostaStampanteScelta(nome, 1, o.NomeStampante()))
            return;
        const QString portaScelta = cella(gri, 2);
        bool accettata = true;
        // When StampanteFissata is 1, a different printer is accepted only if it is installed.
        if (o.NomeStampante() != nome && Programma().StampanteFissata == 1) {
            accettata = false;
            for (const StampanteInstallata &s : ContestoStampanti::istanza().Printers()) {
                if (s.DeviceName == nome) {
                    accettata = true;
                    break;
                }
            }
        }
        if (accettata) {
            o.NomeStampante(nome);
            o.NomePorta(portaScelta);
        } else {
            msgCom(u"Attenzione: la stampante richiesta non è settabile direttamente dopo che è "
                   u"stata fatta una stampa su altra stampante\r\n"
                   u"Uscire e rientrare e scegliere direttamente questa stampante"_s,
                   u"&Ok"_s);
            // A refused printer falls back to the printer currently in use.
            const StampanteInstallata corrente = ContestoStampanti::istanza().Printer();
            o.NomeStampante(corrente.DeviceName);
            o.NomePorta(corrente.Port);
        }
    }
    ImpostaCboCassetti();
    VisStaAttuale();
}

void FrmSceltaStamForm::GriPri_Click()
{
    ScegliStampante(false);
}

void FrmSceltaStamForm::GriPri_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Enter in the grid acts as a click on the current row.
    if (KeyCode == 13)
        GriPri_Click();
}

// Sends the fixed-pitch output to a printer chosen in the ports grid, whose column 0 holds the
// printer's position in the installed list. A number that does not parse or is out of range raises
// an index error before anything changes.
void FrmSceltaStamForm::griPorte_Click()
{
    auto *gri = griglia(u"GriPorte"_s);
    bool ok = false;
    const int numero = cella(gri, 0).toInt(&ok);
    const QList<StampanteInstallata> stampanti = ContestoStampanti::istanza().Printers();
    if (!ok || numero < 0 || numero >= stampanti.size())
        vb::raise(vb::ErrIndiceFuoriIntervallo, u"griPorte_Click"_s);
    OpzioniStampa &o = opzioni();
    // The raw text goes to the printer's queue, which the printing system knows by its name:
    // the port column holds the queue's device address, which no job can be sent to.
    o.FisFileName(stampanti.at(numero).DeviceName);
    MostraFileFisso();
    o.FisStampante(true);
    VisStaAttuale();
}
