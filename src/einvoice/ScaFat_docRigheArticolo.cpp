/*
 * Writes the article part of a detail line: codes, description, quantity and unit, period dates,
 * unit price, discounts or surcharges, and total. ArticoloDocXml reads the current detail record
 * and fills pRiga with the sign, quantity, price, total and their decimals, plus the VAT-inclusive
 * and unpriced flags that the VAT and other-data writers read after it. CodiciDaNota splits a code
 * embedded in note text between the two markers. TipoRigaSpeciale strips a special line-type tag
 * from a note and records its index in miTipoRiga, and TraduzioneArticolo fetches an article's
 * texts in a given language. Priced lines also add their total to the footer's VAT accumulators.
 */
#include "common/iva.h"
#include "common/sconti.h"
#include "einvoice/ScaFat.h"
#include "einvoice/ValoriRiga_p.h"
#include "einvoice/ValoriXml_p.h"
#include "footer/scCalcPiedeFat.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Marks where a code begins in a note, after its type; FineCodice marks where it ends. For
// example, "EAN|->123<-|text" gives type "EAN" and value "123".
const QString InizioCodice = u"|->"_s;
const QString FineCodice = u"<-|"_s;

double arrotonda(double valore, int decimali)
{
    return UtilGenerali::istanza().Arrotonda(Variant(valore), u"A"_s, 1, -decimali).toDouble();
}

} // namespace

void ScaFat::CodiciDaNota(const QString &psNota, QString &psTipo, QString &psValore)
{
    // Both markers are sought from the start of the note, ignoring case; ArticoloDocXml calls this
    // only when the start marker is present.
    const qsizetype inizio = psNota.indexOf(InizioCodice, 0, Qt::CaseInsensitive);
    const qsizetype fine = psNota.indexOf(FineCodice, 0, Qt::CaseInsensitive);
    psTipo = psNota.left(inizio);
    const qsizetype da = inizio + InizioCodice.size();
    // Without an end marker, the value runs to the end of the note.
    psValore = fine >= 0 ? psNota.mid(da, fine - da) : psNota.mid(da);
}

void ScaFat::TipoRigaSpeciale(QString &psNota)
{
    // Stays 0 when no tag matches, and the note is then left untouched.
    miTipoRiga = 0;
    // Only the first four entries of mvTipiRiga are tried. A match sets miTipoRiga to the entry's
    // 1-based index, which AltriDatiRigaDocXml uses to write the line-type item.
    for (qsizetype i = 0; i < mvTipiRiga.size() && i < 4; ++i) {
        // The tag (the entry's code between two '#') is compared with the note's first four
        // characters. On a match those four characters and the spaces after them are removed, so
        // "#AB#  text" becomes "text".
        if (uguale(psNota.left(4), QString(u'#' + mvTipiRiga.at(i).value(0) + u'#'))) {
            miTipoRiga = qint16(i + 1);
            psNota = psNota.mid(4);
            while (psNota.startsWith(u' '))
                psNota.remove(0, 1);
            return;
        }
    }
}

std::optional<std::pair<QString, QString>> ScaFat::TraduzioneArticolo(const QString &psArticolo,
                                                                      const QString &psLingua)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto riga = PrimaRigaRun(u"Select * from ArtLingue "_s + u" where ArtLingue.Articolo = "_s
                                       + u.ValoreSql(Variant(psArticolo), TipoValore::Testo)
                                       + u" and ArtLingue.Lingua = "_s
                                       + u.ValoreSql(Variant(psLingua), TipoValore::Testo),
                                   {u"Descrizione"_s, u"DesLunga"_s});
    // If no row exists for the article and language, there is no translation.
    if (!riga)
        return std::nullopt;
    return std::pair{riga->at(0).toText(), riga->at(1).toText()};
}

