/*
 * Supplies the functions that the expression evaluator can call in Zorna's templates.
 * mgSimb_FuncDefinita tells whether a name is one of the six in Funzioni, ignoring case.
 * mgSimb_GetFuncValore computes the value from the evaluated arguments. An argument list carries
 * its values plus a missing flag per position, and a call that is not a list has a single
 * argument. Errors raised while computing come back as a number and a description instead of an
 * exception. mgSimb_GetValore passes plain field lookups on to mgStaMod_GetValore as text.
 */
#include "common/sconti.h"
#include "common/valute.h"
#include "invoice_print/Zorna.h"
#include "print_output/copieCifre.h"
#include "runtime/VbDate.h"
#include "runtime/VbError.h"
#include "runtime/VbText.h"
#include "suite/print/valuta/EventiValutaEspressione.h"
#include "suite/print/valuta/ValutaEspressioneGlobale.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr std::array<QLatin1StringView, 6> Funzioni = {
    QLatin1StringView("QtaInLett"), QLatin1StringView("CalcSconto"), QLatin1StringView("Lire2Euro"),
    QLatin1StringView("Euro2Lire"), QLatin1StringView("Media"),      QLatin1StringView("Giorno"),
};

bool uguale(const QString &a, QLatin1StringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// The element i of the arguments when the list reaches it and it is not missing.
bool elementoPresente(const Argomenti &argomenti, int i)
{
    // Positions beyond the missing flags count as present, through value()'s default of false.
    return argomenti.valori.size() - 1 >= i && !argomenti.mancante.value(i);
}

/// Lire2Euro and Euro2Lire: the amount, then the table rounding, the rounding and the
/// decimals, each optional (False, False, 2).
double convertiLiraEuro(const Argomenti &argomenti, bool inEuro)
{
    using ValutaEspressioneGlobale::ValoreArgomento;
    bool tabella = false, arrotonda = false;
    qint16 decimali = 2;
    const Variant importo = ValoreArgomento(argomenti, 0);
    if (argomenti.lista) {
        if (elementoPresente(argomenti, 1))
            tabella = argomenti.valori[1].toBool();
        if (elementoPresente(argomenti, 2))
            arrotonda = argomenti.valori[2].toBool();
        if (elementoPresente(argomenti, 3))
            decimali = argomenti.valori[3].toInt();
    }
    // The amount passes through Currency before the conversion.
    const Variant valuta(importo.toCurrency());
    // Lire2Euro (inEuro true) converts from lire; Euro2Lire converts from euro.
    return inEuro ? ConvertiDaLire(valuta, tabella, arrotonda, decimali)
                  : ConvertiDaEuro(valuta, tabella, arrotonda, decimali);
}

/// Media: the average of the elements that are there and not blank; the single argument of a
/// call that is not a list comes back unchanged.
Variant media(const Argomenti &argomenti)
{
    if (!argomenti.lista)
        return ValutaEspressioneGlobale::ValoreArgomento(argomenti, 0);
    Currency somma;
    int conta = 0;
    for (int i = 0; i < argomenti.valori.size(); ++i) {
        const Variant &v = argomenti.valori[i];
        // Missing or blank-text values are skipped. For example, 10, blank, 20 averages to 15, and
        // a list with only blanks gives 0.
        if (argomenti.mancante.value(i) || vb::Trim(v.toText()).isEmpty())
            continue;
        somma = vb::Add(Variant(somma), v).toCurrency();
        ++conta;
    }
    if (conta > 0)
        return Variant(somma.toDouble() / double(conta));
    return Variant(qint16(0));
}

QString giorno(const Variant &data)
{
    static const std::array<QString, 7> nomi = {u"Domenica"_s,  u"Lunedì"_s,  u"Martedì"_s,
                                                u"Mercoledì"_s, u"Giovedì"_s, u"Venerdì"_s,
                                                u"Sabato"_s};
    // Weekday with 1 as first day counts Sunday as 1, so results 1 to 7 index the names from
    // Domenica.
    return nomi[size_t(vb::Weekday(data.toDate(), 1) - 1)];
}

} // namespace

void Zorna::mgSimb_FuncDefinita(const QString &pvCampo, qint32 &plErr)
{
    // Starts as not found and becomes 0 when any name matches.
    plErr = 1;
    for (QLatin1StringView f : Funzioni) {
        if (uguale(pvCampo, f))
            plErr = 0;
    }
}

void Zorna::mgSimb_GetFuncValore(const QString &pvCampo, const Argomenti &argomenti,
                                 Variant &risultato, qint32 &plErr, QString &psDesErr)
{
    using ValutaEspressioneGlobale::ValoreArgomento;
    try {
        // A name not listed leaves risultato and plErr as they came in.
        if (uguale(pvCampo, "QtaInLett"_L1)) {
            // Cleared first, so a failure below leaves an empty text.
            risultato = QString();
            const Variant valore = ValoreArgomento(argomenti, 0);
            qint16 decimali = 0;
            if (argomenti.lista)
                decimali = ValoreArgomento(argomenti, 1).toInt();
            risultato = CodificaCifre(valore.toCurrency(), decimali);
        } else if (uguale(pvCampo, "CalcSconto"_L1)) {
            const QString catena = ValutaEspressioneGlobale::TestoArgomento(argomenti, true, 0);
            bool errore = false; // an invalid chain gives 0, as an empty one
            risultato = CalcolaScontoTotale(catena, &errore, 0, 6);
        } else if (uguale(pvCampo, "Lire2Euro"_L1)) {
            risultato = convertiLiraEuro(argomenti, true);
        } else if (uguale(pvCampo, "Euro2Lire"_L1)) {
            risultato = convertiLiraEuro(argomenti, false);
        } else if (uguale(pvCampo, "Media"_L1)) {
            risultato = media(argomenti);
        } else if (uguale(pvCampo, "Giorno"_L1)) {
            risultato = giorno(ValoreArgomento(argomenti, 0));
        }
    } catch (const VbError &e) {
        // The evaluator receives the error's number and text instead of the exception.
        plErr = qint32(e.number());
        psDesErr = u"Errore "_s + e.description();
    }
}

void Zorna::mgSimb_GetValore(const QString &pvCampo, Variant &valore, qint32 &plErr,
                             QString &psDesErr)
{
    // The current value goes in as text and the result is stored back as text; tipo and campoVer
    // are not used afterwards.
    QString ritorno = valore.toText();
    int tipo = 0;
    QString campoVer;
    mgStaMod_GetValore(pvCampo, ritorno, tipo, campoVer, plErr, psDesErr);
    valore = ritorno;
}
