#pragma once

// Inside of the keyed recordsets: one open recordset, its columns and its rows in memory.

#include "suite/db/GestDatabase_p.h"
#include "suite/db/TipiCampo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

class GestDatabase;

/// A name compared and hashed without regard to case, for the field look-ups.
struct NomeCI
{
    QString s;
    friend bool operator==(const NomeCI &a, const NomeCI &b)
    {
        return a.s.compare(b.s, Qt::CaseInsensitive) == 0;
    }
};
size_t qHash(const NomeCI &n, size_t seed = 0) noexcept;

struct ColonnaRs
{
    QString nome;     // as the result names it: "FatTest.Anno", "Anno", "Cod"
    QString semplice; // the part after the last "."
    TipoCampo tipo = TipoCampo::Sconosciuto;
    int istanza = -1; // the table instance it comes from, -1 for a computed column
    QString colonna;  // the column of that table
    bool nascosta = false;
};

/// A table of the query's FROM clause, with the result columns that hold its key.
struct IstanzaRs
{
    QString nome;
    std::shared_ptr<const TabellaDb> tabella;
    QList<int> colChiave; // one per key column; -1 when the query does not hold it
    QStringList chiave;
    bool chiaveCompleta() const { return !chiave.isEmpty() && !colChiave.contains(-1); }
};

struct InsiemeRs
{
    enum class Modo
    {
        Nessuno,
        Modifica,
        Aggiunta,
    };

    GestDatabase *gestore = nullptr;
    std::weak_ptr<const int> vitaGestore;
    QString chiaveDb;
    QString sql;
    int tipo = 2;
    int opzioni = 0;

    QList<ColonnaRs> colonne;
    QList<IstanzaRs> istanze;
    std::vector<QVariant> celle; // row after row
    qsizetype nRighe = 0;
    int nCol = 0;

    qsizetype pos = 0; // -1 before the first row, nRighe past the last
    bool suEliminata = false;
    Modo modo = Modo::Nessuno;
    QHash<int, QVariant> nuovi; // column -> value to store, while editing
    qsizetype ultimoModificato = -1;
    bool nonTrovato = false;
    mutable QHash<NomeCI, int> indice;
    // The names last asked, by the address of their text: a caller that names a field with the
    // same string (a literal, a list element) finds it without hashing. The copy kept here holds
    // the text, so no other string can take its address meanwhile.
    struct Recente
    {
        QString nome;
        int colonna = -1;
    };
    mutable std::array<Recente, 64> recenti;

    bool aggiornabile() const { return tipo != 4; }
    bool suRiga() const { return pos >= 0 && pos < nRighe && !suEliminata; }
    const QVariant &cella(qsizetype riga, int col) const
    {
        return celle[size_t(riga * nCol + col)];
    }
    QVariant &cella(qsizetype riga, int col) { return celle[size_t(riga * nCol + col)]; }

    /// The column of a field name, resolved once and kept; -1 when the recordset has none.
    int colonna(const QString &nome) const;
    int cercaColonna(const QString &nome) const;
    /// The stored value of a column on the current row, or the edited one; error 3021 with no
    /// current row.
    const QVariant &valore(int col) const;

    void carica(ConnessioneDb &c);
    /// The connection of the recordset's database; error 3420 when it was closed.
    ConnessioneDb &connessione() const;
    GestDatabase &gestoreVivo() const;
};
