#pragma once

#include "footer/ScadUtil.h"
#include "runtime/Currency.h"
#include "runtime/VbDate.h"

#include <QList>
#include <QString>

#include <array>

class GestRecordset;

// Stamp duty of a document: the stamp on an invoice whose exempt amount passes a threshold, and
// the stamps on the bills or bank receipts that collect its payment. The parameters come from
// the company's stamp table TaBolli, or, for the stamp on bills, from an expense charged per
// bill; the footer calculator runs these steps and books their results.

/// The stamp parameters of one footer run.
struct ParametriBolli
{
    QString sIvaBollo;          ///< VAT code under which stamps enter the VAT summary
    QString sContoBollo;        ///< counter-entry account: group, ledger and account joined
    QString sGruppoBol;         ///< the account's group
    QString sMastroBol;         ///< the account's ledger
    QString sContoBol;          ///< the account's code
    Currency dPercBollo;        ///< stamp on bills: per thousand (table) or per hundred (expense)
    Currency dArrotBollo;       ///< rounding unit of the stamp on bills
    QString sModoArrotBollo;    ///< rounding mode of a per-bill expense; "" otherwise
    double dMinBollo = 0;       ///< minimum of a per-bill expense; 0 otherwise
    double dMaxBollo = 0;       ///< maximum of a per-bill expense; 0 otherwise
    bool bBolliDaSpesa = false; ///< the stamp on bills comes from a per-bill expense
    Currency uMaxNoBollo;       ///< exempt amount up to which an invoice carries no stamp
    Currency uBolloEsente;      ///< stamp of an invoice above that amount
    std::array<Currency, 5> uScaglioniRB{}; ///< upper bound of a bank receipt, steps 1 to 5
    std::array<Currency, 5> uBolliRB{};     ///< stamp of a bank receipt, steps 1 to 5
};

/// The attributes of a VAT code that a stamp line of the VAT summary takes.
struct DatiIvaBollo
{
    QString sTipoIva;
    QString sDescrizioneBreve;
    QString sDescrizione;
    QString sDescrMemo;
    Currency uAliquota;
    QString sApplBolloEse;
};

/// Reads the stamp table for a document in currency psMoneta (only the company's lire and euro
/// codes have stamps): the first row of TaBolli, with the lire or the euro columns, into par.
/// The query stays open in rs. False when the currency has no stamps or the table has no row.
bool LeggiTabBolli(GestRecordset &rs, const QString &psMoneta, ParametriBolli &par);

/// Reads the VAT code of the stamps from TabIva into dati; false when the code is not there.
/// The query is closed again.
bool LeggiIvaBollo(GestRecordset &rs, const QString &psIva, DatiIvaBollo &dati);

/// VAT types "2" to "5" make the stamps count among the exempt amounts.
bool TipoIvaBolliEsente(const QString &psTipoIva);

/// The stamp of an exempt invoice: the table's stamp when the add-stamps text is "S", the exempt
/// amount that counts for it is above 0 and above the threshold and the company is not a
/// non-profit one ("Fat.Onlus" "S"); negative on a document of sign "-"; otherwise 0.
Currency BolloFatturaEsente(const ParametriBolli &par, const QString &psAddBolli,
                            Currency puTotEsenteAppBol, const QString &psSegno,
                            const QString &psOnlus);

/// The number of bills or receipts of a payment: its NumScad, 1 when that is 0.
qint16 NumeroEffetti(qint16 piNumScad);

/// The stamp of each of piNumEffetti bills collecting puBase: puBase / n at the table's rate per
/// thousand, rounded up to a multiple of the rounding unit, and at least the stamp of step 2 of
/// the bank-receipt ladder.
Currency BolloTratta(const ParametriBolli &par, Currency puBase, qint16 piNumEffetti);

/// The stamp of each of piNumEffetti bank receipts collecting puBase: the stamp of the first
/// step of the ladder whose bound holds the average receipt with its own stamp, else the stamp
/// of step 5.
Currency BolloRicevuta(const ParametriBolli &par, Currency puBase, qint16 piNumEffetti);

/// The payment of a document as the per-bill expense needs it for its due dates.
struct PagamentoDoc
{
    vb::Date tDataDoc;
    QString sPagamento;
    QString sGruppoCli;
    QString sMastroCli;
    QString sContoCli;
    qint16 iNumDec = 2;
};

/// The per-bill expense of each due date: the due dates of the document's payment for the net
/// amount puBase - puIva and the VAT puIva, with the expense's percentage, rounding and bounds
/// as charges. True with pdSpese filled (from 1) when the payment gives due dates without error;
/// otherwise false, with the due-date calculation's entries in pvErrori (none when the payment
/// simply has no due dates). pvTermini, when given, keeps the payment terms for a run.
bool SpeseBolliScadenze(const ParametriBolli &par, const PagamentoDoc &pag, Currency puBase,
                        Currency puIva, QList<double> &pdSpese, QList<ErroreScad> &pvErrori,
                        TerminiConservati *pvTermini = nullptr);
