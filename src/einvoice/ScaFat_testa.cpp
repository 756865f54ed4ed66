#include "common/decodificaDati.h"
#include "common/iva.h"
#include "common/ivaPerCassa.h"
#include "common/riepilogoIva.h"
#include "core/ValoriMenu.h"
#include "einvoice/ScaFat.h"
#include "footer/ScadUtil.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/ListaValori.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

void ScaFat::ElabCampiTesta()
{
    NomeProcCorrente = u"ElabCampiTesta"_s;
    mgRecordset();

    // Pre-print: the first copy of an unnumbered invoice takes the next number of its prefix.
    const QString prefisso = msPreDoc.toUpper();
    if (oiTipoSta == 0 && valoreSelezione(u"NumDoc"_s).toLong() <= 0
        && UltNumPreStampa.Esiste(prefisso) && miCopia == 1)
        UltNumPreStampa.ScriviLong(prefisso, true, UltNumPreStampa.LeggiLong(prefisso, true) + 1);

    msMessIvaSosp = MessaggioIvaSospesa(mbSplitPayment);

    // The footer: its problems join the run's list and make the invoice fail.
    scCalcPiedeFat &piede = mgCalcPiede();
    piede.CalcPiedeFat(qint16(valoreSelezione(u"Anno"_s).toLong()),
                       valoreSelezione(u"NumRif"_s).toLong(), false, -1);
    AccodaErroriCalcolo(piede.oiNumErrori, piede.osErrori);

    CalcolaTabScadenze(miNumDecMoneta, mbSplitPayment);
    msIvaPerCassa = StaIvaPerCassa(mbSplitPayment);
    msDescrIvaPerCassa = LegendaIvaPerCassa(msIvaPerCassa);
}
