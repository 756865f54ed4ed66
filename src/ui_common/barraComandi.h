#pragma once

#include <QString>
#include <QVariant>

class QWidget;

/// A window's command bar (the page bar "ogComPag", the line bar "ogLinPag", the list bar
/// "ogLisPag", the line-command bar "ogComlin"): what the shared set-up and key handling use of
/// it. A window offers a bar as a property of that name holding a QObject that implements this
/// class; the bar's buttons are the actions of the window's tool bar "tolComPag", "tolLinPag" or
/// "tolComlin", each named after its key; the window runs a button through its invokable method
/// ButtonComando(QString key). No window of this program has command bars yet.
class BarraComandi
{
public:
    virtual ~BarraComandi() = default;

    /// ovLeggiPar(nome) = valore ("RisVid", "RisVidFatta").
    virtual void impostaPar(const QString &nome, const QVariant &valore) = 0;
    /// The bar's oiAbilRW: 0 read-only, 1 read and write.
    virtual void impostaAbilRW(int oiAbilRW) = 0;
    /// The record counter: current record and total.
    virtual void RecCorrSuTot(QString &corrente, QString &totale) = 0;
    /// The key of the bar button bound to a key code, "" when none.
    virtual QString TastoPremuto(int KeyCode) = 0;
    virtual int oiFlagOpe() const = 0;
    virtual QString VarDati(bool flag) = 0;
};

namespace barreComandi {

/// The window's bar of that name, nullptr when it has none.
BarraComandi *barra(QWidget *frm, const char *nome);
/// Whether the button of that key on the window's tool bar is enabled, visible.
bool abilitato(QWidget *frm, const char *barraStrumenti, const QString &chiave);
bool visibile(QWidget *frm, const char *barraStrumenti, const QString &chiave);
/// Runs the window's command of a button key (its ButtonComando). Error 438 when the window has
/// no ButtonComando.
void esegui(QWidget *frm, const QString &chiave);

} // namespace barreComandi
