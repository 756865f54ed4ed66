#include "startup/impostazioniAvvio.h"

#include "common/valoriIni.h"
#include "runtime/Variant.h"
#include "suite/messages/MessageService.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

const QString Crlf = u"\r\n"_s;

/// A key of "Risoluzione Video" read as text and turned into a number (point or comma).
double leggiFattore(const QString &chiave, const QString &predefinito)
{
    QString testo;
    LeggiValoreIni(u"Risoluzione Video"_s, chiave, predefinito, testo);
    return UtilGenerali::istanza().TestoInDoppio(Variant(testo), true);
}

} // namespace

ChiaviProgramma DividiChiaveProgramma(const QString &psOpzioneP)
{
    const qsizetype blank = psOpzioneP.indexOf(u' ');
    if (blank < 0)
        return {psOpzioneP, QString()};
    return {psOpzioneP.left(blank), psOpzioneP.mid(blank + 1)};
}

double RisolviFattore(double pdLetto, double pdGenerale, double pdPersBase, double pdSchermo)
{
    double fattore = pdLetto;
    if (fattore == -2)
        fattore = pdGenerale == -2 ? pdPersBase : pdGenerale;
    if (fattore == -2 || fattore == 0)
        fattore = pdSchermo;
    return fattore;
}

FattoriScala LeggiFattoriScala(const std::function<double()> &rapportoSchermo)
{
    FattoriScala f;
    f.generale = leggiFattore(u"Generale"_s, u"0"_s);
    f.persBase = f.generale == -2 ? leggiFattore(u"PersBase"_s, u"0"_s) : f.generale;
    const auto risolvi = [&](const QString &chiave) {
        const double letto = leggiFattore(chiave, u"-2"_s);
        // The screen is asked only when the factor comes from it.
        const double parziale = RisolviFattore(letto, f.generale, f.persBase, 0);
        return parziale == 0 ? rapportoSchermo() : parziale;
    };
    f.staVid = risolvi(u"StaVid"_s);
    f.help = risolvi(u"Help"_s);
    f.msgCom = risolvi(u"MsgCom"_s);
    return f;
}

QString LeggiCartellaImmagini()
{
    QString cartella;
    if (LeggiValoreIni(u"Base"_s, u"DirImgEmail"_s, QString(), cartella) == u"0")
        LeggiValoreIni(u"Base"_s, u"DirImmagini"_s, QString(), cartella);
    const bool conUnita = cartella.mid(1, 1) == u":";
    const bool condivisa = cartella.left(2) == u"\\\\";
    if (!conUnita && !condivisa) {
        QString unita;
        LeggiValoreIni(u"Base"_s, u"DriveDB"_s, QString(), unita);
        cartella = UtilGenerali::istanza().ComponiPercorso(QString(), unita, cartella);
    }
    return cartella;
}

MessaggioAvvio MessaggioErroreAvvio(long plNumero, const QString &psDescrizione)
{
    const QString numero = UtilGenerali::istanza().NumeroInTesto(Variant(qint32(plNumero)));
    if (numero == u"5")
        return {TestoMenuNonInEsecuzione(), vb::vbCritical};
    if (numero == u"7")
        return {u"Memoria esaurita"_s + Crlf + u"Chiudere qualche programma e riprovare"_s,
                vb::vbCritical};
    return {u"Errore ("_s + numero + u"): "_s + psDescrizione + Crlf
                + u"Probabilmente il menù non è stato avviato correttamente"_s,
            vb::vbOKOnly};
}

QString TestoMenuNonInEsecuzione()
{
    return u"Il menu principale non è in esecuzione"_s + Crlf
           + u"Questo programma non può essere eseguito autonomamente"_s;
}

QString TestoCollegamentoMenu()
{
    return u"Problemi col collegamento col menù"_s + Crlf
           + u"Forse questo programma non è stato lanciato correttamente"_s;
}
