/*
 * Converts the print PDF and e-mail settings between the menu's named values and the form the
 * settings panel edits. Reading turns "S" texts into bools, numbers into the panel's text form,
 * and normalizes the sending type. Writing does the reverse, with the same type rule. The
 * remaining functions build and send the requests that make the menu program save, delete or
 * reload its store.
 */
#include "print_output/ImpostazioniPdfEmail.h"

#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/menu/ChiaviPdfEmail.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::StringLiterals;

namespace {

QString leggi(const QString &nome)
{
    return LeggiValoreMenu(nome).toText();
}

bool leggiSi(const QString &nome)
{
    // Only "S", in either case, is true; "N", empty and any other text are false.
    return leggi(nome).compare(u"S"_s, Qt::CaseInsensitive) == 0;
}

qint16 intero(const QString &testo)
{
    return UtilGenerali::istanza().TestoInIntero(Variant(testo), true, true);
}

/// A number as the panel shows it: through the format "#", so 0 shows empty.
QString numeroMostrato(const QString &nome)
{
    // For example, 25 shows as "25", while 0 shows as an empty field.
    return vb::Format(double(intero(leggi(nome))), u"#"_s);
}

void scrivi(const QString &nome, const Variant &valore)
{
    ScriviValoreMenu(nome, valore);
}

void scriviSiNo(const QString &nome, bool valore)
{
    scrivi(nome, Variant(valore ? u"S"_s : u"N"_s));
}

/// The key names of configuration c (0 to 2): suffixed in numbered mode.
QString nomeConfig(const char16_t *chiave, int c, bool numerata)
{
    // In numbered mode configuration c uses the suffix c + 1, so index 1 reads the "…2" keys.
    // Otherwise 0 is passed, and the keys are used as they are.
    return NomeChiaveConfigurazione(QStringView(chiave), numerata ? c + 1 : 0);
}

} // namespace

ImpostazioniPdfEmail LeggiImpostazioniPdfEmail()
{
    ImpostazioniPdfEmail i;
    i.UsaPdfCreator = leggiSi(u"UsaPdfCreator"_s);
    i.UsaPdf995 = leggiSi(u"UsaPdf995"_s);
    i.CreatorAutosaveStart = leggiSi(u"CreatorAutosaveStart"_s);
    i.PdfNomeFile = leggi(u"PdfNomeFile"_s);
    for (int n = 0; n < 3; ++n)
        i.EmailTo.at(n) = leggi(u"EmailTo"_s + QString::number(n + 1));
    i.EmailToNum = intero(leggi(u"EmailToNum"_s));
    // A missing, empty or negative configuration number keeps the single-configuration mode;
    // reading writes nothing.
    const qint16 attiva = std::max<qint16>(0, intero(leggi(u"EmailTipoNum"_s)));
    // For example, "2" gives the numbered mode with configuration 2 active. "-1" is clamped to 0,
    // giving the single mode with EmailTipoNum 1.
    i.numerata = attiva != 0;
    i.EmailTipoNum = attiva != 0 ? attiva : 1;
    // In single mode only the first configuration is read; the other two keep their defaults.
    for (int c = 0; c < (i.numerata ? NumeroConfigurazioniEmail : 1); ++c) {
        ConfigurazioneInvioEmail &k = i.configurazioni.at(c);
        const auto nome = [&](const char16_t *chiave) { return nomeConfig(chiave, c, i.numerata); };
        const QString tipo = leggi(nome(u"EmailTipoInvio")).toUpper();
        // C, O and E are kept. Empty is kept only for the second and third configuration, meaning
        // unused. Anything else, or an empty first configuration, becomes "S".
        if (tipo == u"C"_s || tipo == u"O"_s || tipo == u"E"_s)
            k.EmailTipoInvio = tipo;
        else if (c > 0 && tipo.isEmpty())
            k.EmailTipoInvio = QString();
        else
            k.EmailTipoInvio = u"S"_s;
        k.EmailInd = leggi(nome(u"EmailInd"));
        k.EmailCentro = leggi(nome(u"EmailCentro"));
        k.EmailSMTPtipo = leggi(nome(u"EmailSMTPtipo"));
        k.EmailServerSMTP = leggi(nome(u"EmailServerSMTP"));
        k.EmailReplay = leggi(nome(u"EmailReplay"));
        k.EmailLogin = leggi(nome(u"EmailLogin"));
        k.EmailPwd = leggi(nome(u"EmailPwd"));
        k.EmailNumTesto = numeroMostrato(nome(u"EmailNumTesto"));
        k.EmailPersOggetto = leggi(nome(u"EmailPersOggetto"));
        k.EmailNumPorta = numeroMostrato(nome(u"EmailNumPorta"));
        k.EmailUsaSSL = leggiSi(nome(u"EmailUsaSSL"));
        k.EmailDirStunnel = leggi(nome(u"EmailDirStunnel"));
    }
    i.EmailFileLog = leggi(u"EmailFileLog"_s);
    const Variant notifica = LeggiValoreMenu(u"EmailFlagNotifica"_s);
    try {
        // The empty and null tests come first so that they give False without a conversion.
        i.EmailFlagNotifica = !notifica.isEmpty() && !notifica.isNull() && notifica.toBool();
    } catch (const VbError &) {
        // Anything that is no truth value leaves the notification off.
        i.EmailFlagNotifica = false;
    }
    i.StampeEmail = leggiSi(u"StampeEmail"_s);
    return i;
}

