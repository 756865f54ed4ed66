#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

/// Which value the optional fourth argument of a decoding restricts.
enum class ArgomentoDecodifica
{
    Nessuno,   ///< the argument is not used
    TipoConto, ///< account kind: "1" general accounts, "2" suppliers, "3" customers
    Classe,    ///< class number 1 to 5
};

/// One kind of code that the decode library knows: the table behind it, the column(s) of the
/// code, the description, the columns the look-up shows besides them, a filter of its own and
/// the column the fourth argument restricts.
struct TabellaDecodifica
{
    QStringView tipo;        ///< the name the callers use ("Conto", "Moneta"...)
    bool dbMenu;             ///< the table lies in the menu database, not the company's
    QStringView tabella;     ///< the table
    QStringView codice;      ///< code column; "Gruppo,Mastro,Conto" for the account code
    QStringView descrizione; ///< description column
    QStringView altre;       ///< further columns of the look-up, comma-separated
    QStringView filtro;      ///< condition always applied, empty when none
    ArgomentoDecodifica argomento;
    QStringView colonnaArgomento; ///< the column the fourth argument restricts
    QStringView titolo;           ///< what the look-up window's caption names ("Tipo Documento")

    /// The code column(s) in order.
    QStringList colonneCodice() const;
    /// The further look-up columns in order.
    QStringList colonneAltre() const;
    /// True for the account code, made of group, master and account.
    bool codiceConto() const;
};

/// The caption of a further look-up column ("FattAccomp" is "Accompagnatoria"); the column's
/// name when it has none.
QString IntestazioneColonnaDecodifica(const QString &colonna);

/// The kind of that name (letter case ignored); nullptr when the library does not know it.
const TabellaDecodifica *CercaTabellaDecodifica(const QString &tipo);

/// Every kind, for tests and for the look-up's caption.
QList<const TabellaDecodifica *> TabelleDecodifica();

/// The three parts of an account code written "GG-MM-CCCC" or "GGMMCCCC": group from the first
/// two characters, master and account after them (after the "-" when there is one).
struct PartiConto
{
    QString gruppo;
    QString mastro;
    QString conto;
};
PartiConto SpezzaConto(const QString &codice);
