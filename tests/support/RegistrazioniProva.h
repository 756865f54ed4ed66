/*
 * Stands in for the invoice posting updates: each overridden update except BloccaMovBolleFattura,
 * which answers 0 and is not recorded, appends its name to chiamate and answers with the error
 * count and text the test put in the public fields beforehand. A test sets errori, testo,
 * erroriRilascio, testoRilascio or guastoAllaChiamata, runs the code, then compares chiamate with
 * the expected list.
 */
#pragma once

#include "runtime/VbError.h"
#include "support/AggiornamentiInoltrati.h"

#include <QString>
#include <QStringList>

namespace sc_test {

/// The posting of a printed or extracted invoice for tests, installed for its lifetime: records
/// the calls ("AggiornaFattura(<table>)", "CreaProvvigioni", "RilasciaMovFattura") and answers
/// with the errors scripted (the release with its own); guastoAllaChiamata makes that
/// CreaProvvigioni call raise 3146.
class RegistrazioniProva final : public AggiornamentiInoltrati
{
public:
    int BloccaMovBolleFattura(qint16, qint32, QString &, bool, GestRecordset &, QString &, qint32 &,
                              QString &, bool, const QString &) override
    {
        return 0;
    }
    void AggiornaFattura(GestRecordset &, QString &, QString &, QString &, const QString &,
                         const QString &, qint32 &piNumErrori, QString &psErrori, bool, bool, bool,
                         const QString &, const QString &, const QString &, const QString &,
                         const QString &, const QString &, bool, const QString &psTabTesta) override
    {
        // The header table is part of the record, so an empty table name shows as
        // "AggiornaFattura()".
        chiamate.append(QStringLiteral("AggiornaFattura(") + psTabTesta + QStringLiteral(")"));
        piNumErrori = errori;
        psErrori = testo;
    }
    void CreaProvvigioni(GestRecordset &, QString &, const QString &, const QString &,
                         const QString &, qint32 &plNumErrori, QString &psErrori) override
    {
        chiamate.append(QStringLiteral("CreaProvvigioni"));
        // The count includes this call, already appended: guastoAllaChiamata 2 raises on the
        // second call, which still appears in chiamate; 0 never raises.
        if (guastoAllaChiamata > 0
            && chiamate.count(QStringLiteral("CreaProvvigioni")) == guastoAllaChiamata)
            vb::raise(3146, QStringLiteral("CreaProvvigioni"), QStringLiteral("guasto"));
        plNumErrori = 0;
        psErrori.clear();
    }
    void RilasciaMovFattura(GestRecordset &, QString &, QString &, const QString &, bool &,
                            const QString &, const QString &, qint32 &plNumErrori,
                            QString &psErrori) override
    {
        chiamate.append(QStringLiteral("RilasciaMovFattura"));
        plNumErrori = erroriRilascio;
        psErrori = testoRilascio;
    }

    QStringList chiamate;
    qint32 errori = 0;
    QString testo;
    // 1-based number of the CreaProvvigioni call that raises; 0 turns it off.
    int guastoAllaChiamata = 0;
    /// What RilasciaMovFattura answers.
    qint32 erroriRilascio = 0;
    QString testoRilascio;
};

} // namespace sc_test
