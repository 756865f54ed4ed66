#include "print_output/IniOpzSta.h"

#include "common/valoriIni.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "core/logging.h"
#include "core/sessioniTS.h"
#include "print_output/ContestoStampanti.h"
#include "print_output/LeggiTitoloStampa.h"
#include "print_output/ValoreParStampa.h"
#include "print_output/stampanti.h"
#include "print_output/stampantiSessione.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/messages/MessageService.h"
#include "suite/print/lavoro/OpzioniStampa.h"
#include "suite/util/UtilGenerali.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString CrLf = u"\r\n"_s;
const QString SezioneComune = u"Opzioni Stampa"_s;
const QString TitoloErroreIni = u"Errore file ini"_s;

const UtilGenerali &util()
{
    return UtilGenerali::istanza();
}

bool uguale(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A key counts as present when the read gives a count above 0 (missing or empty gives "0").
bool presente(const QString &conteggio)
{
    return conteggio.trimmed().toInt() > 0;
}

// A named value that holds a number or a truth value; empty or anything else is False.
bool vero(const Variant &valore)
{
    if (valore.isEmpty() || valore.isNull() || !vb::IsNumeric(valore))
        return valore.tipo() == Variant::Tipo::Boolean && valore.toBool();
    return valore.toDouble() != 0;
}

bool numero(const QString &testo)
{
    return vb::IsNumeric(Variant(testo));
}

// The conversions of the keys. The integer and decimal ones raise on a text that is not a
// number, which ends the reading.
qint16 intero(const QString &testo)
{
    return util().TestoInIntero(Variant(testo), false, true);
}

bool verita(const QString &testo)
{
    return intero(testo) != 0;
}

// The character of a code; no character for an empty text.
QString carattere(const QString &testo)
{
    if (testo.trimmed().isEmpty())
        return QString();
    const qint16 codice = intero(testo);
    if (codice < 0)
        vb::raise(5, u"IniOpzSta"_s, u"Codice di carattere non valido: "_s + testo);
    return QString(QChar(char16_t(codice)));
}

// "DelimStr": -1 no delimiter, another number the character of that code, a text that is no
// number (a quote) or 0 the text itself.
QString delimitatore(const QString &testo)
{
    switch (util().TestoInIntero(Variant(testo), true, true)) {
    case 0:
        return testo;
    case -1:
        return QString();
    default:
        return carattere(testo);
    }
}

// "PdfNomeAutom" and "InviaEmail": a number as such, else True for "S".
Variant sceltaSN(const QString &testo)
{
    if (numero(testo))
        return Variant(intero(testo));
    return Variant(uguale(testo.trimmed(), u"S"_s));
}

// The text form of the current values handed as defaults: the conversions give them back.
QString testoBool(bool valore)
{
    return valore ? u"-1"_s : u"0"_s;
}

QString testoNumero(int valore)
{
    return QString::number(valore);
}

/// The keys of one print: its section first, then "Opzioni Stampa" unless the key is excluded.
class LettoreOpzioni
{
public:
    LettoreOpzioni(const QString &sezione, const QString &escludi)
        : m_sezione(sezione)
        , m_escludi(escludi)
    {}

    /// The text of the key; nothing when the print section lacks an excluded key. dalComune
    /// tells whether the text came from the common section (or its default).
    std::optional<QString> leggi(const QString &chiave, const QString &predefinito,
                                 bool *dalComune = nullptr) const
    {
        QString valore;
        if (dalComune)
            *dalComune = false;
        if (presente(LeggiValoreIni(m_sezione, chiave, predefinito, valore)))
            return valore;
        if (m_escludi.contains(u',' + chiave, Qt::CaseInsensitive))
            return std::nullopt;
        LeggiValoreIni(SezioneComune, chiave, predefinito, valore);
        if (dalComune)
            *dalComune = true;
        return valore;
    }

private:
    QString m_sezione;
    QString m_escludi;
};

void messaggioSessioneDefault(const QString &nome)
{
    msgCom(u"La stampante ("_s + nome + u") predefinita appartiene ad un'altra sessione"_s + CrLf
               + u"Scegliere una stampante o cambiare la stampante predefinita"_s,
           u"&Ok"_s);
}

void messaggioDefaultNonDisponibile()
{
    vb::MsgBox(u"Stampante di default non disponibile"_s + CrLf
                   + u"Andare in selezione stampanti per scegliere una o impostare la stampante di "
                     u"default da windows"_s,
               vb::vbOKOnly);
}

// Says when the printer belongs to another terminal session.
void avvisoAltraSessione(const QString &nome)
{
    if (!StampanteAltraSessione(nome, Programma().SessioneTerminale))
        return;
    vb::MsgBox(u"Stampante di default di altra sessione ("_s + nome + u")"_s + CrLf
                   + u"Andare in selezione stampanti per scegliere quella del computer in uso"_s,
               vb::vbOKOnly);
}

void messaggioErroreIni(const QString &procedura, const VbError &errore)
{
    qCWarning(lcCore) << procedura << ": parametri di stampa non letti, errore" << errore.number()
                      << errore.description();
    vb::MsgBox(u"("_s + procedura + u") Problemi nei parametri "_s + CrLf
                   + u"nel file di inizializzazione. "_s + CrLf + u"Uso i valori di default"_s,
               vb::vbCritical, TitoloErroreIni);
}

// Once a print fixed the current printer, it goes back to the default printer, which must be
// installed and of this session. Nothing here stops the reading. A missing default printer is
// reported only: the printer saved for a print stays, since another print's printer is not at
// fault. Returns the default printer's name, "" when it is not installed.
QString controllaStampanteDefault()
{
    if (Programma().StampanteFissata != 1)
        return QString();
    QString device, nonInstallata, porta;
    bool fallita = false;
    try {
        UsaStampanteDefault(device, nonInstallata, porta);
    } catch (const VbError &errore) {
        qCWarning(lcCore) << "IniOpzSta: stampante predefinita non impostata, errore"
                          << errore.number();
        fallita = true;
    }
    const qint32 sessione = Programma().SessioneTerminale;
    try {
        if (fallita || device.isEmpty()) {
            if (StampanteAltraSessione(nonInstallata, sessione))
                messaggioSessioneDefault(nonInstallata);
            MessaggioStampanteNonInLista(nonInstallata);
        } else if (StampanteAltraSessione(device, sessione)) {
            messaggioSessioneDefault(device);
        }
    } catch (const VbError &errore) {
        qCWarning(lcCore) << "IniOpzSta: controllo della stampante predefinita, errore"
                          << errore.number();
    }
    return device;
}

// The name of the current printer; nothing when it cannot be read (no default printer).
std::optional<QString> nomePrinter()
{
    try {
        const QString nome = ContestoStampanti::istanza().Printer().DeviceName;
        if (!nome.isEmpty())
            return nome;
    } catch (const VbError &errore) {
        qCWarning(lcCore) << "IniOpzSta: stampante corrente non letta, errore" << errore.number();
    }
    return std::nullopt;
}

// A printer print warns when its printer, or the current one, belongs to another session.
void avvisoStampaAltraSessione(const OpzioniStampa &opzioni, const QString &deviceDefault)
{
    if (opzioni.StaVid() != 0)
        return;
    QString nome = opzioni.NomeStampante();
    if (nome.isEmpty()) {
        if (const std::optional<QString> corrente = nomePrinter()) {
            nome = *corrente;
        } else {
            messaggioDefaultNonDisponibile();
            nome = deviceDefault;
        }
    }
    avvisoAltraSessione(nome);
}

void leggiChiavi(OpzioniStampa &o, const LettoreOpzioni &l, const QString &psPdfDefault)
{
    if (const auto t = l.leggi(u"StaVid"_s, testoNumero(o.StaVid())))
        o.StaVid(intero(*t));
    if (const auto t = l.leggi(u"NomeStampante"_s, QString()))
        o.NomeStampante(t->trimmed());
    o.NomeStampante(NomeStampanteSessione(o.NomeStampante()));
    if (const auto t = l.leggi(u"NomePorta"_s, QString()))
        o.NomePorta(t->trimmed());
    if (const auto t = l.leggi(u"ForzaVert"_s, testoNumero(o.ForzaVert())))
        o.ForzaVert(intero(*t));
    if (const auto t = l.leggi(u"FileForm"_s, testoNumero(o.FileForm())))
        o.FileForm(intero(*t));
    if (const auto t = l.leggi(u"FileName"_s, o.FileName()))
        o.FileName(t->trimmed());
    if (const auto t = l.leggi(u"PathDefault"_s, o.PathDefault()))
        o.PathDefault(t->trimmed());
    const QString sep = o.SepCampi();
    if (const auto t =
            l.leggi(u"SepCampi"_s, sep.isEmpty() ? QString() : testoNumero(sep.at(0).unicode())))
        o.SepCampi(carattere(*t));
    if (const auto t = l.leggi(u"DelimStr"_s, o.DelimStr()))
        o.DelimStr(delimitatore(*t));
    if (const auto t = l.leggi(u"NumNoForm"_s, testoBool(o.NumNoForm())))
        o.NumNoForm(verita(*t));
    if (const auto t = l.leggi(u"RadSepCampo"_s, testoBool(o.RadSepCampo())))
        o.RadSepCampo(verita(*t));
    // The factor stays as the INI has it; the preview applies the screen factor once.
    if (const auto t = l.leggi(u"Fatt"_s, Variant(float(o.Fatt())).toString()))
        o.Fatt(util().TestoInSingolo(Variant(*t), false));
    if (const auto t = l.leggi(u"MemVid"_s, testoNumero(o.MemVid())))
        o.MemVid(intero(*t));
    if (const auto t = l.leggi(u"FisFileName"_s, o.FisFileName()))
        o.FisFileName(t->trimmed());
    bool dalComune = false;
    if (const auto t = l.leggi(u"FisStampante"_s, testoBool(o.FisStampante()), &dalComune)) {
        // The print section also takes "S"; the common section only a number.
        if (numero(*t))
            o.FisStampante(verita(*t));
        else
            o.FisStampante(!dalComune && uguale(t->trimmed(), u"S"_s));
    }
    if (const auto t = l.leggi(u"FisMrAlt"_s, testoNumero(o.FisMrAlt())))
        o.FisMrAlt(intero(*t));
    if (const auto t = l.leggi(u"FisMrBas"_s, testoNumero(o.FisMrBas())))
        o.FisMrBas(intero(*t));
    if (const auto t = l.leggi(u"FisColonne"_s, testoNumero(o.FisColonne())))
        o.FisColonne(intero(*t));
    if (const auto t = l.leggi(u"FisRighe"_s, testoNumero(o.FisRighe())))
        o.FisRighe(intero(*t));
    if (const auto t = l.leggi(u"FisCodIniComp"_s, o.FisCodIniComp()))
        o.FisCodIniComp(t->trimmed());
    if (const auto t = l.leggi(u"FisCodFinComp"_s, o.FisCodFinComp()))
        o.FisCodFinComp(t->trimmed());
    if (const auto t = l.leggi(u"FisUtilComp"_s, testoBool(o.FisUtilComp())))
        o.FisUtilComp(verita(*t) ? 1 : 0);
    for (const auto &[chiave, nome] : {std::pair{u"Cassetto"_s, u"NumCassetto"_s},
                                       std::pair{u"TipoCarta"_s, u"NumTipoCarta"_s}}) {
        if (const auto t = l.leggi(chiave, o.ValoreOpzione(nome, 12).toText()))
            o.ValoreOpzione(nome, 2, Variant(intero(*t)));
    }
    const QString pdfDefault =
        !util().Vuoto(Variant(psPdfDefault))
            ? psPdfDefault
            : (vero(o.ValoreOpzione(u"PdfAutomAbil"_s, 12)) ? u"S"_s : u"N"_s);
    if (const auto t = l.leggi(u"PdfNomeAutom"_s, pdfDefault))
        o.ValoreOpzione(u"PdfAutomAbil"_s, 12, sceltaSN(*t));
}

// With the automatic PDF on, the print goes to a PDF printer; without one the automatic PDF is
// off.
void sceltaStampantePdf(OpzioniStampa &o)
{
    if (!vero(o.ValoreOpzione(u"PdfAutomAbil"_s, 12)))
        return;
    for (const auto &[chiave, stampante] :
         {std::pair{u"UsaPdfCreator"_s, u"PDFCreator"_s}, std::pair{u"UsaPdf995"_s, u"PDF995"_s}}) {
        if (uguale(ValoreParStampa(chiave), u"S"_s)) {
            o.NomeStampante(stampante);
            CopiaDatiStampante(o, stampante);
            return;
        }
    }
    o.ValoreOpzione(u"PdfAutomAbil"_s, 12, Variant(false));
}

// The offset of the model: the print section, else "Opzioni Stampa"; 0 when neither holds it.
float offsetModello(const QString &sezione, const QString &chiave)
{
    QString valore;
    if (!presente(LeggiValoreIni(sezione, chiave, u"0"_s, valore)))
        LeggiValoreIni(SezioneComune, chiave, u"0"_s, valore);
    return util().TestoInSingolo(Variant(valore), true);
}

// A model key of the print section, trimmed; "" when missing.
QString testoModello(const QString &sezione, const QString &chiave)
{
    QString valore;
    LeggiValoreIni(sezione, chiave, QString(), valore);
    return valore.trimmed();
}

QString nomeStampanteOCorrente(const OpzioniStampa &o)
{
    if (!util().Vuoto(Variant(o.NomeStampante())))
        return o.NomeStampante();
    return ContestoStampanti::istanza().Printer().DeviceName;
}

} // namespace

