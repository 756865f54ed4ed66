#include "invoice_base/MotoreFattureBase.h"
#include "runtime/VbError.h"
#include "suite/db/GestRecordset.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/print/OpzioniStampaBase.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"
#include "suite/util/confronti.h"

#include <QLocale>

#include <cmath>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

/// A value of a line and the bound it stays below, in absolute value: what both the company's
/// field and the FatturaPA element that carries it hold (Quantita 12 integer digits,
/// PrezzoUnitario and PrezzoTotale 11; ValLire, a currency field, 15).
struct LimiteRiga
{
    const char16_t *campo;
    const char16_t *nome;
    double limite;
};

constexpr LimiteRiga LimitiRiga[] = {
    {u"Qta", u"quantità", 1e12},
    {u"ValUnitario", u"prezzo", 1e11},
    {u"ValTotale", u"importo", 1e11},
    {u"ValEuro", u"importo in moneta di conto", 1e11},
    {u"ValLire", u"importo in lire", 1e15},
};

/// The bound of the invoice's lines' total: ImportoTotaleDocumento's 11 integer digits.
constexpr double LimiteTotaleRighe = 1e11;

/// A number as the user reads it: plain digits, a decimal comma, at most 8 decimals; the
/// exponent form only where the digits would be more than 21.
QString testoNumero(double v)
{
    if (!(std::abs(v) < 1e21))
        return QString::number(v, 'g', 17);
    QString t = QString::number(v, 'f', 8);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}

/// A bound as the messages quote it: "1.000.000.000.000".
QString testoLimite(double limite)
{
    return QLocale(QLocale::Italian).toString(limite, 'f', 0);
}

} // namespace

