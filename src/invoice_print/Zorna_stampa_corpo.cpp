/*
 * Prints the body rows of an invoice from the detail recordset msRsDettaglio. StampaRigheCorpo
 * walks the rows and hands each to the article, description or command printer by its TipoRiga.
 * The article printer also gathers per-copy totals: litres, deposit summaries by code
 * (AccumulaCauzione) and quantities by attribute and unit (CercaAttrPerTot). StampaFineCorpo reads
 * these totals at the end of the body, and AzzeraAccumuliCopia clears them before each copy. Every
 * row printer must leave the cursor on the last row it used, because the walk steps forward after
 * each one.
 */
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/CollVett.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A note flag that prints: "S" or "A".
bool daStampare(const QString &flag)
{
    return uguale(flag, u"S"_s) || uguale(flag, u"A"_s);
}

// Value type code for numbers written with ScriviVar.
constexpr int TipoDouble = 5;
} // namespace

void Zorna::StampaRigheCorpo(bool &pbPagPiena, QString &psFormatoRiga)
{
    GestRecordset &rs = mgRecordset();
    while (!rs.FineRecord(msRsDettaglio) && !Interrotta()) {
        TestoAttributo.clear();
        const QString tipo = valoreRiga(u"TipoRiga"_s).toText();
        const QString dove = valoreRiga(u"DoveStampoDesLung"_s).toText();
        psFormatoRiga = valoreRiga(u"FormatoRiga"_s).toText();
        // "M" rows go through the article path with pbArticolo false, so they get no check,
        // attribute text, attribute total or translation lookup. Rows of other types are skipped.
        if (uguale(tipo, u"A"_s) || uguale(tipo, u"M"_s))
            StampaRigaArticolo(pbPagPiena, uguale(tipo, u"A"_s), dove, psFormatoRiga);
        else if (uguale(tipo, u"D"_s))
            StampaRigaDescrizione(pbPagPiena, psFormatoRiga);
        else if (uguale(tipo, u"C"_s))
            EseguiComando(pbPagPiena, valoreRiga(u"Comando"_s).toText(),
                          valoreRiga(u"NotaSopra"_s).toText());
        // The stop button of the progress window reaches the job only through the event loop.
        QCoreApplication::processEvents();
        rs.Successivo(msRsDettaglio);
    }
}

Variant Zorna::valoreRiga(const QString &campo) const
{
    // valoreRiga reads a column of the row table by qualified name. The local campo lambdas read
    // names as given.
    return recordsetLettura().Valore(msRsDettaglio, msTabDett + u"."_s + campo);
}

