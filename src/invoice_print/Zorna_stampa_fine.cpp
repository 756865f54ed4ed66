/*
 * Prints the tail of the invoice body after the rows, from the footer figures of scCalcPiedeFat
 * and the totals gathered over the rows. Blocks come in a fixed order: summarised documents,
 * payment discount by VAT rate, gift goods, withholding, discount totals, attribute totals, extra
 * sections and notes marked "F". StampaFineCorpo then prints the closing group at the bottom of
 * the body. StampaGruppoFinale runs twice for this, first counting lines with section -27, then
 * printing with 27, so both passes must choose the same rows.
 */
#include "core/ValoriMenu.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_print/Zorna.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

void Zorna::StampaFineCorpo(bool &pbPagPiena, const QString &psFormatoRiga)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const scCalcPiedeFat &piede = mgCalcPiede();

    if (!ElencoRiepDoc.isEmpty()) {
        // The document list loses its last two characters and gets the RiepDoc heading in front.
        ElencoRiepDoc = valoreTestata(u"FattDocumenti.RiepDoc"_s).toText() + u" "_s
                        + ElencoRiepDoc.left(ElencoRiepDoc.size() - 2);
        TipoRigaCorpo = 9;
        StampaSezione(20, pbPagPiena, psFormatoRiga);
    }

    // The title section prints while mbTitoloScoPag is true. Section 25 then prints for each VAT
    // rate with a positive discountable amount. IvaCorrente points into the collection only during
    // the loop.
    if (piede.obApplScontoPag) {
        TipoRigaCorpo = 5;
        mbTitoloScoPag = true;
        StampaSezione(26, pbPagPiena);
        mbTitoloScoPag = false;
        for (const scIva &iva : piede.ogIve.ocCollIva) {
            IvaCorrente = &iva;
            if (iva.odSValPerSco + iva.odSValSpesePerSco + iva.odSValOmaggioPerSco > Currency())
                StampaSezione(25, pbPagPiena);
        }
        IvaCorrente = nullptr;
    }

    if (piede.odTotOmaggi > Currency()) {
        TipoRigaCorpo = 10;
        StampaSezione(39, pbPagPiena, psFormatoRiga);
        TipoRigaCorpo = 11;
        if (piede.obOmaSIvaPres) {
            TestoRigaCorpo = u"** = Merce omaggio con addebito di IVA"_s;
            StampaSezione(27, pbPagPiena, psFormatoRiga);
        }
        if (piede.obOmaTotPres) {
            TestoRigaCorpo = u"* = Merce omaggio"_s;
            StampaSezione(27, pbPagPiena, psFormatoRiga);
        }
    }

    if (piede.odRitAcc > Currency()) {
        TipoRigaCorpo = 22;
        StampaSezione(50, pbPagPiena);
    }

    // Every discounted total first, then every discount total.
    if (mbNoErrSezSconti && piede.oiNumSconti > 0) {
        for (const auto &[tipo, sezione] : {std::pair<qint16, qint16>{25, 52}, {26, 53}}) {
            // Discount indexes start from 2. With three discounts, section 52 prints for 2 and 3,
            // then section 53 for 2 and 3.
            for (IndiceSconto = 2; IndiceSconto <= piede.oiNumSconti; ++IndiceSconto) {
                TipoRigaCorpo = tipo;
                StampaSezione(sezione, pbPagPiena);
            }
        }
    }

    // Attribute totals print only when some attribute was recorded beyond the empty placeholder.
    if (msTotAttrCod.size() > 1
        || (msTotAttrCod.size() == 1 && !u.Vuoto(Variant(msTotAttrCod[0])))) {
        TipoRigaCorpo = 27;
        const auto riga = [&](const QString &testo, const QString &um, double qta) {
            AttrTotRigaTesto = testo;
            AttrTotRigaUM = um;
            AttrTotRigaQta = qta;
            StampaSezione(miSezTotAttr, pbPagPiena);
        };
        // -999: the blank line and the title have no quantity.
        riga(QString(), QString(), -999);
        riga(msStTotAttrTit, QString(), -999);
        for (qsizetype i = 0; i < msTotAttrCod.size(); ++i)
            riga(msTotAttrCod[i], msTotAttrDes.value(i), mdTotAttr.value(i));
    }

    if (mbFineCorpo) {
        for (const Variant &sezione : std::as_const(mvSotAgg)) {
            TipoRigaCorpo = 99;
            StampaSezione(qint16(sezione.toInt()), pbPagPiena);
        }
    }

    for (qint16 i = 1; i <= 3; ++i) {
        if (uguale(PosNotaFissa[size_t(i - 1)], u"F"_s)) {
            TipoRigaCorpo = 6;
            IndiceNotaFissa = i;
            StampaSezione(23, pbPagPiena);
        }
    }

    // The closing group goes to the bottom of the body: counted first, then pushed down by
    // blank lines.
    int conta = StampaGruppoFinale(-27, pbPagPiena);
    if (conta > 0) {
        TestoRigaCorpo = u" "_s;
        // Printing position "M" counts one line more.
        if (ogOpzSta && uguale(ogOpzSta->DoveStampo(), u"M"_s))
            ++conta;
        int libere = 0;
        // ChiudiSezione returns in libere the lines still free in the body.
        motoreStampa().ChiudiSezione(libere);
        // A group that does not fit in the room left goes whole to the next page: a section is
        // split only when it is taller than a page.
        if (conta > libere) {
            SaltoPagina(pbPagPiena);
            motoreStampa().ChiudiSezione(libere);
        }
        // At least one blank line goes before the group. With 3 lines to print and 10 free, 7
        // blanks go first. With 12 lines and 10 free, the group moves to a new page and the blanks
        // are counted from that page's free lines.
        const int bianche = std::max(1, libere - conta);
        for (int i = 0; i < bianche; ++i) {
            TipoRigaCorpo = 8;
            StampaSezione(27, pbPagPiena);
        }
        StampaGruppoFinale(27, pbPagPiena);
    }
}