bool MotoreFattureBase::ControllaTestata()
{
    GestRecordset &rs = mgRecordset();
    const UtilGenerali &u = UtilGenerali::istanza();
    auto testata = [&](const QString &campo) { return rs.Valore(msRsTestata, campo).toText(); };
    auto selezione = [&](const QString &campo) { return valoreSelezione(campo).toText(); };

    bool ok = true;
    const QString prefisso = u"Fattura rif. n° "_s + selezione(u"NumRif"_s) + u":"_s;

    if (testata(u"FattDocumenti.FattDocumento"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nei tipi documento di fatturazione il codice "_s
                            + selezione(u"FattDocumento"_s));
        ok = false;
    } else if (m_regole.controlloModello) {
        const QString modello = testata(u"FattDocumenti.Modello"_s);
        if (!ogOpzSta)
            vb::raise(vb::ErrOggettoNonImpostato, u"ControllaTestata"_s);
        if (!modello.trimmed().isEmpty()
            && (!uguale(modello, ogOpzSta->Modello())
                || !uguale(testata(u"FattDocumenti.Dovestampo"_s), ogOpzSta->DoveStampo()))) {
            AccodaErrore(0, prefisso + u" viene saltata perchè il suo tipo documento"_s
                                + u" richiede un modello diverso.  "_s);
            ok = false;
        }
    }

    if (testata(u"PianoConti.Descrizione"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nei clienti il codice "_s + selezione(u"GruppoCli"_s)
                            + u"-"_s + selezione(u"MastroCli"_s) + u"-"_s
                            + selezione(u"ContoCli"_s));
        ok = false;
    }
    if (testata(u"Monete.Moneta"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nelle monete il codice "_s + selezione(u"Moneta"_s));
        ok = false;
    }
    const QString ivaTestata = rs.Valore(msRsSelezione, m_regole.campoIvaSelezione).toText();
    if (!ivaTestata.isEmpty() && testata(u"TabIva.Iva"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca tabella IVA il codice "_s + ivaTestata);
        ok = false;
    }
    const QString magCausale = testata(u"FattDocumenti.MagCausale"_s);
    if (!magCausale.isEmpty() && testata(u"MagCausali.MagCausale"_s).isEmpty()) {
        AccodaErrore(0, prefisso + u" manca nelle causali di magazzino il codice "_s + magCausale);
        ok = false;
    }

    if (m_regole.passoFineCorpo) {
        const Variant fineCorpo = rs.Valore(msRsTestata, u"FattDocumenti.PersFineCorpo"_s);
        if (!u.Vuoto(fineCorpo, TipoValore::Testo)) {
            mbFineCorpo = true;
            msFineCorpo = u.DividiTesto(fineCorpo.toText(), u","_s);
            mvSotAgg.clear();
            for (const QString &sezione : std::as_const(msFineCorpo))
                mvSotAgg.append(Variant(sezione));
            if (!mgStaMod)
                vb::raise(vb::ErrOggettoNonImpostato, u"ControllaTestata"_s);
            mgStaMod->ImpostaValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
            mgStaMod->LeggiValoreModulo(u"SotAgg"_s, 12, mvSotAgg);
        }
    }
    return ok;
}

void MotoreFattureBase::ControllaDettaglio()
{
    GestRecordset &rs = mgRecordset();
    auto riga = [&](const QString &campo) { return rs.Valore(msRsDettaglio, campo).toText(); };
    const QString prefisso =
        u"Fattura rif. n° "_s + valoreSelezione(u"NumRif"_s).toText() + u" riga dettaglio :"_s;
    if (riga(u"Articoli.Articolo"_s).isEmpty())
        AccodaErrore(0, prefisso + u" manca negli Articoli di Magazzino il codice "_s
                            + riga(msTabDett + u".Articolo"_s));
    if (riga(u"TabIva.Iva"_s).isEmpty())
        AccodaErrore(0, prefisso + u" manca nella tabella IVA il codice "_s
                            + riga(msTabDett + u".Iva"_s));
}

bool MotoreFattureBase::ControllaValoriRighe()
{
    // A reprint numbers and posts nothing: its invoice is as the final run left it.
    if (oiTipoSta == 2)
        return true;
    const UtilGenerali &u = UtilGenerali::istanza();
    QStringList problemi;
    double totale = 0;
    const auto controlla = [&](const QString &tabella, bool righeFattura) {
        GestRecordset rs;
        QString sql = u"SELECT * FROM "_s + tabella + sqlDoveFattura(tabella);
        if (righeFattura)
            sql += u" ORDER BY RigLiv"_s;
        const QString k = rs.Apri(gestoreDb(), chiaveDbAzienda(), QString(), sql, false,
                                  GestRecordset::TipoSnapshot);
        for (; !rs.FineRecord(k); rs.Successivo(k)) {
            const QString tipo = righeFattura ? rs.Valore(k, u"TipoRiga"_s).toText() : u"A"_s;
            const bool conValori = uguale(tipo, u"A"_s) || uguale(tipo, u"M"_s);
            QString riga = u"riga "_s + rs.Valore(k, u"RigLiv"_s).toText();
            if (!righeFattura)
                riga += u" taglia "_s + rs.Valore(k, u"Livello1"_s).toText() + u'/'
                        + rs.Valore(k, u"Livello2"_s).toText();
            const QString articolo =
                righeFattura ? rs.Valore(k, u"Articolo"_s).toText() : QString();
            if (!u.Vuoto(Variant(articolo), TipoValore::Testo))
                riga += u" ("_s + articolo + u')';
            // Quantity, price and amount of the line, and which of them are empty.
            double letti[3] = {0, 0, 0};
            bool vuoti[3] = {false, false, false};
            for (const LimiteRiga &l : LimitiRiga) {
                const QString nome = QString::fromUtf16(l.nome);
                const qsizetype i = &l - LimitiRiga;
                const QString limite = u" fuori dai limiti (in valore assoluto minore di "_s
                                       + testoLimite(l.limite) + u')';
                Variant valore;
                try {
                    valore = rs.ValoreGrezzo(k, QString::fromUtf16(l.campo));
                } catch (const VbError &e) {
                    // A value the field's type cannot even be read as (error 6) is beyond it.
                    if (e.number() != 6)
                        throw;
                    problemi << riga + u": "_s + nome + limite;
                    continue;
                }
                // An empty field reads as 0, as the runs read it everywhere.
                if (valore.isNull() || valore.isEmpty()) {
                    if (i < 3)
                        vuoti[i] = true;
                    continue;
                }
                double v = 0;
                try {
                    v = valore.toDouble();
                } catch (const VbError &e) {
                    if (e.number() == 6)
                        problemi << riga + u": "_s + nome + limite;
                    else
                        problemi << riga + u": "_s + nome + u" \""_s + valore.toText()
                                        + u"\" non numerico"_s;
                    continue;
                }
                if (!(std::abs(v) < l.limite))
                    problemi << riga + u": "_s + nome + u' ' + testoNumero(v) + limite;
                else if (righeFattura && conValori && l.campo == std::u16string_view(u"ValTotale"))
                    totale += v;
                if (i < 3)
                    letti[i] = v;
            }
            // An empty quantity or price reads as 0 only where the amount is 0 too, and an
            // empty amount only where quantity times price is 0: otherwise the line's values
            // contradict each other and none of them can be trusted.
            if (!conValori)
                continue;
            const double qta = letti[0], prezzo = letti[1], importo = letti[2];
            if (vuoti[0] && importo != 0)
                problemi << riga + u": quantità mancante (importo "_s + testoNumero(importo) + u')';
            if (vuoti[1] && importo != 0)
                problemi << riga + u": prezzo mancante (importo "_s + testoNumero(importo) + u')';
            if (vuoti[2] && qta * prezzo != 0)
                problemi << riga + u": importo mancante (quantità "_s + testoNumero(qta)
                                + u", prezzo "_s + testoNumero(prezzo) + u')';
        }
        rs.Chiudi(k);
    };
    controlla(msTabDett, true);
    if (gestioneTaglie() && !msTabLiv.isEmpty())
        controlla(msTabLiv, false);
    if (problemi.isEmpty() && !(std::abs(totale) < LimiteTotaleRighe))
        problemi << u"totale delle righe "_s + testoNumero(totale)
                        + u" fuori dai limiti (in valore assoluto minore di "_s
                        + testoLimite(LimiteTotaleRighe) + u')';
    if (problemi.isEmpty())
        return true;
    // One entry for the invoice, however many lines it refuses: the list keeps 30 entries.
    AccodaErrore(0, FatturaCorrente() + u", "_s + problemi.join(u"; "_s) + u"; fattura saltata"_s);
    return false;
}
