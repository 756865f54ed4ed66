// The content rules of the Exchange System that the document alone decides.

#include "einvoice/ControlloFatturaPA_p.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace controllo_fatturapa {

namespace {

using Nodo = const xmlNode *;

// Matches only element nodes with exactly this name, so text, comments and whitespace between
// elements are skipped. A null node gives false, which lets lookups that already found nothing go
// on without crashing.
bool eElemento(Nodo n, const char *nome)
{
    return n && n->type == XML_ELEMENT_NODE
           && xmlStrEqual(n->name, reinterpret_cast<const xmlChar *>(nome));
}

// Collects the direct children with this name in document order, not deeper descendants. A null
// parent gives an empty list, so the loops over an absent section simply do nothing.
QList<Nodo> figli(Nodo n, const char *nome)
{
    QList<Nodo> trovati;
    for (Nodo f = n ? n->children : nullptr; f; f = f->next) {
        if (eElemento(f, nome))
            trovati += f;
    }
    return trovati;
}

// Returns the first direct child with this name, or nullptr when there is none or the parent is
// null.
Nodo figlio(Nodo n, const char *nome)
{
    for (Nodo f = n ? n->children : nullptr; f; f = f->next) {
        if (eElemento(f, nome))
            return f;
    }
    return nullptr;
}

// Walks the path one level at a time. Once a step finds nothing, n stays null and each later step
// also gives null, so a missing middle element yields nullptr rather than an error. For example,
// sotto(corpo, {"DatiGenerali", "DatiGeneraliDocumento"}) is null when DatiGenerali is absent.
Nodo sotto(Nodo n, std::initializer_list<const char *> percorso)
{
    for (const char *nome : percorso)
        n = figlio(n, nome);
    return n;
}

/// The trimmed text of the child, a null string when there is no such child.
QString testo(Nodo n, const char *nome)
{
    Nodo f = figlio(n, nome);
    if (!f)
        return QString();
    // xmlNodeGetContent joins the text of the child and all its descendants into a new buffer,
    // which the caller owns and must release with xmlFree, as the next lines do.
    xmlChar *t = xmlNodeGetContent(f);
    QString valore = QString::fromUtf8(reinterpret_cast<const char *>(t)).trimmed();
    xmlFree(t);
    // A child that is present but has no text must not come back as null. This keeps "absent"
    // (null) apart from "present but empty" (""), and numeroDocumento and numero rely on that
    // difference.
    return valore.isNull() ? u""_s : valore;
}

// Gives nullopt both when the child is absent and when its text is not a decimal Decimale::leggi
// accepts. In either case the checks that need the number are skipped.
std::optional<Decimale> numero(Nodo n, const char *nome)
{
    const QString t = testo(n, nome);
    return t.isNull() ? std::nullopt : Decimale::leggi(t);
}

// An absent or unreadable amount counts as zero, so the sums in imponibile can still be made.
Decimale numeroOZero(Nodo n, const char *nome)
{
    return numero(n, nome).value_or(Decimale{});
}

// Formats a rate for messages with two decimals and the decimal comma, e.g. a rate of 22 gives
// "22,00%".
QString aliquotaTesto(const Decimale &d)
{
    return d.testo(2) + u'%';
}

/// The number of a document line, for the messages.
int numeroLinea(Nodo pLinea)
{
    // toInt gives 0 when NumeroLinea is missing or not a number, which is also the value
    // ProblemaFatturaPA uses for "no line".
    return testo(pLinea, "NumeroLinea").toInt();
}

QString riga(int pNumero)
{
    // Builds the message prefix for a line, e.g. 3 gives "Riga 3: ".
    return u"Riga %1: "_s.arg(pNumero);
}

// Worth 1/10^2 = 0.01, the tolerance of the price and tax checks; UnEuro, worth 1, is the
// tolerance of the taxable-amount check.
const Decimale UnCentesimo{1, 2, true};
const Decimale UnEuro{1, 0, true};

// Runs every content rule over one parsed document. Each check appends to m_problemi, so one
// object serves a single run of esegui.
class Controlli
{
public:
    // m_testata is null when the header is absent; the null-safe lookups then make every header
    // check find nothing and raise nothing.
    explicit Controlli(Nodo pRadice)
        : m_radice(pRadice)
        , m_testata(figlio(pRadice, "FatturaElettronicaHeader"))
    {}

