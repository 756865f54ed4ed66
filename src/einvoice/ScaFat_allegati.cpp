/*
 * Finds the invoice's PDF and puts it at the head of its attachment list. It also checks that each
 * listed attachment exists and that their total size stays within the limit. An attachment list
 * holds CR LF separated entries of the form "path --> code", and percorsiAllegati pulls out their
 * paths for both checks. AllegaPdf relies on pdfNomeFileAlleg, which returns an empty text when no
 * such PDF exists. ControllaDimAllegati wraps VerifDimAllegati and uses oiVeridDimAllegati to
 * decide whether an oversize list blocks the invoice, passes or asks the user.
 */
#include "common/nomiFile.h"
#include "einvoice/ScaFat.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;
// The limit in bytes, 5 × 1024 × 1024, as the "5 MB" of the confirmation message says; a total
// equal to it still passes, since the test is strictly greater.
constexpr qint64 MaxDimAllegati = 5242880;

/// The paths of an attachment list: each entry up to " --> ", trailing blanks removed; blank
/// entries are left out.
QStringList percorsiAllegati(const QString &elenco)
{
    QStringList percorsi;
    for (const QString &voce : elenco.split(CrLf)) {
        // Without " --> " indexOf gives -1 and left(-1) keeps the whole entry; "a.pdf  --> AL01"
        // gives "a.pdf " here, which the loop below cuts to "a.pdf".
        QString percorso = voce.left(voce.indexOf(u" --> "_s));
        // Only trailing spaces go; leading blanks stay part of the path.
        while (percorso.endsWith(u' '))
            percorso.chop(1);
        if (!percorso.trimmed().isEmpty())
            percorsi.append(percorso);
    }
    return percorsi;
}

} // namespace

// Builds the PDF's name from the naming options and returns its full path only when that file
// exists. The fixed scheme is prefix, date, number and suffix. A template instead has its
// §CodCli§, date, §NumDoc§ and field placeholders replaced in that order.
QString ScaFat::pdfNomeFileAlleg(const QString &psDirPdf)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };
    const auto sostituisci = [&](const QString &nome, const QString &segnaposto,
                                 const QString &valore) {
        return u.SostituisciTesti({Variant(1), Variant(nome), Variant(segnaposto),
                                   Variant(valorePerNomeFile(valore)), Variant(qint32(1))});
    };

    QString nome;
    if (u.Vuoto(Variant(msPdfNomeDoc), TipoValore::Testo)) {
        nome =
            msPdfNomeIni
            + vb::Format(DataPerNome(), uguale(msPdfNomeData, u"S"_s) ? u"yyyymmdd"_s : u"yyyy"_s)
            + NumeroPerNome(false) + msPdfNomeFin;
    } else {
        // §CodCli§ becomes the client's group, ledger and account codes joined with nothing
        // between them.
        nome = sostituisci(msPdfNomeDoc, u"§CodCli§"_s,
                           sel(u"GruppoCli"_s) + sel(u"MastroCli"_s) + sel(u"ContoCli"_s));
        nome = SegnapostiNome(nome, DataPerNome(), u"Fat"_s);
        nome = sostituisci(nome, u"§NumDoc§"_s, NumeroPerNome(true));
        nome = CampoInNome(nome);
    }
    // Letter case is ignored, so "Doc.PDF" is not turned into "Doc.PDF.pdf".
    if (!nome.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        nome += u".pdf"_s;
    QString percorso = percorsi::unisci(percorsi::locale(psDirPdf), nome);
    // A pre-print attaches the pre-print's PDF of the invoice.
    if (oiTipoSta == 0)
        percorso = nomePdfPrestampa(percorso);
    // The empty result is what makes AllegaPdf try its second folder.
    return QFileInfo(percorso).isFile() ? percorso : QString();
}

// The mode comes from the invoice's FE record, or from the client's chart of accounts when the
// invoice has none (a null NumRif). "M" never attaches, "S" always does, and any other value
// attaches only when obAllegPdf is set. The PDF is left out when its file name already appears
// anywhere in the list, letter case ignored.
void ScaFat::AllegaPdf()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = mgRecordset();
    const bool senzaRecord = rs.ValoreGrezzo(msRsSelezione, u"FatTestFE.NumRif"_s).isNull();
    msModoPdf = senzaRecord ? rs.Valore(msRsTestata, u"PianoConti.FEAllegPdf"_s).toText()
                            : rs.Valore(msRsSelezione, u"FatTestFE.FEAllegPdf"_s).toText();
    msPdfAllegato.clear();
    if (!uguale(msModoPdf, u"M"_s) && (uguale(msModoPdf, u"S"_s) || obAllegPdf)) {
        msPdfAllegato = pdfNomeFileAlleg(msCartellaPdf);
        if (msPdfAllegato.isEmpty() && !u.Vuoto(Variant(msCartellaPdf2), TipoValore::Testo))
            msPdfAllegato = pdfNomeFileAlleg(msCartellaPdf2);
    }
    mbPdfAggiunto = false;
    if (!msPdfAllegato.isEmpty()
        && !osAllegati.contains(u.NomeFileDaPercorso(msPdfAllegato), Qt::CaseInsensitive)) {
        msPdfAllegato += u" --> AL01"_s;
        // The separator is added only before existing entries, so no blank entry is left at the
        // end.
        if (!osAllegati.isEmpty())
            msPdfAllegato += CrLf;
        osAllegati = msPdfAllegato + osAllegati;
        mbPdfAggiunto = true;
    }
}

// Sums the sizes of the listed files, raising error 53 with the path for one that is not a file.
// puDimFiles is written only once every file has been measured, and the result is true when the
// total is over the limit.
bool ScaFat::VerifDimAllegati(const QString &psAllegati, qint64 &puDimFiles) const
{
    qint64 totale = 0;
    for (const QString &percorso : percorsiAllegati(psAllegati)) {
        const QFileInfo info(percorsi::locale(percorso));
        if (!info.isFile())
            vb::raise(53, u"VerifDimAllegati"_s, percorso);
        totale += info.size();
    }
    puDimFiles = totale;
    return totale > MaxDimAllegati;
}

// Each missing file adds a CR LF and a line naming it, so the result starts with a CR LF; it is
// empty when every file is there.
QString ScaFat::AllegatiMancanti() const
{
    QString mancanti;
    for (const QString &percorso : percorsiAllegati(osAllegati)) {
        if (!QFileInfo(percorsi::locale(percorso)).isFile())
            mancanti += CrLf + u"Allegato non trovato ("_s + percorso + u")"_s;
    }
    return mancanti;
}

// Returns whether the invoice may be written, while pbSuperato says whether the oversize is to be
// reported. A setting of 0 blocks the invoice and 2 asks the user. Any other value writes it with
// the warning.
bool ScaFat::ControllaDimAllegati(bool &pbSuperato, qint64 &puTotale)
{
    pbSuperato = VerifDimAllegati(osAllegati, puTotale);
    if (!pbSuperato)
        return true;
    if (oiVeridDimAllegati == 0)
        return false;
    if (oiVeridDimAllegati == 2) {
        const int risposta = msgCom(
            u"Dimensione degli allegati"_s + CrLf + osAllegati + CrLf
                + u"di dimensioni superiori ai 5 MB ("_s + QString::number(puTotale) + u")"_s + CrLf
                + u"Confermi ugualmente l'invio?"_s,
            u"&Ok"_s, u"&Annulla"_s, std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 2);
        // No answer (a message already showing) is no consent.
        if (risposta != 1)
            return false;
        // A confirmed send carries no oversize warning.
        pbSuperato = false;
    }
    return true;
}
