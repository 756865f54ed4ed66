/*
 * Writes the customer-side header blocks of one invoice. The registry, administrative and shipping
 * addresses are read from the header query or from the invoice selection. A dated registry text
 * may replace the customer. The administrative-separation option and the goods flag then decide
 * which address prints as customer and which as destination. Each address goes out as an
 * eight-field block through ScriviTesta, all raw addresses are written too, and a one-line
 * destination closes the group. CognomeNome splits a holder's name and is also used by the
 * co-holder group.
 */
#include "common/testiXml.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbText.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

/// One address of the invoice as the blocks print it.
struct Indirizzo
{
    QString ragSoc, ragSoc2, indirizzo, localita, cap, pr, stato, comune;

    /// The fields but the municipality, joined and trimmed, are empty.
    bool vuoto() const
    {
        // Leaving the municipality out means an address with only that field set still counts as
        // empty, which drives T_MancaSped and the placeholder text for a missing destination.
        return vb::Trim(ragSoc + ragSoc2 + indirizzo + localita + cap + pr + stato).isEmpty();
    }
};

/// The names of one address block in the order they are written: name, second name line,
/// street, postcode, locality, province, state, municipality.
using NomiBlocco = std::array<const char16_t *, 8>;

// The postcode name stands before the locality name, unlike the field order of Indirizzo;
// scriviBlocco puts the values in this order.
constexpr NomiBlocco BloccoCliente = {u"T_CliRagSoc", u"T_RagSoc2", u"T_Indir", u"T_CAP",
                                      u"T_Localita",  u"T_Pr",      u"T_Stato", u"T_Comune"};
constexpr NomiBlocco BloccoDestinazione = {u"T_SpedRagSoc", u"T_SpedRagSoc2",  u"T_SpedIndir",
                                           u"T_SpedCAP",    u"T_SpedLocalita", u"T_SpedPr",
                                           u"T_SpedStato",  u"T_SpedComune"};
constexpr NomiBlocco BloccoAnagrafica = {u"T_CliCliRagSoc", u"T_CliRagSoc2",  u"T_CliIndir",
                                         u"T_CliCAP",       u"T_CliLocalita", u"T_CliPr",
                                         u"T_CliStato",     u"T_CliComune"};
constexpr NomiBlocco BloccoAmministrativo = {u"T_AmmCliRagSoc", u"T_AmmRagSoc2",  u"T_AmmIndir",
                                             u"T_AmmCAP",       u"T_AmmLocalita", u"T_AmmPr",
                                             u"T_AmmStato",     u"T_AmmComune"};
constexpr NomiBlocco BloccoSpedizione = {u"T_FSpedCliRagSoc", u"T_FSpedRagSoc2",  u"T_FSpedIndir",
                                         u"T_FSpedCAP",       u"T_FSpedLocalita", u"T_FSpedPr",
                                         u"T_FSpedStato",     u"T_FSpedComune"};

/// The pieces of the historical registry text: name, description, second name line, street,
/// postcode, locality, province, state, and the rest (the municipality). A missing separator
/// leaves its piece empty and the text as it is.
std::array<QString, 9> pezziStorico(const QString &storico)
{
    static const QString Separatore = u"ç§^#"_s;
    std::array<QString, 9> pezzi;
    QString resto = storico;
    // Each round cuts the text at the next separator, so piece i is the text between the i-th and
    // the (i+1)-th separator. Once a separator is missing, the remainder never changes, so every
    // later piece stays empty too. For example, "X", separator, "Y" gives piece 0 = "X", pieces 1
    // to 7 empty, and the rest "Y".
    for (int i = 0; i < 8; ++i) {
        const qsizetype pos = resto.indexOf(Separatore, 0, Qt::CaseInsensitive);
        if (pos < 0)
            continue;
        pezzi[i] = resto.left(pos);
        resto = resto.mid(pos + Separatore.size());
    }
    pezzi[8] = resto;
    return pezzi;
}

} // namespace

