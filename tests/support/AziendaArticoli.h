#pragma once

#include "core/StatoProgramma.h"
#include "suite/db/GestDatabase.h"
#include "support/ConProgramma.h"
#include "support/FakeMessageService.h"
#include "support/TestDb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

/// A fresh company database opened as the program's company database, a scripted menu client
/// and a recording message service.
class AziendaArticoli : public sc_test::ConProgramma
{
protected:
    void SetUp() override
    {
        gestore.impostaChiaveAzienda(gestore.ApriDatabase(db.percorso()));
        GestDatabase::installa(&gestore);
    }

    /// The columns of the first row of a query joined by "|": "null" for Null, dates as
    /// "yyyy-MM-dd"; "-" when there is no row.
    QString valori(const QString &sql)
    {
        QSqlQuery query(db.database());
        if (!query.exec(sql) || !query.next())
            return QStringLiteral("-");
        QStringList parti;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            const QVariant v = query.value(i);
            if (v.isNull())
                parti << QStringLiteral("null");
            else if (record.fieldName(i).startsWith(QStringLiteral("Data"), Qt::CaseInsensitive))
                parti << v.toString().left(10);
            else if (v.typeId() == QMetaType::Double)
                parti << QString::number(v.toDouble());
            else
                parti << v.toString();
        }
        return parti.join(u'|');
    }

    sc_test::TestDb db;
    GestDatabase gestore;
};
