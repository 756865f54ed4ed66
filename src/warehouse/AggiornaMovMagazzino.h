#pragma once

#include <QString>

#include <optional>

struct ErroreCorrente;

// The re-posting of a warehouse movement from its scratch copy and the operations on the scratch
// tables (MovMagDettApp, MovMagLivApp, MovMagMatrApp, MovMagRintracciaApp). The state of the
// movement's lock (LockGest, Tipo "M", held by the caller under its key) tells the phase reached:
// "9" while a movement is copied into the scratch tables, "1" once copied, "B" while the old rows
// are deleted, "3" while and after the scratch lines are posted; the caller releases the lock.

/// Posts movement piAnno/plNumReg again from the scratch tables: the lock goes to "B", the
/// movement's rows of MovMagDett, MovMagLiv, MovMagMatr and MovMagRintraccia are deleted, the
/// lock goes to "3", the level lines and then the detail lines are posted (AggiornaMovimento),
/// the serial and traceability scratch rows are moved into the movement's tables in one
/// transaction, and the unload values of size-level articles are computed
/// (AggiornaValoriScarico). The hourglass shows throughout; the lock stays held. The result is
/// 0, or the number of the first failure, with its text in psErrore when given: a lock update
/// refused (nothing after it runs), a line given up by a walk, a copy or an own statement that
/// failed, or a line of the movement still in the scratch tables after the walks (3201, as a line
/// whose article is missing, which the walks never select). pbMostraAvanz and pbStorno are kept
/// for the callers: the system always shows the progress and posts. pbMantieniRighe resumes a
/// posting that stopped once its lock was at "B" or "3": no "B", no delete (the movement's rows
/// are lines it posted already), the scratch lines left posted from "3" on.
qint32 AggiornaMovMagazzino(qint16 piAnno, qint32 plNumReg, bool pbMostraAvanz, bool pbStorno,
                            QString &psChiaveLock, bool pbMantieniRighe,
                            QString *psErrore = nullptr);

/// Copies movement piAnno/plNumReg into the scratch tables to change and post it again: the lock
/// under psChiaveLock goes to "9", the movement's rows of the four scratch tables are deleted,
/// then its detail, serial, traceability and level rows are copied from the real tables into
/// the scratch ones (the names in pairs, real then scratch) and the lock goes to "1". A failed
/// copy of detail, serial or traceability rows is told in the message window
/// ("Impossibile copiare dati dettaglio nella tabella d'appoggio", "... dati matricole ...",
/// "... dati rintracciabilità ..."); a failed level copy or lock update is not. True when the
/// whole movement was copied; otherwise the failure, when pErrore is given, goes there (its
/// number, and its description naming what failed). piModoBlocco and pbUsaChiaveBlocco are kept
/// for the callers (the system always refreshes the lock it holds). Errors of the deletes rise.
bool CopiaMovInAppoggio(qint16 piAnno, qint32 plNumReg, const QString &psTabDett,
                        const QString &psTabDettApp, const QString &psTabLiv,
                        const QString &psTabLivApp, const QString &psTabMatr,
                        const QString &psTabMatrApp, const QString &psTabRint,
                        const QString &psTabRintApp, qint16 piModoBlocco, bool pbUsaChiaveBlocco,
                        QString &psChiaveLock, ErroreCorrente *pErrore = nullptr);

/// Copies the rows of movement piAnno/plNumReg of one line table into another, replacing the
/// destination's rows of the movement: 0 when copied, or when the source has none (the
/// destination is then left as it is), 1 when the copy failed. The copy is one transaction (a
/// savepoint inside the caller's): a failure leaves the destination as it was. An error is
/// shown (MsgErrore) and given back in pErrore when that is given. Only the tables of a
/// movement's lines (real or scratch) are accepted: another name shows "Nome File non valido".
qint16 CopiaRigheMovimento(qint16 piAnno, qint32 plNumReg, const QString &psTabOrigine,
                           const QString &psTabDestinazione, ErroreCorrente *pErrore = nullptr);

/// Deletes the rows of movement piAnno/plNumReg from each table given, in the order level,
/// detail, serial, traceability. Unless pbForza, only the scratch tables are accepted (with it,
/// the movement's own line tables too): another name shows "Nome File non valido" in the system
/// message box and stops, leaving that table and the ones after it; the result is then false.
/// Errors of the deletes rise.
bool CancellaRigheMovimento(qint16 piAnno, qint32 plNumReg,
                            const std::optional<QString> &pvTabDett = std::nullopt,
                            const std::optional<QString> &pvTabLiv = std::nullopt,
                            const std::optional<QString> &pvTabMatr = std::nullopt,
                            const std::optional<QString> &pvTabRint = std::nullopt,
                            bool pbForza = false);