void Zorna::ElabTestaCliente()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto testa = [&](const QString &campo) { return valoreTestata(campo).toText(); };
    const auto selezione = [&](const QString &campo) { return valoreSelezione(campo).toText(); };
    const auto scrivi = [&](const QString &nome, const QString &valore) {
        ScriviTesta(nome, 8, valore);
    };
    const auto scriviBlocco = [&](const NomiBlocco &nomi, const Indirizzo &i) {
        // Values are listed in the block's name order (postcode before locality) so that index k
        // of both arrays refers to the same field.
        const QString valori[] = {i.ragSoc,   i.ragSoc2, i.indirizzo, i.cap,
                                  i.localita, i.pr,      i.stato,     i.comune};
        for (std::size_t k = 0; k < nomi.size(); ++k)
            scrivi(QString::fromUtf16(nomi[k]), valori[k]);
    };
    // An address row of the header query (PianoConti, IndSped, Ammistr).
    const auto daTabella = [&](const QString &tabella) {
        const auto c = [&](const char16_t *campo) {
            return testa(tabella + u'.' + QString::fromUtf16(campo));
        };
        // Aggregate order follows the struct, with locality before postcode, not the block order.
        return Indirizzo{c(u"RagSoc"), c(u"RagSoc2"), c(u"Indirizzo"), c(u"Localita"),
                         c(u"CAP"),    c(u"Pr"),      c(u"Stato"),     c(u"Comune")};
    };

    // The customer code is written as group, ledger and account joined by dashes, for example
    // "1-2-3".
    scrivi(u"T_CodCli"_s, selezione(u"GruppoCli"_s) + u'-' + selezione(u"MastroCli"_s) + u'-'
                              + selezione(u"ContoCli"_s));

    Indirizzo anagrafica = daTabella(u"PianoConti"_s);
    // A registry row without a company name prints its description instead, and that description
    // also appears in the raw registry block written later.
    if (anagrafica.ragSoc.isEmpty())
        anagrafica.ragSoc = testa(u"PianoConti.Descrizione"_s);
    const Indirizzo amministrativo = daTabella(u"Ammistr"_s);
    Indirizzo spedizione;
    // With no shipping-address code, the shipping address is the text typed on the invoice, which
    // has no municipality. Otherwise it is the IndSped row of the header query.
    if (selezione(u"IndSped"_s).isEmpty()) {
        spedizione = {selezione(u"RagSoc"_s),        selezione(u"RagSoc2"_s),
                      selezione(u"IndirizzoSped"_s), selezione(u"LocalitaSped"_s),
                      selezione(u"CAPSped"_s),       selezione(u"PrSped"_s),
                      selezione(u"StatoSped"_s),     QString()};
    } else {
        spedizione = daTabella(u"IndSped"_s);
    }

    // The customer as the registry stood at the invoice's date, when it changed since.
    Indirizzo cliente = anagrafica;
    const QString storico = testa(u"AnagStorico"_s);
    if (!storico.isEmpty()) {
        const std::array<QString, 9> p = pezziStorico(storico);
        // Pieces are rearranged to the struct order: the name falls back to the description, and
        // piece 5 (locality) goes before piece 4 (postcode).
        cliente = {p[0].isEmpty() ? p[1] : p[0], p[2], p[3], p[5], p[4], p[6], p[7], p[8]};
    }
    Indirizzo destinazione;

    // The administrative address stands for the customer, or for the destination when the
    // option keeps it apart ("U", "B", "S", also "" or "UB") on an invoice without goods.
    const QString indAmm = selezione(u"IndAmm"_s);
    const bool accompagnatoria = uguale(selezione(u"FattAccomp"_s), u"S"_s);
    const bool separato = u"UBS"_s.contains(msIndAmmSep.toUpper());
    // For example, with option "B", no administrative code and an invoice without goods, neither
    // branch below applies. The destination stays empty and T_MancaSped becomes "S".
    if (!indAmm.isEmpty()) {
        if (!separato || accompagnatoria)
            cliente = amministrativo;
        else
            destinazione = amministrativo;
    } else if (uguale(msIndAmmSep, u"U"_s) && !accompagnatoria) {
        destinazione = cliente;
    }
    // This runs after the choices above and overrides any destination they set: a non-separate
    // option, option "S" without an administrative code, or an invoice with goods always shows the
    // shipping address.
    if (!separato || (indAmm.isEmpty() && uguale(msIndAmmSep, u"S"_s)) || accompagnatoria)
        destinazione = spedizione;

    // The flag is taken before the placeholder text below can fill an empty destination.
    scrivi(u"T_MancaSped"_s, destinazione.vuoto() ? u"S"_s : u"N"_s);

    if (accompagnatoria || mbIndSpedInv) {
        // The swap is the else branch, so it happens only when no placeholder was put in: the
        // destination is not empty, or mbIndSpedNoStesso is set.
        if (!mbIndSpedNoStesso && destinazione.vuoto())
            destinazione.ragSoc = msStessoDest;
        else if (uguale(testa(u"IndSped.IndPrincFatt"_s), u"S"_s))
            std::swap(cliente, destinazione);
    }
    scriviBlocco(BloccoCliente, cliente);
    scriviBlocco(BloccoDestinazione, destinazione);

    scrivi(u"T_StatoGiurid"_s, testa(u"PianoConti.StatoGiurid"_s));
    const auto [cognome, nome] =
        CognomeNome([&](const QString &campo) { return testa(u"PianoConti."_s + campo); });
    scrivi(u"T_Cognome"_s, cognome);
    scrivi(u"T_Nome"_s, nome);

    // These three blocks hold the addresses as read, whatever was chosen for customer and
    // destination above.
    scriviBlocco(BloccoAnagrafica, anagrafica);
    scriviBlocco(BloccoAmministrativo, amministrativo);
    scriviBlocco(BloccoSpedizione, spedizione);

    // The destination on one line: each further field that is not blank after one blank.
    QString completo;
    // A destination holding only the placeholder text gives an empty one-line field.
    if (!uguale(destinazione.ragSoc, msStessoDest)) {
        completo = destinazione.ragSoc;
        // The locality comes before the postcode here. For a name "N", street "S" and locality "L"
        // with the rest blank, the line is "N S L".
        for (const QString &campo :
             {destinazione.ragSoc2, destinazione.indirizzo, destinazione.localita, destinazione.cap,
              destinazione.pr, destinazione.stato, destinazione.comune}) {
            if (!u.Vuoto(Variant(campo), TipoValore::Testo))
                completo += u' ' + campo;
        }
    }
    scrivi(u"T_SpedCompleto"_s, completo);
}