void Zorna::StampaRigaArticolo(bool &pbPagPiena, bool pbArticolo, const QString &psDove,
                               const QString &psFormatoRiga)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    const auto campo = [&](const QString &nome) { return rs.Valore(msRsDettaglio, nome); };
    const bool senzaLivelli = uguale(msNoStampaLivelli, u"S"_s);

    // Litres are counted for every article row, including deposit and summarised rows. For
    // example, 0.75 litres per bottle times 12 adds 9. T_TotLitri is rewritten each time.
    mdTotVuoti +=
        campo(u"Articoli.LitrixBott"_s).toDoubleOr0() * valoreRiga(u"Qta"_s).toDoubleOr0();
    CampiTesta().ScriviVar(u"T_TotLitri"_s, TipoDouble, true, Variant(mdTotVuoti));

    // A deposit article under deposit management is only added to the deposit summary and prints
    // no row.
    if (uguale(campo(u"Articoli.Cauzione"_s).toText(), u"S"_s) && mbGestVuotiCauz) {
        AccumulaCauzione();
        TestoAttributo.clear();
        return;
    }
    // The lines of the delivery notes of a summary invoice stand behind their description line.
    const bool riepilogata = valoreRiga(u"AnnoRifProv"_s).toDoubleOr0() != 0
                             || valoreRiga(u"NumRifProv"_s).toDoubleOr0() != 0;
    if (riepilogata && mbRiepilogativa && mbRigaDescrTotale)
        return;

    if (pbArticolo) {
        ControllaDettaglio();
        // The attribute text is kept for the note below the row, which StampaArticoloCompleto
        // prints when it is not empty.
        TestoAttributo = miStDescAttr >= 1
                             ? campo(u"DescAttr"_s + QString::number(miStDescAttr)).toText()
                             : QString();
        if (miStTotAttr > 0) {
            const qint16 i = CercaAttrPerTot();
            if (i >= 0) {
                // When levels are printed and the level row has a first level, that row's quantity
                // is used. Otherwise the whole row's quantity is used.
                const bool livello =
                    !senzaLivelli && !campo(u"FatLiv.Livello1"_s).toText().isEmpty();
                mdTotAttr[i] += livello ? campo(u"FatLiv.Qta"_s).toDoubleOr0()
                                        : valoreRiga(u"Qta"_s).toDoubleOr0();
            }
        }
        if (mbLingua) {
            const QString sql = u"Select * from ArtLingue "_s + u" where ArtLingue.Articolo = "_s
                                + u.ValoreSql(valoreRiga(u"Articolo"_s), TipoValore::Testo)
                                + u" and ArtLingue.Lingua = "_s
                                + u.ValoreSql(Variant(msLingua), TipoValore::Testo);
            // The translation recordset is opened anew for each article row. The key is cleared
            // after printing.
            if (!u.Vuoto(Variant(ChiaveArtLingue))) {
                // The previous article's translations may already be closed.
                try {
                    rs.Chiudi(ChiaveArtLingue);
                } catch (const VbError &) {
                }
            }
            ChiaveArtLingue = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, 4);
        }
    }

    // A row with its own format prints once as section 20 in that format, without notes, levels,
    // descriptions or lots.
    if (!psFormatoRiga.isEmpty()) {
        SegnaleAltezza(u"CambiaAltDettaglioNorm"_s, pbPagPiena);
        TipoRigaCorpo = 1;
        StampaSezione(20, pbPagPiena, psFormatoRiga);
    } else {
        StampaArticoloCompleto(pbPagPiena, psDove);
    }

    if (pbArticolo && mbLingua && !ChiaveArtLingue.isEmpty())
        rs.Chiudi(ChiaveArtLingue);
    ChiaveArtLingue.clear();
}

void Zorna::StampaArticoloCompleto(bool &pbPagPiena, const QString &psDove)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    GestRecordset &rs = mgRecordset();
    const auto campo = [&](const QString &nome) { return rs.Valore(msRsDettaglio, nome); };
    const bool senzaLivelli = uguale(msNoStampaLivelli, u"S"_s);

    SegnaleAltezza(u"CambiaAltDettaglioDaAltri"_s, pbPagPiena);
    if (daStampare(valoreRiga(u"NotaSopraStamp"_s).toText())) {
        TipoRigaCorpo = 0;
        StampaSezione(23, pbPagPiena);
    }
    // Long description "1" prints before the levels, "2" after them.
    if (psDove == u"1"_s) {
        TipoRigaCorpo = 3;
        StampaSezione(22, pbPagPiena);
    }

    // The level rows of the line, which stand together in the recordset.
    bool primo = true;
    RigaDettCorrente = valoreRiga(u"RigDet"_s).toLong();
    // Prints one section 20 for each consecutive row sharing RigDet, or only the first row when
    // levels are not printed, though all of them are still passed over.
    for (;;) {
        SegnaleAltezza(u"CambiaAltDettaglioNorm"_s, pbPagPiena);
        TipoRigaCorpo = 1;
        if (!senzaLivelli || primo)
            StampaSezione(20, pbPagPiena);
        if (uguale(msGesTaglie, u"S"_s) && !senzaLivelli && !u.Vuoto(Variant(msDescLivNotaSot))
            && (!campo(u"FatLiv.Livello1"_s).toText().isEmpty()
                || !campo(u"FatLiv.Livello2"_s).toText().isEmpty())) {
            TipoNotaSotto = 2;
            TipoRigaCorpo = 2;
            StampaSezione(23, pbPagPiena);
        }
        primo = false;
        rs.Successivo(msRsDettaglio);
        // At the end of the recordset the cursor goes back to the last row. On a new RigDet it
        // steps back one row. Either way, the caller's Successivo lands on the next unprinted row.
        if (rs.FineRecord(msRsDettaglio)) {
            rs.UltimoRecord(msRsDettaglio);
            break;
        }
        if (valoreRiga(u"RigDet"_s).toLong() != RigaDettCorrente) {
            rs.Precedente(msRsDettaglio);
            break;
        }
        if (Interrotta())
            break;
    }

    SegnaleAltezza(u"CambiaAltDettaglioDaAltri"_s, pbPagPiena);
    if (psDove == u"2"_s) {
        TipoRigaCorpo = 3;
        StampaSezione(22, pbPagPiena);
    }

    bool sotto = true;
    // Only one note prints below the row. An explicit note gives type 0. Otherwise serial numbers,
    // lots or attribute text, checked in that order, give type 1.
    if (daStampare(valoreRiga(u"NotaSottoStamp"_s).toText()))
        TipoNotaSotto = 0;
    else if (!msStDescMatr.isEmpty() && campo(u"TotMatricole"_s).toDoubleOr0() > 0)
        TipoNotaSotto = 1;
    else if (uguale(msStampaLotti, u"S"_s) && campo(u"TotLotti"_s).toDoubleOr0() > 0)
        TipoNotaSotto = 1;
    else if (miStDescAttr > 0 && !TestoAttributo.isEmpty())
        TipoNotaSotto = 1;
    else
        sotto = false;
    if (sotto) {
        TipoRigaCorpo = 2;
        StampaSezione(23, pbPagPiena);
    }

    // A lot row prints for every lot when lot details are "M", or for "U" when the row has more
    // than one lot.
    if (uguale(msStampaLotti, u"L"_s)
        && (uguale(msStLottoDet, u"M"_s) || (uguale(msStLottoDet, u"U"_s) && !LottoUnico))) {
        QString sql;
        PrepSqlLotti(sql);
        ChiaveLotti = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false, 2);
        for (; !rs.FineRecord(ChiaveLotti); rs.Successivo(ChiaveLotti)) {
            TipoNotaSotto = 1;
            TipoRigaCorpo = 30;
            StampaSezione(12, pbPagPiena);
        }
        rs.Chiudi(ChiaveLotti);
    }
}

