#pragma once

#include "MotoreFixture.h"
#include "suite/util/CollVett.h"

/// Reaches the customer and co-holder values of the header and the options they read.
class ZornaCliente : public ZornaProva
{
public:
    using Zorna::CognomeNome;
    using Zorna::CointStrCompDati;
    using Zorna::ElabTestaCliente;
    using Zorna::ElabTestaCointestatari;
    using Zorna::mbIndSpedInv;
    using Zorna::mbIndSpedNoStesso;
    using Zorna::miCopia;
    using Zorna::msCointDetBase;
    using Zorna::msIndAmmSep;
    using Zorna::msStessoDest;
};

/// The invoice 2024/57 of MotoreTest on an engine of its own, opened again after each change
/// of the rows, as the run positions a copy.
class ClienteTest : public MotoreTest
{
protected:
    ClienteTest()
    {
        m.msIndAmmSep = QStringLiteral("N");
        m.msStessoDest = QStringLiteral("STESSO");
        m.miCopia = 1;
    }
    ~ClienteTest() override { m.mgRecordset().ChiudiTutti(); }

    /// Opens the selection and the header query of invoice 57 again.
    void carica()
    {
        GestRecordset &rs = m.mgRecordset();
        rs.ChiudiTutti();
        m.msRsSelezione = m.apri(QStringLiteral("SELECT FatTest.* FROM FatTest WHERE NumRif = 57"));
        QString sql;
        m.PrepSqlTestata(sql);
        m.msRsTestata = m.apri(sql, GestRecordset::TipoSnapshot);
    }
    void aggiornaFattura(const QString &assegnazioni)
    {
        tdb.esegui(QStringLiteral("UPDATE FatTest SET ") + assegnazioni
                   + QStringLiteral(" WHERE NumRif = 57"));
    }
    void aggiornaCliente(const QString &assegnazioni)
    {
        tdb.esegui(QStringLiteral("UPDATE PianoConti SET ") + assegnazioni
                   + QStringLiteral(" WHERE Conto = '0003'"));
    }
    QString testa(const QString &nome) { return m.CampiTesta().LeggiVar(nome).toText(); }

    ZornaCliente m;
};
