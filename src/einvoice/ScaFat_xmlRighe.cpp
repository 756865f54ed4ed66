/*
 * Writes the line-level parts of the electronic invoice: descriptive lines with zero prices, the
 * fixed notes turned into such lines, and the declaration-of-intent, lot and doubled-VAT items
 * written as AltriDatiGestionali groups. It also reads per-line flags and items from the current
 * detail record. The line counter plCont is passed by reference and raised by each new line, so
 * numbering continues across callers; methods that take it by value only write into the line
 * already open. mbNoXml turns off both the descriptive lines and the intent item. The readers use
 * the records that msRsTestata, msRsDettaglio and msRsSelezione point at when they are called.
 */
#include "common/iva.h"
#include "common/testiXml.h"
#include "core/StatoProgramma.h"
#include "einvoice/Consultazione_p.h"
#include "einvoice/ScaFat.h"
#include "suite/db/GestDatabase.h"
#include "suite/messages/messaggiErrore.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString linea(qint32 plCont)
{
    // The label used for a line in messages, for example "Linea 5".
    return u"Linea "_s + QString::number(plCont);
}

} // namespace

void ScaFat::RigaDescr(const QString &psDescrizione, qint32 &plCont, bool pbChiudiDett)
{
    // With mbNoXml no line is written and plCont is not raised.
    if (mbNoXml)
        return;
    // The counter is raised before writing, so afterwards it holds the number of the line just
    // written.
    ++plCont;
    const QString desc = linea(plCont);
    ApriGruppoXml(u"DettaglioLinee"_s);
    ScriviCampoXml(QString::number(plCont), u"NumeroLinea"_s, 1, QString(), 0, 0, true);
    ScriviCampoXml(psDescrizione, u"Descrizione"_s, 1,
                   u"Linea Riga Descr. "_s + QString::number(plCont), 1000);
    PrezziRigaSenzaMerceXml(desc);
    ApriGruppoXml(u"AltriDatiGestionali"_s);
    ScriviCampoXml(u"ZurTRiga"_s, u"TipoDato"_s, 1, desc, 10);
    ScriviCampoXml(u"Descrittivo #DE#"_s, u"RiferimentoTesto"_s, 0, desc, 60);
    ChiudiGruppoXml(u"AltriDatiGestionali"_s);
    // When pbChiudiDett is false, the DettaglioLinee group stays open and the caller must close it
    // after adding its own items.
    if (pbChiudiDett)
        ChiudiGruppoXml(u"DettaglioLinee"_s);
}

void ScaFat::PrezziRigaSenzaMerceXml(const QString &psDesc)
{
    const QString zero = NumeroPA(Variant(0), 2);
    ScriviCampoXml(zero, u"PrezzoUnitario"_s, 1, psDesc, 21, 0, true, true);
    ScriviCampoXml(zero, u"PrezzoTotale"_s, 1, psDesc, 21, 0, true, true);
    // The document writer sets the rate before any line; a line written without it goes as
    // not taxable, its nature asked as for any zero rate.
    const Currency aliquota = muAliquotaDescr < Currency(0) ? Currency(0) : muAliquotaDescr;
    ScriviCampoXml(NumeroPA(Variant(aliquota), 2), u"AliquotaIVA"_s, 1, psDesc, 6, 4, true, true);
    // The nature is written only for a zero rate, including a negative rate that was raised to
    // zero above.
    if (ConfrontaValori(Variant(aliquota), Variant(0), -8) == 0)
        ScriviCampoXml(msNaturaDescr, u"Natura"_s, 1, QString(), 4, 0, true);
}

