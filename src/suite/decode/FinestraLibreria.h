#pragma once

#include "runtime/Variant.h"

#include <QHash>
#include <QString>

/// Named parameters of a window or command bar of the decode library, set and read by name
/// (ovLeggiPar); names compare without regard to letter case; an unset name reads as Empty.
class ParametriLibreria
{
public:
    Variant ovLeggiPar(const QString &nome) const;
    void impostaOvLeggiPar(const QString &nome, const Variant &valore);

private:
    QHash<QString, Variant> m_parametri;
};

/// A window of the decode library as the program sees it: the look-up window (FrmRicerca) and
/// the decode window (FrmDecodifica). Parameters by name, the command bar ogComlin, the colour
/// olColBackOk and the values of the chosen row (RetVal, by column).
class FinestraLibreria : public ParametriLibreria
{
public:
    ParametriLibreria ogComlin;
    qint32 olColBackOk = 0;

    Variant RetVal(const QString &colonna) const;
    void impostaRetVal(const QString &colonna, const Variant &valore);

private:
    QHash<QString, Variant> m_riga;
};
