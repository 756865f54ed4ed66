#pragma once

#include "runtime/Variant.h"

#include <QList>
#include <QString>

class GestDatabase;
class GestRecordset;

/// Reads the row of table IvaRiep (VAT settlement parameters) of a year and a company activity
/// on the company database. The target is a list of field names, each replaced by the value of
/// its field; an Empty element is passed over and a name "Null_<field>" gives the field as
/// stored (Null kept). With pbValoreSingolo false the result is true when the row exists
/// (without a row every element becomes "" and the result is false); with it true the result
/// is the value of element 0 ("" without a row). With an empty activity or year 0 nothing is
/// read: false, or "" with pbValoreSingolo. A database error is shown in the message window's
/// error line and gives "".
Variant LeggiIvaRiep(QList<Variant> &pvCampi, qint16 piAnno, const QString &psAttivita,
                     bool pbValoreSingolo, GestDatabase *db = nullptr);
/// The same for one field name: the result is its value with pbValoreSingolo, else the name is
/// replaced by the value (by "" without a row) and the result tells whether the row exists.
/// An empty name reads nothing.
Variant LeggiIvaRiep(Variant &pvCampo, qint16 piAnno, const QString &psAttivita,
                     bool pbValoreSingolo, GestDatabase *db = nullptr);

/// Replaces each field name of the list by the value of that field in the current row of the
/// recordset (see LeggiIvaRiep for Empty elements and "Null_"). A prefix is put before every
/// name that holds no ".". Errors of the recordset rise (3265 for an unknown field).
void CopiaRecordInVettore(QList<Variant> &pvCampi, const GestRecordset &rs, const QString &psChiave,
                          const QString &psPrefisso = QString());
/// One field name: replaced by its value, unless it is "".
void CopiaRecordInVettore(Variant &pvCampo, const GestRecordset &rs, const QString &psChiave);

/// Every element becomes "".
void AzzeraVettore(QList<Variant> &pvCampi);
void AzzeraVettore(Variant &pvCampo);

/// Checks the statement the caller has just run with GestDatabase::Esegui on the key: when it
/// affected fewer rows than expected, the message is shown in the message window (one "&Ok"
/// button) and the result is false; otherwise true. Runs nothing itself.
bool EseguiSqlControllato(GestDatabase &db, const QString &psChiaveDb, const QString &psMessaggio,
                          qint32 plAttesi);

/// Whether the database of the key (the company database for an empty key) has the table, or
/// the table has the field. Never raises: anything that goes wrong answers false.
bool EsisteTabella(const QString &psTabella, const QString &psChiaveDb = QString(),
                   GestDatabase *db = nullptr);
bool EsisteCampo(const QString &psTabella, const QString &psCampo,
                 const QString &psChiaveDb = QString(), GestDatabase *db = nullptr);

/// The key of a slice of the VAT summary: "C" & cost centre & "D" & competence, no separator
/// ("CD" for two empty texts).
QString ChiaveRiepIva(const QString &psCentroDiCosto, const QString &psCompetenza);
