#include "einvoice/EtichetteCampi_p.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

/// Whose field it is, read from the writer's description of the element. In a self-billed
/// invoice the account of the invoice is the seller and the company the buyer.
QString diChi(QStringView desc, bool autofattura)
{
    const auto parte = [&](QStringView blocco) -> QString {
        const bool ditta = (blocco == u"CedentePrestatore") != autofattura;
        const QString di = ditta         ? u"della ditta"_s
                           : autofattura ? u"del fornitore"_s
                                         : u"del cliente"_s;
        if (desc.contains(u" - RappresentanteFiscale"))
            return u"del rappresentante fiscale "_s + di;
        if (desc.contains(u" - Sede"))
            return ditta ? u"della sede della ditta"_s : u"dell'indirizzo "_s + di;
        if (desc.contains(u" - Organiz"))
            return u"della stabile organizzazione "_s + di;
        return di;
    };
    for (QStringView blocco : {u"CedentePrestatore", u"CessionarioCommittente"})
        if (desc.contains(blocco))
            return parte(blocco);

    static const std::array<std::pair<QStringView, QStringView>, 8> contesti{{
        {u"RappresentanteFiscale", u"del rappresentante fiscale"},
        {u"TerzoIntermediarioOSoggettoEmittente", u"dell'intermediario che emette la fattura"},
        {u"IdTrasmittente", u"del trasmittente (parametri della fattura elettronica)"},
        {u"IscrizioneREA", u"dell'iscrizione REA della ditta"},
        {u"CassaPrevidenziale", u"della cassa previdenziale"},
        {u"DatiRiepilogo", u"nel riepilogo IVA"},
        {u"Anticipo", u"dell'anticipo"},
        {u"Sconto pag.", u"dello sconto di pagamento"},
    }};
    for (const auto &[segno, parole] : contesti)
        if (desc.contains(segno))
            return parole.toString();
    if (desc.startsWith(u"Spesa"))
        return u"della spesa"_s;
    if (desc.startsWith(u"Bolli"))
        return u"del bollo"_s;
    if (desc.startsWith(u"Linea") || desc.startsWith(u"CodIvaEse"))
        return u"della riga"_s;
    if (desc.contains(u"Pagamento"))
        return u"della scadenza"_s;
    return QString();
}

struct Etichetta
{
    QStringView chiave;
    QStringView nome;       ///< the field, without whose it is
    QStringView senzaDiChi; ///< the words when the description names nobody (may be empty)
};

constexpr std::array<Etichetta, 45> etichette{{
    {u"IdFiscaleIVA", u"Partita IVA", u"Partita IVA"},
    {u"IdPaese", u"Nazione (sigla ISO)", u"Nazione (sigla ISO)"},
    {u"IdCodice", u"Partita IVA", u"Partita IVA"},
    {u"CodiceFiscale", u"Codice fiscale", u"Codice fiscale"},
    {u"Nome", u"Nome", u"Nome"},
    {u"Cognome", u"Cognome", u"Cognome"},
    {u"Denominazione", u"Ragione sociale", u"Ragione sociale"},
    {u"Titolo", u"Titolo", u"Titolo"},
    {u"Indirizzo", u"Indirizzo", u"Indirizzo"},
    {u"CAP", u"CAP", u"CAP"},
    {u"Comune", u"Comune", u"Comune"},
    {u"Provincia", u"Provincia", u"Provincia"},
    {u"Nazione", u"Nazione", u"Nazione"},
    {u"Ufficio", u"Provincia dell'ufficio", u"Provincia dell'ufficio REA"},
    {u"NumeroREA", u"Numero", u"Numero REA della ditta"},
    {u"RegimeFiscale", u"Regime fiscale", u"Regime fiscale della ditta"},
    {u"CodiceDestinatario", u"Codice destinatario", u"Codice destinatario del cliente"},
    {u"PECDestinatario", u"Indirizzo PEC", u"Indirizzo PEC del cliente"},
    {u"ProgressivoInvio", u"Progressivo di invio",
     u"Progressivo di invio (parametri della fattura elettronica)"},
    {u"TipoDocumento", u"Tipo documento", u"Tipo documento della causale"},
    {u"Divisa", u"Valuta", u"Valuta del documento"},
    {u"Numero", u"Numero", u"Numero del documento"},
    {u"Descrizione", u"Descrizione", u"Descrizione"},
    {u"PrezzoUnitario", u"Prezzo", u"Prezzo"},
    {u"PrezzoTotale", u"Importo", u"Importo"},
    {u"Importo", u"Importo", u"Importo"},
    {u"AliquotaIVA", u"Aliquota IVA (codice IVA)", u"Aliquota IVA (codice IVA)"},
    {u"Natura", u"Natura dell'esenzione (codice IVA)", u"Natura dell'esenzione (codice IVA)"},
    {u"RiferimentoNormativo", u"Descrizione dell'esenzione (codice IVA)",
     u"Descrizione dell'esenzione (codice IVA)"},
    {u"TipoRitenuta", u"Tipo ritenuta", u"Tipo ritenuta (dati azienda, fattura elettronica)"},
    {u"AliquotaRitenuta", u"Aliquota ritenuta", u"Aliquota della ritenuta"},
    {u"CausalePagamento", u"Causale della ritenuta", u"Causale della ritenuta"},
    {u"TipoCassa", u"Tipo cassa", u"Tipo della cassa previdenziale"},
    {u"AlCassa", u"Aliquota", u"Aliquota della cassa previdenziale"},
    {u"ModalitaPagamento", u"Modalità di pagamento (tipo pagamento)",
     u"Modalità di pagamento (tipo pagamento)"},
    {u"DataScadenzaPagamento", u"Data di scadenza", u"Data di scadenza"},
    {u"ImportoPagamento", u"Importo", u"Importo della scadenza"},
    {u"CondizioniPagamento", u"Condizioni di pagamento", u"Condizioni di pagamento"},
    {u"IdDocumento", u"Numero del documento di riferimento",
     u"Numero del documento di riferimento"},
    {u"Data", u"Data del documento di riferimento", u"Data del documento di riferimento"},
    {u"NumeroDDT", u"Numero del documento di trasporto", u"Numero del documento di trasporto"},
    {u"DataDDT", u"Data del documento di trasporto", u"Data del documento di trasporto"},
    {u"NumeroFatturaPrincipale", u"Numero della fattura principale",
     u"Numero della fattura principale"},
    {u"DataFatturaPrincipale", u"Data della fattura principale", u"Data della fattura principale"},
    {u"NomeAttachment", u"Nome dell'allegato", u"Nome dell'allegato"},
}};

} // namespace

QString etichettaCampoUtente(QStringView chiave, QStringView desc, bool autofattura)
{
    for (const Etichetta &e : etichette) {
        if (e.chiave != chiave)
            continue;
        const QString chi = diChi(desc, autofattura);
        if (chi.isEmpty())
            return e.senzaDiChi.toString();
        return e.nome.toString() + u' ' + chi;
    }
    return QString();
}

QString voceCampoUtente(QStringView chiave, QStringView desc, bool autofattura)
{
    const QString etichetta = etichettaCampoUtente(chiave, desc, autofattura);
    const QString elemento = chiave.toString() + u' ' + desc.trimmed().toString();
    // A field the document names as the user does ("CAP", "Descrizione") needs no words of its own.
    if (etichetta.isEmpty() || etichetta == chiave)
        return elemento;
    return etichetta + u": "_s + elemento;
}
