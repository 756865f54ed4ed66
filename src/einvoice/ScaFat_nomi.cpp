/*
 * Builds the names the electronic invoice is saved under. ImpostaProgressivo composes
 * ProgressivoInvio from the sender's progressive, the document prefix, a one-character year and
 * the document number, and also sets msIsoDitta; ImpostaNomiFile reads both, so it must run after
 * it. The name comes either from country, VAT number and progressive, from a
 * prefix-date-number-suffix pattern, or from a template with placeholders. It is then made unique
 * against names used in this run, files on disk, and hub files of other invoices. When a document
 * has no number yet, the number after the prefix's last pre-printed one is used.
 */
#include "common/anni.h"
#include "common/ivaPerCassa.h"
#include "common/nomiFile.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/MenuClient.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QFileInfo>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The last number of a prefix plus one; overflow (error 6) past the greatest Long.
qint32 successivo(qint32 numero)
{
    if (numero == std::numeric_limits<qint32>::max())
        vb::raise(vb::ErrOverflow, u"AvviaStampa"_s);
    return numero + 1;
}

} // namespace

QString ScaFat::Anno2Ascii(qint16 piAnno)
{
    // Years before 2014 give "0". Later years become one character whose code is the year less
    // 1966 up to 2023 and the year less 1959 after that; for example, 2020 gives code 54 and 2024
    // gives code 65.
    if (piAnno < 2014)
        return u"0"_s;
    return QString(QChar(piAnno <= 2023 ? piAnno - 1966 : piAnno - 1959));
}

vb::Date ScaFat::DataPerNome() const
{
    const vb::Date data = valoreSelezione(u"DataDoc"_s).toDate();
    // A date in year 100 is taken as no date and replaced by the print date.
    return data.date().year() == 100 ? otDataStampa : data;
}

vb::Date ScaFat::DataDocumento() const
{
    const vb::Date data = valoreSelezione(u"DataDoc"_s).toDate();
    // Only print type 0 replaces an empty document date with the print date.
    return oiTipoSta == 0 && vb::IsDataVuota(data) ? otDataStampa : data;
}

QString ScaFat::NumeroPerNome(bool pbSoloZero) const
{
    const qint32 numero = valoreSelezione(u"NumDoc"_s).toLong();
    // With pbSoloZero only 0 counts as no number; otherwise any number up to 0 does.
    const bool senzaNumero = pbSoloZero ? numero == 0 : numero <= 0;
    Variant testo(numero);
    if (oiTipoSta == 0 && senzaNumero) {
        // With no number and no last pre-printed number for the prefix, the name part is empty.
        if (!UltNumPreStampa.Esiste(msPreDoc))
            return QString();
        testo = Variant(successivo(UltNumPreStampa.LeggiLong(msPreDoc)));
    }
    // Slashes in the composed number become underscores so it can sit in a file name.
    return ComponiNumeroDocumento(msPreDoc, testo, true).replace(u'/', u'_');
}

void ScaFat::ImpostaProgressivo()
{
    QString p = valoreMenu(u"Fat.FEProgrInvioCedente"_s).toText();
    QString maschera = u"0000"_s;
    // Prefix "." means none and leaves four digits for the number. Prefix § is written as "_", and
    // any other prefix is written as it is; in both cases the number gets three digits.
    if (msPreDoc != u"."_s) {
        p += msPreDoc == u"§"_s ? u"_"_s : msPreDoc;
        maschera = u"000"_s;
    }
    p += Anno2Ascii(qint16(DataDocumento().date().year()));
    const qint32 numero = valoreSelezione(u"NumDoc"_s).toLong();
    if (oiTipoSta == 0 && numero <= 0) {
        if (UltNumPreStampa.Esiste(msPreDoc))
            p += vb::Format(double(successivo(UltNumPreStampa.LeggiLong(msPreDoc))), maschera);
    } else {
        p += vb::Format(double(numero), maschera);
    }
    // Example: progressive "AB", prefix "X" and number 7 give "ABX", then the year character, then
    // "007". Only the last 10 characters are kept.
    ProgressivoInvio = SostCarSpec(p.right(10));
    msIsoDitta = isoStato(valoreMenu(u"Ditta.StatoLegale"_s).toText());
}