void IniOpzSta(OpzioniStampa &pgOpzSta, const QString &psKeySec, const QString &psSezione,
               const QString &psSuffisso, const QString &psEscludi, const QString &psPdfDefault)
{
    StatoProgramma &p = Programma();
    QString deviceDefault;
    try {
        p.SuffissoSessione =
            LeggiParPersonal(u"Stampanti"_s, u"TermSessAggNome"_s, Variant(QString())).toText();
        QString indirizzo;
        p.SessioneTerminale = SessioneClientTS(indirizzo);
        CorrezioniStampante &c = p.CorrezioniApplicate;
        c.MrSin = c.MrDes = c.MrAlt = c.MrBas = 0;

        deviceDefault = controllaStampanteDefault();

        const QString sezione = util().Vuoto(Variant(psSezione))
                                    ? p.ChiaveProgramma + psKeySec + psSuffisso
                                    : psSezione;
        pgOpzSta.Sezione(sezione);
        LeggiTitoloStampa(pgOpzSta, psKeySec);

        const LettoreOpzioni lettore(sezione, psEscludi);
        leggiChiavi(pgOpzSta, lettore, psPdfDefault);
        sceltaStampantePdf(pgOpzSta);
        if (vero(pgOpzSta.ValoreOpzione(u"PdfAutomAbil"_s, 12))) {
            const QString predefinito =
                vero(pgOpzSta.ValoreOpzione(u"EmailInvia"_s, 12)) ? u"S"_s : u"N"_s;
            if (const auto t = lettore.leggi(u"InviaEmail"_s, predefinito))
                pgOpzSta.ValoreOpzione(u"EmailInvia"_s, 12, sceltaSN(*t));
        }

        pgOpzSta.ModelliLetti(false);
        pgOpzSta.DoveStampo(QString());
        pgOpzSta.Modello(QString());
        pgOpzSta.DesModello(QString());
    } catch (const VbError &errore) {
        messaggioErroreIni(u"IniOpzSta"_s, errore);
        return;
    }
    avvisoStampaAltraSessione(pgOpzSta, deviceDefault);
}

