#include "print_output/InizializzaMotoreStampa.h"

#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "print_output/ContestoStampanti.h"
#include "runtime/VbError.h"
#include "startup/configurazione.h"
#include "startup/dbMenu.h"
#include "suite/menu/MenuClient.h"
#include "suite/print/lavoro/FornitoreFinestreStampa.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/Stampante.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

QString nomeTerminale()
{
    MenuClient *client = Programma().ogMenuClient;
    if (client == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, u"InizializzaMotoreStampa"_s, u"MenuClient"_s);
    return client->NomeTerminale();
}

} // namespace

void InizializzaMotoreStampa(LavoroStampa &lavoro)
{
    FornitoreFinestreStampa *finestre = FornitoreFinestreStampa::installato();
    lavoro.FormAnteprima(finestre ? finestre->Anteprima() : nullptr);
    lavoro.FormProgresso(finestre ? finestre->Progresso() : nullptr);
    lavoro.FormGrandezza(finestre ? finestre->Grandezza() : nullptr);
    lavoro.StampanteLavoro(ContestoStampanti::istanza().StampanteDiLavoro());
    lavoro.TerminaleLavoro(nomeTerminale());
    lavoro.DirLavoro(UtilGenerali::istanza().CartellaLavoro());
    lavoro.MostraMessaggi(true);
    lavoro.StileEtichette(u"CorpoLab"_s);
    lavoro.StileCampi(u"CorpoCampo"_s);
    lavoro.ImpostaValoreLavoro(u"UltRigaGrigia"_s, 12, Variant(true));
    lavoro.ImpostaValoreLavoro(u"AttendiPdfNoStampa"_s, 12, Variant(qint16(-1)));
    lavoro.ImpostaValoreLavoro(u"DirImgEmail"_s, 12, Variant(Programma().DirImgEmail));

    // Whole names are compared, so "XPC1" is not "PC1" and an unnamed workstation is in no list.
    const QString elenco =
        LeggiParPersonal(u"Tutti"_s, u"NoCopieSta"_s, Variant(QString())).toText();
    Programma().NoCopieTerminale = ElencoComprendeTerminale(elenco, nomeTerminale());

    CaricaFontPersonali(lavoro);
}
