/*
 * Builds the header values of one invoice copy by running the field groups in a fixed order:
 * document, customer, carrier and notes first, then a fresh footer computation, then the co-holder
 * and footer-derived groups, and the trailing lines are cleared before the VAT-for-cash group. The
 * footer must be computed before the co-holder group, which splits mgCalcPiede's invoice total
 * among the holders. Footer errors go to the run's error list instead of stopping the copy.
 */
#include "footer/scCalcPiedeFat.h"
#include "invoice_base/ProceduraCorrente.h"
#include "invoice_print/Zorna.h"
#include "suite/util/CollVett.h"

using namespace Qt::Literals::StringLiterals;

void Zorna::ElabCampiTesta()
{
    const ProceduraCorrente procedura(NomeProcCorrente, u"ElabCampiTesta"_s);
    ElabTestaDocumento();
    ElabTestaCliente();
    ElabTestaVettore();
    ElabTestaNoteFE();
    CalcolaPiedeTesta();
    ElabTestaCointestatari();
    ElabTestaTotali();
    ElabTestaRitenuta();
    ElabTestaScadenze();
    ElabTestaCopie();
    SvuotaRigheFinali();
    ElabTestaIvaPerCassa();
}

void Zorna::CalcolaPiedeTesta()
{
    const qint16 anno = valoreSelezione(u"Anno"_s).toInt();
    // Year and reference number pick the invoice whose footer is recomputed.
    const qint32 numRif = valoreSelezione(u"NumRif"_s).toLong();
    // The footer is computed again from the database on every copy; its problems never stop
    // the copy.
    mgCalcPiede().CalcPiedeFat(anno, numRif, false, -1);
    AccodaErroriPiede();
}

void Zorna::AccodaErroriPiede()
{
    const scCalcPiedeFat &piede = mgCalcPiede();
    AccodaErroriCalcolo(piede.oiNumErrori, piede.osErrori);
}

void Zorna::SvuotaRigheFinali()
{
    RigheFinali.fill(QString());
}
