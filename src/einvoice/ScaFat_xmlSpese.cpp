/*
 * Writes the expense, stamp-duty and payment-discount lines of the electronic invoice, and adds
 * their amounts to the VAT summary held in mgCalcPiede. RigheSpese walks the expense records: each
 * ordinary expense becomes one line, split expenses are gathered into one line per VAT entry with
 * a split amount, and stamp duty gets a final line. TotaleRigaSpesa decides where the payment
 * discount goes. With mbScoPagSuDett it is written on the line itself; otherwise the line is
 * recorded in mvRigheScoPag, and ScontoPagDet later writes one discount line per VAT entry that
 * names those lines. For the expense lines to be named there, RigheSpese must run before
 * ScontoPagDet.
 */
#include "common/decodificaDati.h"
#include "common/iva.h"
#include "common/sconti.h"
#include "einvoice/ScaFat.h"
#include "footer/scCalcPiedeFat.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

using namespace Qt::Literals::StringLiterals;

namespace {

bool zero(const Variant &valore)
{
    // The zero test used for rates and amounts throughout this file.
    return ConfrontaValori(valore, Variant(0), -8) == 0;
}

double arrotonda2(const Variant &valore)
{
    // Every expense and stamp-duty amount is rounded through this helper before it is written or
    // summed.
    return UtilGenerali::istanza().Arrotonda(valore, u"A"_s, 1, -2).toDouble();
}

/// The Italian "#,##0.00" form of the split totals, whatever the machine's locale.
QString importoTesto(double importo)
{
    return vb::Format(importo, u"#,##0.00"_s);
}

} // namespace

void ScaFat::ScriviAltroDatoXml(const QString &psTipoDato, const QString &psDescTipo,
                                const QString &psTesto, const QString &psDescTesto)
{
    ApriGruppoXml(u"AltriDatiGestionali"_s);
    ScriviCampoXml(psTipoDato, u"TipoDato"_s, 1, psDescTipo, 10);
    ScriviCampoXml(psTesto, u"RiferimentoTesto"_s, 0, psDescTesto, 60);
    ChiudiGruppoXml(u"AltriDatiGestionali"_s);
}

QString ScaFat::DescrizioneDecodifica(const QString &psCodice, const QString &psTipoTab,
                                      bool *pbTrovato) const
{
    Variant codice(psCodice);
    Variant descrizione;
    const Variant esito = DecodificaCodiceDati(
        u"Decodifiche"_s, codice, descrizione, std::nullopt, 0, 8, QString(), 0, nullptr,
        u"TipoTab = "_s + UtilGenerali::istanza().ValoreSql(Variant(psTipoTab), TipoValore::Testo));
    // DecodificaCodiceDati reports a found code with -1. Any other result gives an empty
    // description and false.
    const bool trovato = esito.toLong() == -1;
    if (pbTrovato)
        *pbTrovato = trovato;
    return trovato ? descrizione.toText() : QString();
}

double ScaFat::TotaleRigaSpesa(double pdImporto, bool pbSconto, scIva &pVoce, const QString &psIva,
                               qint32 plCont, const QString &psDesc)
{
    const Currency percentuale = mgCalcPiede().odScontoPag;
    double totale = pdImporto;
    // With the discount on the lines, the percentage is written on this line and the total becomes
    // the discounted amount.
    if (pbSconto && mbScoPagSuDett) {
        ApriGruppoXml(u"ScontoMaggiorazione"_s);
        ScriviRigaXml(u"<Tipo>SC</Tipo>"_s);
        ScriviCampoXml(NumeroPA(Variant(percentuale), 2), u"Percentuale"_s, 1, psDesc, 6, 4, true,
                       true);
        ChiudiGruppoXml(u"ScontoMaggiorazione"_s);
        totale = ImportoScontato(Variant(pdImporto), percentuale.toDouble(), 2, true);
    } else if (pbSconto) {
        // Otherwise the line number and VAT code are kept, so that ScontoPagDet can name this line
        // on the discount line of the same VAT code.
        mvRigheScoPag.append({plCont, psIva});
    }
    // The line total, discounted or not, is added to odValIvScorp of the VAT entry.
    pVoce.odValIvScorp = Currency::fromDouble(pVoce.odValIvScorp.toDouble() + totale);
    return totale;
}

