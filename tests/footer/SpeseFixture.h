#pragma once

#include "footer/PiedeFixture.h"

#include <QList>
#include <QString>

#include <ostream>

/// The footer fixture with expense types and document expenses: every expense type books to
/// account 60-20-0001 with print reference "T" unless a test says otherwise.
class SpeseTest : public PiedeTest
{
protected:
    /// An expense type of table Spese: kind tipoAddebito ("P", "S", "I"...), VAT charged
    /// normally, not subject to the payment discount.
    void tipoSpesa(const QString &codice, const QString &tipoAddebito,
                   const QList<Campo> &altri = {});
    /// An expense row of invoice 2024/numRif with VAT code iva, not subject to withholding, no
    /// pension fund, no amounts.
    void spesa(int numRif, int riga, const QString &codice, const QString &iva,
               const QList<Campo> &altri = {});
    /// A VAT code of table TabIva.
    void codiceIva(const QString &codice, double aliquota, const QString &tipoIva);

    /// The expense amounts of a VAT line at its three levels: the line, the account and the
    /// account's slice without cost centre and competence.
    struct TreLivelli
    {
        Currency riga;
        Currency conto;
        Currency fetta;

        friend bool operator==(const TreLivelli &, const TreLivelli &) = default;
        friend void PrintTo(const TreLivelli &t, std::ostream *os)
        {
            *os << "riga " << t.riga.toText().toStdString() << ", conto "
                << t.conto.toText().toStdString() << ", fetta " << t.fetta.toText().toStdString();
        }
    };
    /// The same amount at the three levels.
    static TreLivelli ovunque(Currency v) { return {v, v, v}; }
    TreLivelli livelli(const QString &iva, const QString &conto, ImportoRiep importo) const;
};

/// A Currency from its decimal text ("30.00").
Currency euro(const char *testo);