bool ScaFat::RigaDescInXml(bool &pbALtroXArt) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto riga = [&](const QString &campo) {
        return rs.Valore(msRsDettaglio, campo).toText();
    };
    // The first and third characters of this leading part of DescPers1 are per-line overrides: S
    // forces the option, N refuses it, and anything else leaves the default flag in charge.
    const QString flag = u.SpezzaTesto(riga(u"FatDett.DescPers1"_s), 3, u" "_s, u"D"_s);
    const QString c1 = flag.left(1);
    const QString c3 = flag.mid(2, 1);
    // True only when the record has a FEAltriTipo. For example, c3 = S with a type gives true,
    // while c3 = N gives false even when mbRigaDescAltroXArt is set.
    pbALtroXArt = !u.Vuoto(Variant(riga(u"FatDetFE.FEAltriTipo"_s)), TipoValore::Testo)
                  && (uguale(c3, u"S"_s) || (mbRigaDescAltroXArt && !uguale(c3, u"N"_s)));
    QString nota = riga(u"FatDett.NotaSopra"_s);
    // Line breaks are removed before the emptiness test, so a note made only of line breaks counts
    // as empty.
    nota.remove(u"\r\n"_s);
    nota.remove(u'\r');
    nota.remove(u'\n');
    const QString stampa = riga(u"FatDett.NotaSopraStamp"_s);
    // The note becomes a descriptive line only when it is non-empty, allowed by c1 or by the
    // default, and printed (NotaSopraStamp is S or A).
    return !nota.isEmpty() && (uguale(c1, u"S"_s) || (mbRigaDescInXml && !uguale(c1, u"N"_s)))
           && (uguale(stampa, u"S"_s) || uguale(stampa, u"A"_s));
}

void ScaFat::NoteFisseDet(qint32 &plCont)
{
    if (mbNoXml)
        return;
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    // Options 2 and 3 put the note among the lines; any other value leaves it out here.
    const auto inRighe = [](qint16 opzione) { return opzione == 2 || opzione == 3; };

    // The lines are written in this order: cash-basis VAT text, client note, up to three fixed
    // notes, then the invoice note. Each is a closed line of its own.
    if (!u.Vuoto(Variant(msDescrIvaPerCassa), TipoValore::Testo))
        RigaDescr(msDescrIvaPerCassa, plCont, true);
    const QString notaCliente = testa(u"PianoConti.NoteFattura"_s);
    if (!u.Vuoto(Variant(notaCliente), TipoValore::Testo) && inRighe(miNoteClie))
        RigaDescr(notaCliente, plCont, true);
    if (inRighe(miNoteFisse)) {
        for (int i = 1; i <= 3; ++i) {
            const QString nota = u"NoteF%1."_s.arg(i);
            const QString testo = testa(nota + u"TestoNota"_s);
            // A fixed note is skipped when empty or when its FESuPA is N. After EspandiIndSped, it
            // is skipped again if the expanded text is empty.
            if (u.Vuoto(Variant(testo), TipoValore::Testo)
                || uguale(testa(nota + u"FESuPA"_s), u"N"_s))
                continue;
            const QString espanso = EspandiIndSped(testo, rs, msRsTestata);
            if (!u.Vuoto(Variant(espanso), TipoValore::Testo))
                RigaDescr(espanso, plCont, true);
        }
    }
    const QString notaFattura = valoreSelezione(u"Nota"_s).toText();
    // Besides the option, the invoice note needs StampoNota S on the selection.
    if (!u.Vuoto(Variant(notaFattura), TipoValore::Testo) && inRighe(miNoteFat)
        && uguale(valoreSelezione(u"StampoNota"_s).toText(), u"S"_s))
        RigaDescr(notaFattura, plCont, true);
}

QString ScaFat::PrepSqlDicIntenti() const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const Variant numero =
        recordsetLettura().ValoreGrezzo(msRsSelezione, campoSelezione(u"PdcDicIntenti"_s));
    // A null declaration number means no declaration, and the empty string tells
    // AltriDatiDicIntenti to write nothing.
    if (numero.isNull())
        return QString();
    // The declaration is looked up by GruppoCli, MastroCli and ContoCli of the selection together
    // with its number.
    return u"Select * from PdcDicIntenti"_s + u" Where Gruppo = "_s
           + u.ValoreSql(valoreSelezione(u"GruppoCli"_s), TipoValore::Testo) + u" And Mastro = "_s
           + u.ValoreSql(valoreSelezione(u"MastroCli"_s), TipoValore::Testo) + u" And Conto = "_s
           + u.ValoreSql(valoreSelezione(u"ContoCli"_s), TipoValore::Testo)
           + u" And PdcDicIntenti = "_s + u.ValoreSql(numero, TipoValore::Intero);
}