void ScaFat::ImpostaNomiFile()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = mgRecordset();
    const auto vuoto = [&](const QString &t) { return u.Vuoto(Variant(t), TipoValore::Testo); };
    const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    QString nome;
    // With none of the PDF name settings, the name is country, VAT number, "_" and the last five
    // characters of ProgressivoInvio. A self-invoice takes the header account's country (IT when
    // empty) and VAT number instead.
    if (vuoto(osPdfNomeDoc) && vuoto(osPdfNomeIni) && vuoto(osPdfNomeFin)) {
        QString paese = msIsoDitta;
        QString partIva = valoreMenu(u"Ditta.PartIva"_s).toText();
        if (mbAutofattura) {
            paese = rs.Valore(msRsTestata, u"Stati.Iso"_s).toText();
            if (vuoto(paese))
                paese = u"IT"_s;
            partIva = rs.Valore(msRsTestata, u"PianoConti.PartIva"_s).toText();
        }
        nome = paese + partIva + u"_"_s + ProgressivoInvio.right(5);
    } else if (vuoto(osPdfNomeDoc)) {
        // Prefix and suffix surround the date and the number; the date is yyyymmdd when
        // osPdfNomeData is S, otherwise the year alone.
        const vb::Date data = DataPerNome();
        nome = osPdfNomeIni
               + vb::Format(data, uguale(osPdfNomeData, u"S"_s) ? u"yyyymmdd"_s : u"yyyy"_s)
               + NumeroPerNome(false) + osPdfNomeFin;
    } else {
        // In a template, §CodCli§ becomes the GruppoCli, MastroCli and ContoCli values joined, and
        // §NumDoc§ becomes the number, with only 0 read as no number.
        nome =
            u.SostituisciTesti({Variant(1), Variant(osPdfNomeDoc), Variant(u"§CodCli§"_s),
                                Variant(valorePerNomeFile(sel(u"GruppoCli"_s) + sel(u"MastroCli"_s)
                                                          + sel(u"ContoCli"_s))),
                                Variant(qint32(1))});
        nome = u.SostituisciTesti({Variant(1), Variant(nome), Variant(u"§NumDoc§"_s),
                                   Variant(NumeroPerNome(true)), Variant(qint32(1))});
    }
    nome = SegnapostiNome(nome, DataPerNome(), u"FE"_s);
    // Only the name is upper-cased (folders keep their case here); a name never leaves its
    // folder.
    const QString base =
        percorsi::unisci(percorsi::locale(msCartellaXml), valorePerNomeFile(nome).toUpper());

    QString scelto = base;
    // A taken name gets _1, _2 and so on; past 32767 tries, an overflow is raised.
    for (qint32 i = 1; NomeFileOccupato(scelto); ++i) {
        if (i > std::numeric_limits<qint16>::max())
            vb::raise(vb::ErrOverflow, u"AvviaStampa"_s);
        scelto = base + u"_"_s + QString::number(i);
    }
    // The chosen name is recorded upper-cased so that later invoices in this run avoid it.
    mcNomiUsati.insert(percorsi::nomeFile(scelto).toUpper());
    osNomeFileXml = scelto + u".xht"_s;
    msFileHub = scelto + u".hub"_s;
}

bool ScaFat::NomeFileOccupato(const QString &psBase) const
{
    // Names are compared upper-cased, so names differing only in case clash.
    if (mcNomiUsati.contains(percorsi::nomeFile(psBase).toUpper()))
        return true;
    // Unless overwriting is allowed, an existing .xml, .xht or .hub file with this base makes the
    // name taken.
    if (!obSovrascrive) {
        for (const QString &est : {u".xml"_s, u".xht"_s, u".hub"_s}) {
            if (QFileInfo(psBase + est).isFile())
                return true;
        }
    }
    // Another invoice's hub file: only this invoice may replace its own.
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset rs;
    const QString chiave = rs.Apri(
        gestoreDb(), chiaveDbAzienda(), QString(),
        u"Select Anno, NumRif From FatTestFE Where FEFileXML = "_s
            + u.ValoreSql(Variant(percorsi::nomeFile(psBase) + u".hub"_s), TipoValore::Testo)
            + u" And Not (Anno = "_s + u.ValoreSql(valoreSelezione(u"Anno"_s), TipoValore::Intero)
            + u" And NumRif = "_s + u.ValoreSql(valoreSelezione(u"NumRif"_s), TipoValore::Lungo)
            + u")"_s,
        false, GestRecordset::TipoSnapshot);
    const bool altra = !rs.Vuoto(chiave);
    // The query's recordset is closed before the result is returned.
    rs.Chiudi(chiave);
    return altra;
}
