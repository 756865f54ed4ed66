#pragma once

#include "suite/decode/FinestraLibreria.h"
#include "suite/decode/FormAiuto.h"
#include "suite/decode/TeldoxAiuto.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <utility>

/// A decode library for tests: codes decode from a scripted list (a code not in it leaves
/// "** INESISTENTE **" in the label), look-ups answer from a queue, and every call is recorded
/// with what the library saw at that moment.
class TeldoxAiutoFinto final : public TeldoxAiuto
{
public:
    /// One call as made.
    struct Chiamata
    {
        QString operazione; ///< "Decodifica", "DecodificaDati", "ApriRicerca"
        QString tabella;
        QString codice; ///< the box's text (or the code given)
        std::optional<Variant> tipoConto;
        QString filtro;
        qint16 tasto = 0;
        QString colonne;
        Variant retZeroRec;   ///< "RetZeroRec" of the look-up window during the call
        qint32 colBackOk = 0; ///< olColBackOk of the decode window during the call
        Variant mostraImg;    ///< the library value "MostraImg" during the call
        QObject *formAttiva = nullptr;
    };

    /// A scripted look-up: its answer and, when a code is chosen, the code and description
    /// written into the box and the label.
    struct RispostaRicerca
    {
        qint16 esito = 0;
        bool sceglie = false;
        QString codice;
        QString descrizione;
    };

    TeldoxAiutoFinto();
    ~TeldoxAiutoFinto() override;

    /// Codes that exist: code -> description (codes compared without regard to case).
    QHash<QString, QString> codici;
    QList<RispostaRicerca> ricerche; ///< answered from the front
    QList<Chiamata> chiamate;
    QHash<QString, Variant> valori; ///< ImpostaValore, names in lower case
    /// The values "MostraImg" took, in order.
    QList<Variant> storiaMostraImg;

    /// The operations called, in order ("Decodifica", "ApriRicerca 113"...).
    QStringList operazioni() const;

    void Inizializza(QObject *&, MenuClient *, ContestoMenu *&, GestDatabase *, const QString &,
                     const Variant &, qint32, qint32, const QString &, const QString &) override
    {}
    void ImpostaValore(const QString &nome, int tipo, const Variant &valore) override;
    FormAiuto *FrmAiuto() override { return nullptr; }
    FinestraLibreria *FrmRicerca() override { return &m_frmRicerca; }
    FinestraLibreria *FrmDecodifica() override { return &m_frmDecodifica; }
    Variant Decodifica(const QString &tabella, QObject *casella, QObject *etichetta,
                       const std::optional<Variant> &tipoConto, const Variant &valore5,
                       const Variant &testo7, const Variant &flag6, Variant &valore8,
                       const QString &filtro) override;
    Variant DecodificaDati(const QString &tabella, Variant &codice, Variant &valore3,
                           const std::optional<Variant> &tipoConto, Variant &numero,
                           const Variant &valore5, const Variant &valore6, const Variant &valore7,
                           const Variant &valore8, Variant &valore9,
                           const QString &filtro) override;
    Variant ApriRicerca(const QString &tabella, QObject *casella, QObject *etichetta,
                        qint16 &codiceTasto, QObject *formAttiva,
                        const std::optional<Variant> &tipoConto, bool &scelto,
                        const Variant &valore9, const QString &colonne,
                        const QString &filtro) override;
    /// Exchange rates by currency code: the rate and its date (none known: false, rate 0).
    QHash<QString, std::pair<double, vb::Date>> cambi;
    /// The fields a decoding asks for (a list of names), by code and field name: a field not
    /// listed, or a code not found, gives Empty.
    QHash<QString, QHash<QString, Variant>> campiCodice;
    /// The value DecodificaDati gives back for the extra field, by code.
    QHash<QString, Variant> campiDati;

    bool LeggiCambio(const QString &moneta, vb::Date, double &cambio, vb::Date &dataCambio) override
    {
        cambio = 0;
        if (!cambi.contains(moneta))
            return false;
        cambio = cambi.value(moneta).first;
        dataCambio = cambi.value(moneta).second;
        return true;
    }

private:
    Chiamata chiamata(const QString &operazione, const QString &tabella, const QString &codice,
                      const std::optional<Variant> &tipoConto, const QString &filtro) const;

    FinestraLibreria m_frmRicerca;
    FinestraLibreria m_frmDecodifica;
};
