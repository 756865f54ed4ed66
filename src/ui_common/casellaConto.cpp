/*
 * Switches an account box between its editing and display forms through UtilGenerali's formatters
 * as the focus enters and leaves, and on leaving decodes the code into the label through
 * DecodificaConHelp.
 */
#include "ui_common/casellaConto.h"

#include "suite/util/UtilGenerali.h"
#include "ui_common/controlliCampi.h"
#include "ui_common/decodifica.h"

#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

void FormattaContoInEntrata(QWidget *txtConto)
{
    const QString testo = txtConto->property("text").toString();
    txtConto->setProperty("text", UtilGenerali::istanza().TestoInModifica(testo, u"conto"_s));
    SelezionaTestoAttivo();
}

Variant ControllaContoInUscita(QWidget *&txtConto, QWidget *&labDescr, const Variant &pvValore3,
                               qint16 piTipoConto, Variant *pvValore5, bool pbRicercaAbil,
                               const QString &)
{
    // The text from before formatting is kept and passed on, so the decoding sees the code as the
    // user typed it.
    const QString modifica = txtConto->property("text").toString();
    txtConto->setProperty("text", UtilGenerali::istanza().FormattaValore(modifica, u"conto"_s));
    bool fatto = false;
    return DecodificaConHelp(u"Conto"_s, txtConto, labDescr, Variant(piTipoConto), pvValore3, 0,
                             u""_s, pvValore5, QString(), QString(), 0, std::nullopt, -1,
                             pbRicercaAbil, modifica, fatto, 0, nullptr, false);
}
