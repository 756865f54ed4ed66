#include "core/ValoriMenu.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

QString ScaFat::TestoDicIntentiXml()
{
    return ComponiDichIntenti();
}

QString ScaFat::RigheDopoDocXml(qint32 &plCont)
{
    RigheSpese(plCont);
    ScontoPagDet(plCont);

    const QString intento = TestoDicIntentiXml();
    if (!UtilGenerali::istanza().Vuoto(Variant(intento), TipoValore::Testo) && !mbNoXml) {
        RigaDescr(intento, plCont, false);
        AltriDatiDicIntenti(plCont);
        ChiudiGruppoXml(u"DettaglioLinee"_s);
    }
    NoteFisseDet(plCont);
    if (!mbNoXml && mbAssoInfoDoc)
        InformazioniDocumento(plCont);

    // Self-invoices always give I. Otherwise D comes from suspended VAT, or from cash-basis VAT
    // that the menu does not switch off. Any other case gives I.
    if (mbAutofattura)
        return u"I"_s;
    if (uguale(valoreSelezione(u"IvaSosp"_s).toText(), u"S"_s))
        return u"D"_s;
    if (!uguale(valoreMenu(u"CoGe.IvaCassaAttiva"_s).toText(), u"N"_s)
        && uguale(msIvaPerCassa, u"S"_s))
        return u"D"_s;
    return u"I"_s;
}