void ScaFat::ArticoloDocXml(ValoriRigaXml &pRiga)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, campo); };
    const auto testo = [&](const QString &campo) { return riga(campo).toText(); };
    const auto vuoto = [&](const QString &valore) {
        return u.Vuoto(Variant(valore), TipoValore::Testo);
    };
    const bool livello = pRiga.livello();
    const QString desc = pRiga.desc();

    // Article codes: from the note above, else the article with its "FPA" translation.
    const QString notaSopra = testo(u"FatDett.NotaSopra"_s);
    // 1-based position of the start marker, or 0 when it is absent; it decides the code source and
    // description here and is kept for the final SegnIveDoppie call.
    pRiga.posCodice = notaSopra.indexOf(InizioCodice, 0, Qt::CaseInsensitive) + 1;
    const QString articolo = testo(u"FatDett.Articolo"_s);
    // A line with neither a code in its note nor an article writes no CodiceArticolo group.
    if (pRiga.posCodice > 0 || !vuoto(articolo)) {
        ApriGruppoXml(u"CodiceArticolo"_s);
        if (pRiga.posCodice > 0) {
            QString tipo, valore;
            CodiciDaNota(notaSopra, tipo, valore);
            ScriviCampoXml(tipo, u"CodiceTipo"_s, 1, desc, 35, 0, true);
            ScriviCampoXml(valore, u"CodiceValore"_s, 1, desc, 35);
        } else {
            // Defaults to type ZurArtFor with the article code as value. A translation in language
            // FPA whose description, or failing that long description, holds a code replaces both.
            QString tipo = u"ZurArtFor"_s;
            QString valore = articolo;
            if (const auto lingua = TraduzioneArticolo(articolo, u"FPA"_s)) {
                const auto &[descr, lunga] = *lingua;
                if (descr.contains(InizioCodice, Qt::CaseInsensitive))
                    CodiciDaNota(descr, tipo, valore);
                else if (lunga.contains(InizioCodice, Qt::CaseInsensitive))
                    CodiciDaNota(lunga, tipo, valore);
            }
            // For a level, CodiceConLivelli joins the two level values to the code with '#'.
            if (livello)
                valore = CodiceConLivelli(valore, testo(u"FatLiv.Livello1"_s),
                                          testo(u"FatLiv.Livello2"_s), u'#');
            ScriviCampoXml(tipo, u"CodiceTipo"_s, 1, desc, 35);
            ScriviRigaXml(PrepCampoXml(valore, u"CodiceValore"_s, 1, desc, 35, 0, false, false,
                                       mbNoOltre126));
        }
        ChiudiGruppoXml(u"CodiceArticolo"_s);
    }

    // Description.
    QString descrizione;
    // A level's description starts from its own text, or the article's when empty, and then gets
    // the level descriptions through ConDescLivelli, which reads the DescLiv<n> fields.
    if (livello) {
        descrizione = testo(u"FatDett.Descrizione"_s).trimmed();
        if (descrizione.isEmpty())
            descrizione = testo(u"Articoli.Descrizione"_s).trimmed();
        descrizione =
            ConDescLivelli(descrizione, msFENoStampaLivelli, msDescLivNotaSot,
                           testo(u"FatLiv.Livello1"_s), testo(u"FatLiv.Livello2"_s),
                           [&](int n) { return testo(u"DescLiv"_s + QString::number(n)); });
    } else {
        // Parts are joined with single spaces and empty parts are skipped, so a missing piece
        // leaves no double space.
        const auto aggiungi = [&](const QString &parte) {
            if (!parte.isEmpty())
                descrizione = QString(descrizione + u' ' + parte).trimmed();
        };
        const auto stampata = [&](const QString &campo) {
            // A note is printed when its flag is S or A.
            return uguale(testo(campo), u"S"_s) || uguale(testo(campo), u"A"_s);
        };
        QString lunga = testo(u"Articoli.DesLunga"_s);
        // A long description beginning with NOXML never goes to the XML.
        if (uguale(lunga.left(5), u"NOXML"_s))
            lunga.clear();
        const QString dove = testo(u"FatDett.DoveStampoDesLung"_s);
        if (stampata(u"FatDett.NotaSopraStamp"_s)) {
            // With a code in the note, only the text after the end marker is added; with a start
            // marker but no end marker, nothing is added.
            if (pRiga.posCodice == 0) {
                aggiungi(notaSopra);
            } else {
                const qsizetype fine = notaSopra.indexOf(FineCodice, 0, Qt::CaseInsensitive);
                if (fine >= 0)
                    aggiungi(notaSopra.mid(fine + FineCodice.size()));
            }
        }
        // DoveStampoDesLung puts the long description before the line's own description (1) or
        // after it (2); any other value leaves it out. The full order is note above, long (1),
        // own, long (2), note below.
        if (dove == u"1"_s)
            aggiungi(lunga);
        QString propria = testo(u"FatDett.Descrizione"_s);
        if (vuoto(propria))
            propria = testo(u"Articoli.Descrizione"_s);
        aggiungi(propria);
        if (dove == u"2"_s)
            aggiungi(lunga);
        // The note below always loses its special line-type tag and sets miTipoRiga, even when the
        // note is not printed.
        QString notaSotto = testo(u"FatDett.NotaSotto"_s);
        TipoRigaSpeciale(notaSotto);
        if (stampata(u"FatDett.NotaSottoStamp"_s))
            aggiungi(notaSotto);
    }
    ScriviCampoXml(descrizione, u"Descrizione"_s, 1, desc, MaxLungDescrizione());

    // Quantity.
    double quantita = riga(livello ? u"FatLiv.Qta"_s : u"FatDett.Qta"_s).toDouble();
    // segno is -1 for a negative quantity; the quantity and unit price are multiplied by it.
    pRiga.segno = ConfrontaValori(Variant(quantita), Variant(0), -8) < 0 ? -1 : 1;
    // The quantity keeps the decimals it holds, up to the 8 the format allows (2 in version
    // 1.0): rounding it to the company's quantity decimals would break PrezzoUnitario x Quantita
    // = PrezzoTotale. The figures below use the quantity as written.
    const qint16 decQuantita = oiVersione == 0 ? 2 : 8;
    quantita = arrotonda(quantita * pRiga.segno, decQuantita);
    pRiga.quantita = quantita;
    const Variant unitario = riga(livello ? u"FatLiv.ValUnitario"_s : u"FatDett.ValUnitario"_s);
    const Variant memorizzato = riga(livello ? u"FatLiv.ValTotale"_s : u"FatDett.ValTotale"_s);
    // Without a quantity the exchange system reads the line as one piece. A line of quantity 0
    // whose stored total is 0 but whose price is not writes its quantity, 0, so that price by
    // quantity is its total.
    const bool zeroConPrezzo = ConfrontaValori(Variant(quantita), Variant(0), -8) == 0
                               && ConfrontaValori(unitario, Variant(0), -8) != 0
                               && ConfrontaValori(memorizzato, Variant(0), -8) == 0;
    ScriviCampoXml(NumeroPA(Variant(quantita), decQuantita, !zeroConPrezzo), u"Quantita"_s, 0, desc,
                   21, 0, true, true);
    ScriviCampoXml(testo(u"FatDett.UM"_s), u"UnitaMisura"_s, 0, QString(), 10, 0, true);
    for (const auto &[campo, elemento] :
         {std::pair{u"FatDetFE.FEDataInizPer", u"DataInizioPeriodo"},
          {u"FatDetFE.FEDataFinePer", u"DataFinePeriodo"}}) {
        // Each period date is written only when it is not empty.
        const Variant data = riga(QString::fromUtf16(campo));
        if (!u.Vuoto(data, TipoValore::Data))
            ScriviCampoXml(u.FormattaValore(data, u"yyyy-mm-dd"_s), QString::fromUtf16(elemento), 1,
                           desc, 0, 0, true);
    }

    // Unit price, corrected from the stored total when they stray by more than a cent.
    const bool padreL =
        pRiga.passo == ValoriRigaXml::Passo::Padre && uguale(msFENoStampaLivelli, u"L"_s);
    // Setting L leaves the line of its levels unpriced, and setting F does the same for its
    // levels. Such a line writes price and total 0 and no discounts, and is not added to the VAT
    // summary.
    const bool livelloF = livello && uguale(msFENoStampaLivelli, u"F"_s);
    pRiga.prezzoZero = padreL || livelloF;
    const Variant aliquota = riga(u"Tabiva.Aliquota"_s);
    const bool ivati = uguale(valoreSelezione(u"PrezziIvati"_s).toText(), u"S"_s);
    const QString catena = testo(u"FatDett.ScontoTot"_s);
    // The chain's whole percentage, kept to six decimals.
    const double percentuale = CalcolaScontoTotale(catena, nullptr, 0, 6);
    QList<Variant> passi;
    // ScomponiSconti returns the number of steps, which are read from index 1; a negative count is
    // taken as none.
    const qint16 numPassi = std::max<qint16>(ScomponiSconti(catena, passi), 0);
    // Stays true only when every step has at most two decimals; otherwise the price is not
    // corrected and the discount goes as an amount.
    bool dueDecimali = true;
    for (qint16 i = 1; i <= numPassi; ++i)
        dueDecimali = dueDecimali && ContaDecimali(passi.at(i)) <= 2;

    // Defaults for an unpriced line: price and total 0, with 2 decimals.
    pRiga.decTotale = 2;
    pRiga.prezzo = 0;
    pRiga.totale = 0;
    if (!pRiga.prezzoZero) {
        double prezzo = unitario.toDouble();
        // With VAT-inclusive prices, VAT is removed from both the stored price and the stored
        // total at 8 decimals, and the total then keeps 8 decimals.
        if (ivati)
            prezzo = ScorporaIva(unitario, aliquota, 8);
        pRiga.prezzo = arrotonda(prezzo * pRiga.segno, 8);
        // The total the written price would give after the chain, compared below with the stored
        // total.
        const double calcolato =
            TotaleRigaScontato(Variant(pRiga.prezzo), Variant(quantita), percentuale, true, 8);

        double totale = memorizzato.toDouble();
        if (ivati) {
            totale = ScorporaIva(memorizzato, aliquota, 8);
            pRiga.decTotale = 8;
            pRiga.ivato = true;
            pRiga.prezzoLordo = unitario.toDouble() * pRiga.segno;
        }
        pRiga.totale = arrotonda(totale, pRiga.decTotale);

        // Example: price 10, quantity 3 and 10% off give 27. A stored total of 27.50 is 0.50 away,
        // so the price is worked back from 27.50.
        if (dueDecimali
            && ConfrontaValori(Variant(std::abs(calcolato - pRiga.totale)), Variant(0.01), -8)
                   > 0) {
            // A line without quantity is read as one piece: its unit price is the total brought
            // back before the discounts.
            double base = quantita;
            if (ConfrontaValori(Variant(quantita), Variant(0), -8) == 0) {
                base = 1;
                msSegnalazioni += u"\r\nPrezzoUnitario "_s + desc
                                  + u" quantità zero: prezzo ricavato dal totale"_s;
            }
            pRiga.prezzo =
                PrezzoDaTotaleScontato(Variant(pRiga.totale), Variant(base), percentuale, false, 0);
        }
    }
    ScriviCampoXml(NumeroPA(Variant(pRiga.prezzo), 8), u"PrezzoUnitario"_s, 1, desc, 21, 0, true,
                   true);

    // The exchange system applies the percentages one after the other to the unit price as
    // written, then multiplies by the quantity (one piece without it). Where that misses the
    // stored total by more than a cent (the chain's whole percentage is kept to six decimals,
    // which shows on large amounts), the discount goes as one amount per unit instead.
    const double pezzi = ConfrontaValori(Variant(quantita), Variant(0), -8) == 0 ? 1 : quantita;
    const double prezzoScritto = arrotonda(pRiga.prezzo, 8);
    bool percentuali = dueDecimali;
    // Example: price 100, steps 10 and 5, quantity 2 gives 100 to 90 to 85.5, times 2 is 171. A
    // total of 171.00 keeps the percentages; a total of 170.90 sends an amount.
    if (percentuali && !pRiga.prezzoZero && numPassi > 0) {
        double netto = prezzoScritto;
        for (qint16 i = 1; i <= numPassi; ++i)
            netto -= netto * passi.at(i).toDouble() / 100;
        percentuali =
            ConfrontaValori(Variant(std::abs(netto * pezzi - pRiga.totale)), Variant(0.01), -8)
            <= 0;
    }

    // Discounts and surcharges, the total and the VAT summary's accumulators.
    if (!pRiga.prezzoZero && numPassi > 0) {
        // Writes one ScontoMaggiorazione group, with type MG for a surcharge and SC for a
        // discount.
        const auto sconto = [&](bool maggiorazione, const QString &elemento,
                                const QString &valore) {
            ApriGruppoXml(u"ScontoMaggiorazione"_s);
            ScriviRigaXml(maggiorazione ? u"<Tipo>MG</Tipo>"_s : u"<Tipo>SC</Tipo>"_s);
            ScriviCampoXml(valore, elemento, 1, desc, elemento == u"Percentuale"_s ? 6 : 21, 4,
                           true, true);
            ChiudiGruppoXml(u"ScontoMaggiorazione"_s);
        };
        if (percentuali) {
            for (qint16 i = 1; i <= numPassi; ++i) {
                const double passo = passi.at(i).toDouble();
                // A negative step is a surcharge and is written as its absolute value.
                sconto(passo < 0, u"Percentuale"_s, NumeroPA(Variant(std::abs(passo)), 2));
            }
        } else {
            // An amount per unit, as the exchange system reads it: the unit price less the
            // total's share of one piece.
            const double perPezzo = arrotonda(prezzoScritto - pRiga.totale / pezzi, 8);
            sconto(perPezzo < 0, u"Importo"_s, NumeroPA(Variant(std::abs(perPezzo)), 8));
        }
    }
    if (!pRiga.prezzoZero) {
        const QString iva = testo(u"FatDett.Iva"_s);
        // The line's total, with VAT already removed, is added to the footer entry for its VAT
        // code.
        scIva &voce = mgCalcPiede().ogIve.ocCollIva.Elemento(iva);
        voce.odValIvScorp = voce.odValIvScorp + Currency::fromDouble(pRiga.totale);
        // A line of supply type AC also adds its total to the accessory costs of the first entry
        // with the same VAT code.
        if (uguale(testo(u"FatDett.FETipoCesPrest"_s), u"AC"_s)) {
            for (scIva &altra : mgCalcPiede().ogIve.ocCollIva) {
                if (uguale(altra.osIva, iva)) {
                    altra.odSpeseAccRiga =
                        altra.odSpeseAccRiga + Currency::fromDouble(pRiga.totale);
                    break;
                }
            }
        }
    }
    // Written with 2 decimals, or 8 when prices include VAT.
    ScriviCampoXml(NumeroPA(Variant(pRiga.totale), pRiga.decTotale), u"PrezzoTotale"_s, 1, desc, 21,
                   0, true, true);
}
