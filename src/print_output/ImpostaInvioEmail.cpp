/*
 * Prepares the current print job's options for sending the print by e-mail. It reads the sending
 * settings and checks that login, password, server and a recipient are present. It fills the "§"
 * placeholders of the subject and text, then writes every value into the options in one pass at
 * the end. The checks and every settings read run before that pass, so a missing value or a
 * failing read raises before the options change.
 */
#include "print_output/ImpostaInvioEmail.h"

#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "print_output/ValoreParStampa.h"
#include "print_output/segnapostiStampa.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "suite/menu/MenuClient.h"
#include "suite/print/lavoro/LavoroStampa.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/UtilGenerali.h"

#include <QList>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString Procedura = u"ImpostaInvioEmail"_s;

/// A truth value that an empty or unreadable value gives as False.
bool vero(const Variant &valore)
{
    // Empty and null are tested first so that they give False without reaching the conversion.
    if (valore.isEmpty() || valore.isNull())
        return false;
    try {
        return valore.toBool();
    } catch (const VbError &) {
        // A value with no truth form, which makes toBool raise, counts as False rather than ending
        // the sending setup.
        return false;
    }
}

OpzioniStampa &opzioniCorrenti()
{
    // The job is held weakly: a job that has already been released locks to null and raises the
    // same error as a job without options.
    const std::shared_ptr<LavoroStampa> lavoro = Programma().LavoroCorrente.lock();
    if (!lavoro || lavoro->Opzioni() == nullptr)
        vb::raise(vb::ErrOggettoNonImpostato, Procedura, u"Nessun lavoro di stampa corrente"_s);
    return *lavoro->Opzioni();
}

/// A placeholder of subject and text: its name and value, and where it is replaced.
struct Segnaposto
{
    QString nome;
    QString valore;
    bool oggetto;
    bool testo;
};

QList<Segnaposto> segnaposti(const OpzioniStampa &opzioni)
{
    const vb::Date adesso = vb::Now();
    // "PersOgg" comes first because each replacement runs on the result of the earlier ones. A
    // personal subject that itself holds "§Data§" is filled by the later "Data" entry. The print
    // placeholders likewise come before the dates.
    QList<Segnaposto> elenco{{u"PersOgg"_s, ValoreParStampa(u"EmailPersOggetto"_s), true, true}};
    for (const auto &[nome, valore] : SegnapostiStampa(opzioni, Procedura))
        elenco.append({nome, valore, true, true});
    elenco.append({
        {u"Data"_s, vb::Format(adesso, u"dd/mm/yyyy"_s), true, true},
        {u"DataRov"_s, vb::Format(adesso, u"yyyymmdd"_s), true, true},
        {u"DataLong"_s, vb::Format(adesso, u"dd/mmmm/yyyy"_s), true, true},
        {u"DataAbb"_s, vb::Format(adesso, u"dd/mmm/yyyy"_s), true, true},
        {u"Ora"_s, vb::Format(adesso, u"hh:nn"_s), true, false},
        {u"OraRid"_s, vb::Format(adesso, u"hhnn"_s), false, true},
    });
    return elenco;
}

/// The template with the placeholders of its kind replaced, in the order of the list.
QString riempi(QString modello, const QList<Segnaposto> &elenco, bool oggetto)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    for (const Segnaposto &s : elenco) {
        // The flag matching the template's kind selects the entries. A placeholder absent from the
        // list, or of the other kind, stays in the template as written.
        if (oggetto ? s.oggetto : s.testo)
            modello = u.SostituisciTesti({1, modello, QString(u'§' + s.nome + u'§'), s.valore, 1});
    }
    return modello;
}

} // namespace

void ImpostaInvioEmail(const QString &psEmailTo)
{
    OpzioniStampa &opzioni = opzioniCorrenti();
    if (!vero(opzioni.ValoreOpzione(u"EmailInvia"_s)))
        return;

    const QString login = ValoreParStampa(u"EmailLogin"_s);
    const QString pwd = ValoreParStampa(u"EmailPwd"_s);
    const QString server = ValoreParStampa(u"EmailServerSMTP"_s);
    const QString emailTo = ValoreParStampa(u"EmailTo"_s);
    const QString temporaneo = opzioni.ValoreOpzione(u"EmailToTemp"_s).toText();
    // A recipient from any of the three sources is enough. Login, password and server are each
    // required.
    if (login.isEmpty() || pwd.isEmpty() || server.isEmpty()
        || (emailTo.isEmpty() && temporaneo.isEmpty() && psEmailTo.isEmpty())) {
        vb::raise(ErrDatiEmailMancanti, Procedura,
                  u"Mancano dati necessari per l'invio dell'email\n - Login: "_s + login
                      + u" - pwd compilata: "_s + (pwd.isEmpty() ? u"No"_s : u"Sì"_s)
                      + u" - SMTP: "_s + server + u" - Emailto: "_s + emailTo + u" - Ind.Temp: "_s
                      + temporaneo);
    }

    QList<std::pair<QString, Variant>> valori;
    // An explicit psEmailTo leaves "EmailTo" unwritten. Otherwise the options' temporary address
    // wins over the setting. For example, with an empty temporary address and setting "a",
    // "EmailTo" becomes "a".
    if (psEmailTo.isEmpty())
        valori.append({u"EmailTo"_s, temporaneo.isEmpty() ? emailTo : temporaneo});
    valori.append({u"EmailTipoInvio"_s, ValoreParStampa(u"EmailTipoInvio"_s)});
    const QList<Segnaposto> elenco = segnaposti(opzioni);
    valori.append({u"EmailOggetto"_s, riempi(ValoreParStampa(u"EmailOggetto"_s), elenco, true)});
    valori.append({u"EmailTesto"_s, riempi(ValoreParStampa(u"EmailTesto"_s), elenco, false)});
    valori.append({u"EmailFileLog"_s, ValoreParStampa(u"EmailFileLog"_s)});
    valori.append({u"EmailInd"_s, ValoreParStampa(u"EmailInd"_s)});
    // The sender's display name: the sending description, else the company's name.
    const QString centro = ValoreParStampa(u"EmailCentro"_s);
    valori.append({u"EmailCentro"_s,
                   centro.trimmed().isEmpty() ? LeggiValoreMenu(u"descazie"_s).toText() : centro});
    valori.append({u"EmailSMTPtipo"_s, ValoreParStampa(u"EmailSMTPtipo"_s)});
    valori.append({u"EmailServerSMTP"_s, server});
    valori.append({u"EmailReplay"_s, ValoreParStampa(u"EmailReplay"_s)});
    // The notification flag is stored as a plain bool, so an empty or unreadable setting becomes
    // False.
    valori.append({u"EmailFlagNotifica"_s, vero(ValoreParStampa(u"EmailFlagNotifica"_s))});
    valori.append({u"EmailLogin"_s, login});
    valori.append({u"EmailPwd"_s, pwd});
    for (const QString &chiave :
         {u"EmailUsaSSL"_s, u"EmailDirStunnel"_s, u"EmailNumPorta"_s, u"EmailLogSee"_s}) {
        valori.append({chiave, ValoreParStampa(chiave)});
    }
    // The certificates that the server's must be signed by, for a server with a private
    // authority; empty trusts the system's.
    valori.append({u"EmailCaFile"_s, ValoreParStampa(u"EmailCaFile"_s)});

    // std::as_const keeps the range-for from detaching the implicitly shared QList.
    for (const auto &[nome, valore] : std::as_const(valori))
        opzioni.ValoreOpzione(nome, 12, valore);
}
