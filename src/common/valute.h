#pragma once

#include "runtime/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class GestDatabase;
class GestRecordset;

// Lira, euro and currency conversion. The company's settings come from Programma(): the company
// currency (MonetaAzienda), the lira and euro codes (sCodLira, sCodEuro), the lira/euro rate as
// text (CambioLiraEuro, "1936,27") and its operator (OperCambio: "/" divides a lira amount by
// the rate to get euro, any other text multiplies), the lira and euro decimals. Currency codes
// and mode letters are compared without regard to case. Every conversion is a Double.
//
// Tables read from the company database of GestDatabase::globale() (error 91 without one), once
// for the company: the rounding bands ArrotLire and ArrotEuro and the currencies of Monete.

/// Raised when a currency other than the lira and the euro is converted with a rate that is
/// empty or zero: the amount cannot be converted.
constexpr long ErrCambioMancante = 30561;

/// A currency amount converted into euro. The lira goes at the company's rate and operator and
/// the euro at rate 1, whatever is passed; any other currency at pvCambio with psOperatore (the
/// company's operator when omitted): "/" divides, any other operator multiplies. An empty or
/// zero rate of such a currency raises ErrCambioMancante. Rounded by table ArrotEuro when
/// pbTabella is set, else to piDecimali (the euro decimals when omitted) when pbArrotonda is set.
double ValutaInEuro(const Variant &pvImporto, const Variant &pvCambio,
                    const std::optional<QString> &psOperatore,
                    const std::optional<QString> &psMoneta, bool pbArrotonda,
                    std::optional<qint16> piDecimali, bool pbTabella);

/// A euro amount converted into a currency, the inverse of ValutaInEuro ("*" divides, any other
/// operator multiplies). Rounded by table ArrotLire when pbTabella is set, else to piDecimali
/// (the lira decimals when omitted) when pbArrotonda is set.
double EuroInValuta(const Variant &pvImporto, const Variant &pvCambio, const QString &psOperatore,
                    const std::optional<QString> &psMoneta, bool pbArrotonda,
                    std::optional<qint16> piDecimali, bool pbTabella);

/// An amount converted between a document currency, lire and euro. Mode "M": the amount is in
/// lire (psMonetaData "L") or euro and the result is the document-currency amount. Any other
/// mode ("E"): the amount is in the document currency (psMoneta, the company currency when
/// omitted) and the result is its lire amount when the company currency is the lira, else its
/// euro amount. The three amounts go into pdLire, pdEuro and pdValuta when given. The flags
/// pbArr* round each amount to its decimals (lire: the lira decimals, euro and document: the
/// euro decimals, when omitted); pbTabLire and pbTabEuro round by the tables instead. With
/// pbRicalcola the amount in the given currency is computed back from the converted one.
double ConvertiValuta(const Variant &pvImporto, const Variant &pvCambio, const QString &psOperatore,
                      const std::optional<QString> &psMoneta, double *pdLire, double *pdEuro,
                      double *pdValuta, bool pbArrLire, bool pbArrEuro, bool pbArrValuta,
                      std::optional<qint16> piDecLire, std::optional<qint16> piDecEuro,
                      std::optional<qint16> piDecValuta, bool pbTabLire, bool pbTabEuro,
                      const QString &psModo, const QString &psMonetaData, bool pbRicalcola);

/// An amount in lire and in euro.
struct LireEuro
{
    double lire = 0;
    double euro = 0;
};

/// An amount of a document in its currency (psMoneta) as lire and as euro, each rounded to its
/// currency's decimals: ConvertiValuta in mode "E", rounding every amount by decimals and none by
/// the tables, without computing back, as the postings convert their amounts.
LireEuro ConvertiInLireEuro(const Variant &pvImporto, const Variant &pvCambio,
                            const QString &psOperatore, const QString &psMoneta);

/// A lira amount in euro, rounded by table ArrotEuro (pbTabella) or to piDecimali (pbArrotonda).
double ConvertiDaLire(const Variant &pvImporto, bool pbTabella, bool pbArrotonda,
                      std::optional<qint16> piDecimali = std::nullopt);
/// A euro amount in lire, rounded by table ArrotLire (pbTabella) or to piDecimali (pbArrotonda).
double ConvertiDaEuro(const Variant &pvImporto, bool pbTabella, bool pbArrotonda,
                      std::optional<qint16> piDecimali = std::nullopt);

/// One rounding table as read: the band limits (FinoA, ascending), steps (ValArrot) and mode
/// letters (TipoArrot). A table without rows has the single kind "Nessuno".
struct TabellaArrot
{
    QList<double> limiti;
    QList<double> passi;
    QStringList tipi;
    bool caricata = false;
};

/// The value rounded by table ArrotLire (psLettera "L") or ArrotEuro (any other letter).
double ArrotondaValuta(const Variant &pvValore, const QString &psLettera);

/// The work of ArrotondaValuta on one table: read first when the letter is "L" or "E" and the
/// table is not loaded yet. An empty table rounds to the lira ("L") or euro decimals in mode
/// "A"; otherwise the first band whose limit is at least the value (the last band above every
/// limit) gives the step and the mode. Error 9 when the table was never read.
double ArrotondaDaTabella(const Variant &pvValore, const QString &psLettera, TabellaArrot &tabella);

/// A currency's decimals from Monete (2 for an unknown code, with operator "/" and EU flag "N");
/// its management decimals instead when only plDecGest is asked for. The outputs given receive
/// NumDecGest, NumDec, Operatore and Cee. db: the manager to read with (default the program's).
qint32 LeggiDatiMoneta(const QString &psMoneta, qint32 *plDecGest = nullptr,
                       qint32 *plDecimali = nullptr, QString *psOperatore = nullptr,
                       QString *psCee = nullptr, GestDatabase *db = nullptr);

/// Forgets the rounding tables and currencies read, so that they are read again.
void SvuotaCacheValute();

/// Shows the promotion notice of the current row of a price-list query when its MessProm is
/// "S" (any case).
void AvvisoPromozione(GestRecordset &gestRs, const QString &psChiave);
/// The promotion notice itself: "Articolo con prezzo in promozione: ", a line break and the
/// description, with the single button "&Ok".
void MostraAvvisoPromozione(const QString &psDescrizione);