void Zorna::StampaRigaDescrizione(bool &pbPagPiena, const QString &psFormatoRiga)
{
    // The print flag is the character at index 1 of the text SpezzaTesto returns. "S" always
    // prints, "N" never does, and any other value prints only when description rows are enabled.
    const QString flag = UtilGenerali::istanza()
                             .SpezzaTesto(valoreRiga(u"DescPers1"_s).toText(), 3, u" "_s, u"D"_s)
                             .mid(1, 1);
    if (!(uguale(flag, u"S"_s) || (mbRigaDescInStampa && !uguale(flag, u"N"_s))))
        return;
    SegnaleAltezza(u"CambiaAltDettaglioDaAltri"_s, pbPagPiena);
    if (!psFormatoRiga.isEmpty()) {
        TipoRigaCorpo = 0;
        StampaSezione(20, pbPagPiena, psFormatoRiga);
        return;
    }
    if (daStampare(valoreRiga(u"NotaSopraStamp"_s).toText())) {
        TipoRigaCorpo = 0;
        StampaSezione(21, pbPagPiena);
    }
    if (daStampare(valoreRiga(u"NotaSottoStamp"_s).toText())) {
        TipoRigaCorpo = 2;
        StampaSezione(21, pbPagPiena);
    }
}

void Zorna::EseguiComando(bool &pbPagPiena, const QString &psComando, const QString &psArgomento)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto totale = [&] {
        TipoRigaCorpo = 18;
        TestoRigaCorpo = psArgomento.isEmpty() ? u"TOTALE"_s : psArgomento;
        StampaSezione(38, pbPagPiena);
    };
    // Commands are matched in any case, and unknown ones do nothing. The total commands print
    // section 38 with the argument, or "TOTALE" when it is empty. The Z variants then reset the
    // running partial, and the P variants end with a page break.
    const QString c = psComando.toUpper();
    if (c == u"TD"_s) {
        TipoRigaCorpo = 17;
        StampaSezione(37, pbPagPiena);
    } else if (c == u"PA"_s) {
        SaltoPagina(pbPagPiena);
    } else if (c == u"SR"_s) {
        // SR prints as many blank rows as the argument's integer value. Zero or a negative value
        // prints none.
        const qint16 n = u.TestoInIntero(Variant(psArgomento), true, true);
        TestoRigaCorpo = u" "_s;
        for (qint16 i = 0; i < n; ++i) {
            TipoRigaCorpo = 8;
            StampaSezione(27, pbPagPiena);
        }
    } else if (c == u"NS"_s) {
        // The totals of a document that shows none: a failure leaves them as they are.
        try {
            CampiTesta().ScriviVar(u"T_TotDoc"_s, 8, true, Variant(QString()));
            CampiTesta().ScriviVar(u"T_TotMerce"_s, 8, true, Variant(QString()));
        } catch (const VbError &) {
        }
    } else if (c == u"TT"_s) {
        totale();
    } else if (c == u"PT"_s) {
        totale();
        SaltoPagina(pbPagPiena);
    } else if (c == u"TZ"_s) {
        totale();
        mdTotParziale = 0;
    } else if (c == u"PZ"_s) {
        totale();
        mdTotParziale = 0;
        SaltoPagina(pbPagPiena);
    } else if (c == u"AZ"_s) {
        mdTotParziale = 0;
    } else if (c == u"SS"_s) {
        StampaSezioneComando(pbPagPiena, psArgomento);
    }
}