void ScaFat::RigheSpese(qint32 &plCont)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    scCalcPiedeFat &piede = mgCalcPiede();
    scIve &ive = piede.ogIve;
    // The payment discount applies to expenses only when the footer has a non-zero discount.
    const bool conSconto = !zero(Variant(piede.odScontoPag));
    const auto campo = [&](const QString &nome) { return rs.Valore(msRsSpese, nome); };
    const auto testo = [&](const QString &nome) { return campo(nome).toText(); };

    // Whatever a line's VAT code, its item of the doubled VAT codes closes it.
    const auto chiudiRiga = [&](const QString &psIva) {
        // Cleared so that every line can get its own doubled-VAT item.
        mbIvaDoppiaScritta = false;
        SegnIveDoppie(psIva, true, true);
        ChiudiGruppoXml(u"DettaglioLinee"_s);
    };
    const auto apriRiga = [&](const QString &tipoCessione) {
        ++plCont;
        ApriGruppoXml(u"DettaglioLinee"_s);
        ScriviCampoXml(QString::number(plCont), u"NumeroLinea"_s, 1, QString(), 0, 0, true);
        // The label plus the line number, for example "Linea 4", names the line in messages.
        ScriviCampoXml(u"AC"_s, u"TipoCessionePrestazione"_s, 0,
                       tipoCessione + QString::number(plCont), 2, 0, true);
    };
    // The end of a split-expense or stamp-duty line, of its VAT summary entry: the rate, with
    // a zero rate the nature, the expense-type items (text and log text), with a zero rate the
    // exemption code's item; then the line is closed.
    const auto codaRiga = [&](const scIva &voce, const QString &desc,
                              const QList<std::pair<QString, QString>> &tipi) {
        ScriviCampoXml(NumeroPA(Variant(voce.odAliquota), 2), u"AliquotaIVA"_s, 1, desc, 6, 4, true,
                       true);
        QString codEse;
        const bool aliquotaZero = zero(Variant(voce.odAliquota));
        if (aliquotaZero) {
            QString nat, rifNorma;
            DecTabiva(voce.osIva, nat, rifNorma, codEse);
            ScriviCampoXml(nat, u"Natura"_s, 1, desc, 4, 2, true);
        }
        for (const auto &[tipo, descTipo] : tipi)
            ScriviAltroDatoXml(u"ZurSpAcces"_s, u"CodIvaEse"_s, tipo, descTipo);
        // The exemption code filled by DecTabiva is written only for a zero rate.
        if (aliquotaZero && !u.Vuoto(Variant(codEse), TipoValore::Testo))
            ScriviAltroDatoXml(u"ZurCodIVA"_s, u"CodIvaEse"_s,
                               DescrizioneDecodifica(codEse, u"AFEIvaEse"_s) + u" #"_s + codEse
                                   + u'#',
                               u"CodIvaEse Spese "_s + desc);
        chiudiRiga(voce.osIva);
    };

    QString testoRipartite;
    QStringList tipiSpesa;
    if (!rs.Vuoto(msRsSpese)) {
        for (rs.PrimoRecord(msRsSpese); !rs.FineRecord(msRsSpese); rs.Successivo(msRsSpese)) {
            // A split expense (AddebitoIva R) gets no line here. Its description joins the split
            // text, and its expense type joins the list once.
            const bool ripartita = uguale(testo(u"Spese.AddebitoIva"_s), u"R"_s);
            if (ripartita) {
                testoRipartite += u' ' + testo(u"Spese.Descrizione"_s);
                const QString tipo = testo(u"Spese.AFETipoSpesa"_s);
                const QString segno = u'#' + tipo + u'#';
                // Duplicates are found by the "#type#" ending, ignoring case: once a label ending
                // in #T1# is listed, a second expense of type T1 adds nothing.
                if (!tipo.isEmpty()
                    && std::none_of(tipiSpesa.cbegin(), tipiSpesa.cend(), [&](const QString &t) {
                           return t.endsWith(segno, Qt::CaseInsensitive);
                       }))
                    tipiSpesa << DescrizioneDecodifica(tipo, u"AFESpese"_s) + u" #"_s + tipo + u'#';
            }
            // Split expenses and CassaPrev rows get no line of their own.
            if (ripartita || uguale(testo(u"CassaPrev"_s), u"S"_s))
                continue;

            // An expense line.
            const QString tipoAddebito = testo(u"Spese.TipoAddebito"_s);
            double importo = 0;
            // Types P and S take the amount computed in the footer under the row key, and a key
            // not found there leaves 0. Every other type takes the stored amount.
            if (uguale(tipoAddebito, u"P"_s) || uguale(tipoAddebito, u"S"_s)) {
                const QString chiave = testo(u"FatSpese.Riga"_s);
                if (piede.ogSpesePerc.Esiste(chiave))
                    importo = piede.ogSpesePerc.LeggiValuta(chiave, true).toDouble();
            } else {
                importo = u.ConvertiNumero(campo(u"FatSpese.Importo"_s));
            }
            importo = arrotonda2(Variant(importo));

            apriRiga(u"Linea "_s);
            const QString descrizione = testo(u"Spese.Descrizione"_s);
            const QString desc = u"Spesa "_s + QString::number(plCont) + u" - "_s + descrizione;
            const QString iva = testo(u"TabIva.Iva"_s);
            ScriviCampoXml(descrizione, u"Descrizione"_s, 1, desc, MaxLungDescrizione());
            ScriviCampoXml(NumeroPA(Variant(importo), 2), u"PrezzoUnitario"_s, 1, desc, 21, 4, true,
                           true);
            const bool sconto = conSconto && uguale(testo(u"Spese.SoggScontoPagam"_s), u"S"_s);
            // ogIva gives the summary entry for this VAT code, and TotaleRigaSpesa adds the line
            // total to that entry.
            const double totale =
                TotaleRigaSpesa(importo, sconto, ive.ogIva(iva), iva, plCont, desc);
            // An expense of 0 is a whole line of 0.00: PrezzoTotale is mandatory in every line.
            ScriviCampoXml(NumeroPA(Variant(totale), 2), u"PrezzoTotale"_s, 1, desc, 21, 4, true,
                           true);
            const Variant aliquota = campo(u"TabIva.Aliquota"_s);
            ScriviCampoXml(NumeroPA(aliquota, 2), u"AliquotaIVA"_s, 1, desc, 6, 4, true, true);
            // Ritenuta is marked only when the expense is subject to withholding and the footer
            // has a positive withholding amount.
            if (uguale(testo(u"FatSpese.SoggRitAcc"_s), u"S"_s) && piede.odRitAcc > Currency(0))
                ScriviCampoXml(u"SI"_s, u"Ritenuta"_s, 1, QString(), 0, 0, true);
            if (zero(aliquota))
                ScriviCampoXml(testo(u"TabIva.FENatura"_s), u"Natura"_s, 1, desc, 4, 2, true);
            const QString rifAmmin = testo(u"FatSpese.FERifAmmin"_s);
            if (!u.Vuoto(Variant(rifAmmin), TipoValore::Testo))
                ScriviCampoXml(rifAmmin, u"RiferimentoAmministrazione"_s, 0, desc, 20);
            const QString codEse = testo(u"TabIva.AFEIvaEse"_s);
            if (!u.Vuoto(Variant(codEse), TipoValore::Testo))
                ScriviAltroDatoXml(u"ZurCodIVA"_s, u"CodIvaEse"_s,
                                   DescrizioneDecodifica(codEse, u"AFEIvaEse"_s) + u'#' + codEse
                                       + u'#',
                                   u"CodIvaEse Spese "_s + desc);
            const QString tipo = testo(u"Spese.AFETipoSpesa"_s);
            if (!u.Vuoto(Variant(tipo), TipoValore::Testo))
                ScriviAltroDatoXml(
                    u"ZurSpAcces"_s, u"CodIvaEse"_s,
                    DescrizioneDecodifica(tipo, u"AFESpese"_s) + u" #"_s + tipo + u'#', desc);
            chiudiRiga(iva);
        }
    }

    // The split totals close the text of the split lines.
    Currency ripartite, ripartiteConSconto;
    // Only VAT entries with split expenses count. The discounted share sums odSValSpesePerSco over
    // those same entries.
    for (const scIva &voce : ive.ocCollIva) {
        if (zero(Variant(voce.odSpeseRipart)))
            continue;
        ripartite += voce.odSpeseRipart;
        ripartiteConSconto += voce.odSValSpesePerSco;
    }
    // The total is added even when no expense is split; in that case the loop below writes no
    // line.
    testoRipartite += u" (totale Euro "_s + importoTesto(ripartite.toDouble());
    // The discounted share is named only when it is non-zero and differs from the total. For
    // example, 150 split with 100 under discount adds "di cui", the 100 and "con sconto
    // pagamento".
    if (!zero(Variant(ripartiteConSconto)) && ripartiteConSconto != ripartite)
        testoRipartite += u" di cui "_s + importoTesto(ripartiteConSconto.toDouble())
                          + u" con sconto pagamento"_s;
    testoRipartite += u')';

    // One line per VAT entry with split expenses, priced at the entry's rounded split amount.
    // Every such line carries the same text and the same expense-type items.
    for (scIva &voce : ive.ocCollIva) {
        if (zero(Variant(voce.odSpeseRipart)))
            continue;
        const double importo = arrotonda2(Variant(voce.odSpeseRipart));
        apriRiga(u"Linea Spesa Rip. "_s);
        const QString desc = u"Spesa "_s + QString::number(plCont) + u" -"_s + testoRipartite;
        // testoRipartite starts with a space, which mid(1) drops for the description.
        ScriviCampoXml(testoRipartite.mid(1), u"Descrizione"_s, 1, desc, MaxLungDescrizione());
        ScriviCampoXml(NumeroPA(Variant(importo), 2), u"PrezzoUnitario"_s, 1, desc, 21, 4, true,
                       true);
        // The discount follows the entry: it applies only when the footer computed a payment
        // discount on this entry's expenses.
        const bool sconto = conSconto && !zero(Variant(voce.odScoPagamSpese));
        const double totale = TotaleRigaSpesa(importo, sconto, voce, voce.osIva, plCont, desc);
        ScriviCampoXml(NumeroPA(Variant(totale), 2), u"PrezzoTotale"_s, 1, desc, 21, 4, true, true);
        QList<std::pair<QString, QString>> tipi;
        for (const QString &tipo : std::as_const(tipiSpesa))
            tipi.append({tipo, desc});
        codaRiga(voce, desc, tipi);
    }

    // No stamp-duty line is written when the footer total is zero.
    if (zero(Variant(piede.odTotBolli)))
        return;
    apriRiga(u"Linea "_s);
    QString ivaBolli, naturaBolli, rifNormaBolli;
    double aliquotaBolli = 0;
    // Stamp duty takes the VAT code and rate of the first TaBolli row.
    DecTabolli(ivaBolli, aliquotaBolli, naturaBolli, rifNormaBolli);
    const QString desc = u"Bolli "_s + QString::number(plCont);
    ScriviCampoXml(u"Bolli"_s, u"Descrizione"_s, 1, desc, 100);
    scIva &voce = ive.ogIva(ivaBolli);
    const double bolli = arrotonda2(Variant(piede.odTotBolli));
    // The rounded amount is added both to the taxable total and to the line expenses of that VAT
    // entry, while the written prices use the footer total as it is.
    voce.odValIvScorp = Currency::fromDouble(voce.odValIvScorp.toDouble() + bolli);
    voce.odSpeseAccRiga = Currency::fromDouble(voce.odSpeseAccRiga.toDouble() + bolli);
    const QString totBolli = NumeroPA(Variant(piede.odTotBolli), 2);
    ScriviCampoXml(totBolli, u"PrezzoUnitario"_s, 1, desc, 21, 4, true, true);
    ScriviCampoXml(totBolli, u"PrezzoTotale"_s, 1, desc, 21, 4, true, true);
    codaRiga(voce, desc, {{u"Spese bolli #SP02#"_s, u"Bolli"_s}});
}

