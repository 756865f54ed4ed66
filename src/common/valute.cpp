#include "common/valute.h"

#include "core/StatoProgramma.h"
#include "runtime/VbError.h"
#include "suite/util/UtilGenerali.h"

namespace {

UtilGenerali &util()
{
    return UtilGenerali::istanza();
}

bool stessoCodice(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

double cambioLiraEuro()
{
    return util().TestoInDoppio(Variant(Programma().CambioLiraEuro), false);
}

// The rate of a currency other than the lira and the euro. Without one the amount cannot be
// converted: an empty rate would leave it unchanged or make it 0 without anybody noticing.
double cambioValuta(const Variant &pvCambio, const QString &psMoneta, const char *dove)
{
    const double cambio = util().TestoInDoppio(pvCambio, false);
    if (cambio == 0)
        vb::raise(ErrCambioMancante, QLatin1String(dove),
                  QStringLiteral("Cambio mancante o zero per la valuta ") + psMoneta);
    return cambio;
}

double arrotondaA(double valore, int decimali)
{
    return util().Arrotonda(Variant(valore), QStringLiteral("A"), 1, -decimali).toDouble();
}

// How one of the three amounts of ConvertiValuta is rounded.
struct Arrot
{
    bool decimali = false;
    std::optional<qint16> numero;
    bool tabella = false;
};

double inEuro(const Variant &importo, const Variant &cambio, const QString &operatore,
              const QString &moneta, const Arrot &a)
{
    return ValutaInEuro(importo, cambio, operatore, moneta, a.decimali, a.numero, a.tabella);
}

double daEuro(const Variant &importo, const Variant &cambio, const QString &operatore,
              const QString &moneta, const Arrot &a)
{
    return EuroInValuta(importo, cambio, operatore, moneta, a.decimali, a.numero, a.tabella);
}

// Lira conversions always go at the company's fixed rate: the rate passed is 1.
double liraInEuro(double lire, const Arrot &a)
{
    const StatoProgramma &p = Programma();
    return inEuro(Variant(lire), Variant(1), p.OperCambio, p.sCodLira, a);
}

double euroInLire(double euro, const Arrot &a)
{
    const StatoProgramma &p = Programma();
    return daEuro(Variant(euro), Variant(1), p.OperCambio, p.sCodLira, a);
}

void scrivi(double *uscita, double valore)
{
    if (uscita)
        *uscita = valore;
}

} // namespace

double ValutaInEuro(const Variant &pvImporto, const Variant &pvCambio,
                    const std::optional<QString> &psOperatore,
                    const std::optional<QString> &psMoneta, bool pbArrotonda,
                    std::optional<qint16> piDecimali, bool pbTabella)
{
    const StatoProgramma &p = Programma();
    const QString moneta = psMoneta.value_or(p.MonetaAzienda);
    double cambio = 0;
    QString operatore;
    if (stessoCodice(moneta, p.sCodLira)) {
        cambio = cambioLiraEuro();
        operatore = p.OperCambio;
    } else if (stessoCodice(moneta, p.sCodEuro)) {
        cambio = 1;
        operatore = QStringLiteral("*");
    } else {
        cambio = cambioValuta(pvCambio, moneta, "ValutaInEuro");
        operatore = psOperatore.value_or(p.OperCambio);
    }
    const double importo = util().TestoInDoppio(pvImporto, false);
    double valore = importo;
    if (operatore == u"/") {
        if (cambio != 0)
            valore = importo / cambio;
    } else {
        valore = importo * cambio;
    }
    if (pbTabella)
        return ArrotondaValuta(Variant(valore), QStringLiteral("E"));
    if (pbArrotonda)
        return arrotondaA(valore, piDecimali.value_or(p.DecimaliEuro));
    return valore;
}

double EuroInValuta(const Variant &pvImporto, const Variant &pvCambio, const QString &psOperatore,
                    const std::optional<QString> &psMoneta, bool pbArrotonda,
                    std::optional<qint16> piDecimali, bool pbTabella)
{
    const StatoProgramma &p = Programma();
    const QString moneta = psMoneta.value_or(p.MonetaAzienda);
    double cambio = 0;
    QString operatore;
    if (stessoCodice(moneta, p.sCodLira)) {
        cambio = util().Vuoto(Variant(p.CambioLiraEuro)) ? 1 : cambioLiraEuro();
        operatore = p.OperCambio;
    } else if (stessoCodice(moneta, p.sCodEuro)) {
        cambio = 1;
        operatore = QStringLiteral("/");
    } else {
        cambio = cambioValuta(pvCambio, moneta, "EuroInValuta");
        operatore = psOperatore;
    }
    const double importo = util().TestoInDoppio(pvImporto, false);
    double valore = importo;
    // The operator tells how the currency becomes euro: here it is inverted.
    if (operatore == u"*") {
        if (cambio != 0)
            valore = importo / cambio;
    } else {
        valore = importo * cambio;
    }
    if (pbTabella)
        return ArrotondaValuta(Variant(valore), QStringLiteral("L"));
    if (pbArrotonda)
        return arrotondaA(valore, piDecimali.value_or(p.DecimaliLira));
    return valore;
}

double ConvertiValuta(const Variant &pvImporto, const Variant &pvCambio, const QString &psOperatore,
                      const std::optional<QString> &psMoneta, double *pdLire, double *pdEuro,
                      double *pdValuta, bool pbArrLire, bool pbArrEuro, bool pbArrValuta,
                      std::optional<qint16> piDecLire, std::optional<qint16> piDecEuro,
                      std::optional<qint16> piDecValuta, bool pbTabLire, bool pbTabEuro,
                      const QString &psModo, const QString &psMonetaData, bool pbRicalcola)
{
    const StatoProgramma &p = Programma();
    const QString moneta = psMoneta.value_or(p.MonetaAzienda);
    const Arrot lire{pbArrLire, piDecLire.value_or(p.DecimaliLira), pbTabLire};
    const Arrot euro{pbArrEuro, piDecEuro.value_or(p.DecimaliEuro), pbTabEuro};
    const Arrot valuta{pbArrValuta, piDecValuta.value_or(p.DecimaliEuro), false};
    const Arrot senza;

    if (stessoCodice(psModo, QStringLiteral("M"))) {
        // The amount is in the company's own money: lire or euro.
        double e = 0;
        if (stessoCodice(psMonetaData, QStringLiteral("L"))) {
            e = liraInEuro(util().TestoInDoppio(pvImporto, false), senza);
            scrivi(pdLire, util().TestoInDoppio(pvImporto, false));
        } else {
            e = util().TestoInDoppio(pvImporto, false);
            scrivi(pdLire, euroInLire(e, lire));
        }
        scrivi(pdEuro, e);
        const double documento = daEuro(Variant(e), pvCambio, psOperatore, moneta, valuta);
        scrivi(pdValuta, documento);
        return documento;
    }

    // The amount is in the document currency.
    const double importo = util().TestoInDoppio(pvImporto, false);
    double l = 0;
    double e = 0;
    double documento = importo;
    if (stessoCodice(moneta, p.sCodEuro)) {
        l = euroInLire(importo, lire);
        e = pbRicalcola ? liraInEuro(l, euro) : importo;
        documento = e;
    } else if (stessoCodice(moneta, p.sCodLira)) {
        e = liraInEuro(importo, euro);
        l = pbRicalcola ? euroInLire(e, lire) : importo;
        documento = l;
    } else if (stessoCodice(psModo, QStringLiteral("E")) && pbRicalcola) {
        e = inEuro(pvImporto, pvCambio, psOperatore, moneta, euro);
        l = euroInLire(e, lire);
    } else {
        const double e0 = inEuro(pvImporto, pvCambio, psOperatore, moneta, senza);
        l = euroInLire(e0, lire);
        e = pbRicalcola ? liraInEuro(l, euro)
                        : inEuro(pvImporto, pvCambio, psOperatore, moneta, euro);
    }
    scrivi(pdLire, l);
    scrivi(pdEuro, e);
    scrivi(pdValuta, documento);
    return stessoCodice(p.MonetaAzienda, p.sCodLira) ? l : e;
}

LireEuro ConvertiInLireEuro(const Variant &pvImporto, const Variant &pvCambio,
                            const QString &psOperatore, const QString &psMoneta)
{
    LireEuro r;
    ConvertiValuta(pvImporto, pvCambio, psOperatore, psMoneta, &r.lire, &r.euro, nullptr, true,
                   true, true, std::nullopt, std::nullopt, std::nullopt, false, false,
                   QStringLiteral("E"), QStringLiteral("E"), false);
    return r;
}

double ConvertiDaLire(const Variant &pvImporto, bool pbTabella, bool pbArrotonda,
                      std::optional<qint16> piDecimali)
{
    const StatoProgramma &p = Programma();
    double euro = 0;
    ConvertiValuta(pvImporto, Variant(1), p.OperCambio, p.sCodLira, nullptr, &euro, nullptr, true,
                   pbArrotonda, true, std::nullopt, piDecimali, std::nullopt, false, pbTabella,
                   QStringLiteral("E"), QStringLiteral("E"), false);
    return euro;
}

double ConvertiDaEuro(const Variant &pvImporto, bool pbTabella, bool pbArrotonda,
                      std::optional<qint16> piDecimali)
{
    const StatoProgramma &p = Programma();
    double lire = 0;
    ConvertiValuta(pvImporto, Variant(1), p.OperCambio, p.sCodEuro, &lire, nullptr, nullptr,
                   pbArrotonda, true, true, piDecimali, std::nullopt, std::nullopt, pbTabella,
                   false, QStringLiteral("E"), QStringLiteral("E"), false);
    return lire;
}
