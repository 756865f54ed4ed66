#pragma once

#include <QWidget>

class MenuStandin;
class QLabel;
class QListWidget;

/// The stand-in's window: the company, the five windows it can open, the state of the program
/// and what the program asked or told. "MsgBox" commands appear in a message box, or go to the
/// message log when SC_MESSAGES_LOG names one. Closing sends the program "fine" and closes only
/// when the program has ended.
class FinestraMenu final : public QWidget
{
    Q_OBJECT

public:
    explicit FinestraMenu(MenuStandin &menu, QWidget *parent = nullptr);

    void apriFinestra(const QString &finestra);

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void mostraMessaggio(const QString &testo);
    void aggiornaStato();

    MenuStandin &m_menu;
    QLabel *m_stato;
    QListWidget *m_registro;
    bool m_chiusuraConcessa = false;
    bool m_chiusuraInCorso = false;
};
