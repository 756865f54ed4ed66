/*
 * Fills the co-holder part of the invoice header. First, up to twenty numbered slots are cleared
 * on every copy. They are then filled from the co-holder group of the customer's registry row,
 * each with a share and its part of the footer's invoice total. The customer takes slot 0 and
 * whatever remains. CointStrCompDati then expands a listing template once per holder, customer
 * first, by reading back through CampiTesta the values written here, so it has to run after the
 * slots are filled. Problems are queued on the run's list only when miCopia is at most 1.
 */
#include "common/iva.h"
#include "core/StatoProgramma.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_print/Zorna.h"
#include "suite/db/ChiusuraRecordset.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/CollVett.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MaxCointestatari = 20;
// These markers enclose the part of the listing template that is repeated for each holder; they
// are matched case-insensitively.
const QString RigIni = u"§RigIni§"_s;
const QString RigFin = u"§RigFin§"_s;

// For example, indicizzato(u"T_CointPerc", 3) gives "T_CointPerc3".
QString indicizzato(const char16_t *base, int k)
{
    return QString::fromUtf16(base) + QString::number(k);
}

/// The text families of a co-holder slot, written "" before the group is read.
constexpr const char16_t *FamiglieTesto[] = {
    u"T_CointRagSoc",   u"T_CointPIva", u"T_CointCodFisc",    u"T_CointIndir",
    u"T_CointLocalita", u"T_CointCAP",  u"T_CointPr",         u"T_CointStato",
    u"T_CointCognome",  u"T_CointNome", u"T_CointStatoGiurid"};

} // namespace