void IniOpzStaModelli(OpzioniStampa &pgOpzSta)
{
    StatoProgramma &p = Programma();
    try {
        p.ModMrSin = p.ModMrAlt = 0;
        p.ModColSin = p.ModRigheAlt = 0;
        CorrezioniStampante &c = p.CorrezioniApplicate;
        c.ModMrSin = c.ModMrAlt = 0;
        c.ModColSin = c.ModRigheAlt = 0;
        pgOpzSta.ModelliLetti(true);

        const QString sezione = pgOpzSta.Sezione();
        const QString doveStampo = testoModello(sezione, u"DoveStampo"_s);
        if (doveStampo.isEmpty())
            return;
        pgOpzSta.DoveStampo(doveStampo);
        pgOpzSta.StaVid(uguale(doveStampo, u"L"_s) ? 0 : 3);
        pgOpzSta.Modello(testoModello(sezione, u"Modello"_s));
        pgOpzSta.DesModello(testoModello(sezione, u"DesModello"_s));
        pgOpzSta.NomeStampante(NomeStampanteSessione(testoModello(sezione, u"NomeStampante"_s)));
        avvisoAltraSessione(nomeStampanteOCorrente(pgOpzSta));

        pgOpzSta.NomePorta(testoModello(sezione, u"NomePorta"_s));
        QString valore;
        LeggiValoreIni(sezione, u"StaVid"_s, testoNumero(pgOpzSta.StaVid()), valore);
        pgOpzSta.StaVid(intero(valore));
        LeggiValoreIni(sezione, u"FisFileName"_s, pgOpzSta.FisFileName(), valore);
        pgOpzSta.FisFileName(valore);
        // Only "S" marks a fixed-pitch printer here, a missing key none.
        pgOpzSta.FisStampante(uguale(testoModello(sezione, u"FisStampante"_s), u"S"_s));

        p.ModMrSin = offsetModello(sezione, u"ModMrSin"_s);
        p.ModMrAlt = offsetModello(sezione, u"ModMrAlt"_s);
        p.ModColSin = vb::CInt(offsetModello(sezione, u"ModColSin"_s));
        p.ModRigheAlt = vb::CInt(offsetModello(sezione, u"ModRigheAlt"_s));

        if (pgOpzSta.StaVid() == 0) {
            avvisoAltraSessione(nomeStampanteOCorrente(pgOpzSta));
        } else if (pgOpzSta.StaVid() == 3 && util().Vuoto(Variant(pgOpzSta.FisFileName()))) {
            // A fixed-pitch model without a target prints raw to the current printer's queue,
            // named as the printing system knows it; when there is none the target stays empty.
            try {
                pgOpzSta.FisFileName(ContestoStampanti::istanza().Printer().DeviceName);
            } catch (const VbError &errore) {
                qCWarning(lcCore) << "IniOpzStaModelli: stampante corrente non letta, errore"
                                  << errore.number();
            }
        }
    } catch (const VbError &errore) {
        messaggioErroreIni(u"IniOpzStaModelli"_s, errore);
    }
}