void ScaFat::ScontoPagDet(qint32 &plCont)
{
    // With the discount already on the lines, there is nothing to add here.
    if (mbScoPagSuDett)
        return;
    const UtilGenerali &u = UtilGenerali::istanza();
    for (const scIva &voce : mgCalcPiede().ogIve.ocCollIva) {
        // One line per VAT entry with a discount on goods or on expenses. For example, 3 on goods
        // plus 1 on expenses gives an Importo of 4 and a PrezzoTotale of minus 4.
        if (zero(Variant(voce.odScoPagam)) && zero(Variant(voce.odScoPagamSpese)))
            continue;
        ++plCont;
        const QString n = QString::number(plCont);
        const QString desc = u"Sconto pag. Linea "_s + n;
        const double sconto = (voce.odScoPagam + voce.odScoPagamSpese).toDouble();

        ApriGruppoXml(u"DettaglioLinee"_s);
        ScriviCampoXml(n, u"NumeroLinea"_s, 1, QString(), 0, 0, true);
        ScriviCampoXml(u"SC"_s, u"TipoCessionePrestazione"_s, 0, desc, 2, 0, true);
        ScriviCampoXml(u"Sconto pagamento"_s, u"Descrizione"_s, 1, desc, MaxLungDescrizione());
        // PrezzoUnitario is zero and the discount goes into ScontoMaggiorazione as an amount, so
        // the line total is its negative.
        ScriviCampoXml(NumeroPA(Variant(0), 2), u"PrezzoUnitario"_s, 1, desc, 21, 0, true, true);
        ApriGruppoXml(u"ScontoMaggiorazione"_s);
        ScriviRigaXml(u"<Tipo>SC</Tipo>"_s);
        ScriviCampoXml(NumeroPA(Variant(sconto), 8), u"Importo"_s, 1, desc, 21, 4, true, true);
        ChiudiGruppoXml(u"ScontoMaggiorazione"_s);
        ScriviCampoXml(NumeroPA(Variant(sconto * -1), 2), u"PrezzoTotale"_s, 1, desc, 21, 0, true,
                       true);
        ScriviCampoXml(NumeroPA(Variant(voce.odAliquota), 2), u"AliquotaIVA"_s, 1, desc, 6, 4, true,
                       true);
        QString codEse;
        if (zero(Variant(voce.odAliquota))) {
            QString natura, rifNorma;
            DecTabiva(voce.osIva, natura, rifNorma, codEse);
            ScriviCampoXml(natura, u"Natura"_s, 1, desc, 4, 2, true);
        }
        ScriviAltroDatoXml(u"ZurTRiga"_s, desc, u"Riga sconto #SC#"_s, desc);
        if (!u.Vuoto(Variant(codEse), TipoValore::Testo))
            ScriviAltroDatoXml(u"ZurCodIVA"_s, u"CodIvaEse"_s,
                               DescrizioneDecodifica(codEse, u"AFEIvaEse"_s) + u'#' + codEse + u'#',
                               u"Codice iva sconto pagamento"_s);

        QString righe;
        for (const RigaScoPag &riga : std::as_const(mvRigheScoPag))
            if (uguale(riga.osIva, voce.osIva))
                righe += u'-' + QString::number(riga.olNumLinea);
        ApriGruppoXml(u"AltriDatiGestionali"_s);
        ScriviCampoXml(u"ZurRifRiga"_s, u"TipoDato"_s, 1, desc, 10);
        ScriviCampoXml(u"Riga sconto #"_s + righe.mid(1) + u'#', u"RiferimentoTesto"_s, 0, desc,
                       60);
        ScriviCampoXml(NumeroPA(Variant(sconto), 2, false, true), u"RiferimentoNumero"_s, 0,
                       u"Linea "_s + n, 21, 0, true, true);
        ChiudiGruppoXml(u"AltriDatiGestionali"_s);
        ChiudiGruppoXml(u"DettaglioLinee"_s);
    }
}