void ScaFat::AltriDatiDicIntenti(qint32 plCont)
{
    // Without its descriptive line (NOXML) the item would stand outside any line.
    if (mbNoXml)
        return;
    const UtilGenerali &u = UtilGenerali::istanza();
    try {
        const QString sql = PrepSqlDicIntenti();
        // Without a declaration, a matching row or a protocol number, nothing is written; none of
        // these cases counts as an error.
        if (sql.isEmpty())
            return;
        const auto dichiarazione = PrimaRigaRun(sql, {u"ProtRicezione"_s, u"DataRicAE"_s});
        if (!dichiarazione)
            return;
        const QString protocollo = dichiarazione->at(0).toText();
        if (u.Vuoto(Variant(protocollo), TipoValore::Testo))
            return;
        const QString data = u.FormattaValore(dichiarazione->at(1), u"yyyy-mm-dd"_s);
        ApriGruppoXml(u"AltriDatiGestionali"_s);
        ScriviCampoXml(u"INTENTO"_s, u"TipoDato"_s, 1, linea(plCont), 10);
        ScriviCampoXml(protocollo, u"RiferimentoTesto"_s, 0, u"Protocollo dichiarazione intenti"_s,
                       60);
        ScriviCampoXml(data, u"RiferimentoData"_s, 1, u"Data ricezione   dichiarazione intenti"_s,
                       0, 0, true);
        ChiudiGruppoXml(u"AltriDatiGestionali"_s);
    } catch (const VbError &e) {
        MsgErrfrm(e);
        // The lost block is recorded with the number of the line it belonged to.
        msCampiMancanti += BloccoPerso(u"AltriDatiGestionali INTENTO"_s, plCont, e);
    }
}

void ScaFat::AggAltroXArt(QList<scAltroXArt> &pcColl) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, campo); };
    const QString tipo = riga(u"FatDetFE.FEAltriTipo"_s).toText();
    if (u.Vuoto(Variant(tipo), TipoValore::Testo))
        return;
    scAltroXArt voce;
    // Numbered after the items already collected.
    voce.oiCont = qint16(pcColl.size() + 1);
    voce.osTipoDato = tipo;
    voce.osRiferimentoTesto = riga(u"FatDetFE.FEAltriRifTesto"_s).toText();
    voce.odAltriRifNumero = u.ConvertiNumero(riga(u"FatDetFE.FEAltriRifNumero"_s));
    voce.otAltriRifData = u.TestoInData(riga(u"FatDetFE.FEAltriRifData"_s));
    pcColl.append(voce);
}

void ScaFat::EstraiLotti(qint32 plCont)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // Quantity decimals are kept between 2 and 8: a setting of 0 writes 2 decimals, and a setting
    // of 10 writes 8.
    const qint16 decimali = qint16(std::clamp<int>(Programma().DecimaliQta, 2, 8));
    GestRecordset &rs = mgRecordset();
    QString sql;
    PrepSqlLotti(sql);
    // The lots recordset is held in msRecLotti while it is walked, then closed and cleared after
    // the loop.
    msRecLotti =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, GestRecordset::TipoDynaset);
    const QString desc = linea(plCont);
    const auto testo = [&](const char16_t *campo) {
        return rs.Valore(msRecLotti, QString::fromUtf16(campo)).toText();
    };
    for (; !rs.FineRecord(msRecLotti); rs.Successivo(msRecLotti)) {
        const std::pair<const char16_t *, QString> segnaposti[] = {
            {u"§Forn§", testo(u"Lotti.GruppoCliFor") + testo(u"Lotti.MastroCliFor")
                            + testo(u"Lotti.ContoCliFor")},
            {u"§Lotto§", testo(u"Lotti.Lotto")},
            {u"§NrProg§", u.FormattaValore(rs.Valore(msRecLotti, u"Lotti.NrProgLotto"_s), u"0"_s)},
            {u"§Descr§", testo(u"Lotti.Descrizione")},
            {u"§DescForn§", testo(u"Pianoconti.Descrizione")},
            {u"§ArtCod§", testo(u"Lotti.Articolo")},
            {u"§ArtDesc§", testo(u"Articoli.Descrizione")},
            {u"§DataScad§",
             u.FormattaValore(rs.Valore(msRecLotti, u"Lotti.DataScadenza"_s), u"dd/mm/yyyy"_s)},
            {u"§Categ§", testo(u"Lotti.Categoria")},
            {u"§Tratt§", testo(u"Lotti.Trattamento")},
            {u"§Conf§", testo(u"Lotti.Confezione")},
            {u"§Specie§", testo(u"Lotti.Specie")},
        };
        // Each placeholder in the msLottiCompilaCod template is replaced with its field; for
        // example, "§Lotto§ §DataScad§" becomes the lot code followed by the expiry date as
        // dd/mm/yyyy. The result is cut to the 60 characters that RiferimentoTesto is written
        // with.
        QString lotto = msLottiCompilaCod;
        for (const auto &[segnaposto, valore] : segnaposti)
            lotto.replace(QString::fromUtf16(segnaposto), valore);
        lotto = lotto.left(60);

        ApriGruppoXml(u"AltriDatiGestionali"_s);
        ScriviCampoXml(u"ZurLottSca"_s, u"TipoDato"_s, 1, desc, 10);
        ScriviCampoXml(lotto, u"RiferimentoTesto"_s, 0, desc, 60);
        ScriviCampoXml(
            NumeroPA(rs.Valore(msRecLotti, u"FattRintraccia.Qta"_s), decimali, true, true),
            u"RiferimentoNumero"_s, 0, u"ALinea "_s + QString::number(plCont), 21, 0, true, true);
        const Variant scadenza = rs.ValoreGrezzo(msRecLotti, u"Lotti.DataScadenza"_s);
        // The expiry date is written only when the raw value is not null, so an empty date field
        // gives no RiferimentoData.
        if (!scadenza.isNull())
            ScriviCampoXml(u.FormattaValore(scadenza, u"yyyy-mm-dd"_s), u"RiferimentoData"_s, 1,
                           desc, 0, 0, true);
        ChiudiGruppoXml(u"AltriDatiGestionali"_s);
    }
    rs.Chiudi(msRecLotti);
    msRecLotti.clear();
}