void Zorna::StampaSezioneComando(bool &pbPagPiena, const QString &psArgomento)
{
    // "0" prints the final rows. "30" to "36" print that section with the matching type, so "32"
    // prints section 32 as type 12. Only exact texts match, so "030" does not.
    if (psArgomento == u"0"_s) {
        StampaRigheFinali(pbPagPiena);
        return;
    }
    static constexpr qint16 tipi[] = {20, 21, 12, 13, 14, 15, 16};
    for (qint16 sezione = 30; sezione <= 36; ++sezione) {
        if (psArgomento == QString::number(sezione)) {
            TipoRigaCorpo = tipi[sezione - 30];
            StampaSezione(sezione, pbPagPiena);
            return;
        }
    }
    // A text comparison, as the users' models have it: "400" lies between "40" and "49".
    if (psArgomento >= u"40"_s && psArgomento <= u"49"_s) {
        TipoRigaCorpo = 99;
        StampaSezione(UtilGenerali::istanza().TestoInIntero(Variant(psArgomento), true, false),
                      pbPagPiena);
    }
}

void Zorna::AccumulaCauzione()
{
    GestRecordset &rs = mgRecordset();
    CollVett &testa = CampiTesta();
    const QString codice = rs.Valore(msRsDettaglio, u"Articoli.Articolo"_s).toText();
    const QString descrizione = rs.Valore(msRsDettaglio, u"Articoli.Descrizione"_s).toText();
    const double q = valoreRiga(u"Qta"_s).toDoubleOr0();
    const double v = valoreRiga(u"ValTotale"_s).toDoubleOr0();

    qsizetype slot = -1;
    // The first code goes in slot 0, which is created when the list is empty. Any later code is
    // looked up, and a new slot is appended when it is not found. Slot i is written to the fields
    // with suffix i+1.
    if (msRiepCod.isEmpty() || msRiepCod[0].isEmpty()) {
        if (msRiepCod.isEmpty())
            aggiungiSlotCauzione();
        slot = 0;
    } else {
        for (qsizetype i = 0; i < msRiepCod.size() && slot < 0; ++i)
            if (uguale(msRiepCod[i], codice))
                slot = i;
        if (slot < 0) {
            aggiungiSlotCauzione();
            slot = msRiepCod.size() - 1;
        }
    }
    const QString n = QString::number(slot + 1);
    // An empty slot takes the code and description here, and writes the description field only
    // once.
    if (msRiepCod[slot].isEmpty()) {
        msRiepCod[slot] = codice;
        msRiepDes[slot] = descrizione;
        testa.ScriviVar(u"T_CauzDescr"_s + n, 8, true, Variant(descrizione));
    }
    const auto scrivi = [&](const QString &nome, double valore) {
        testa.ScriviVar(nome, TipoDouble, true, Variant(valore));
    };
    // The unit value is the line value over the quantity of all the rows of the deposit: the sum
    // of their unit prices would print 3.00 for two rows at 1.50.
    if (q >= 0) {
        mdRiep1[slot] += q;
        mdRiep3[slot] += v;
        // If the quantities so far sum to 0, the row's own unit value is used.
        mdRiep2[slot] = mdRiep1[slot] != 0 ? mdRiep3[slot] / mdRiep1[slot]
                                           : valoreRiga(u"ValUnitario"_s).toDoubleOr0();
        mdProgr1 += v;
        scrivi(u"T_CauzQta"_s + n, mdRiep1[slot]);
        scrivi(u"T_CauzUni"_s + n, mdRiep2[slot]);
        scrivi(u"T_CauzRig"_s + n, mdRiep3[slot]);
        scrivi(u"T_CauzTot"_s, mdProgr1);
    } else {
        // Returns have negative quantity and value and are stored as positives. Quantity -2 and
        // value -3 add 2 and 3, giving a unit value of 1.5.
        mdRiep4[slot] -= q;
        mdRiep6[slot] -= v;
        mdRiep5[slot] = mdRiep6[slot] / mdRiep4[slot];
        mdProgr2 -= v;
        scrivi(u"T_CauzQtaNeg"_s + n, mdRiep4[slot]);
        scrivi(u"T_CauzUniNeg"_s + n, mdRiep5[slot]);
        scrivi(u"T_CauzRigNeg"_s + n, mdRiep6[slot]);
        scrivi(u"T_CauzTotNeg"_s, mdProgr2);
    }
}