void Zorna::ElabTestaCointestatari()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    CollVett &campi = CampiTesta();
    const auto vuoto = [&u](const QString &testo) {
        return u.Vuoto(Variant(testo), TipoValore::Testo);
    };
    // The entries of the invoice go to the run's list once, with its first copy.
    const auto segnala = [&](const QString &testo) {
        if (miCopia <= 1)
            AccodaErrore(0, u"Fattura rif. n° "_s + valoreSelezione(u"NumRif"_s).toText() + u": "_s
                                + testo);
    };

    // Every slot, the legal form included, is written on every copy: an invoice with fewer
    // co-holders shows none of an earlier invoice's.
    ScriviTesta(u"T_CointDescr"_s, 8, QString());
    ScriviTesta(u"T_CointDetStr"_s, 8, QString());
    for (int k = 1; k <= MaxCointestatari; ++k) {
        for (const char16_t *famiglia : FamiglieTesto)
            ScriviTesta(indicizzato(famiglia, k), 8, QString());
        // Numeric slots use kind 5 and the type and count use kind 2, the same kinds used to read
        // them back further down.
        ScriviTesta(indicizzato(u"T_CointPerc", k), 5, Variant(qint16(0)));
        ScriviTesta(indicizzato(u"T_CointImporto", k), 5, Variant(qint16(0)));
    }
    ScriviTesta(u"T_CointTipo"_s, 2, Variant(qint16(0)));
    ScriviTesta(u"T_CointNum"_s, 2, Variant(qint16(0)));
    ScriviTesta(u"T_CointPerc0"_s, 5, Variant(qint16(0)));
    ScriviTesta(u"T_CointImporto0"_s, 5, Variant(qint16(0)));

    const QString gruppo = valoreTestata(u"PianoConti.Cointest"_s).toText();
    // With no group, the type and count stay 0, so the listing field stays empty.
    if (vuoto(gruppo))
        return;
    const QString chiave =
        rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sqlCointestatari(gruppo, true), false,
                GestRecordset::TipoSnapshot);
    ChiusuraRecordset chiusura(rs, chiave);
    // A group with no rows also leaves every slot cleared and the count 0.
    if (rs.Vuoto(chiave))
        return;

    const auto campo = [&](const QString &nome) { return rs.Valore(chiave, nome).toText(); };
    // Type 1 marks a group with rows; it becomes 2 once any holder has a share other than 0.
    ScriviTesta(u"T_CointTipo"_s, 2, Variant(qint16(1)));
    ScriviTesta(u"T_CointDescr"_s, 8, campo(u"PdcCointTest.Descrizione"_s));
    int n = 0;
    int zeri = 0;
    double somma = 0;
    while (!rs.FineRecord(chiave)) {
        ++n;
        const QString ragSoc = campo(u"PianoConti.RagSoc"_s);
        ScriviTesta(indicizzato(u"T_CointRagSoc", n), 8,
                    vuoto(ragSoc) ? campo(u"PianoConti.Descrizione"_s) : ragSoc);
        ScriviTesta(indicizzato(u"T_CointStatoGiurid", n), 8, campo(u"PianoConti.StatoGiurid"_s));
        const auto [cognome, nome] =
            CognomeNome([&](const QString &c) { return campo(u"PianoConti."_s + c); });
        ScriviTesta(indicizzato(u"T_CointCognome", n), 8, cognome);
        ScriviTesta(indicizzato(u"T_CointNome", n), 8, nome);
        const QString partIva = campo(u"PianoConti.PartIva"_s);
        const QString codFisc = campo(u"PianoConti.CodFisc"_s);
        ScriviTesta(indicizzato(u"T_CointPIva", n), 8, partIva);
        // The tax code falls back to the VAT number, as it does for the customer in
        // CointStrCompDati.
        ScriviTesta(indicizzato(u"T_CointCodFisc", n), 8, vuoto(codFisc) ? partIva : codFisc);
        ScriviTesta(indicizzato(u"T_CointIndir", n), 8, campo(u"PianoConti.Indirizzo"_s));
        ScriviTesta(indicizzato(u"T_CointLocalita", n), 8, campo(u"PianoConti.Localita"_s));
        ScriviTesta(indicizzato(u"T_CointCAP", n), 8, campo(u"PianoConti.CAP"_s));
        ScriviTesta(indicizzato(u"T_CointPr", n), 8, campo(u"PianoConti.Pr"_s));
        ScriviTesta(indicizzato(u"T_CointStato", n), 8, campo(u"PianoConti.Stato"_s));

        // A share not set counts as 0, shared equally, and is reported.
        Variant perc = rs.ValoreGrezzo(chiave, u"PdcCointDett.Perc"_s);
        if (perc.isNull()) {
            segnala(u"il cointestatario "_s + campo(u"PdcCointDett.Gruppo"_s) + u'-'
                    + campo(u"PdcCointDett.Mastro"_s) + u'-' + campo(u"PdcCointDett.Conto"_s)
                    + u" non ha la percentuale, considerata 0"_s);
            perc = Variant(0.0);
        }
        ScriviTesta(indicizzato(u"T_CointPerc", n), 5, perc);
        if (perc.toDouble() == 0) {
            ++zeri;
        } else {
            somma += perc.toDouble();
            ScriviTesta(u"T_CointTipo"_s, 2, Variant(qint16(2)));
        }

        rs.Successivo(chiave);
        // The check comes after the cursor moves, so FineRecord shows whether more rows follow the
        // twentieth; n never goes above MaxCointestatari.
        if (n == MaxCointestatari) {
            if (!rs.FineRecord(chiave))
                segnala(u"ha più di "_s + QString::number(MaxCointestatari)
                        + u" cointestatari: le quote degli altri vanno al cliente"_s);
            break;
        }
    }
    // The sum is checked before the holders without a share receive their quota, so it covers only
    // the shares that were set.
    if (ConfrontaValori(Variant(somma), Variant(100), -8) > 0)
        segnala(u"le percentuali dei cointestatari superano 100"_s);

    // The count includes the customer, so it is one more than the number of co-holders, and
    // CointStrCompDati expands that many blocks.
    ScriviTesta(u"T_CointNum"_s, 2, Variant(qint16(n + 1)));
    // The share no co-holder was given goes in equal parts to the customer and to the
    // co-holders without a share.
    const double quota = (100 - somma) / (zeri + 1);
    const Currency totale = mgCalcPiede().odTotFattura;
    const int decimali = Programma().DecimaliAzienda;
    double ripartito = 0;
    for (int k = 1; k <= n; ++k) {
        const QString nomePerc = indicizzato(u"T_CointPerc", k);
        // The share is read back from what was written, so every holder whose share is 0 gets the
        // quota. Each quota is added to somma, which leaves the customer's part (100 - somma)
        // equal to the quota when the set shares stay within 100.
        if (campi.LeggiVar(nomePerc, 5, true).toDouble() == 0) {
            ScriviTesta(nomePerc, 5, quota);
            somma += quota;
        }
        const double perc = campi.LeggiVar(nomePerc, 5, true).toDouble();
        const QString nomeImporto = indicizzato(u"T_CointImporto", k);
        // The part is perc percent of the footer total, rounded by Arrotonda with the company's
        // decimal count; a 23.33 % share of 1000 comes to about 233.33.
        ScriviTesta(nomeImporto, 5,
                    u.Arrotonda(perc * totale.toDouble() / 100, u"A"_s, 1, -decimali));
        // The stored, rounded part is what gets summed, so the remainder below matches the printed
        // figures.
        ripartito += campi.LeggiVar(nomeImporto, 5, true).toDouble();
    }
    ScriviTesta(u"T_CointPerc0"_s, 5, 100 - somma);
    // The customer's part takes the rounding differences: the parts add up to the total.
    ScriviTesta(u"T_CointImporto0"_s, 5, totale - Currency::fromDouble(ripartito));

    // The listing: the text outside the holder blocks once, each block for every holder.
    QString modello = msCointDetBase;
    QString elenco;
    qsizetype inizio = modello.indexOf(RigIni, 0, Qt::CaseInsensitive);
    // A template without a start marker is expanded whole once per holder, and clearing it keeps
    // the tail from being added again at the end.
    if (inizio < 0) {
        elenco = CointStrCompDati(modello);
        modello.clear();
    }
    while (inizio >= 0) {
        // The end marker is looked for after the start one: one standing before it would give
        // the block no extent.
        const qsizetype fine = modello.indexOf(RigFin, inizio + RigIni.size(), Qt::CaseInsensitive);
        if (fine < 0) {
            // With a start marker but no end marker, the whole remaining template, including the
            // text before it and the marker itself, is expanded per holder.
            elenco += CointStrCompDati(modello);
            modello.clear();
            break;
        }
        const qsizetype dentro = inizio + RigIni.size();
        // Text before the block is copied once; only the part between the markers is repeated.
        elenco += modello.left(inizio) + CointStrCompDati(modello.mid(dentro, fine - dentro));
        modello = modello.mid(fine + RigFin.size());
        inizio = modello.indexOf(RigIni, 0, Qt::CaseInsensitive);
    }
    // Whatever follows the last block is appended once.
    ScriviTesta(u"T_CointDetStr"_s, 8, QString(elenco + modello));
}

