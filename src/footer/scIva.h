#pragma once

#include "footer/ImportiRiepIva.h"
#include "footer/ListaChiavi.h"
#include "footer/scControP.h"
#include "runtime/Currency.h"

#include <QList>
#include <QString>

/// One VAT line of the footer's VAT summary (one VAT key): the VAT code's data, the amounts the
/// footer phases accumulate and compute, the goods' line-discount steps and the line's
/// counter-entry accounts. Missing accounts or slices fail with error 5, a discount step outside
/// the array with error 9.
class scIva final : public ImportiRiepIva
{
public:
    QString osIva;            ///< the VAT key, its key in the summary
    QString osDescrizione;    ///< "TabIva.DescrizioneBreve"
    QString osDescrMemo;      ///< "TabIva.DescrMemo"
    QString osDescrLunga;     ///< "TabIva.Descrizione"
    QString osTipoIva;        ///< "TabIva.TipoIva"
    bool obIvaEsente = false; ///< VAT type "2", "3", "4" or "5"
    Currency odAliquota;      ///< VAT rate in percent
    bool obForzato = false;   ///< VAT separated from a VAT-inclusive total differs from CalcolaIva
    Currency odBaseScoPagam;  ///< base of the payment discount
    Currency odTotScoPagam;   ///< odScoPagam + odScoPagamOmaggio + odScoPagamSpese
    QString osApplBolloEse;   ///< "N": the taxable amount does not count for the exempt stamp
    Currency odIncid;         ///< share in percent of the amount over which expenses are split
    Currency odValIvScorp;    ///< work amount of the FatturaPA writer
    Currency odSpeseRipart;   ///< split expenses assigned to the line
    ListaChiavi<scControP> ocCollControPte; ///< counter-entry accounts by account code
    qint16 oiNumSconti = 0;                 ///< highest discount step held for the goods
    Currency odSpeseAccRiga;                ///< work amount of the FatturaPA writer
    bool obIvaBolli = false; ///< the line received the stamp duty charged on the invoice

    QString osIndex() const { return osIva; }
    void osIndex(const QString &psNewValue) { osIva = psNewValue; }

    /// One of the 18 amounts of an account (pbConto true) or of its slice for the cost centre
    /// and competence (pbConto false). Setting one level leaves the other two unchanged.
    Currency odCP(ImportoRiep importo, const QString &psConto, bool pbConto,
                  const QString &psCentroDiCosto, const QString &psCompetenza) const;
    void odCP(ImportoRiep importo, const QString &psConto, bool pbConto,
              const QString &psCentroDiCosto, const QString &psCompetenza, Currency puNewValue);

#define SC_COPPIA_CP(nome, membro)                                                                 \
    Currency nome(const QString &psConto, bool pbConto, const QString &psCentroDiCosto,            \
                  const QString &psCompetenza) const                                               \
    {                                                                                              \
        return odCP(&ImportiRiepIva::membro, psConto, pbConto, psCentroDiCosto, psCompetenza);     \
    }                                                                                              \
    void nome(const QString &psConto, bool pbConto, const QString &psCentroDiCosto,                \
              const QString &psCompetenza, Currency puNewValue)                                    \
    {                                                                                              \
        odCP(&ImportiRiepIva::membro, psConto, pbConto, psCentroDiCosto, psCompetenza,             \
             puNewValue);                                                                          \
    }
    SC_COPPIA_CP(odCPImpon, odImpon)
    SC_COPPIA_CP(odCPImpos, odImpos)
    SC_COPPIA_CP(odCPMerce, odMerce)
    SC_COPPIA_CP(odCPTotImpoImpos, odTotImpoImpos)
    SC_COPPIA_CP(odCPSIvaOmaggioT, odIvaOmaggioT)
    SC_COPPIA_CP(odCPSImpOmaggioT, odImpOmaggioT)
    SC_COPPIA_CP(odCPSVal, odSVal)
    SC_COPPIA_CP(odCPSValPerSco, odSValPerSco)
    SC_COPPIA_CP(odCPScoPagam, odScoPagam)
    SC_COPPIA_CP(odCPSValOmaggio, odSValOmaggio)
    SC_COPPIA_CP(odCPSValOmaggioPerSco, odSValOmaggioPerSco)
    SC_COPPIA_CP(odCPScoPagamOmaggio, odScoPagamOmaggio)
    SC_COPPIA_CP(odCPSValOmaggioT, odSValOmaggioT)
    SC_COPPIA_CP(odCPSValSpese, odSValSpese)
    SC_COPPIA_CP(odCPSValSpesePerSco, odSValSpesePerSco)
    SC_COPPIA_CP(odCPScoPagamSpese, odScoPagamSpese)
    SC_COPPIA_CP(odCPSValIvSpese, odSValIvSpese)
    SC_COPPIA_CP(odCPSValIvSpesePerSco, odSValIvSpesePerSco)
#undef SC_COPPIA_CP

    /// True when the line has the account; never fails.
    bool obCPEsiste(const QString &psConto) const
    {
        return ocCollControPte.Esiste(psConto);
    }
    /// The account's slice test; fails when the account is absent.
    bool obCdcCompEsiste(const QString &psConto, const QString &psCentroDiCosto,
                         const QString &psCompetenza) const;
    /// Appends the account together with its first slice.
    void AddControP(const QString &psConto, const QString &psCentroDiCosto,
                    const QString &psCompetenza);
    /// Appends a slice to an existing account.
    void AddCdcComp(const QString &psConto, const QString &psCentroDiCosto,
                    const QString &psCompetenza);
    scControP &ogControp(const QString &psControP) const;
    scControPCDCComp &ogCdcComp(const QString &psControP, const QString &psCentroDiCosto,
                                const QString &psCompetenza) const;

    /// Grows the goods' discount steps to piIndSconto, each new step copying the last one.
    void PrepMerceSco(qint16 piIndSconto);
    /// Stores discount step piIndSconto (0 to the array's bound, else error 9).
    void odMerceSco(qint16 piIndSconto, double pdImpScontato);
    /// Discount step piIndSconto, or the goods as a Double when there is no such step.
    double odMerceSco(qint16 piIndSconto) const;

private:
    QList<double> mdMerceSco{0.0}; // element s: goods after the first s - 1 line discounts
};