int Zorna::StampaGruppoFinale(qint16 piSezione, bool &pbPagPiena)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    // A negative section only counts lines. prodotte sums the counts StampaSezione returns.
    const bool conta = piSezione < 0;
    int prodotte = 0;
    const auto riga = [&](qint16 tipo, const QString *testo) {
        TipoRigaCorpo = tipo;
        if (testo)
            TestoRigaCorpo = *testo;
        prodotte += StampaSezione(piSezione, pbPagPiena).toInt();
    };
    // The counting pass tests the texts with the suite's empty test, the printing pass by length.
    const auto presente = [&](const QString &testo) {
        return conta ? !u.Vuoto(Variant(testo)) : !testo.isEmpty();
    };

    if (uguale(FlagPrezziIvati, u"S"_s)
        && !uguale(LeggiParPersonal(u"Zornature"_s, u"NoDescPrezziIvati"_s).toText(), u"S"_s)) {
        const QString testo = u"I prezzi stampati nel corpo fattura sono comprensivi di iva"_s;
        riga(8, &testo);
    }
    if (presente(TestoDichIntenti))
        riga(8, &TestoDichIntenti);
    if (presente(MessaggioIva))
        riga(8, &MessaggioIva);
    // In the counting pass the text counts only when StaIvaPerCassaCorpo is "S". The printing pass
    // tests only the text.
    if (conta ? uguale(StaIvaPerCassaCorpo, u"S"_s) && presente(TestoIvaPerCassa)
              : presente(TestoIvaPerCassa))
        riga(41, &TestoIvaPerCassa);
    CollVett &testa = CampiTesta();
    const int numCoint = int(testa.LeggiVar(u"T_CointNum"_s, 2, true).toDoubleOr0());
    const int tipoCoint = int(testa.LeggiVar(u"T_CointTipo"_s, 2, true).toDoubleOr0());
    // Co-holders print when there is at least one and the setting is "S", or "P" with co-holder
    // type 2.
    if (numCoint > 0
        && ((tipoCoint == 2 && uguale(msCointStaDet, u"P"_s)) || uguale(msCointStaDet, u"S"_s)))
        riga(24, nullptr);
    for (const scIva &iva : mgCalcPiede().ogIve.ocCollIva) {
        if (!u.Vuoto(Variant(iva.osDescrMemo)))
            riga(40, &iva.osDescrMemo);
    }
    return prodotte;
}
