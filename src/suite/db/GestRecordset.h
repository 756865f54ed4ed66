#pragma once

#include "runtime/Variant.h"

#include <QString>
#include <QStringList>

#include <memory>

class GestDatabase;
struct InsiemeRs;

/// A field of an open recordset: its name and the legacy field type code (see TipoVbDaDao).
struct CampoRs
{
    QString Name;
    int Type = 10;
};

/// Keyed recordsets: one object holds any number of open queries, each under the key that Apri
/// returns. The rows are read as the caller moves (a large result keeps its key columns and a
/// window of recent rows) and stay in the selection while they are changed. Fields are named
/// "Table.Field" (also through an alias), or by the plain name, without regard to case; Valore
/// gives a Null field as the empty value of its type (0, "", False, the empty date) and
/// ValoreGrezzo gives it as Null. Rows of updatable queries (type 2), also of joins, are changed in
/// the base table each field comes from, located by its primary key. Errors: 3420 a key that is not
/// open, 457 a key opened again while open, 3265 an unknown field, 3021 no current row, 3020 an
/// update without Modifica/Aggiungi, 3027 a change on a read-only query or field, 3167 a row
/// deleted meanwhile, 3197 a row changed meanwhile by another user, and the database's errors.
class GestRecordset final
{
public:
    static constexpr int TipoDynaset = 2;  // updatable
    static constexpr int TipoSnapshot = 4; // read-only

    GestRecordset();
    ~GestRecordset();
    GestRecordset(const GestRecordset &) = delete;
    GestRecordset &operator=(const GestRecordset &) = delete;

    /// Opens the query on the database of the key and returns the recordset's key: a new one when
    /// the key passed is empty, else that key. A key under which a recordset is still open is
    /// refused (error 457, naming the key) and that recordset left as it is: a key kept from
    /// another query would replace it unseen. A caller that means to replace closes first or
    /// calls Riapri. The flag and the options (64: pass-through) are accepted for the callers'
    /// sake: the text is always translated, as our servers do not speak the legacy dialect.
    QString Apri(GestDatabase &db, const QString &chiaveDb, const QString &chiave,
                 const QString &sql, bool flag = false, int tipo = TipoDynaset, int opzioni = 0);
    /// Runs the query again under the same key: the same text when sql is empty, the same type
    /// when tipo is 0.
    void Riapri(const QString &chiave, const QString &sql = QString(), int tipo = 0,
                int opzioni = 0);
    /// Closes the recordset and forgets the key; nothing for an empty or unknown key.
    void Chiudi(const QString &chiave);
    void ChiudiTutti();
    bool Aperto(const QString &chiave) const;

    bool Vuoto(const QString &chiave) const;
    long NumRecord(const QString &chiave) const;
    /// True past the last row (and on an empty recordset).
    bool FineRecord(const QString &chiave) const;
    /// True before the first row (and on an empty recordset).
    bool InizioRecord(const QString &chiave) const;
    void PrimoRecord(const QString &chiave);
    void UltimoRecord(const QString &chiave);
    void Successivo(const QString &chiave);
    void Precedente(const QString &chiave);
    /// The current row's position counted from 0; -1 with no current row.
    long Posizione(const QString &chiave) const;
    /// Moves to a position counted from 0; error 3021 outside the rows.
    void VaiAPosizione(const QString &chiave, long posizione);

    /// Finds the first (last, next, previous) row that meets a criterion in the legacy form
    /// ("datainizio = #03/01/2024#", "Codice = 'A' And Qta > 0", "x Is Null"); when none does,
    /// NonTrovato answers True and the current row stays.
    void CercaPrimo(const QString &chiave, const QString &criterio);
    void CercaUltimo(const QString &chiave, const QString &criterio);
    void CercaSuccessivo(const QString &chiave, const QString &criterio);
    void CercaPrecedente(const QString &chiave, const QString &criterio);
    bool NonTrovato(const QString &chiave) const;

    /// The value of a field of the current row. A Null field gives the default when one is given
    /// (not Empty), else the empty value of the field's type, or of the type asked (2 Integer,
    /// 3 Long, 5 Double, 6 Currency, 7 Date, 8 String, 11 Boolean), to which the value is then
    /// converted. The flag has no effect.
    Variant Valore(const QString &chiave, const QString &campo, int tipo = 0,
                   const Variant &predefinito = Variant(), bool flag = false) const;
    /// The position of a field among the recordset's columns, for ValoreIndice: a caller that
    /// reads the same fields on many rows resolves their names once per query. -1 when the
    /// recordset has no such field.
    int IndiceCampo(const QString &chiave, const QString &campo) const;
    /// Valore of the field at a position given by IndiceCampo (error 3265 for -1 or a position
    /// outside the fields).
    Variant ValoreIndice(const QString &chiave, int indice, int tipo = 0,
                         const Variant &predefinito = Variant()) const;
    /// The value as stored, Null kept.
    Variant ValoreGrezzo(const QString &chiave, const QString &campo) const;
    CampoRs Campo(const QString &chiave, const QString &campo) const;
    /// The names of the fields, in the order of the query.
    QStringList Campi(const QString &chiave) const;
    /// The bytes the recordset's rows hold in memory: the values read and kept, their window, and
    /// the texts they own (a text shared by several values counted once).
    qsizetype MemoriaRighe(const QString &chiave) const;

    void Modifica(const QString &chiave);
    void Aggiungi(const QString &chiave);
    /// Sets a field of the row being edited or added, converted to the field's type (3421 when
    /// it does not convert).
    void ImpostaValore(const QString &chiave, const QString &campo, const Variant &valore);
    /// Writes the row being edited or added. An added row joins the end of the selection; the
    /// current row does not change.
    void Aggiorna(const QString &chiave);
    void AnnullaModifica(const QString &chiave);
    /// Moves to the row last written.
    void VaiUltimoModificato(const QString &chiave);
    /// Deletes the current row; the next move goes to the row that followed it.
    void Elimina(const QString &chiave);
    /// Reads the current row again from the database.
    void AggiornaResta(const QString &chiave, bool flag = true);

    /// Adds to the recordset of one key a row made of the current row of another, field by field
    /// (by plain name; Null fields are left to the table's defaults), and writes it.
    void TrasferisciRecord(const QString &da, const QString &a, bool flag1 = true,
                           bool flag2 = true, bool flag3 = false);
    /// Transfers every row of one key into another; 0 when done.
    long CopiaRecord(const QString &da, const QString &a, bool flag1 = true, bool flag2 = true,
                     bool flag3 = true);

private:
    InsiemeRs &insieme(const QString &chiave) const
    {
        // The caller usually passes the same key object again: its data is then the same.
        if (m_ultimo && chiave.constData() == m_ultimaChiave.constData()
            && chiave.size() == m_ultimaChiave.size())
            return *m_ultimo;
        return cercaInsieme(chiave);
    }
    InsiemeRs &cercaInsieme(const QString &chiave) const;
    void cerca(const QString &chiave, const QString &criterio, long da, int passo);

    struct Privato;
    std::unique_ptr<Privato> d;
    // The recordset of the last key asked: the callers read many fields of one key in a row.
    mutable QString m_ultimaChiave;
    mutable InsiemeRs *m_ultimo = nullptr;
};