void ScriviImpostazioniPdfEmail(const ImpostazioniPdfEmail &i)
{
    scriviSiNo(u"UsaPdfCreator"_s, i.UsaPdfCreator);
    scriviSiNo(u"UsaPdf995"_s, i.UsaPdf995);
    scriviSiNo(u"CreatorAutosaveStart"_s, i.CreatorAutosaveStart);
    for (int n = 0; n < 3; ++n)
        scrivi(u"EmailTo"_s + QString::number(n + 1), Variant(i.EmailTo.at(n)));
    scrivi(u"EmailToNum"_s, Variant(i.EmailToNum));
    // A current recipient of 0, or one outside 1 to 3, leaves "EmailTo" as it was. With 2,
    // "EmailTo" takes the second address.
    if (i.EmailToNum >= 1 && i.EmailToNum <= 3)
        scrivi(u"EmailTo"_s, Variant(i.EmailTo.at(i.EmailToNum - 1)));
    for (int c = 0; c < (i.numerata ? NumeroConfigurazioniEmail : 1); ++c) {
        const ConfigurazioneInvioEmail &k = i.configurazioni.at(c);
        // The save switches the numbered mode on ("EmailTipoNum" below): in single-configuration
        // mode the first configuration goes under its "1" keys too, so that the next opening
        // and the prints, which then read those keys, find it.
        const auto scriviConfig = [&](const char16_t *chiave, const Variant &valore) {
            scrivi(nomeConfig(chiave, c, i.numerata), valore);
            if (!i.numerata)
                scrivi(nomeConfig(chiave, c, true), valore);
        };
        const QString tipo = k.EmailTipoInvio.toUpper();
        // The same type rule as the read, so an invalid type is stored as "S".
        scriviConfig(u"EmailTipoInvio", Variant(tipo == u"C"_s || tipo == u"O"_s || tipo == u"E"_s
                                                        || (c > 0 && tipo.isEmpty())
                                                    ? tipo
                                                    : u"S"_s));
        scriviConfig(u"EmailInd", Variant(k.EmailInd));
        scriviConfig(u"EmailCentro", Variant(k.EmailCentro));
        scriviConfig(u"EmailSMTPtipo", Variant(k.EmailSMTPtipo));
        scriviConfig(u"EmailServerSMTP", Variant(k.EmailServerSMTP));
        scriviConfig(u"EmailReplay", Variant(k.EmailReplay));
        scriviConfig(u"EmailLogin", Variant(k.EmailLogin));
        scriviConfig(u"EmailPwd", Variant(k.EmailPwd));
        // The panel's text goes back to a number through the same conversion used when reading.
        scriviConfig(u"EmailNumTesto", Variant(intero(k.EmailNumTesto)));
        scriviConfig(u"EmailPersOggetto", Variant(k.EmailPersOggetto));
        scriviConfig(u"EmailNumPorta", Variant(intero(k.EmailNumPorta)));
        // A disabled SSL is stored as empty, which leggiSi reads as false, just as it would "N".
        scriviConfig(u"EmailUsaSSL", Variant(k.EmailUsaSSL ? u"S"_s : u""_s));
        scriviConfig(u"EmailDirStunnel", Variant(k.EmailDirStunnel));
    }
    scrivi(u"EmailFileLog"_s, Variant(i.EmailFileLog));
    scrivi(u"EmailFlagNotifica"_s, Variant(i.EmailFlagNotifica));
    scriviSiNo(u"StampeEmail"_s, i.StampeEmail);
    // Written after every configuration key. In single mode it is 1, so the next read takes the
    // numbered mode and the "1" keys written above.
    scrivi(u"EmailTipoNum"_s, Variant(i.EmailTipoNum));
}

QString SalvaCancIniPE(bool comune, const std::function<bool(int casella)> &segnata,
                       const std::function<bool(int voce)> &perConfigurazione)
{
    // The first character selects the store.
    QString maschera = comune ? u"g"_s : u"p"_s;
    const auto segno = [&](int casella) { return segnata(casella) ? u'S' : u'N'; };
    for (int c = 0; c < NumeroConfigurazioniEmail; ++c) {
        for (int m = 1; m < UltimaVocePdfEmail; ++m)
            maschera += c > 0 && !perConfigurazione(m) ? u'X' : segno(m + 100 * c);
        // The last item is per-terminal-set only in the first configuration. Each configuration
        // adds UltimaVocePdfEmail characters, so the length is 1 + NumeroConfigurazioniEmail ×
        // UltimaVocePdfEmail.
        maschera += c == 0 ? segno(UltimaVocePdfEmail) : u'X';
    }
    return maschera;
}

void RichiestaScriviIniComuni(bool salva, const QString &maschera)
{
    // For example, saving the mask "gSN…" writes "+gSN…V".
    scrivi(u"ScriviIniComuni"_s, Variant((salva ? u"+"_s : u"-"_s) + maschera + u"V"_s));
}

void RichiestaLeggiIniComuni()
{
    // The request is the named value set to 1 as a 16-bit integer.
    scrivi(u"LeggiIniComuni"_s, Variant(qint16(1)));
}