    // The header checks run once, then the document-level checks run for each body. Problems
    // appear in exactly this order.
    QList<ProblemaFatturaPA> esegui()
    {
        trasmissione();
        cessionario();
        emittente();
        // A document may carry several bodies; each is checked on its own against the single
        // shared header.
        for (Nodo corpo : figli(m_radice, "FatturaElettronicaBody")) {
            Nodo generali = sotto(corpo, {"DatiGenerali", "DatiGeneraliDocumento"});
            Nodo beni = figlio(corpo, "DatiBeniServizi");
            tipoDocumento(generali);
            numeroDocumento(generali);
            scontiDocumento(generali);
            righe(beni);
            casse(generali);
            ritenuta(generali, beni);
            riepiloghi(generali, beni);
        }
        return m_problemi;
    }

private:
    // Codes and element names are ASCII literals, hence fromLatin1.
    void aggiungi(const char *codice, int pRiga, const char *elemento, const QString &messaggio)
    {
        m_problemi +=
            {QString::fromLatin1(codice), pRiga, QString::fromLatin1(elemento), messaggio};
    }

    /// 00427 (recipient code length per format), 00426 (certified mail only with the code
    /// 0000000), 00428 (format and version attribute).
    void trasmissione()
    {
        Nodo dati = figlio(m_testata, "DatiTrasmissione");
        if (!dati)
            return;
        const QString formato = testo(dati, "FormatoTrasmissione");
        const QString codice = testo(dati, "CodiceDestinatario");
        // FPA12 wants 6 characters and FPR12 wants 7; any other format gives 0, which turns the
        // length check off. For example, FPR12 with the code "ABC123" (6 characters) raises 00427.
        const int lunghezzaVoluta = formato == u"FPA12"_s ? 6 : (formato == u"FPR12"_s ? 7 : 0);
        // An empty or absent code is not measured.
        if (lunghezzaVoluta > 0 && !codice.isEmpty() && codice.size() != lunghezzaVoluta)
            aggiungi("00427", 0, "CodiceDestinatario",
                     u"Codice destinatario %1 di %2 caratteri con il formato %3, che ne vuole %4"_s
                         .arg(codice)
                         .arg(codice.size())
                         .arg(formato)
                         .arg(lunghezzaVoluta));
        const QString pec = testo(dati, "PECDestinatario");
        // When CodiceDestinatario is absent, codice is null and differs from "0000000", so any PEC
        // address raises 00426.
        if (!pec.isEmpty() && codice != u"0000000"_s)
            aggiungi("00426", 0, "PECDestinatario",
                     u"PEC del destinatario %1 con il codice destinatario %2: è ammessa solo "
                     "con il codice 0000000"_s.arg(pec, codice));
        // xmlGetProp gives null when the root has no versione attribute. fromUtf8 then yields an
        // empty string, so the 00428 check is skipped.
        xmlChar *versione = xmlGetProp(m_radice, reinterpret_cast<const xmlChar *>("versione"));
        const QString testoVersione = QString::fromUtf8(reinterpret_cast<const char *>(versione));
        xmlFree(versione);
        // For example, FormatoTrasmissione FPR12 on a root whose versione is FPA12 raises 00428.
        if (!formato.isEmpty() && !testoVersione.isEmpty() && formato != testoVersione)
            aggiungi("00428", 0, "FormatoTrasmissione",
                     u"Formato di trasmissione %1 diverso dalla versione del documento %2"_s.arg(
                         formato, testoVersione));
    }

    /// 00417: the buyer has a VAT number or a tax code.
    void cessionario()
    {
        // The check runs only when DatiAnagrafici exists. Any IdFiscaleIVA element satisfies it,
        // even an empty one.
        Nodo anagrafici = sotto(m_testata, {"CessionarioCommittente", "DatiAnagrafici"});
        if (anagrafici && !figlio(anagrafici, "IdFiscaleIVA")
            && testo(anagrafici, "CodiceFiscale").isEmpty())
            aggiungi("00417", 0, "CessionarioCommittente",
                     u"Cessionario senza partita IVA né codice fiscale"_s);
    }

    /// A document the buyer issues (SoggettoEmittente CC) names no third party issuing for the
    /// seller (TerzoIntermediarioOSoggettoEmittente).
    void emittente()
    {
        if (testo(m_testata, "SoggettoEmittente") == u"CC"_s
            && figlio(m_testata, "TerzoIntermediarioOSoggettoEmittente"))
            aggiungi("emittente", 0, "TerzoIntermediarioOSoggettoEmittente",
                     u"Terzo intermediario indicato in un documento emesso dal cessionario "
                     "(soggetto emittente CC)"_s);
    }

