/*
 * Writes the buyer block of the invoice XML, or the seller block when the invoice is a
 * self-invoice: DatiAnagrafici with the tax identifiers and the name, then the Sede address, then,
 * on request, the permanent establishment and the fiscal representative. The buyer's data are read
 * from the header recordset under msRsTestata. The rows for the two special addresses come from
 * the IndSped table through PrepSqlIndSpedFE and are kept for the run. Every ApriGruppoXml is
 * matched by a ChiudiGruppoXml in reverse order, so groups must stay nested when steps are
 * changed. Missing required fields go to msCampiMancanti, and notes go to msSegnalazioni.
 */
#include "common/ivaPerCassa.h"
#include "common/statiHub.h"
#include "common/testiXml.h"
#include "einvoice/EtichetteCampi_p.h"
#include "einvoice/ScaFat.h"
#include "invoice_base/MemoriaRun.h"
#include "runtime/VbText.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A special address row of the customer, as the buyer block writes it.
struct IndirizzoSpeciale
{
    // Each field is filled from one column of a special address row: indirizzo from column 1
    // through ragSoc2 from column 8 of ColonneIndirizzo.
    QString indirizzo, cap, comune, pr, stato, noteSped, ragSoc, ragSoc2;
};

/// The columns of a special address row kept for the run: its code, then the address.
constexpr std::array<const char16_t *, 9> ColonneIndirizzo = {
    u"IndSped", u"Indirizzo", u"CAP",    u"Comune", u"Pr",
    u"Stato",   u"NoteSped",  u"RagSoc", u"RagSoc2"};

// QStringList::value returns an empty string for a missing index, so a short row gives empty
// fields instead of failing.
IndirizzoSpeciale indirizzo(const QStringList &riga)
{
    return {riga.value(1), riga.value(2), riga.value(3), riga.value(4),
            riga.value(5), riga.value(6), riga.value(7), riga.value(8)};
}

/// Closes a recordset of the engine's holder however the block ends.
class ChiusuraRs final
{
public:
    // The key is the one returned by GestRecordset::Apri; the destructor closes that key when the
    // reading lambda returns or throws.
    ChiusuraRs(GestRecordset &rs, QString chiave)
        : m_rs(rs)
        , m_chiave(std::move(chiave))
    {}
    ~ChiusuraRs() { m_rs.Chiudi(m_chiave); }
    // Copying is deleted because two copies would close the same key twice.
    ChiusuraRs(const ChiusuraRs &) = delete;
    ChiusuraRs &operator=(const ChiusuraRs &) = delete;

private:
    GestRecordset &m_rs;
    QString m_chiave;
};

} // namespace

// Selects the customer's IndSped rows whose code is FPO or FPR, matching on Gruppo, Mastro and
// Conto from the selection. Every value goes through ValoreSql as text, so it is quoted in the
// statement and not spliced in raw.
void ScaFat::PrepSqlIndSpedFE(QString &psSql) const
{
    const UtilGenerali &u = UtilGenerali::istanza();
    psSql = u"SELECT IndSped.* From IndSped"_s + u" Where IndSped.Gruppo =  "_s
            + u.ValoreSql(valoreSelezione(u"GruppoCli"_s), TipoValore::Testo)
            + u" And IndSped.Mastro =  "_s
            + u.ValoreSql(valoreSelezione(u"MastroCli"_s), TipoValore::Testo)
            + u" And IndSped.Conto =  "_s
            + u.ValoreSql(valoreSelezione(u"ContoCli"_s), TipoValore::Testo)
            + u" And (IndSped.IndSped = "_s + u.ValoreSql(Variant(u"FPO"_s), TipoValore::Testo)
            + u" OR IndSped.IndSped = "_s + u.ValoreSql(Variant(u"FPR"_s), TipoValore::Testo)
            + u')';
}

