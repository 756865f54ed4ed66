#include "common/ivaPerCassa.h"
#include "common/testiXml.h"
#include "core/ValoriMenu.h"
#include "einvoice/Intermediario.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriXml_p.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

QString attributo(const QString &nome, const QString &valore)
{
    return nome + u"=\""_s + valore + u'"';
}

/// Whether the text, as written, is an address the format admits in PECDestinatario: dotted
/// atoms of printable characters on both sides of one "@", at most 256 characters.
bool indirizzoPec(const QString &testo)
{
    static const QRegularExpression forma = [] {
        const QString atomo = u"[!#-'*+/-9=?A-Z^-~-]+"_s;
        const QString punti = atomo + u"(\\."_s + atomo + u")*"_s;
        return QRegularExpression(u'^' + punti + u'@' + punti + u'$');
    }();
    return testo.size() <= 256 && forma.match(testo).hasMatch();
}

} // namespace

void ScaFat::VersioneXml(qint16 &piLungIPA, QString &psVers, QString &psSDI, QString &psXsd,
                         const QString &psFECodIPA) const
{
    piLungIPA = 6;
    if (oiVersione == 0 || oiVersione == 1) {
        psVers = oiVersione == 0 ? u"1.0"_s : u"1.1"_s;
        psSDI = oiVersione == 0 ? u"SDI10"_s : u"SDI11"_s;
        psXsd = psVers;
        return;
    }
    psXsd = u"1.2"_s;
    if (psFECodIPA.size() > 6) {
        piLungIPA = 7;
        psSDI = u"FPR12"_s;
    } else {
        psSDI = u"FPA12"_s;
    }
    psVers = psSDI;
}

void ScaFat::Intestazione(const QString &psVers, const QString &psXsd,
                          QString &psTrasmittenteCodice, QString &psTrasmIntermRagSoc,
                          const QString &psSDI, const QString &psFECodIPA, qint16 piLungIPA)
{
    const bool vecchia = oiVersione == 0 || oiVersione == 1;
    const QString spazio12 = u"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v"_s;
    const QString spazio = vecchia ? u"http://www.fatturapa.gov.it/sdi/fatturapa/v"_s : spazio12;
    psTrasmittenteCodice = msTrasmittenteCodice;
    psTrasmIntermRagSoc = QString::fromUtf16(intermediario::RagioneSociale);

    ScriviRigaXml(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s);
    ScriviRigaXml(u"<?xml-stylesheet type=\"text/xsl\" href=\"fatturapa_v"_s + psVers
                  + u".xsl\"?>"_s);
    ScriviRigaXml(u"<p:FatturaElettronica "_s + attributo(u"versione"_s, psVers));
    ScriviRigaXml(attributo(u"xmlns:ds"_s, u"http://www.w3.org/2000/09/xmldsig#"_s));
    ScriviRigaXml(attributo(u"xmlns:p"_s, spazio + psXsd));
    const QString xsi = attributo(u"xmlns:xsi"_s, u"http://www.w3.org/2001/XMLSchema-instance"_s);
    if (vecchia) {
        ScriviRigaXml(xsi + u'>');
    } else {
        ScriviRigaXml(xsi);
        ScriviRigaXml(
            attributo(u"xsi:schemaLocation"_s, spazio12 + u"1.2 fatturaordinaria_v1.2.xsd "_s)
            + u'>');
    }
    ++miLivelloXml;

    ApriGruppoXml(u"FatturaElettronicaHeader"_s);
    ApriGruppoXml(u"DatiTrasmissione"_s);
    ApriGruppoXml(u"IdTrasmittente"_s);
    ScriviCampoXml(msPaeseTrasmittente, u"IdPaese"_s, 1, u"(IdTrasmittente)"_s, 0, 0, true);
    ScriviCampoXml(psTrasmittenteCodice, u"IdCodice"_s, 1, u"(IdTrasmittente)"_s, 0, 0, true);
    ChiudiGruppoXml(u"IdTrasmittente"_s);
    ScriviCampoXml(ProgressivoInvio, u"ProgressivoInvio"_s, 1, QString(), 0, 0, true);
    ScriviRigaXml(u"<FormatoTrasmissione>"_s + psSDI + u"</FormatoTrasmissione>"_s);
    ScriviCampoXml(psFECodIPA, u"CodiceDestinatario"_s, 1, QString(), piLungIPA, piLungIPA, true);

    if (psFECodIPA == u"0000000"_s) {
        const UtilGenerali &u = UtilGenerali::istanza();
        const GestRecordset &rs = recordsetLettura();
        const auto email = [&](int n) {
            const QString campo =
                n == 1 ? u"PianoConti.EMail"_s : u"PianoConti.EMail"_s + QString::number(n);
            return rs.Valore(msRsTestata, campo).toText();
        };
        qint16 n = u.TestoInIntero(rs.Valore(msRsTestata, u"PianoConti.EmailPEC"_s));
        if (n == 0)
            n = oiQualeEmail;
        // A text that is no address (no "@", blanks) counts as none: the exchange system
        // refuses the document that carries it. The first one met is named in the warning.
        QString scartato;
        const auto pec = [&](const QString &campo) {
            const QString testo = campo.trimmed();
            if (indirizzoPec(testo.toUpper()))
                return testo;
            if (scartato.isEmpty())
                scartato = testo;
            return QString();
        };
        // The customer record holds four addresses: another number names none.
        QString indirizzo = n >= 1 && n <= 4 ? pec(email(n)) : QString();
        if (!mbPecNoAltreEmail) {
            if (indirizzo.isEmpty())
                indirizzo = pec(email(1));
            if (indirizzo.isEmpty())
                indirizzo = pec(email(2));
        }
        if (!indirizzo.isEmpty()) {
            ScriviCampoXml(indirizzo, u"PECDestinatario"_s, 1, u"PECDestinatario"_s, 0, 0, true);
        } else {
            // Not an error: the invoice reaches the customer's tax drawer only.
            const auto sel = [&](const QString &campo) { return valoreSelezione(campo).toText(); };
            QString nome = rs.Valore(msRsTestata, u"PianoConti.RagSoc"_s).toText();
            if (u.Vuoto(Variant(nome), TipoValore::Testo))
                nome = rs.Valore(msRsTestata, u"PianoConti.Descrizione"_s).toText();
            msSegnalazioni +=
                u"\r\nCliente "_s + sel(u"GruppoCli"_s) + u'-' + sel(u"MastroCli"_s) + u'-'
                + sel(u"ContoCli"_s) + u' ' + nome.trimmed() + u": codice destinatario 0000000 "_s
                + (scartato.isEmpty() ? u"senza PEC"_s
                                      : u"e PEC non valida (\""_s + scartato + u"\") non scritta"_s)
                + u": la fattura arriverà al cliente solo tramite il suo cassetto "
                  "fiscale"_s;
        }
    }
    ChiudiGruppoXml(u"DatiTrasmissione"_s);
}