    // Joins country and code, e.g. IdPaese "IT" and IdCodice "123" give "IT123". It is null when
    // IdFiscaleIVA is missing, which counts as no VAT number.
    static QString partitaIva(Nodo pSoggetto)
    {
        Nodo id = sotto(pSoggetto, {"DatiAnagrafici", "IdFiscaleIVA"});
        return id ? testo(id, "IdPaese") + testo(id, "IdCodice") : QString();
    }

    /// 00471-00473: the parties the document type allows.
    void tipoDocumento(Nodo pGenerali)
    {
        const QString tipo = testo(pGenerali, "TipoDocumento");
        Nodo cedente = figlio(m_testata, "CedentePrestatore");
        const QString ivaCedente = partitaIva(cedente);
        const QString ivaCessionario = partitaIva(figlio(m_testata, "CessionarioCommittente"));
        // These lists are built once per process and shared by every later call.
        static const QStringList tipiParteDiversa{u"TD01"_s, u"TD02"_s, u"TD03"_s, u"TD06"_s,
                                                  u"TD16"_s, u"TD17"_s, u"TD18"_s, u"TD19"_s,
                                                  u"TD20"_s, u"TD24"_s, u"TD25"_s, u"TD28"_s};
        static const QStringList tipiStessaParte{u"TD21"_s, u"TD27"_s};
        static const QStringList tipiCedenteEstero{u"TD17"_s, u"TD18"_s, u"TD19"_s, u"TD28"_s};
        // Rules 00471 and 00472 are decided only when both parties have a VAT number, compared as
        // country plus code.
        const bool entrambe = !ivaCedente.isEmpty() && !ivaCessionario.isEmpty();
        if (entrambe && tipiParteDiversa.contains(tipo) && ivaCedente == ivaCessionario)
            aggiungi(
                "00471", 0, "TipoDocumento",
                u"Tipo documento %1 con cedente e cessionario della stessa partita IVA %2"_s.arg(
                    tipo, ivaCedente));
        if (entrambe && tipiStessaParte.contains(tipo) && ivaCedente != ivaCessionario)
            aggiungi("00472", 0, "TipoDocumento",
                     u"Tipo documento %1 con cedente (%2) diverso dal cessionario (%3)"_s.arg(
                         tipo, ivaCedente, ivaCessionario));
        // paese is null when the seller has no IdFiscaleIVA, so 00473 cannot be raised then.
        const QString paese = testo(sotto(cedente, {"DatiAnagrafici", "IdFiscaleIVA"}), "IdPaese");
        if (tipiCedenteEstero.contains(tipo) && paese == u"IT"_s)
            aggiungi("00473", 0, "IdPaese",
                     u"Tipo documento %1 con cedente italiano (paese IT)"_s.arg(tipo));
    }

    /// 00425: the document number holds a digit.
    void numeroDocumento(Nodo pGenerali)
    {
        // An absent Numero is not checked. A Numero that is present but empty comes back as "",
        // holds no digit, and raises 00425.
        const QString numeroDoc = testo(pGenerali, "Numero");
        if (numeroDoc.isNull())
            return;
        for (QChar c : numeroDoc) {
            // Only the ASCII digits 0-9 count.
            if (c >= u'0' && c <= u'9')
                return;
        }
        aggiungi("00425", 0, "Numero",
                 u"Numero del documento %1 senza alcuna cifra"_s.arg(numeroDoc));
    }

    /// 00437: a discount or surcharge of the document has a percentage or an amount.
    void scontiDocumento(Nodo pGenerali)
    {
        // pGenerali may be null; figli then gives nothing to check.
        for (Nodo sconto : figli(pGenerali, "ScontoMaggiorazione")) {
            if (!figlio(sconto, "Percentuale") && !figlio(sconto, "Importo"))
                aggiungi("00437", 0, "ScontoMaggiorazione",
                         u"Sconto o maggiorazione del documento senza percentuale né importo"_s);
        }
    }

