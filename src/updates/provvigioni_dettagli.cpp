/*
 * Writes one FattProvDett row of an agent's commission on an invoice. The kind read from
 * Agenti.TipoCalcolo decides whether the base is the invoice's goods total or the current invoice
 * line. It also decides whether the percentage applies to that base or is an amount per unit of
 * weight or quantity. The base loses the payment discount when the personal setting asks (except
 * for kind L), has VAT taken off on prices-including-VAT invoices for line kinds, and is converted
 * to lire and euro. The agent's and the sub-agent's commissions are then worked out the same way
 * from it and stored with their conversions.
 */
#include "common/iva.h"
#include "common/sconti.h"
#include "common/valute.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "updates/provvigioni.h"

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Kind codes and the S flags compare without case, so "t" selects the goods-total kind.
bool uguale(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// The commission's kinds: on the whole document or on one line.
enum class TipoCalcoloProvv
{
    Totale, // "T": goods total
    Peso,   // "P": an amount per unit of the invoice's weight
    Linea,  // "L": quantity by unit value
    Qta,    // "Q": an amount per unit of the line's quantity
    Altro,  // any other: the line total
};

TipoCalcoloProvv tipoCalcolo(const QString &tipo)
{
    if (uguale(tipo, u"T"_s))
        return TipoCalcoloProvv::Totale;
    if (uguale(tipo, u"P"_s))
        return TipoCalcoloProvv::Peso;
    if (uguale(tipo, u"L"_s))
        return TipoCalcoloProvv::Linea;
    if (uguale(tipo, u"Q"_s))
        return TipoCalcoloProvv::Qta;
    return TipoCalcoloProvv::Altro;
}

} // namespace

