#pragma once

#include "suite/decode/FinestraLibreria.h"
#include "suite/decode/FormAiuto.h"
#include "suite/decode/TeldoxAiuto.h"

#include <QHash>

#include <memory>

/// The decode library until its windows are built: it keeps what the program hands it
/// (initialisation, values, window parameters), its help form is never shown, and every
/// decoding or look-up fails with error 5 "Libreria di decodifica non disponibile".
class TeldoxAiutoInerte final : public TeldoxAiuto
{
public:
    TeldoxAiutoInerte();
    ~TeldoxAiutoInerte() override;

    void Inizializza(QObject *&frmPrincipale, MenuClient *menuClient, ContestoMenu *&contestoMenu,
                     GestDatabase *gestDatabase, const QString &idDbAzienda,
                     const Variant &dbAzienda, qint32 coloreNormale, qint32 coloreErrore,
                     const QString &testo, const QString &formatoData) override;
    void ImpostaValore(const QString &nome, int tipo, const Variant &valore) override;
    FormAiuto *FrmAiuto() override;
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
    bool LeggiCambio(const QString &moneta, vb::Date data, double &cambio,
                     vb::Date &dataCambio) override;

    /// What the program handed over, for whoever needs it and for tests.
    bool inizializzata() const { return m_inizializzata; }
    MenuClient *menuClient() const { return m_menuClient; }
    QString idDbAzienda() const { return m_idDbAzienda; }
    QString formatoData() const { return m_formatoData; }
    /// A value stored with ImpostaValore (names without regard to letter case); Empty if unset.
    Variant valore(const QString &nome) const;

private:
    class FormAiutoInerte;

    std::unique_ptr<FormAiutoInerte> m_frmAiuto;
    FinestraLibreria m_frmRicerca;
    FinestraLibreria m_frmDecodifica;
    QHash<QString, Variant> m_valori;
    bool m_inizializzata = false;
    MenuClient *m_menuClient = nullptr;
    QString m_idDbAzienda;
    QString m_formatoData;
};