    /// 00400/00401 (nature only with a zero rate), 00438 (discounts with a percentage or an
    /// amount), 00423 (total price).
    void righe(Nodo pBeni)
    {
        for (Nodo linea : figli(pBeni, "DettaglioLinee")) {
            const int n = numeroLinea(linea);
            // On a line, 00400 is raised for a zero rate without nature and 00401 for a nature
            // with a non-zero rate.
            naturaConAliquota(linea, n, "00400", "00401", riga(n));
            for (Nodo sconto : figli(linea, "ScontoMaggiorazione")) {
                if (!figlio(sconto, "Percentuale") && !figlio(sconto, "Importo"))
                    aggiungi("00438", n, "ScontoMaggiorazione",
                             riga(n) + u"sconto o maggiorazione senza percentuale né importo"_s);
            }
            prezzoTotale(linea, n);
        }
    }

    /// A rate of zero wants a nature, any other rate none.
    void naturaConAliquota(Nodo pNodo, int pRiga, const char *codiceSenza, const char *codiceCon,
                           const QString &prefisso)
    {
        // A missing or unreadable rate decides nothing. Lines, contributions and summaries share
        // this check, each with its own codes, line number and message prefix.
        const std::optional<Decimale> aliquota = numero(pNodo, "AliquotaIVA");
        if (!aliquota)
            return;
        const QString natura = testo(pNodo, "Natura");
        // zero() looks only at the mantissa, so "0.00" counts as a zero rate.
        if (aliquota->zero() && natura.isEmpty())
            aggiungi(codiceSenza, pRiga, "Natura", prefisso + u"aliquota IVA zero senza natura"_s);
        if (!aliquota->zero() && !natura.isEmpty())
            aggiungi(
                codiceCon, pRiga, "Natura",
                prefisso
                    + u"natura %1 con aliquota IVA %2"_s.arg(natura, aliquotaTesto(*aliquota)));
    }

    /// 00423: the total price is the unit price, with its discounts and surcharges in order (an
    /// amount per unit, or a percentage of the price so far), times the quantity (1 when
    /// absent), within a cent.
    void prezzoTotale(Nodo pLinea, int pRiga)
    {
        const std::optional<Decimale> unitario = numero(pLinea, "PrezzoUnitario");
        const std::optional<Decimale> totale = numero(pLinea, "PrezzoTotale");
        if (!unitario || !totale)
            return;
        Decimale prezzo = *unitario;
        // Order matters: a percentage applies to the price as already changed. For example, unit
        // price 100 with a 10% discount gives (100*10).centesimi() = 10 and a price of 90; a
        // further discount of amount 5 gives 85; quantity 2 gives 170. A PrezzoTotale of 170.01
        // passes, while 170.02 raises 00423.
        for (Nodo sconto : figli(pLinea, "ScontoMaggiorazione")) {
            // Any Tipo other than MG is subtracted.
            const bool maggiorazione = testo(sconto, "Tipo") == u"MG"_s;
            Decimale variazione;
            // When both are given, Importo wins over Percentuale. When neither is given,
            // variazione stays a valid zero and the price is unchanged.
            if (const std::optional<Decimale> importo = numero(sconto, "Importo"))
                variazione = *importo;
            else if (const std::optional<Decimale> percentuale = numero(sconto, "Percentuale"))
                variazione = (prezzo * *percentuale).centesimi();
            prezzo = maggiorazione ? prezzo + variazione : prezzo - variazione;
        }
        const std::optional<Decimale> quantita = numero(pLinea, "Quantita");
        const Decimale calcolato = quantita ? prezzo * *quantita : prezzo;
        // entro also passes when the difference overflowed, so an amount too large for the
        // decimals raises nothing.
        if (!entro(calcolato, *totale, UnCentesimo))
            aggiungi(
                "00423", pRiga, "PrezzoTotale",
                riga(pRiga)
                    + u"prezzo unitario per quantità, con sconti e maggiorazioni, diverso "
                      "dal prezzo totale (%1 contro %2)"_s.arg(calcolato.testo(), totale->testo()));
    }

    /// 00413/00414 (nature only with a zero rate) for the pension fund contributions.
    void casse(Nodo pGenerali)
    {
        for (Nodo cassa : figli(pGenerali, "DatiCassaPrevidenziale"))
            naturaConAliquota(cassa, 0, "00413", "00414",
                              u"Cassa previdenziale %1: "_s.arg(testo(cassa, "TipoCassa")));
    }