void CreaDettagliProvv(GestRecordset &pgGestRs, double pdPercProvv, qint32 &plRigDet,
                       const QString &psKeyAgenti, const QString &psKeyProvDett,
                       const QString &psKeyFatTest, const QString &psKeyTestata,
                       const QString &psKeyDett, qint32 plIdTest)
{
    GestRecordset &rs = pgGestRs;
    const UtilGenerali &u = UtilGenerali::istanza();
    const StatoProgramma &p = Programma();
    const auto fat = [&](const QString &campo) { return rs.Valore(psKeyFatTest, campo); };
    const auto riga = [&](const QString &campo) { return rs.Valore(psKeyDett, campo); };

    // Only a DetraeSconPag of "S", in any case, deducts the payment discount; an empty or missing
    // value does not.
    const bool detraeSconPag =
        uguale(LeggiParPersonal(u"Provvigioni"_s, u"DetraeSconPag"_s, Variant(QString())).toText(),
               u"S"_s);
    // An agent with no TipoCalcolo reads as "N", which is the line-total kind; one with no Valuta
    // reads as "N" too, paid in the company currency.
    const Variant tipoAgente = rs.Valore(psKeyAgenti, u"Agenti.TipoCalcolo"_s, 0, Variant(u"N"_s));
    const TipoCalcoloProvv tipo = tipoCalcolo(tipoAgente.toText());
    const bool suDocumento = tipo == TipoCalcoloProvv::Totale || tipo == TipoCalcoloProvv::Peso;
    const Variant valutaAgente = rs.Valore(psKeyAgenti, u"Agenti.Valuta"_s, 0, Variant(u"N"_s));
    const Variant moneta = rs.ValoreGrezzo(psKeyTestata, u"Monete.Moneta"_s);
    const qint16 decimaliFattura = rs.Valore(psKeyTestata, u"Monete.NumDec"_s).toInt();
    const QString operatore = rs.Valore(psKeyTestata, u"Monete.Operatore"_s).toText();
    const Variant cambio = fat(u"FatTest.Cambio"_s);
    const bool ivato = uguale(fat(u"PrezziIvati"_s).toText(), u"S"_s);
    // -1 when the document type's Segno is "-", else 1.
    const qint16 segno =
        vb::Uguale(rs.ValoreGrezzo(psKeyTestata, u"FattDocumenti.Segno"_s), Variant(u"-"_s), true)
            ? -1
            : 1;
    // Converted means the agent is paid in the company currency while the invoice is in another
    // one.
    const bool convertita = vb::Uguale(valutaAgente, Variant(u"N"_s), true)
                            && vb::Diverso(moneta, Variant(p.MonetaAzienda), true);
    // Commissions settled in the company currency are rounded to its decimals, not to the
    // invoice currency's (a yen invoice would give whole euros).
    const qint16 decimali = convertita ? p.DecimaliAzienda : decimaliFattura;
    const auto R = [&](double x) {
        return u.Arrotonda(Variant(x), u"A"_s, 1, -decimali).toDouble();
    };
    const QString scontoPag = fat(u"FatTest.ScontoPag"_s).toText();

    // Checked before the increment so the counter cannot wrap; on overflow no row is added and
    // plRigDet is unchanged.
    if (plRigDet == std::numeric_limits<qint32>::max())
        vb::raise(vb::ErrOverflow, u"CreaDettagliProvv"_s);
    ++plRigDet;
    const auto imposta = [&](const QString &campo, const Variant &valore) {
        rs.ImpostaValore(psKeyProvDett, campo, valore);
    };
    // The new row is committed by the Aggiorna at the end; every field below goes into this one
    // edit.
    rs.Aggiungi(psKeyProvDett);
    imposta(u"IdTest"_s, Variant(plIdTest));
    imposta(u"RigDet"_s, Variant(plRigDet));
    imposta(u"TipoProv"_s, Variant(u"D"_s));

    if (tipo == TipoCalcoloProvv::Totale) {
        imposta(u"Articolo"_s, Variant(QString()));
        imposta(u"Descrizione"_s, Variant(u"Sul Totale merce"_s));
        imposta(u"Qta"_s, Variant(qint16(1)));
    } else if (tipo == TipoCalcoloProvv::Peso) {
        imposta(u"Articolo"_s, Variant(QString()));
        imposta(u"Descrizione"_s, Variant(u"Sul Peso totale"_s));
        imposta(u"Qta"_s, rs.ValoreGrezzo(psKeyFatTest, u"Peso"_s));
    } else {
        // Line kinds copy article, description and quantity from the current invoice line as
        // stored.
        for (const QString &campo : {u"Articolo"_s, u"Descrizione"_s, u"Qta"_s})
            imposta(campo, rs.ValoreGrezzo(psKeyDett, u"FatDett."_s + campo));
    }

    // The total discount; an empty text, for no discount at all, leaves the number Null.
    if (suDocumento)
        imposta(u"ScontoTot"_s,
                detraeSconPag ? Variant(CalcolaScontoTotale(scontoPag, nullptr, 0, 6)) : Variant());
    else if (detraeSconPag)
        imposta(
            u"ScontoTot"_s,
            Variant(CalcolaScontoTotale(
                ComponiSconti({riga(u"FatDett.ScontoTot"_s), Variant(scontoPag)}), nullptr, 0, 6)));
    else
        imposta(u"ScontoTot"_s,
                Variant(CalcolaScontoTotale(riga(u"FatDett.ScontoTot"_s).toText(), nullptr, 0, 6)));

    // Takes the payment discount off, with the invoice's decimals, only when deducting and the
    // invoice has a discount text; otherwise the base is returned as given.
    const auto scontoPagamento = [&](double base) {
        if (detraeSconPag && !u.Vuoto(Variant(scontoPag), TipoValore::Testo))
            return ImportoScontato(Variant(base), CalcolaScontoTotale(scontoPag, nullptr, 0, 6),
                                   decimaliFattura, true);
        return base;
    };
    double base = 0;
    if (suDocumento) {
        base = scontoPagamento(fat(u"TotMerce"_s).toDouble());
    } else {
        // Kind L ignores the payment discount: quantity by unit value, rounded to the invoice's
        // decimals, so 3 × 4.10 gives 12.30. The other line kinds start from the line total less
        // the payment discount.
        if (tipo == TipoCalcoloProvv::Linea)
            base = u.Arrotonda(Variant(riga(u"FatDett.Qta"_s).toDouble()
                                       * riga(u"FatDett.ValUnitario"_s).toDouble()),
                               u"A"_s, 1, -decimaliFattura)
                       .toDouble();
        else
            base = scontoPagamento(riga(u"FatDett.ValTotale"_s).toDouble());
        // Line kinds only: the goods total of the document kinds is used as it is.
        if (ivato)
            base = ScorporaIva(Variant(base), riga(u"TabIva.Aliquota"_s), decimaliFattura);
    }

    // The unsigned base in lire and euro at the invoice's rate, computed before base is replaced
    // below.
    const LireEuro baseLE = ConvertiInLireEuro(Variant(base), cambio, operatore, moneta.toText());
    const Variant origine = suDocumento ? rs.ValoreGrezzo(psKeyFatTest, u"TotMerce"_s)
                                        : rs.ValoreGrezzo(psKeyDett, u"FatDett.ValUnitario"_s);
    Variant valUnitario;
    // The base becomes the company-currency figure (lire when the company's currency is the lira,
    // else euro), and the unit value is converted the same way. Otherwise the unit value is the
    // raw origin times the sign.
    if (convertita) {
        const LireEuro v = ConvertiInLireEuro(origine, cambio, operatore, moneta.toText());
        const bool aziendaInLire = uguale(p.sCodLira, p.MonetaAzienda);
        base = aziendaInLire ? baseLE.lire : baseLE.euro;
        valUnitario = Variant(double(segno) * (aziendaInLire ? v.lire : v.euro));
    } else {
        valUnitario = vb::Mul(origine, Variant(segno));
    }
    imposta(u"ValUnitario"_s, valUnitario);

    // Signed from here on, so the default commission below carries the sign through base: a base
    // of 200 on a "-" document is stored as -200.
    base *= segno;
    imposta(u"ImponProvv"_s, Variant(base));
    imposta(u"ImponProvvLire"_s, Variant(segno * baseLE.lire));
    imposta(u"ImponProvvEuro"_s, Variant(segno * baseLE.euro));
    imposta(u"PercProvv"_s, Variant(pdPercProvv));

    // For P and Q the percentage is an amount per unit: 0.5 on a weight of 40 gives 20, then
    // signed. Otherwise it is a percent of the signed base: 5 on -200 gives -10. All results are
    // rounded with R.
    const auto provvigione = [&](double percentuale) {
        switch (tipo) {
        case TipoCalcoloProvv::Peso:
            return R(segno * (percentuale * fat(u"Peso"_s).toDouble()));
        case TipoCalcoloProvv::Qta:
            return R(segno * (percentuale * riga(u"FatDett.Qta"_s).toDouble()));
        default:
            return R(base * percentuale / 100);
        }
    };
    // A converted commission is already in the company currency, so it goes to lire and euro at
    // the program's lira-euro rate; otherwise it uses the invoice's own rate.
    const auto inLireEuro = [&](double importo) {
        if (convertita)
            return ConvertiInLireEuro(Variant(importo), Variant(p.CambioLiraEuro), p.OperCambio,
                                      p.MonetaAzienda);
        return ConvertiInLireEuro(Variant(importo), cambio, operatore, moneta.toText());
    };

    const double provv = provvigione(pdPercProvv);
    const LireEuro provvLE = inLireEuro(provv);
    imposta(u"Provvigione"_s, Variant(provv));
    imposta(u"ProvvigioneLire"_s, Variant(provvLE.lire));
    imposta(u"ProvvigioneEuro"_s, Variant(provvLE.euro));

    // The sub-agent's commission uses the same kind and base, with SubAgenti.Provv as the
    // percentage.
    const double percSub = rs.Valore(psKeyAgenti, u"SubAgenti.Provv"_s).toDouble();
    const double provvSub = provvigione(percSub);
    const LireEuro provvSubLE = inLireEuro(provvSub);
    imposta(u"PercProvvSub"_s, Variant(percSub));
    imposta(u"ProvvigioneSub"_s, Variant(provvSub));
    imposta(u"ProvvigioneLireSub"_s, Variant(provvSubLE.lire));
    imposta(u"ProvvigioneEuroSub"_s, Variant(provvSubLE.euro));
    rs.Aggiorna(psKeyProvDett);
}
