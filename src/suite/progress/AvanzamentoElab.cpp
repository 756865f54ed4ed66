#include "suite/progress/AvanzamentoElab.h"

namespace {

/// The progress object of a run without windows: shows nothing.
class AvanzamentoNascosto final : public AvanzamentoElab
{
protected:
    QObject *apri(const AperturaAvanzamento &, bool) override { return nullptr; }
    void messaggio(const QString &) override {}
    void avanza(qint32, std::optional<qint32>, bool) override {}
    void chiudi(bool) override {}
};

AperturaAvanzamento apertura(qint32 plTotale, const QString &psMessaggio, qint32 plFatti,
                             bool pbConteggio, bool pbBarra, std::optional<int> pvDimensione,
                             const QString &psCaption, int piPosizione, bool pbPrimoPiano)
{
    return AperturaAvanzamento{plTotale,     psMessaggio, plFatti,     pbConteggio, pbBarra,
                               pvDimensione, psCaption,   piPosizione, pbPrimoPiano};
}

} // namespace

void AvanzamentoElab::Apri(QPointer<QObject> &pfrm, qint32 plTotale, const QString &psMessaggio,
                           qint32 plFatti, bool pbConteggio, bool pbBarra,
                           std::optional<int> pvDimensione, const QString &psCaption,
                           int piPosizione, bool pbPrimoPiano)
{
    pfrm = apri(apertura(plTotale, psMessaggio, plFatti, pbConteggio, pbBarra, pvDimensione,
                         psCaption, piPosizione, pbPrimoPiano),
                false);
}

void AvanzamentoElab::Riavvia(qint32 plTotale, const QString &psMessaggio, qint32 plFatti,
                              bool pbConteggio, bool pbBarra, std::optional<int> pvDimensione,
                              const QString &psCaption, int piPosizione, bool pbPrimoPiano)
{
    apri(apertura(plTotale, psMessaggio, plFatti, pbConteggio, pbBarra, pvDimensione, psCaption,
                  piPosizione, pbPrimoPiano),
         true);
}

void AvanzamentoElab::Messaggio(const QString &psMessaggio)
{
    messaggio(psMessaggio);
}

void AvanzamentoElab::Avanza(qint32 plFatti, std::optional<qint32> pvValore, bool pbFlag)
{
    avanza(plFatti, pvValore, pbFlag);
}

void AvanzamentoElab::Chiudi(bool pbNascondi)
{
    chiudi(pbNascondi);
}

AvanzamentoElab &AvanzamentoElab::attivo()
{
    if (AvanzamentoElab *avanzamento = installato())
        return *avanzamento;
    static AvanzamentoNascosto nascosto;
    return nascosto;
}