void ScaFat::CessionarioCommittente(qint16 piLungIPA)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto testa = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    const auto vuoto = [&u](const QString &testo) {
        return u.Vuoto(Variant(testo), TipoValore::Testo);
    };

    // In a self-invoice the customer is the seller, so the same data are written under
    // CedentePrestatore. The four descriptions label this block's fields in the missing-field and
    // warning texts.
    const QString tag = mbAutofattura ? u"CedentePrestatore"_s : u"CessionarioCommittente"_s;
    const QString descA = u'(' + tag + u')';
    const QString descB = u'(' + tag + u" - Sede)"_s;
    const QString descC = u'(' + tag + u" - Organiz)"_s;
    const QString descD = u'(' + tag + u" - RappresentanteFiscale)"_s;

    ApriGruppoXml(tag);
    ApriGruppoXml(u"DatiAnagrafici"_s);

    // Name and address: from the historical registry text when the invoice has one.
    QString ragSoc, descrizione, ragSoc2, via, cap, localita, provincia, comune;
    // When a historical registry text is present, the name and address are taken from it instead
    // of the live PianoConti columns.
    const QString storico = testa(u"AnagStorico"_s);
    if (storico.isEmpty()) {
        ragSoc = testa(u"PianoConti.RagSoc"_s);
        descrizione = testa(u"PianoConti.Descrizione"_s);
        ragSoc2 = testa(u"PianoConti.RagSoc2"_s);
        via = testa(u"PianoConti.Indirizzo"_s);
        localita = testa(u"PianoConti.Localita"_s);
        cap = testa(u"PianoConti.CAP"_s);
        provincia = testa(u"PianoConti.Pr"_s);
        comune = TestoPrimaParentesi(testa(u"PianoConti.Comune"_s));
    } else {
        static const QString Separatore = u"ç§^#"_s;
        QString stato; // read and not used: the country is the customer's
        QString *valori[] = {&ragSoc, &descrizione, &ragSoc2,   &via,
                             &cap,    &localita,    &provincia, &stato};
        QString resto = storico;
        // The fields are cut from the front, one per separator, in the order of valori. If fewer
        // than eight separators occur, the later fields stay empty and the loop stops. Whatever
        // text follows the last separator found becomes the comune.
        for (QString *valore : valori) {
            const qsizetype pos = resto.indexOf(Separatore);
            if (pos < 0)
                break;
            *valore = resto.left(pos);
            resto = resto.mid(pos + Separatore.size());
        }
        comune = resto.isEmpty() ? TestoPrimaParentesi(testa(u"PianoConti.Comune"_s)) : resto;
    }

    const bool italiano = uguale(msIsoCliente, u"IT"_s);
    const QString partIva = testa(u"PianoConti.PartIva"_s);
    const QString codFisc = testa(u"PianoConti.CodFisc"_s);
    // Foreign customers always get IdFiscaleIVA. An Italian customer gets it only when
    // CodFiscaleEnte returns false for the VAT number.
    const bool conIdFiscale = !italiano || !CodFiscaleEnte(Variant(partIva), msIsoCliente);
    if (conIdFiscale) {
        ApriGruppoXml(u"IdFiscaleIVA"_s);
        ScriviCampoXml(msIsoCliente, u"IdPaese"_s, 1, descA, 0, 0, true);
        // For a foreign customer without a VAT number, the tax code is written as IdCodice.
        ScriviCampoXml(!italiano && vuoto(partIva) ? codFisc : partIva, u"IdCodice"_s, 1, descA, 0,
                       0, true);
        ChiudiGruppoXml(u"IdFiscaleIVA"_s);
    } else if (mbAutofattura) {
        // The seller's block cannot go without its VAT identifier.
        msCampiMancanti += u"\r\n"_s + voceCampoUtente(u"IdFiscaleIVA", descA, mbAutofattura);
    }
    // CodiceFiscale is written when IdFiscaleIVA was left out, or for an Italian customer who has
    // a tax code.
    if (!conIdFiscale || (italiano && !vuoto(codFisc)))
        ScriviCampoXml(codFisc, u"CodiceFiscale"_s, 1, descA, 16, 11, true);

    ApriGruppoXml(u"Anagrafica"_s);
    const QString titolo = testa(u"PianoConti.FETitolo"_s);
    const bool titoloNo = uguale(titolo, u"NO"_s);
    // A title of NO switches off both the person form, Nome and Cognome, and the Titolo field.
    if (uguale(testa(u"PianoConti.StatoGiurid"_s), u"F"_s) && !titoloNo) {
        QString cognome = testa(u"PianoConti.Cognome"_s);
        QString nome = testa(u"PianoConti.Nome"_s);
        // If either part is missing, both are taken by splitting the description, so a half-filled
        // registry does not mix sources.
        if (vuoto(cognome) || vuoto(nome))
            DividiCodice(descrizione, cognome, nome, false, true);
        ScriviCampoXml(nome, u"Nome"_s, 1, descA, 60);
        ScriviCampoXml(cognome, u"Cognome"_s, 1, descA, 60);
    } else {
        // Example: ragSoc "Rossi Srl" and ragSoc2 empty give "Rossi Srl", because RTrim drops the
        // joining space. An empty ragSoc falls back to the description.
        ScriviCampoXml(vuoto(ragSoc) ? descrizione : vb::RTrim(ragSoc + u' ' + ragSoc2),
                       u"Denominazione"_s, 1, descA, 80);
    }
    if (!titoloNo)
        ScriviCampoXml(titolo, u"Titolo"_s, 0, descA, 10, 2);
    ScriviCampoXml(testa(u"PianoConti.FECodEori"_s), u"CodEORI"_s, 0, descA, 17, 13, true);
    ChiudiGruppoXml(u"Anagrafica"_s);
    if (mbAutofattura) {
        const QString ricl4 = testa(u"PianoConti.Ricl4"_s);
        // Ricl4 is used only when it is a four-character code starting with RF. For example,
        // "RF01" is kept, while "RF1" or "AB01" gives RF18.
        const bool regime = ricl4.size() == 4 && ricl4.startsWith(u"RF"_s, Qt::CaseInsensitive);
        ScriviCampoXml(regime ? ricl4 : u"RF18"_s, u"RegimeFiscale"_s, 1, QString(), 0, 0, true);
    }
    ChiudiGruppoXml(u"DatiAnagrafici"_s);

    // The registered address: the invoice's administrative address when it has one.
    QString nazione = msIsoCliente;
    // The administrative address overrides the registry address only when mbIndAmmSede is on and
    // the selection names an IndAmm. Its country falls back to IT when it has no ISO code.
    if (mbIndAmmSede && !valoreSelezione(u"IndAmm"_s).toText().isEmpty()) {
        via = testa(u"Ammistr.Indirizzo"_s);
        localita = testa(u"Ammistr.Localita"_s);
        cap = testa(u"Ammistr.CAP"_s);
        comune = TestoPrimaParentesi(testa(u"Ammistr.Comune"_s));
        provincia = testa(u"Ammistr.Pr"_s);
        nazione = testa(u"AmmStati.Iso"_s);
        if (nazione.isEmpty())
            nazione = u"IT"_s;
    }
    // With S, the locality is appended directly to the street, with no space added.
    if (uguale(msUnireIndELoc, u"S"_s)) {
        via += localita;
    } else if (msUnireIndELoc.size() == 1 && !uguale(msUnireIndELoc, u"N"_s)
               && via.endsWith(msUnireIndELoc)) {
        // A one-character marker at the end of the street asks for the locality in its place;
        // an empty marker asks nothing.
        via = via.left(via.size() - 1) + localita;
    }
    // A foreign country, or province 99 or EE, counts as abroad. Such an address gets CAP 00000
    // and is written with no province.
    const bool estero =
        !uguale(nazione, u"IT"_s) || uguale(provincia, u"99"_s) || uguale(provincia, u"EE"_s);
    if (estero)
        cap = u"00000"_s;
    if (comune.isEmpty() && mbLocalComune)
        comune = localita;
    ScriviIndirizzoXml(u"Sede"_s, via, cap, comune, estero ? QString() : provincia, nazione, descB);

    // The special addresses are written only when piLungIPA is 7.
    if (piLungIPA == 7)
        IndirizziSpecialiXml(descC, descD);

    ChiudiGruppoXml(tag);
}

