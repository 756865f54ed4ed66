/*
 * Reads values and column metadata from a recordset that GestRecordset keeps under a key.
 * InsiemeRs::risolviColonna resolves a column name through the shape's name table and a small slot
 * table of recent names, and falls back to cercaColonna, which caches its case-insensitive hits in
 * indice. While a row is being edited, valoreInModifica reads from the pending values in nuovi,
 * and otherwise from the current row's cell. valoreColonna turns a cell into a Variant, replacing
 * null with a default or an empty value and converting to a requested type code. Columns that are
 * missing or hidden raise ErrElementoNonTrovato through sollevaDb.
 */
#include "suite/db/ErroriDb.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/GestRecordset_p.h"
#include "suite/db/ValoriDb.h"

namespace {

// Source name that Valore and valoreInModifica pass to sollevaDb; the other public methods pass a
// source name of their own.
const QString Sorgente = QStringLiteral("GestRecordset.Valore");

// Maps a numeric type code to the field type this code gives it (2 to Intero, 8 to Testo, 17 to
// Byte). Any other code, 0 included, yields altrimenti, which valoreColonna uses to choose the
// type of the empty value.
TipoCampo tipoDaVarType(int tipo, TipoCampo altrimenti)
{
    switch (tipo) {
    case 2:
        return TipoCampo::Intero;
    case 3:
        return TipoCampo::Lungo;
    case 4:
        return TipoCampo::Singolo;
    case 5:
        return TipoCampo::Doppio;
    case 6:
        return TipoCampo::Valuta;
    case 7:
        return TipoCampo::Data;
    case 8:
        return TipoCampo::Testo;
    case 11:
        return TipoCampo::Booleano;
    case 17:
        return TipoCampo::Byte;
    default:
        return altrimenti;
    }
}

// Uses the same code table as tipoDaVarType, and an unknown code returns v unchanged.
Variant converti(const Variant &v, int tipo)
{
    switch (tipo) {
    case 2:
        return Variant(v.toInt());
    case 3:
        return Variant(int(v.toLong()));
    case 4:
        return Variant(v.toSingle());
    case 5:
        return Variant(v.toDouble());
    case 6:
        return Variant(v.toCurrency());
    case 7:
        return Variant(v.toDate());
    case 8:
        return Variant(v.toString());
    case 11:
        return Variant(v.toBool());
    case 17:
        return Variant(v.toByte());
    default:
        return v;
    }
}

// Names equal in any letter case have the same length: most are told apart by it alone.
bool ugualeSemplice(const ColonnaRs &c, QStringView nome)
{
    // Hidden columns never match.
    return !c.nascosta && c.semplice.size() == nome.size()
           && c.semplice.compare(nome, Qt::CaseInsensitive) == 0;
}

} // namespace

// Lowers ASCII capitals directly and case-folds other characters, so names that differ only in
// letter case hash equally. The seed is mixed with a fixed constant before the accumulation by 31.
size_t qHash(const NomeCI &n, size_t seed) noexcept
{
    size_t h = seed ^ 0x9e3779b9u;
    for (QChar c : n.s) {
        char16_t u = c.unicode();
        if (u < 128) {
            if (u >= u'A' && u <= u'Z')
                u += 32;
        } else {
            u = QChar::toCaseFolded(u);
        }
        h = h * 31 + u;
    }
    return h;
}

int InsiemeRs::risolviColonna(const QString &nome) const
{
    // The slot is picked from the string data's address (shifted right by 4, modulo the table
    // size), so recenti must not be empty. A slot is overwritten only when a column is found.
    NomeRecente &r = forma->recenti[(quintptr(nome.constData()) >> 4) % forma->recenti.size()];
    // The shape's cached answer, which is -1 for a name already known to be missing.
    if (const auto it = forma->nomi.constFind(nome); it != forma->nomi.constEnd()) {
        if (*it >= 0)
            r = NomeRecente{nome, *it};
        return *it;
    }
    // A name the shape lacks is kept too (as -1): its columns never change.
    const int trovata = cercaColonna(nome);
    // An empty name is never cached, so it is looked up again on every call.
    if (trovata >= 0 && !nome.isEmpty())
        r = NomeRecente{nome, trovata};
    if (!nome.isEmpty())
        forma->nomi.insert(nome, trovata);
    return trovata;
}

