#pragma once

// Field names of the expenses query and the VAT data of one expense row, shared by the expense
// phase and the pension-fund pass of the footer calculator.

#include "footer/scCalcPiedeFat.h"

#include <QString>

/// The field names of the expenses query, built once per pass: the row's own columns carry the
/// expenses table's name, the expense's master record is "Spese", its VAT code "TabIva".
struct scCalcPiedeFat::CampiSpesa
{
    explicit CampiSpesa(const QString &s)
        : soggRitAcc(s + QStringLiteral(".SoggRitAcc"))
        , cassaPrev(s + QStringLiteral(".CassaPrev"))
        , tipoAddebitoRiga(s + QStringLiteral(".TipoAddebito"))
        , iva(s + QStringLiteral(".Iva"))
        , percentuale(s + QStringLiteral(".Percentuale"))
        , importoMax(s + QStringLiteral(".ImportoMax"))
        , importoMin(s + QStringLiteral(".ImportoMin"))
        , importo(s + QStringLiteral(".Importo"))
        , riga(s + QStringLiteral(".Riga"))
        , gruppo(s + QStringLiteral(".Gruppo"))
        , mastro(s + QStringLiteral(".Mastro"))
        , conto(s + QStringLiteral(".Conto"))
    {}
    const QString soggRitAcc;
    const QString cassaPrev;
    const QString tipoAddebitoRiga;
    const QString iva;
    const QString percentuale;
    const QString importoMax;
    const QString importoMin;
    const QString importo;
    const QString riga;
    const QString gruppo;
    const QString mastro;
    const QString conto;
    const QString speseGruppo = QStringLiteral("spese.gruppo");
    const QString speseMastro = QStringLiteral("spese.Mastro");
    const QString speseConto = QStringLiteral("spese.conto");
    const QString tipoAddebito = QStringLiteral("Spese.TipoAddebito");
    const QString addebitoIva = QStringLiteral("Spese.AddebitoIva");
    const QString rifStampa = QStringLiteral("Spese.RifStampa");
    const QString soggScontoPagam = QStringLiteral("Spese.SoggScontoPagam");
    const QString percentualeSpesa = QStringLiteral("Spese.Percentuale");
    const QString importoLire = QStringLiteral("spese.ImportoLire");
    const QString importoMinSpesa = QStringLiteral("spese.ImportoMin");
    const QString importoMaxSpesa = QStringLiteral("spese.ImportoMax");
    const QString aliquota = QStringLiteral("TabIva.Aliquota");
    const QString descrizioneBreve = QStringLiteral("TabIva.DescrizioneBreve");
    const QString descrizione = QStringLiteral("TabIva.Descrizione");
    const QString descrMemo = QStringLiteral("TabIva.DescrMemo");
    const QString tipoIva = QStringLiteral("TabIva.TipoIva");
    const QString applBolloEse = QStringLiteral("TabIva.ApplBolloEse");
};

/// The VAT line an expense row goes to: its key and, for a line not yet in the summary, the
/// data it is created with.
struct scCalcPiedeFat::IvaSpesa
{
    QString chiave;
    Currency aliquota;
    QString descrizione;
    QString descrLunga;
    QString descrMemo;
    QString tipoIva;
    bool esente = false;
    QString applBolloEse;
};