// Both descriptions label the special-address fields in messages; they are passed in so they match
// the caller's block tag.
void ScaFat::IndirizziSpecialiXml(const QString &psDescOrganiz, const QString &psDescRappr)
{
    // The schema admits one permanent establishment, then one fiscal representative: the first
    // row of each code is written in that order, further rows are noted and left out.
    QString sql;
    PrepSqlIndSpedFE(sql);
    // The rows are kept for the run by the query's text, which holds the customer's key.
    const QList<QStringList> righe = rispostaRun(&MemoriaRun::righeTesto, sql, [&] {
        GestRecordset &rs = mgRecordset();
        const QString chiave = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false,
                                       GestRecordset::TipoSnapshot);
        ChiusuraRs chiusura(rs, chiave);
        QList<QStringList> lette;
        // An empty recordset is checked before moving through it, so a customer with no rows
        // yields an empty list.
        if (!rs.Vuoto(chiave)) {
            for (; !rs.FineRecord(chiave); rs.Successivo(chiave)) {
                QStringList riga;
                for (const char16_t *colonna : ColonneIndirizzo)
                    riga.append(rs.Valore(chiave, QString::fromUtf16(colonna)).toText());
                lette.append(riga);
            }
        }
        return lette;
    });
    std::optional<IndirizzoSpeciale> organizzazione, rappresentante;
    for (const QStringList &riga : righe) {
        const bool fpo = uguale(riga.value(0), u"FPO"_s);
        // In a self-invoice only FPO rows are used, so no RappresentanteFiscale is written there.
        if (!fpo && mbAutofattura)
            continue;
        std::optional<IndirizzoSpeciale> &posto = fpo ? organizzazione : rappresentante;
        if (posto) {
            msSegnalazioni += u"\r\n"_s
                              + (fpo ? u"StabileOrganizzazione "_s + psDescOrganiz
                                     : u"RappresentanteFiscale "_s + psDescRappr)
                              + u" indirizzo in più non scritto"_s;
            continue;
        }
        posto = indirizzo(riga);
    }

    if (organizzazione) {
        const IndirizzoSpeciale &o = *organizzazione;
        // Only the establishment's comune goes through TestoPrimaParentesi. Its country goes
        // through isoStato, as does the representative's.
        ScriviIndirizzoXml(u"StabileOrganizzazione"_s, o.indirizzo, o.cap,
                           TestoPrimaParentesi(o.comune), o.pr, isoStato(o.stato), psDescOrganiz);
    }
    if (rappresentante) {
        const IndirizzoSpeciale &r = *rappresentante;
        ApriGruppoXml(u"RappresentanteFiscale"_s);
        ApriGruppoXml(u"IdFiscaleIVA"_s);
        ScriviCampoXml(isoStato(r.stato), u"IdPaese"_s, 1, psDescRappr, 2, 0, true);
        // The representative's VAT code is read from the NoteSped column of its row.
        ScriviCampoXml(r.noteSped, u"IdCodice"_s, 1, psDescRappr, 28, 0, true);
        ChiudiGruppoXml(u"IdFiscaleIVA"_s);
        // When ragSoc2 is empty, the representative is a company under Denominazione. Otherwise
        // ragSoc2 is written as Nome and ragSoc as Cognome.
        if (UtilGenerali::istanza().Vuoto(Variant(r.ragSoc2), TipoValore::Testo)) {
            ScriviCampoXml(r.ragSoc, u"Denominazione"_s, 1, psDescRappr, 80);
        } else {
            ScriviCampoXml(r.ragSoc2, u"Nome"_s, 1, psDescRappr, 60);
            ScriviCampoXml(r.ragSoc, u"Cognome"_s, 1, psDescRappr, 60);
        }
        ChiudiGruppoXml(u"RappresentanteFiscale"_s);
    }
}
