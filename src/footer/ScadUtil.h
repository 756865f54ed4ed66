#pragma once

#include "runtime/Currency.h"
#include "runtime/VbDate.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class GestRecordset;

// Due dates of a payment: from the payment terms of table Pagamenti and the customer's
// exceptions of table PianoConti, the list of due dates with their amounts and charges.
// Lists are numbered from 1 as the legacy arrays: element 0 is kept and never used, so a list of
// n due dates has n + 1 elements and an emptied list holds element 0 alone.

/// One entry of a due-date calculation's error list.
struct ErroreScad
{
    qint32 numero = 0;
    QString testo;
};

/// The error list of one due-date calculation: the entries as text (at most 30, then a line of
/// points), their count (also beyond 30), the phase quoted in each entry and the entries one by
/// one, so that a caller can carry them into a list of its own.
struct ListaErroriScad
{
    qint16 iNumErrori = 0;
    QString sErrori;
    QString sFase = QStringLiteral("Calcolo scadenze");
    QList<ErroreScad> voci;
};

/// Charge modes of CalcolaScadenze.
enum TipoSpeseScad : qint16
{
    SpeseScadNessuna = 0,   ///< no charges
    SpeseScadCalcolate = 1, ///< a percentage of each due date's amount, rounded and bounded
    SpeseScadFornite = 2,   ///< one charge per due date supplied by the caller
};

/// The rows of Pagamenti that due-date calculations read, kept by payment code from one
/// calculation to the next (a code without a row as well), for a run of documents that does not
/// change the table. Each row is read whole once; the rows go with the object.
class TerminiConservati final
{
public:
    TerminiConservati();
    ~TerminiConservati();
    TerminiConservati(const TerminiConservati &) = delete;
    TerminiConservati &operator=(const TerminiConservati &) = delete;

    /// The recordset that holds the kept rows.
    GestRecordset &recordset();
    /// The key in recordset() of the row read for psPagamento; "" when it was not read yet.
    QString chiave(const QString &psPagamento) const { return m_chiavi.value(psPagamento); }
    /// Keeps psChiave, a query of recordset() read to its end, as the row of psPagamento.
    void conserva(const QString &psPagamento, const QString &psChiave)
    {
        m_chiavi.insert(psPagamento, psChiave);
    }

private:
    std::unique_ptr<GestRecordset> m_rs;
    QHash<QString, QString> m_chiavi;
};

/// Computes the due dates of ptDataDoc's document for the net amount pdImponibile and its VAT
/// pdIva under payment code psPagamento, for the customer psGruppo-psMastro-psConto; amounts
/// are rounded to piNumDec decimals. Fills ptScadenze and pdImporti (1 to piNumScad) and
/// ptDataIniz, the date from which the periods run. Charges: mode 1 fills pvSpese with
/// puPercSpese percent of each due date's amount, rounded with psModoArrot to a multiple of
/// puArrotSpese and bounded by pdMinSpese/pdMaxSpese (ApplicaMinMax); mode 2 takes one charge per
/// due date from pvSpese, out of the net amount before it is split; in both each charge is added
/// to its own due date. pvSpese may be null where no charge is asked. Never throws: problems are
/// counted in piNumErrori and described in psErrori ("Errore n°" n " : " text " in Calcolo
/// scadenze" CR LF); pvDettaglio, when given, receives the entries one by one.
/// An empty payment code gives a count of 0 and no error; a code that is not in Pagamenti gives
/// a count of 0, emptied lists and the error "Manca il pagamento con codice :" and the code.
/// pvTermini, when given, keeps the payment terms read for the next calculations.
void CalcolaScadenze(vb::Date ptDataDoc, double pdImponibile, double pdIva,
                     const QString &psPagamento, const QString &psGruppo, const QString &psMastro,
                     const QString &psConto, qint16 piNumDec, QList<vb::Date> &ptScadenze,
                     QList<double> &pdImporti, qint16 &piNumScad, qint16 &piNumErrori,
                     QString &psErrori, qint16 piTipoSpese, Currency puPercSpese,
                     QList<double> *pvSpese, Currency puArrotSpese, const QString &psModoArrot,
                     double pdMinSpese, double pdMaxSpese, vb::Date &ptDataIniz,
                     QList<ErroreScad> *pvDettaglio = nullptr,
                     TerminiConservati *pvTermini = nullptr);

/// Appends one entry to the list: below 30 entries "Errore n°" & number & " : " & text & " in "
/// & phase & CR LF, at 30 the line "..............", beyond nothing; the count always grows.
void AccodaErroreScad(ListaErroriScad &lista, qint32 plNumErr, const QString &psErrore);

/// The value bounded: the minimum when it is below it and the minimum is above 0, else the
/// maximum when it is above it and the maximum is above 0 (comparisons at eight decimals).
double ApplicaMinMax(double pdMin, double pdMax, double pdValore);