    /// 00411 (a line subject to withholding wants the withholding data), 00415 (so does a
    /// contribution subject to it).
    void ritenuta(Nodo pGenerali, Nodo pBeni)
    {
        // A single DatiRitenuta in the document data satisfies both rules. Without it, at most one
        // 00411 and at most one 00415 are raised per body.
        if (figlio(pGenerali, "DatiRitenuta"))
            return;
        for (Nodo linea : figli(pBeni, "DettaglioLinee")) {
            if (testo(linea, "Ritenuta") == u"SI"_s) {
                const int n = numeroLinea(linea);
                aggiungi("00411", n, "DatiRitenuta",
                         riga(n)
                             + u"soggetta a ritenuta, ma il documento non ha i dati della "
                               "ritenuta"_s);
                // Only the first line subject to withholding is reported.
                break;
            }
        }
        for (Nodo cassa : figli(pGenerali, "DatiCassaPrevidenziale")) {
            if (testo(cassa, "Ritenuta") == u"SI"_s) {
                aggiungi("00415", 0, "DatiRitenuta",
                         u"Cassa previdenziale %1 soggetta a ritenuta, ma il documento non ha i "
                         "dati della ritenuta"_s.arg(testo(cassa, "TipoCassa")));
                break;
            }
        }
    }

    /// 00429/00430 (nature), 00420 (reverse charge and split payment), 00421 (tax), 00419 (a
    /// summary for every rate), 00422 (taxable amount per rate).
    void riepiloghi(Nodo pGenerali, Nodo pBeni)
    {
        // The lists are gathered once and passed to imponibile and aliquoteSenzaRiepilogo.
        const QList<Nodo> linee = figli(pBeni, "DettaglioLinee");
        const QList<Nodo> casseDoc = figli(pGenerali, "DatiCassaPrevidenziale");
        const QList<Nodo> riepiloghiDoc = figli(pBeni, "DatiRiepilogo");
        QList<Decimale> aliquoteRiepilogo;
        for (Nodo riepilogo : riepiloghiDoc) {
            const std::optional<Decimale> aliquota = numero(riepilogo, "AliquotaIVA");
            // A summary with no readable rate gets the prefix "Riepilogo IVA : ".
            const QString prefisso =
                u"Riepilogo IVA %1: "_s.arg(aliquota ? aliquotaTesto(*aliquota) : QString());
            naturaConAliquota(riepilogo, 0, "00429", "00430", prefisso);
            // startsWith covers every N6 subcode; EsigibilitaIVA S is the split payment the
            // message names.
            if (testo(riepilogo, "Natura").startsWith(u"N6"_s)
                && testo(riepilogo, "EsigibilitaIVA") == u"S"_s)
                aggiungi("00420", 0, "EsigibilitaIVA",
                         prefisso
                             + u"inversione contabile (natura %1) con scissione dei "
                               "pagamenti"_s.arg(testo(riepilogo, "Natura")));
            // A summary with no readable rate skips the tax and taxable checks and covers no rate
            // for 00419.
            if (!aliquota)
                continue;
            imposta(riepilogo, *aliquota, prefisso);
            // The taxable check runs once per distinct rate, since confronta makes 22 and 22.00
            // the same rate. It sums every summary with that rate, so a repeated rate gets at most
            // one 00422, worded with the first summary's prefix.
            if (!contiene(aliquoteRiepilogo, *aliquota)) {
                aliquoteRiepilogo += *aliquota;
                imponibile(*aliquota, linee, casseDoc, riepiloghiDoc, prefisso);
            }
        }
        aliquoteSenzaRiepilogo(linee, casseDoc, aliquoteRiepilogo);
    }

    static bool contiene(const QList<Decimale> &aliquote, const Decimale &a)
    {
        for (const Decimale &b : aliquote) {
            if (Decimale::confronta(a, b) == 0)
                return true;
        }
        return false;
    }

    // A node whose rate is absent or unreadable matches no rate.
    static bool stessaAliquota(Nodo pNodo, const Decimale &aliquota)
    {
        const std::optional<Decimale> a = numero(pNodo, "AliquotaIVA");
        return a && Decimale::confronta(*a, aliquota) == 0;
    }

