#include "common/anni.h"
#include "common/nomiFile.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbFormat.h"
#include "suite/db/GestRecordset.h"
#include "suite/messages/MessageService.h"
#include "suite/util/CollVett.h"
#include "suite/util/Percorsi.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

/// The longest name of one file or folder the file systems take, in bytes.
constexpr qsizetype NomeMassimo = 255;

/// The path with each name after the folder cut to NomeMassimo bytes as the file system stores
/// them, the last name's extension kept, never inside a character: invoice data in a name
/// template (a long company name) would otherwise stop the run when the file is opened.
QString nomiEntroIlLimite(const QString &percorso, const QString &cartella)
{
    if (!percorso.startsWith(cartella))
        return percorso;
    QStringList nomi = percorso.mid(cartella.size()).split(u'/');
    for (qsizetype n = 0; n < nomi.size(); ++n) {
        QString &nome = nomi[n];
        if (QFile::encodeName(nome).size() <= NomeMassimo)
            continue;
        const bool ultimo = n == nomi.size() - 1;
        const qsizetype punto = ultimo ? nome.lastIndexOf(u'.') : -1;
        const QString estensione = punto > 0 ? nome.mid(punto) : QString();
        QString base = nome.left(nome.size() - estensione.size());
        const qsizetype spazio = NomeMassimo - QFile::encodeName(estensione).size();
        while (!base.isEmpty() && QFile::encodeName(base).size() > spazio) {
            base.chop(1);
            if (!base.isEmpty() && base.back().isHighSurrogate())
                base.chop(1);
        }
        nome = base + estensione;
    }
    return cartella + nomi.join(u'/');
}

/// Every occurrence of the placeholder replaced by the value, made safe for a file name.
QString sostituisci(const QString &testo, const QString &segnaposto, const QString &valore)
{
    return UtilGenerali::istanza().SostituisciTesti(
        {Variant(1), Variant(testo), Variant(segnaposto), Variant(valorePerNomeFile(valore)),
         Variant(qint32(1))});
}

} // namespace

QString Zorna::numeroPreStampa()
{
    // A pre-print of an unnumbered invoice: the number the counters would give next, or none.
    if (suNumeratori()) {
        qint32 numero = 0;
        PrendeNumeroFattura(qint16(otDataStampa.date().year()), msPreDoc, numero, u"V"_s, false,
                            true);
        return numero < 1
                   ? QString()
                   : ComponiNumeroDocumento(msPreDoc, Variant(numero), true).replace(u'/', u'_');
    }
    const QString preDoc = valoreSelezione(u"PreDoc"_s).toText();
    if (!UltNumPreStampa().Esiste(preDoc))
        return QString();
    return ComponiNumeroDocumento(msPreDoc, Variant(UltNumPreStampa().LeggiLong(preDoc) + 1), true)
        .replace(u'/', u'_');
}

QString Zorna::NomePdfFattura()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    QString cartella = percorsi::locale(msDirPdf);
    if (!cartella.endsWith(u'/'))
        cartella += u'/';
    vb::Date data = valoreSelezione(u"DataDoc"_s).toDate();
    if (data.date().year() == 100)
        data = otDataStampa;
    const qint32 numDoc = valoreSelezione(u"NumDoc"_s).toLong();
    const bool senzaNumero = oiTipoSta == 0 && numDoc <= 0;
    const QString numero =
        senzaNumero ? numeroPreStampa()
                    : ComponiNumeroDocumento(msPreDoc, Variant(numDoc), true).replace(u'/', u'_');

    QString percorso;
    if (obPdfUno) {
        percorso = cartella + osPdfNomeRiep;
        if (uguale(osPdfRiepData, u"S"_s))
            percorso += vb::Format(mtDataStampaRun, u"yyyymmdd"_s);
    } else if (u.Vuoto(Variant(osPdfNomeDoc), TipoValore::Testo)) {
        percorso = cartella + osPdfNomeIni
                   + vb::Format(data, uguale(osPdfNomeData, u"S"_s) ? u"yyyymmdd"_s : u"yyyy"_s)
                   + numero + osPdfNomeFin;
    } else {
        percorso = sostituisci(cartella + osPdfNomeDoc, u"§CodCli§"_s,
                               sel(msTabTesta + u".GruppoCli"_s) + sel(msTabTesta + u".MastroCli"_s)
                                   + sel(msTabTesta + u".ContoCli"_s));
        percorso = SegnapostiNome(percorso, data, u"Fat"_s);
        percorso = sostituisci(percorso, u"§NumDoc§"_s, numero);
        percorso = CampoInNome(percorso);
    }
    percorso += u".pdf"_s;
    if (oiTipoSta == 0)
        percorso = nomePdfPrestampa(percorso);
    percorso = percorsoSicuro(nomiEntroIlLimite(percorso, cartella));
    if (!percorso.isEmpty() && uguale(osPdfNomeMostra, u"S"_s))
        msgCom(u"Stampo su file: "_s + percorso, u"&Ok"_s, std::nullopt, std::nullopt, std::nullopt,
               80, false, 600);
    return percorso;
}

QString Zorna::percorsoSicuro(const QString &percorso)
{
    // A template may hold folders of its own, but never leave the PDF folder.
    const QString cartella = QDir::cleanPath(percorsi::locale(msDirPdf));
    const QString pulito = QDir::cleanPath(percorso);
    const QString radice = cartella.endsWith(u'/') ? cartella : cartella + u'/';
    if (pulito.startsWith(radice) && pulito.size() > radice.size())
        return percorso;
    AccodaErrore(0, u"Fattura n.rif "_s + valoreSelezione(u"NumRif"_s).toText()
                        + u": nome del file pdf fuori dalla cartella dei pdf: "_s + percorso);
    return QString();
}