void ScaFat::CedentePrestatore()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString tag = mbAutofattura ? u"CessionarioCommittente"_s : u"CedentePrestatore"_s;
    const QString desc = u'(' + tag + u')';
    const QString descSede = u'(' + tag + u" - Sede)"_s;
    const QString descOrganiz = u'(' + tag + u" - Organiz)"_s;
    ApriGruppoXml(tag);
    ApriGruppoXml(u"DatiAnagrafici"_s);
    ApriGruppoXml(u"IdFiscaleIVA"_s);
    ScriviCampoXml(msIsoDitta, u"IdPaese"_s, 1, desc, 0, 0, true);
    ScriviCampoXml(ditta(u"PartIva"_s), u"IdCodice"_s, 1, desc, 0, 0, true);
    ChiudiGruppoXml(u"IdFiscaleIVA"_s);
    ScriviCampoXml(ditta(u"CodFisc"_s), u"CodiceFiscale"_s, 0, desc, 16, 11, true);
    ApriGruppoXml(u"Anagrafica"_s);
    if (uguale(ditta(u"StatoGiurid"_s), u"F"_s) && !mbCedRagSociale) {
        QString cognome, nome;
        DividiCodice(ditta(u"Nome"_s), cognome, nome, false, true);
        ScriviCampoXml(nome, u"Nome"_s, 1, desc, 60);
        ScriviCampoXml(cognome, u"Cognome"_s, 1, desc, 60);
    } else {
        ScriviCampoXml(ditta(u"RagSoc"_s), u"Denominazione"_s, 1, desc, 80);
    }
    ScriviCampoXml(ditta(u"Titolo"_s), u"Titolo"_s, 0, desc, 10, 2);
    ScriviCampoXml(ditta(u"CodEORI"_s), u"CodEORI"_s, 0, desc, 17, 13, true);
    ChiudiGruppoXml(u"Anagrafica"_s);
    if (!mbAutofattura) {
        ScriviCampoXml(ditta(u"AlboProfess"_s), u"AlboProfessionale"_s, 0, QString());
        ScriviCampoXml(ditta(u"PrAlbo"_s), u"ProvinciaAlbo"_s, 0, QString(), 0, 0, true);
        ScriviCampoXml(ditta(u"NumIscrizAlbo"_s), u"NumeroIscrizioneAlbo"_s, 0, QString(), 0, 0,
                       true);
        const vb::Date iscrizione = u.TestoInData(Variant(ditta(u"DataIscrAlbo"_s)));
        if (!u.Vuoto(Variant(iscrizione), TipoValore::Data))
            ScriviCampoXml(u.FormattaValore(Variant(iscrizione), u"yyyy-mm-dd"_s),
                           u"DataIscrizioneAlbo"_s, 0, QString(), 0, 0, true);
        ScriviCampoXml(ditta(u"RegimeFiscale"_s), u"RegimeFiscale"_s, 1, QString(), 0, 0, true);
    }
    ChiudiGruppoXml(u"DatiAnagrafici"_s);

    ScriviIndirizzoXml(u"Sede"_s, ditta(u"IndirLegale"_s), ditta(u"CapLegale"_s),
                       ditta(u"Comune"_s), ditta(u"PrLegale"_s), isoStato(ditta(u"StatoLegale"_s)),
                       descSede);
    if (!u.Vuoto(Variant(ditta(u"StaOrgIndir"_s)), TipoValore::Testo))
        ScriviIndirizzoXml(u"StabileOrganizzazione"_s, ditta(u"StaOrgIndir"_s),
                           ditta(u"StaOrgCap"_s), ditta(u"StaOrgComune"_s), ditta(u"StaOrgPr"_s),
                           isoStato(ditta(u"StaOrgStato"_s)), descOrganiz);

    if (mbAutofattura) {
        ChiudiGruppoXml(tag);
        return;
    }

    if (!u.Vuoto(Variant(ditta(u"RegImprese"_s)), TipoValore::Testo)) {
        const QString descRea = u"(IscrizioneREA)"_s;
        ApriGruppoXml(u"IscrizioneREA"_s);
        ScriviCampoXml(ditta(u"RegImprese"_s), u"Ufficio"_s, 1, descRea, 2, 0, true);
        ScriviCampoXml(ditta(u"NumRegImp"_s), u"NumeroREA"_s, 1, descRea, 20, 0, true);
        const Variant capitale(ditta(u"CapSoc"_s));
        if (!u.Vuoto(capitale, TipoValore::Doppio))
            ScriviCampoXml(NumeroPA(capitale, 2), u"CapitaleSociale"_s, 0, descRea, 15, 4, true,
                           true);
        const QString socioUnico = ditta(u"ConSocioUnico"_s);
        ScriviCampoXml(uguale(socioUnico, u"S"_s)   ? u"SU"_s
                       : uguale(socioUnico, u"N"_s) ? u"SM"_s
                                                    : QString(),
                       u"SocioUnico"_s, 0, QString(), 0, 0, true);
        ScriviCampoXml(uguale(ditta(u"Liquidazione"_s), u"S"_s) ? u"LS"_s : u"LN"_s,
                       u"StatoLiquidazione"_s, 1, QString(), 0, 0, true);
        ChiudiGruppoXml(u"IscrizioneREA"_s);
    }

    const QString telefono = ditta(u"Telefono"_s);
    const QString fax = ditta(u"Fax"_s);
    const QString email = ditta(u"Email"_s);
    if (!u.Vuoto(Variant(telefono), TipoValore::Testo) || !u.Vuoto(Variant(fax), TipoValore::Testo)
        || !u.Vuoto(Variant(email), TipoValore::Testo)) {
        const QString descContatti = u"(Contatti)"_s;
        ApriGruppoXml(u"Contatti"_s);
        ScriviCampoXml(telefono, u"Telefono"_s, 0, descContatti, 12, 5, true);
        ScriviCampoXml(fax, u"Fax"_s, 0, descContatti, 12, 5, true);
        ScriviCampoXml(email, u"Email"_s, 0, descContatti, 256, 7, true);
        ChiudiGruppoXml(u"Contatti"_s);
    }
    ScriviCampoXml(recordsetLettura().Valore(msRsSelezione, u"FatTestFe.FERifAmmin"_s).toText(),
                   u"RiferimentoAmministrazione"_s, 0, QString(), 20);
    ChiudiGruppoXml(tag);
}
