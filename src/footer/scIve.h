#pragma once

#include "footer/ListaChiavi.h"
#include "footer/scIva.h"
#include "runtime/Currency.h"

#include <QString>

/// The VAT summary of one document: its VAT lines (scIva) by VAT key, in the order the keys
/// were first added, which is the order of the summary on the printed and electronic invoice.
/// The per-key members below read or set the member of the same name of the line stored under
/// psIva; an absent key fails with error 5, a key added twice with 457.
class scIve final
{
public:
    ListaChiavi<scIva> ocCollIva;

#define SC_PASSANTE(Tipo, membro)                                                                  \
    Tipo membro(const QString &psIva) const                                                        \
    {                                                                                              \
        return ogIva(psIva).membro;                                                                \
    }                                                                                              \
    void membro(const QString &psIva, Tipo valore)                                                 \
    {                                                                                              \
        ogIva(psIva).membro = valore;                                                              \
    }
    SC_PASSANTE(QString, osDescrizione)
    SC_PASSANTE(QString, osDescrMemo)
    SC_PASSANTE(QString, osDescrLunga)
    SC_PASSANTE(QString, osTipoIva)
    SC_PASSANTE(bool, obIvaEsente)
    SC_PASSANTE(Currency, odImpon)
    SC_PASSANTE(Currency, odAliquota)
    SC_PASSANTE(Currency, odImpos)
    SC_PASSANTE(Currency, odMerce)
    SC_PASSANTE(Currency, odTotImpoImpos)
    SC_PASSANTE(Currency, odBaseScoPagam)
    SC_PASSANTE(Currency, odTotScoPagam)
    SC_PASSANTE(Currency, odSVal)
    SC_PASSANTE(Currency, odSValPerSco)
    SC_PASSANTE(Currency, odScoPagam)
    SC_PASSANTE(Currency, odSValOmaggio)
    SC_PASSANTE(Currency, odIvaOmaggioT)
    SC_PASSANTE(Currency, odImpOmaggioT)
    SC_PASSANTE(Currency, odSValOmaggioPerSco)
    SC_PASSANTE(Currency, odScoPagamOmaggio)
    SC_PASSANTE(Currency, odSValOmaggioT)
    SC_PASSANTE(Currency, odSValSpese)
    SC_PASSANTE(Currency, odSValSpesePerSco)
    SC_PASSANTE(Currency, odScoPagamSpese)
    SC_PASSANTE(Currency, odSValIvSpese)
    SC_PASSANTE(Currency, odSValIvSpesePerSco)
    SC_PASSANTE(Currency, odIncid)
    SC_PASSANTE(QString, osApplBolloEse)
    SC_PASSANTE(Currency, odValIvScorp)
    SC_PASSANTE(Currency, odSpeseRipart)
#undef SC_PASSANTE

    /// True when the summary holds the key; never fails.
    bool obEsiste(const QString &psIva) const
    {
        return ocCollIva.Esiste(psIva);
    }
    /// Empties the summary; the removed lines go with their accounts and slices.
    void Clear();
    /// Appends a new line under the key with only its key set.
    void AddIva(const QString &psIva);
    /// The line stored under the key, itself, not a copy.
    scIva &ogIva(const QString &psIva) const
    {
        return ocCollIva.Elemento(psIva);
    }
    qint16 oiNumSconti(const QString &psIva) const
    {
        return ogIva(psIva).oiNumSconti;
    }
    double odMerceSco(const QString &psIva, qint16 piIndSconto) const
    {
        return ogIva(psIva).odMerceSco(piIndSconto);
    }
    void odMerceSco(const QString &psIva, qint16 piIndSconto, double pdImpScontato)
    {
        ogIva(psIva).odMerceSco(piIndSconto, pdImpScontato);
    }
    void PrepMerceSco(const QString &psIva, qint16 piIndSconto)
    {
        ogIva(psIva).PrepMerceSco(piIndSconto);
    }
};
