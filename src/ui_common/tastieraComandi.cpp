#include "runtime/VbError.h"
#include "ui_common/BarraComandi.h"
#include "ui_common/casellaTesto.h"
#include "ui_common/controlli.h"
#include "ui_common/tastiera.h"

#include <QCoreApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int ShiftAlt = 4;
constexpr int PaginaSu = 33;
constexpr int PaginaGiu = 34;
constexpr int Fine = 35;
constexpr int Inizio = 36;
constexpr int Su = 38;
constexpr int Giu = 40;
constexpr int TastoF10 = 121;

/// Runs the button of a bar key bound to an Alt key, when it is visible and enabled.
void tastoAlt(QWidget *frm, const char *barra, const char *strumenti, int KeyCode,
              QString &psTasto2)
{
    BarraComandi *b = barreComandi::barra(frm, barra);
    if (!b)
        return;
    psTasto2 = b->TastoPremuto(KeyCode);
    if (barreComandi::visibile(frm, strumenti, psTasto2)
        && barreComandi::abilitato(frm, strumenti, psTasto2))
        barreComandi::esegui(frm, psTasto2);
}

void barraPagine(int &KeyCode, int Shift, QWidget *frm, QString &psTasto1, QString &psTasto2,
                 bool pbRicercaF10)
{
    if (Shift == ShiftAlt && psTasto1.isEmpty()) {
        switch (KeyCode) {
        case PaginaSu:
            psTasto1 = u"Precedente"_s;
            break;
        case PaginaGiu:
            psTasto1 = u"Successivo"_s;
            break;
        case Inizio:
            psTasto1 = u"Inizio"_s;
            break;
        case Fine:
            psTasto1 = u"Fine"_s;
            break;
        default:
            break;
        }
        if (!psTasto1.isEmpty() && barreComandi::abilitato(frm, "tolComPag", psTasto1))
            barreComandi::esegui(frm, psTasto1);
    }
    if (Shift == ShiftAlt && psTasto1.isEmpty() && psTasto2.isEmpty())
        tastoAlt(frm, "ogComPag", "tolComPag", KeyCode, psTasto2);
    if (KeyCode == TastoF10 && Shift == 0 && psTasto2.isEmpty()) {
        BarraComandi *b = barreComandi::barra(frm, "ogComPag");
        if (!b)
            return;
        const int prima = b->oiFlagOpe();
        if (prima == 0) {
            barreComandi::esegui(frm, u"Ricerca"_s);
        } else {
            if (barreComandi::visibile(frm, "tolComPag", u"Salva"_s)
                && barreComandi::abilitato(frm, "tolComPag", u"Salva"_s))
                barreComandi::esegui(frm, u"Salva"_s);
            QCoreApplication::processEvents();
            const int dopo = b->oiFlagOpe();
            if ((prima == 1 || (prima == 2 && dopo == 1)) && b->VarDati(true).isEmpty()
                && pbRicercaF10)
                barreComandi::esegui(frm, u"Ricerca"_s);
        }
        KeyCode = 0;
    }
}

/// True when the list bar took an arrow key (nothing else is then done).
bool barraLista(int KeyCode, int Shift, QWidget *frm, QString &psTasto1, QString &psTasto2)
{
    if (Shift == 0 && psTasto1.isEmpty() && (KeyCode == Su || KeyCode == Giu)) {
        psTasto1 = KeyCode == Su ? u"Precedente"_s : u"Successiva"_s;
        barreComandi::esegui(frm, psTasto1);
        return true;
    }
    if (Shift == ShiftAlt && psTasto2.isEmpty())
        tastoAlt(frm, "ogLisPag", "tolComlin", KeyCode, psTasto2);
    return false;
}

void barraLinee(int KeyCode, int Shift, QWidget *frm, QString &psTasto1, QString &psTasto2)
{
    if (Shift == 0 && psTasto1.isEmpty()) {
        const CasellaTesto attiva(controlli::controlloAttivo());
        const bool selezioneParziale =
            attiva.multiLinea() && attiva.selLength() != attiva.testo().size();
        if (!selezioneParziale) {
            switch (KeyCode) {
            case PaginaSu:
                psTasto1 = u"PageUp"_s;
                break;
            case PaginaGiu:
                psTasto1 = u"PageDown"_s;
                break;
            case Su:
                psTasto1 = u"Precedente"_s;
                break;
            case Giu:
                psTasto1 = u"Successiva"_s;
                break;
            default:
                break;
            }
            if (!psTasto1.isEmpty())
                barreComandi::esegui(frm, psTasto1);
        }
    }
    if (Shift == ShiftAlt && psTasto1.isEmpty() && psTasto2.isEmpty())
        tastoAlt(frm, "ogLinPag", "tolLinPag", KeyCode, psTasto2);
}

} // namespace

int GestisciTastiComandi(int &KeyCode, int &Shift, QWidget *frm, bool pbComPag, bool pbLinPag,
                         bool pbLisPag, QString &psTasto1, QString &psTasto2, bool pbRicercaF10)
{
    if (pbComPag)
        barraPagine(KeyCode, Shift, frm, psTasto1, psTasto2, pbRicercaF10);
    if (pbLisPag && barraLista(KeyCode, Shift, frm, psTasto1, psTasto2))
        return 0;
    if (pbLinPag) {
        // The line bar's keys run with errors passed over.
        try {
            barraLinee(KeyCode, Shift, frm, psTasto1, psTasto2);
        } catch (const VbError &) {
        }
    }
    return 0;
}

int GestisciTastiComandi(int &KeyCode, int &Shift, QWidget *frm)
{
    QString tasto1, tasto2;
    return GestisciTastiComandi(KeyCode, Shift, frm, false, false, false, tasto1, tasto2, true);
}
