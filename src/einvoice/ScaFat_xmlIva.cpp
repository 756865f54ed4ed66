#include "common/riepilogoIva.h"
#include "einvoice/Consultazione_p.h"
#include "einvoice/ScaFat.h"
#include "invoice_print/MemoriaRun.h"
#include "runtime/VbError.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString letterale(const QString &testo)
{
    return UtilGenerali::istanza().ValoreSql(Variant(testo), 8);
}

} // namespace

void ScaFat::DecTabiva(const QString &psIva, QString &psNatura, QString &psRifNorma,
                       QString &psCodIvaAsso)
{
    psNatura.clear();
    psRifNorma.clear();
    try {
        const auto riga = rispostaRun(
            &MemoriaRun::natureIva, psIva, [&]() -> std::optional<std::array<QString, 3>> {
                const Consultazione q(gestoreDb(), chiaveDbAzienda(),
                                      u"Select FENatura, DescrMemo, AFEIvaEse From Tabiva"_s
                                          + u" Where Iva = "_s + letterale(psIva));
                if (q.vuoto())
                    return std::nullopt;
                return std::array{q.valore(u"FENatura"_s).toText(),
                                  q.valore(u"DescrMemo"_s).toText(),
                                  q.valore(u"AFEIvaEse"_s).toText()};
            });
        // Without a row the associated code keeps what the caller had.
        if (riga) {
            psNatura = riga->at(0);
            psRifNorma = riga->at(1);
            psCodIvaAsso = riga->at(2);
        }
    } catch (const VbError &e) {
        MsgErrfrm(e);
        // Without the code's nature the document is not complete.
        msCampiMancanti += u"\r\nNatura IVA "_s + psIva + u" non letta (errore "_s
                           + QString::number(e.number()) + u')';
    }
}

void ScaFat::DecTabolli(QString &psIvaBolli, double &pdIvaAliquota, QString &psNatura,
                        QString &psRifNorma)
{
    psNatura.clear();
    psRifNorma.clear();
    try {
        const Consultazione q(gestoreDb(), chiaveDbAzienda(),
                              u"Select Tabiva.*"_s
                                  + u" FROM TaBolli left join Tabiva on TaBolli.CodEseBollo = "
                                    u"TabIva.Iva"_s);
        if (!q.vuoto()) {
            psIvaBolli = q.valore(u"TabIva.Iva"_s).toText();
            pdIvaAliquota = UtilGenerali::istanza().ConvertiNumero(q.valore(u"TabIva.Aliquota"_s));
            psNatura = q.valore(u"Tabiva.FENatura"_s).toText();
            psRifNorma = q.valore(u"Tabiva.DescrMemo"_s).toText();
        }
    } catch (const VbError &e) {
        MsgErrfrm(e);
        msCampiMancanti +=
            u"\r\nIVA bolli non letta (errore "_s + QString::number(e.number()) + u')';
    }
}

void ScaFat::LeggiDateIvaCassa(qint16 piAnno, const QString &psPreDoc, QString &psDataIvaPerCassaDa,
                               QString &psDataIvaPerCassaA)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        QString attivita;
        {
            const Consultazione q(gestoreDb(), chiaveDbAzienda(),
                                  u"select LibriIva.* "_s + u" from LibriIva"_s
                                      + u" where Anno = "_s + u.ValoreSql(Variant(piAnno), 2)
                                      + u" and TipoReg = "_s + letterale(u"V"_s) + u" and Pref = "_s
                                      + letterale(psPreDoc),
                                  GestRecordset::TipoDynaset);
            // A year without its register has no activity.
            if (!q.vuoto())
                attivita = q.valore(u"Attivita"_s).toText();
        }
        QList<Variant> campi = {Variant(u"IvaPerCassaDa"_s), Variant(u"IvaPerCassaA"_s)};
        if (LeggiIvaRiep(campi, piAnno, attivita, false).toBool()) {
            psDataIvaPerCassaDa = campi.value(0).toText();
            psDataIvaPerCassaA = campi.value(1).toText();
        } else {
            psDataIvaPerCassaDa = u"01/01/100"_s;
            psDataIvaPerCassaA = u"01/01/100"_s;
        }
    } catch (const VbError &e) {
        MsgErrfrm(e);
    }
}

bool ScaFat::IvaForzaSplit(const QString &psIva)
{
    return rispostaRun(&MemoriaRun::forzaSplit, psIva, [&] {
        const Consultazione q(gestoreDb(), chiaveDbAzienda(),
                              u"Select FEForzaSplit from Tabiva"_s + u" Where Iva = "_s
                                  + letterale(psIva));
        return !q.vuoto()
               && q.valore(u"FEForzaSplit"_s).toText().compare(u"S"_s, Qt::CaseInsensitive) == 0;
    });
}