void ScaFat::SegnIveDoppie(const QString &psIva, bool pbBloccoCompl, bool pbTipoVa)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // An empty psIva takes the VAT code of the current detail record.
    const QString iva = u.Vuoto(Variant(psIva), TipoValore::Testo)
                            ? recordsetLettura().Valore(msRsDettaglio, u"FatDett.Iva"_s).toText()
                            : psIva;
    // Written at most once per line: mbIvaDoppiaScritta stays set until the caller clears it, as
    // RigheSpese does before each line.
    if (!mbIveDoppie || mbIvaDoppiaScritta)
        return;
    for (const IvaDoppia &riga : std::as_const(mvIveDoppie)) {
        // Only the first entry with this code and a positive number is written.
        if (!uguale(riga.osIva, iva) || riga.oiNumero <= 0)
            continue;
        // With pbBloccoCompl, the number gets its own AltriDatiGestionali group. Without it, only
        // RiferimentoNumero is written, into a group the caller already has open.
        if (pbBloccoCompl) {
            ApriGruppoXml(u"AltriDatiGestionali"_s);
            ScriviCampoXml(u"ZurTRiga"_s, u"TipoDato"_s, 1, QString(), 10);
            ScriviCampoXml(pbTipoVa ? u"Normale #VA#"_s : u"Normale #NO#"_s, u"RiferimentoTesto"_s,
                           0, u"Numero Iva"_s, 60);
        }
        ScriviCampoXml(NumeroPA(Variant(riga.oiNumero), 2), u"RiferimentoNumero"_s, 0,
                       u"Numero iva"_s, 21, 0, true, true);
        if (pbBloccoCompl)
            ChiudiGruppoXml(u"AltriDatiGestionali"_s);
        break;
    }
    // Set even when no entry matched, so a second call for the same line writes nothing.
    mbIvaDoppiaScritta = true;
}

QString ScaFat::DecodTSTipoSpesa(const QString &psCodice) const
{
    // ND and NE have no description.
    if (uguale(psCodice, u"ND"_s) || uguale(psCodice, u"NE"_s))
        return QString();
    const UtilGenerali &u = UtilGenerali::istanza();
    // The code is matched against Codice from its fifth character, for the code's own length: a
    // two-character code compares characters 5 and 6. This table is read from the menu database,
    // not the company database.
    const Consultazione q(
        GestDatabase::globale(), Programma().sIdDbMenu,
        u"Select * From Decodifiche"_s + u" Where TipoTab = "_s
            + u.ValoreSql(Variant(u"TSTipoSpesa"_s), TipoValore::Testo) + u" And mid(Codice,5,"_s
            + u.ValoreSql(Variant(qint32(psCodice.size())), TipoValore::Lungo) + u") = "_s
            + u.ValoreSql(Variant(psCodice), TipoValore::Testo) + u" Order By Codice"_s);
    // Several codes may end alike: the first by code.
    return q.vuoto() ? QString() : q.valore(u"Descrizione"_s).toText();
}
