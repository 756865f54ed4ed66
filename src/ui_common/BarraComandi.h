#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <QtGlobal>

class QToolBar;
class QWidget;

/// A command bar of a window (record navigation and commands): the page bar "ogComPag", the line
/// bar "ogLinPag", the list bar "ogLisPag", the line-command bar "ogComlin", as the shared set-up
/// and key handling reach it. A window offers a bar as a property of that name holding a
/// BarraComandi * (the window contract declares the four from its members); the bar's buttons
/// are the actions of the window's tool bar "tolComPag", "tolLinPag" or "tolComlin", each named
/// after its key; the window runs a button through its invokable method ButtonComando(QString
/// key). No window of this program has command bars yet.
class BarraComandi
{
public:
    BarraComandi() = default;
    BarraComandi(const BarraComandi &) = delete;
    BarraComandi &operator=(const BarraComandi &) = delete;
    virtual ~BarraComandi() = default;

    /// Indexed parameters: "RisVid" (the scale factor), "RisVidFatta" (the window was scaled).
    virtual Variant ovLeggiPar(const QString &nome) const = 0;
    virtual void impostaOvLeggiPar(const QString &nome, const Variant &valore) = 0;
    /// The window's read and write permission (0 read only, 1 read and write).
    virtual void impostaOiAbilRW(qint16 abilitazione) = 0;
    /// Fills the record counter, shown as a & " / " & b.
    virtual void RecCorrSuTot(QString &a, QString &b) = 0;
    /// The key text of the bar button bound to a key code, "" when none.
    virtual QString TastoPremuto(qint16 KeyCode) = 0;
    virtual qint16 oiFlagOpe() const = 0;
    virtual QString VarDati(bool flag) = 0;
};

/// How the shared code finds a window's command bars and runs their buttons.
namespace barreComandi {

/// The window's bar of that name ("ogComPag"...), nullptr when it has none.
BarraComandi *barra(const QWidget *frm, const char *nome);
/// The window's tool bar of that name ("tolComPag"...), nullptr when it has none.
QToolBar *barraStrumenti(const QWidget *frm, const char *nome);
/// Whether the button of that key on the window's tool bar is enabled, visible.
bool abilitato(const QWidget *frm, const char *barraStrumenti, const QString &chiave);
bool visibile(const QWidget *frm, const char *barraStrumenti, const QString &chiave);
/// Runs the window's command of a button key (its ButtonComando). Error 438 when the window has
/// no ButtonComando.
void esegui(QWidget *frm, const QString &chiave);

} // namespace barreComandi