// Expands one template block per holder, the count coming from T_CointNum. Holder 0 is the
// customer, built from the customer header fields and the registry's VAT number and tax code;
// holder i from 1 on is the co-holder in slot i. Each copy of the block gets its placeholders
// replaced and the copies are joined. With a count of 0, the result is empty.
QString Zorna::CointStrCompDati(const QString &psBlocco)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const CollVett &campi = CampiTesta();
    const auto testo = [&](const QString &nome) { return campi.LeggiVar(nome, 8, true).toText(); };
    const auto numero = [&](const QString &nome, int decimali) {
        return u.CreaFormato(campi.LeggiVar(nome, 5, true), decimali, QString(), false, u"#,##0"_s,
                             false, QString(), u"^"_s);
    };
    const auto vuoto = [&u](const QString &t) { return u.Vuoto(Variant(t), TipoValore::Testo); };
    const auto sostituisci = [&u](const QString &t, const QString &segnaposto,
                                  const QString &valore) {
        return u.SostituisciTesti({Variant(qint16(1)), t, segnaposto, valore, Variant(qint16(1))});
    };

    const int titolari = u.TestoInIntero(campi.LeggiVar(u"T_CointNum"_s, 2, true));
    QString risultato;
    for (int i = 0; i < titolari; ++i) {
        // ElabStringa gets "MUL" with true only for the last holder and "M-UL" with true for every
        // other holder, so the block can differ between the last holder and the rest.
        QString s = ElabStringa(psBlocco, u"MUL"_s, i == titolari - 1);
        s = ElabStringa(s, u"M-UL"_s, i < titolari - 1);

        QString ragSoc, cognome, nome, partIva, codFisc;
        if (i == 0) {
            ragSoc = testo(u"T_CliRagSoc"_s);
            cognome = testo(u"T_Cognome"_s);
            nome = testo(u"T_Nome"_s);
            partIva = valoreTestata(u"PianoConti.PartIva"_s).toText();
            codFisc = valoreTestata(u"PianoConti.CodFisc"_s).toText();
            if (vuoto(codFisc))
                codFisc = partIva;
        } else {
            ragSoc = testo(indicizzato(u"T_CointRagSoc", i));
            cognome = testo(indicizzato(u"T_CointCognome", i));
            nome = testo(indicizzato(u"T_CointNome", i));
            partIva = testo(indicizzato(u"T_CointPIva", i));
            codFisc = testo(indicizzato(u"T_CointCodFisc", i));
        }
        // A holder without a surname prints its company name in the surname slot and an empty
        // name.
        if (vuoto(cognome)) {
            cognome = ragSoc;
            nome.clear();
        }
        const QString imp = i == 0 ? u"T_CointImporto0"_s : indicizzato(u"T_CointImporto", i);
        const QString perc = i == 0 ? u"T_CointPerc0"_s : indicizzato(u"T_CointPerc", i);

        s = sostituisci(s, u"§RagSoc§"_s, ragSoc);
        s = sostituisci(s, u"§Cognome§"_s, cognome);
        s = sostituisci(s, u"§Nome§"_s, nome);
        s = sostituisci(s, u"§PartIva§"_s, partIva);
        s = sostituisci(s, u"§CodFisc§"_s, codFisc);
        // Amounts are formatted with the euro decimals and shares with 2 decimals, both using the
        // "#,##0" pattern.
        s = sostituisci(s, u"§Imp§"_s, numero(imp, Programma().DecimaliEuro));
        s = sostituisci(s, u"§Perc§"_s, numero(perc, 2));
        risultato += s;
    }
    return risultato;
}