void Zorna::aggiungiSlotCauzione()
{
    // All eight summary lists grow together, so one index addresses the same deposit in each.
    msRiepCod.append(QString());
    msRiepDes.append(QString());
    for (QList<double> *cifre : {&mdRiep1, &mdRiep2, &mdRiep3, &mdRiep4, &mdRiep5, &mdRiep6})
        cifre->append(0);
}

qint16 Zorna::CercaAttrPerTot()
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const GestRecordset &rs = recordsetLettura();
    const QString livello1 = rs.Valore(msRsDettaglio, msTabLiv + u".Livello1"_s).toText();
    const bool daLivello = !uguale(msNoStampaLivelli, u"S"_s) && !livello1.isEmpty();
    const QString um =
        rs.Valore(msRsDettaglio, (daLivello ? msTabLiv : msTabDett) + u".UM"_s).toText();
    // A row without the totalled attribute returns -1 and adds to no total.
    const Variant valore = rs.Valore(msRsDettaglio, u"DescAttr"_s + QString::number(miStTotAttr));
    if (u.Vuoto(valore))
        return -1;
    const QString testo = valore.toText();
    if (msTotAttrCod.isEmpty())
        SvuotaTotAttr();
    // The empty placeholder left by SvuotaTotAttr takes the first pair.
    if (msTotAttrCod.size() == 1 && u.Vuoto(Variant(msTotAttrCod[0]))) {
        msTotAttrCod[0] = testo;
        msTotAttrDes[0] = um;
        return 0;
    }
    // Totals are kept per attribute text and unit. "Red"/"PZ" and "Red"/"KG" get separate indexes.
    for (qsizetype i = 0; i < msTotAttrCod.size(); ++i)
        if (uguale(msTotAttrCod[i], testo) && uguale(msTotAttrDes[i], um))
            return qint16(i);
    msTotAttrCod.append(testo);
    msTotAttrDes.append(um);
    mdTotAttr.append(0);
    return qint16(msTotAttrCod.size() - 1);
}

void Zorna::SvuotaTotAttr()
{
    // A single empty entry counts as "no totals" for StampaFineCorpo.
    msTotAttrCod = {QString()};
    msTotAttrDes = {QString()};
    mdTotAttr = {0};
}

void Zorna::AzzeraAccumuliCopia()
{
    mdTotVuoti = 0;
    msRiepCod.clear();
    msRiepDes.clear();
    for (QList<double> *cifre : {&mdRiep1, &mdRiep2, &mdRiep3, &mdRiep4, &mdRiep5, &mdRiep6})
        cifre->clear();
    mdProgr1 = 0;
    mdProgr2 = 0;
    SvuotaTotAttr();
    mdTotParziale = 0;
}
