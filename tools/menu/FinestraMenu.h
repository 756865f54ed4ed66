#pragma once

#include <QWidget>

class MenuStandin;
class QLabel;
class QListWidget;
class QTimer;

/// The stand-in's window: the company, the five windows it can open, the state of the program
/// and what the program asked or told. "MsgBox" commands appear in a message box, or go to the
/// message log when SC_MESSAGES_LOG names one, as does the warning about credentials that
/// menu.ini holds and the stand-in ignores. Closing sends the program "fine" and closes only
/// when the program has ended.
///
/// A run calls the menu several times an invoice: the register shows only its last lines and
/// takes the new ones in batches, so that a call costs the program no redrawing of the window.
class FinestraMenu final : public QWidget
{
    Q_OBJECT

public:
    /// Lines the register keeps; older ones leave it.
    static constexpr int RigheRegistro = 1000;
    /// How long new lines wait before the register shows them, in ms.
    static constexpr int AttesaRegistro = 100;

    explicit FinestraMenu(MenuStandin &menu, QWidget *parent = nullptr);

    void apriFinestra(const QString &finestra);

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void mostraMessaggio(const QString &testo);
    void aggiornaStato();
    void aggiungiRiga(const QString &testo);
    void scriviRighe();

    MenuStandin &m_menu;
    QLabel *m_stato;
    QListWidget *m_registro;
    QTimer *m_tempoRegistro;
    QStringList m_righeNuove;
    bool m_chiusuraConcessa = false;
    bool m_chiusuraInCorso = false;
};