// Three passes, each stopping at the first hit. A hit is remembered in indice under the
// case-insensitive key, and a miss is not.
int InsiemeRs::cercaColonna(const QString &nome) const
{
    const auto it = indice.constFind(NomeCI{nome});
    if (it != indice.constEnd())
        return *it;
    int trovata = -1;
    // 1. the name as the result gives it ("FatTest.Anno", "Cod").
    for (int i = 0; i < nCol && trovata < 0; ++i) {
        if (!colonne[i].nascosta && colonne[i].nome.size() == nome.size()
            && colonne[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            trovata = i;
    }
    // punto is -1 when there is no dot, so semplice is the whole name. For example, "FatTest.Anno"
    // gives table "FatTest" and semplice "Anno".
    const qsizetype punto = nome.lastIndexOf(u'.');
    const QStringView semplice = QStringView(nome).mid(punto + 1);
    // punto > 0 leaves out a name with a leading dot, which has no table part.
    if (trovata < 0 && punto > 0) {
        // 2. "T.F" where the result names the column plainly: first a column of table T...
        const QStringView tabella = QStringView(nome).left(punto);
        for (int i = 0; i < nCol && trovata < 0; ++i) {
            const ColonnaRs &c = colonne[i];
            // Columns with a negative istanza belong to no entry of istanze and are skipped here.
            if (ugualeSemplice(c, semplice) && c.istanza >= 0
                && istanze[c.istanza].nome.compare(tabella, Qt::CaseInsensitive) == 0)
                trovata = i;
        }
        // ... then the plainly named column of that name.
        for (int i = 0; i < nCol && trovata < 0; ++i) {
            if (ugualeSemplice(colonne[i], semplice) && !colonne[i].nome.contains(u'.'))
                trovata = i;
        }
    }
    // 3. the column of that name of any table of the row, the first in the query's order.
    for (int i = 0; i < nCol && trovata < 0; ++i) {
        // Also reached by names without a dot, where semplice is the whole name.
        if (ugualeSemplice(colonne[i], semplice))
            trovata = i;
    }
    if (trovata >= 0)
        indice.insert(NomeCI{nome}, trovata);
    return trovata;
}

// While editing, a value already set in nuovi wins. In Aggiunta mode a column not yet set reads as
// a null QVariant, not as a stored cell. Otherwise the current row's cell is returned, and being
// off a row raises ErrRecordEliminato or ErrNessunRecordCorrente.
const QVariant &InsiemeRs::valoreInModifica(int col) const
{
    if (modo != Modo::Nessuno) {
        const auto it = nuovi.constFind(col);
        if (it != nuovi.constEnd())
            return *it;
        if (modo == Modo::Aggiunta) {
            // Static, so the returned reference stays valid after the call.
            static const QVariant nullo;
            return nullo;
        }
    }
    if (!suRiga())
        sollevaDb(suEliminata ? vb::ErrRecordEliminato : vb::ErrNessunRecordCorrente, Sorgente);
    return cella(pos, col);
}

namespace {

// Valore of a column that exists.
Variant valoreColonna(const InsiemeRs &rs, int col, int tipo, const Variant &predefinito)
{
    const TipoCampo tipoCol = rs.colonne[col].tipo;
    Variant v = variantDaCella(rs.valore(col), tipoCol);
    // A null cell gives predefinito when that is not empty. Otherwise it gives the empty value of
    // the requested type; when tipo is 0 or unknown, that is Doppio for numeric columns and the
    // column's own type for the rest.
    if (v.isNull()) {
        if (!predefinito.isEmpty())
            return predefinito;
        return valoreVuoto(
            tipoDaVarType(tipo, rs.colonne[col].numerica ? TipoCampo::Doppio : tipoCol));
    }
    // tipo 0 keeps the type the cell already has.
    if (tipo)
        return converti(v, tipo);
    return v;
}

} // namespace

Variant GestRecordset::Valore(const QString &chiave, const QString &campo, int tipo,
                              const Variant &predefinito, bool flag) const
{
    Q_UNUSED(flag);
    const InsiemeRs &rs = insieme(chiave);
    const int col = rs.colonna(campo);
    // A missing field raises with the field name as detail, and predefinito does not replace it.
    if (col < 0)
        sollevaDb(vb::ErrElementoNonTrovato, Sorgente, campo);
    return valoreColonna(rs, col, tipo, predefinito);
}

// Gives -1 for a missing field instead of raising.
int GestRecordset::IndiceCampo(const QString &chiave, const QString &campo) const
{
    return insieme(chiave).colonna(campo);
}

Variant GestRecordset::ValoreIndice(const QString &chiave, int indice, int tipo,
                                    const Variant &predefinito) const
{
    const InsiemeRs &rs = insieme(chiave);
    // Hidden columns cannot be reached by index, just as they cannot by name.
    if (indice < 0 || indice >= rs.nCol || rs.colonne[indice].nascosta)
        sollevaDb(vb::ErrElementoNonTrovato, QStringLiteral("GestRecordset.ValoreIndice"),
                  QStringLiteral("campo n. %1").arg(indice));
    return valoreColonna(rs, indice, tipo, predefinito);
}

Variant GestRecordset::ValoreGrezzo(const QString &chiave, const QString &campo) const
{
    const InsiemeRs &rs = insieme(chiave);
    const int col = rs.colonna(campo);
    if (col < 0)
        sollevaDb(vb::ErrElementoNonTrovato, QStringLiteral("GestRecordset.ValoreGrezzo"), campo);
    // No default and no conversion, so a null cell stays null.
    return variantDaCella(rs.valore(col), rs.colonne[col].tipo);
}

CampoRs GestRecordset::Campo(const QString &chiave, const QString &campo) const
{
    const InsiemeRs &rs = insieme(chiave);
    const int col = rs.colonna(campo);
    if (col < 0)
        sollevaDb(vb::ErrElementoNonTrovato, QStringLiteral("GestRecordset.Campo"), campo);
    // The name as the result gives it, with the type converted by tipoDao.
    return CampoRs{rs.colonne[col].nome, tipoDao(rs.colonne[col].tipo)};
}

QStringList GestRecordset::Campi(const QString &chiave) const
{
    QStringList nomi;
    // Hidden columns are left out, and the order follows colonne.
    for (const ColonnaRs &c : insieme(chiave).colonne) {
        if (!c.nascosta)
            nomi.append(c.nome);
    }
    return nomi;
}
