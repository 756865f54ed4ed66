#pragma once

#include "suite/ServizioInstallabile.h"

#include <QString>
#include <QStringList>

class GestRecordset;
class Variant;

/// What the posting error window shows: the title (its caption and labErrore), the message
/// (LabMsgErr) and the values of lab(10) to lab(150), in that order, as they are displayed.
struct DatiErroreAggMov
{
    QString titolo;
    QString messaggio;
    QStringList valori;
};

/// The posting error window as the line walks reach it: shows the data modally and returns when
/// the user has closed it. The window layer installs the screen's.
class FinestraErroreAggMov : public ServizioInstallabile<FinestraErroreAggMov>
{
public:
    FinestraErroreAggMov() = default;
    FinestraErroreAggMov(const FinestraErroreAggMov &) = delete;
    FinestraErroreAggMov &operator=(const FinestraErroreAggMov &) = delete;
    virtual ~FinestraErroreAggMov() { rimuovi(this); }

    virtual void Mostra(const DatiErroreAggMov &dati) = 0;
};

/// The header and line fields of the error window, in the order of lab(10) to lab(150): the
/// header's as named, the line's as psTabella & "." & name. Amounts with "#,###.^^^^^^",
/// quantities with the company's quantity decimals, the others as their text.
QStringList ValoriErroreAggMov(const GestRecordset &pgRecordset, const QString &psChiaveTes,
                               const QString &psChiaveRighe, const QString &psTabella);

/// Shows the error of a movement line that could not be posted or reversed: the title, the
/// message and the movement's header and line (ValoriErroreAggMov), with the arrow pointer
/// while the window waits and the pointer of before after it. With the message log of whole
/// runs (SC_MESSAGES_LOG) one line of kind "ErroreAggMov" is written there instead and the
/// call returns at once. Without a window and a log the error only goes to the program's log.
/// An error reading a field rises to the caller.
void MostraErroreAggMov(const Variant &pvMessaggio, const Variant &pvTitolo,
                        GestRecordset &pgRecordset, const QString &psChiaveTes,
                        const QString &psChiaveRighe, const QString &psTabella);