    /// 00421: the tax is the taxable amount times the rate, rounded to the cent (halves up),
    /// within a cent.
    void imposta(Nodo pRiepilogo, const Decimale &aliquota, const QString &prefisso)
    {
        const std::optional<Decimale> base = numero(pRiepilogo, "ImponibileImporto");
        const std::optional<Decimale> scritta = numero(pRiepilogo, "Imposta");
        if (!base || !scritta)
            return;
        // The rate is a percentage, hence centesimi. For example, 100.50 at 22 gives 2211.00, then
        // 22.1100, rounded to 22.11. A written 22.12 passes and 22.13 raises 00421.
        const Decimale calcolata = (*base * aliquota).centesimi().arrotondato(2);
        if (!entro(calcolata, *scritta, UnCentesimo))
            aggiungi("00421", 0, "Imposta",
                     prefisso
                         + u"imposta diversa da imponibile per aliquota (%1 contro %2)"_s.arg(
                             calcolata.testo(), scritta->testo()));
    }

    /// 00422: for each rate, the taxable amounts of its summaries are the total prices of its
    /// lines, plus its pension fund contributions, plus the summaries' roundings, within a
    /// euro.
    void imponibile(const Decimale &aliquota, const QList<Nodo> &linee, const QList<Nodo> &casseDoc,
                    const QList<Nodo> &riepiloghiDoc, const QString &prefisso)
    {
        // Both sums start at a valid zero; a missing amount adds zero.
        Decimale calcolato, scritto;
        for (Nodo linea : linee) {
            if (stessaAliquota(linea, aliquota))
                calcolato = calcolato + numeroOZero(linea, "PrezzoTotale");
        }
        for (Nodo cassa : casseDoc) {
            if (stessaAliquota(cassa, aliquota))
                calcolato = calcolato + numeroOZero(cassa, "ImportoContributoCassa");
        }
        for (Nodo riepilogo : riepiloghiDoc) {
            if (!stessaAliquota(riepilogo, aliquota))
                continue;
            calcolato = calcolato + numeroOZero(riepilogo, "Arrotondamento");
            scritto = scritto + numeroOZero(riepilogo, "ImponibileImporto");
        }
        // For example, lines of 100 and 50 plus a contribution of 4 give 154. A summary of 154.90
        // passes; one of 156 is 2 off and raises 00422.
        if (!entro(calcolato, scritto, UnEuro))
            aggiungi("00422", 0, "ImponibileImporto",
                     prefisso
                         + u"imponibile diverso dalla somma di righe, casse previdenziali e "
                           "arrotondamenti con quell'aliquota (%1 contro %2)"_s.arg(
                               calcolato.testo(), scritto.testo()));
    }

    /// 00419: every rate of a line or a contribution has its summary.
    void aliquoteSenzaRiepilogo(const QList<Nodo> &linee, const QList<Nodo> &casseDoc,
                                const QList<Decimale> &aliquoteRiepilogo)
    {
        // Each uncovered rate is reported once, at the first line bearing it or else the first
        // contribution, since lines are checked first.
        QList<Decimale> segnalate;
        auto verifica = [&](Nodo pNodo, int pRiga, const QString &dove) {
            const std::optional<Decimale> a = numero(pNodo, "AliquotaIVA");
            if (!a || contiene(aliquoteRiepilogo, *a) || contiene(segnalate, *a))
                return;
            segnalate += *a;
            aggiungi("00419", pRiga, "DatiRiepilogo",
                     dove + u"aliquota IVA %1 senza riepilogo"_s.arg(aliquotaTesto(*a)));
        };
        for (Nodo linea : linee)
            verifica(linea, numeroLinea(linea), riga(numeroLinea(linea)));
        for (Nodo cassa : casseDoc)
            verifica(cassa, 0, u"Cassa previdenziale %1: "_s.arg(testo(cassa, "TipoCassa")));
    }

    // The root element; m_testata, its header, may be null.
    Nodo m_radice;
    Nodo m_testata;
    // Filled by aggiungi and returned by esegui.
    QList<ProblemaFatturaPA> m_problemi;
};

} // namespace

QList<ProblemaFatturaPA> controlliContenuto(xmlDocPtr pDoc)
{
    // xmlDocGetRootElement gives null for a document without a root element, which cannot be
    // walked at all.
    Nodo radice = xmlDocGetRootElement(pDoc);
    if (!radice)
        return {{u"schema"_s, 0, QString(), u"Documento senza elemento radice"_s}};
    // A fresh Controlli per call keeps problems from carrying over between documents.
    return Controlli(radice).esegui();
}

} // namespace controllo_fatturapa
