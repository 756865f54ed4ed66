#include "suite/decode/FinestraLibreria.h"

Variant ParametriLibreria::ovLeggiPar(const QString &nome) const
{
    return m_parametri.value(nome.toLower());
}

void ParametriLibreria::impostaOvLeggiPar(const QString &nome, const Variant &valore)
{
    m_parametri.insert(nome.toLower(), valore);
}

Variant FinestraLibreria::RetVal(const QString &colonna) const
{
    return m_riga.value(colonna.toLower());
}

void FinestraLibreria::impostaRetVal(const QString &colonna, const Variant &valore)
{
    m_riga.insert(colonna.toLower(), valore);
}
