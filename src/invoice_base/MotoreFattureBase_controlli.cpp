#include "invoice_base/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

bool MotoreFattureBase::ControllaTestata()
{
    GestRecordset &rs = mgRecordset();
    const UtilGenerali &u = UtilGenerali::istanza();
    auto testata = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    auto selezione = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    bool ok = true;
    const QString prefisso = u"Fattura rif. n° "_s + selezione(u"NumRif"_s) + u":"_s;

    if (testata(u"FattDocumenti.FattDocumento"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nei tipi documento di fatturazione il codice "_s
                            + selezione(u"FattDocumento"_s));
        ok = false;
    } else if (m_regole.controlloModello) {
        const QString modello = testata(u"FattDocumenti.Modello"_s);
        if (!ogOpzSta)
            vb::raise(vb::ErrOggettoNonImpostato, u"ControllaTestata"_s);
        if (!modello.trimmed().isEmpty()
            && (!uguale(modello, ogOpzSta->Modello())
                || !uguale(testata(u"FattDocumenti.Dovestampo"_s), ogOpzSta->DoveStampo()))) {
            AccodaErrore(0, prefisso + u" viene saltata perchè il suo tipo documento"_s
                                + u" richiede un modello diverso.  "_s);
            ok = false;
        }
    }

    if (testata(u"PianoConti.Descrizione"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nei clienti il codice "_s + selezione(u"GruppoCli"_s)
                            + u"-"_s + selezione(u"MastroCli"_s) + u"-"_s
                            + selezione(u"ContoCli"_s));
        ok = false;
    }
    if (testata(u"Monete.Moneta"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nelle monete il codice "_s + selezione(u"Moneta"_s));
        ok = false;
    }
    const QString ivaTestata = rs.Valore(msRsSelezione, m_regole.campoIvaSelezione).toText();
    if (!ivaTestata.isEmpty() && testata(u"TabIva.Iva"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca tabella IVA il codice "_s + ivaTestata);
        ok = false;
    }
    const QString magCausale = testata(u"FattDocumenti.MagCausale"_s);
    if (!magCausale.isEmpty() && testata(u"MagCausali.MagCausale"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nelle causali di magazzino il codice "_s + magCausale);
        ok = false;
    }

    if (m_regole.passoFineCorpo) {
        const Variant fineCorpo = rs.Valore(msRsTestata, u"FattDocumenti.PersFineCorpo"_s);
        if (!u.Vuoto(fineCorpo, TipoValore::Testo)) {
            mbFineCorpo = true;
            msFineCorpo = u.DividiTesto(fineCorpo.toText(), u","_s);
            mvSotAgg.clear();
            for (const QString &sezione : std::as_const(msFineCorpo))
                mvSotAgg.append(Variant(sezione));
            if (!mgStaMod)
                vb::raise(vb::ErrOggettoNonImpostato, u"ControllaTestata"_s);
            mgStaMod->ImpostaValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
            mgStaMod->LeggiValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
        }
    }
    return ok;
}

void MotoreFattureBase::ControllaDettaglio()
{
    GestRecordset &rs = mgRecordset();
    auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, campo).toText(); };
    const QString prefisso =
        u"Fattura rif. n° "_s + valoreSelezione(u"NumRif"_s).toText() + u" riga dettaglio :"_s;
    if (riga(u"Articoli.Articolo"_s).isEmpty())
        AccodaErrore(0, prefisso + u" manca negli Articoli di Magazzino il codice "_s
                            + riga(msTabDett + u".Articolo"_s));
    if (riga(u"TabIva.Iva"_s).isEmpty())
        AccodaErrore(0, prefisso + u" manca nella tabella IVA il codice "_s
                            + riga(msTabDett + u".Iva"_s));
}