// Returns the Cognome and Nome fields when both are set. Otherwise it returns an empty pair unless
// the legal form is "F", in which case the pair comes from the company-name fields. The campo
// callback chooses the source table, which lets the customer header and each co-holder row share
// this code.
std::pair<QString, QString> Zorna::CognomeNome(const std::function<QString(const QString &)> &campo)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto vuoto = [&u](const QString &testo) {
        return u.Vuoto(Variant(testo), TipoValore::Testo);
    };
    const QString cognome = campo(u"Cognome"_s);
    const QString nome = campo(u"Nome"_s);
    if (!vuoto(cognome) && !vuoto(nome))
        return {cognome, nome};
    if (!uguale(campo(u"StatoGiurid"_s), u"F"_s))
        return {};

    const QString ragSoc = campo(u"RagSoc"_s);
    const QString ragSoc2 = campo(u"RagSoc2"_s);
    const QString intero =
        vb::Trim((vuoto(ragSoc) ? campo(u"Descrizione"_s) : ragSoc) + u' ' + ragSoc2);
    // When either name line is empty, or the joined text contains "_" or "-", DividiCodice splits
    // the whole text. Otherwise the two lines are taken as surname and name as they stand.
    if (vuoto(ragSoc) || vuoto(ragSoc2) || intero.contains(u'_') || intero.contains(u'-')) {
        QString prima, seconda;
        DividiCodice(intero, prima, seconda, false, true);
        return {prima, seconda};
    }
    return {ragSoc, ragSoc2};
}
