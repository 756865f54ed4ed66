#pragma once

#include "e2e/CorsaProgramma.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A print of the demo company as a user runs it: the menu stand-in's engine runs inside the
/// test and launches one of the "Stampa Fatture" windows ("FrmQuibelDir", "FrmQuibelDett",
/// "frmQuibelAcc"); the program is a process of its own on the offscreen platform, its windows
/// driven by the test actions, its messages answered by the message log. Each test sets its
/// destination on its own copy of the demo before the run: the window's print section of
/// teldox.ini, the named values of menu.ini, the secrets, the program's environment.
class StampaDemo final
{
public:
    StampaDemo() = default;

    /// Writes the demo company; false, with the reason, when that fails.
    bool prepara(QString *errore);

    CorsaProgramma &corsa() { return m_corsa; }
    const CorsaProgramma &corsa() const { return m_corsa; }

    /// A key of teldox.ini; false, with the reason, when the file cannot be written.
    bool impostaIni(const QString &sezione, const QString &chiave, const QString &valore,
                    QString *errore = nullptr);
    /// A key of the window's print section of teldox.ini ("StampaFatture" + window).
    bool impostaStampa(const QString &finestra, const QString &chiave, const QString &valore,
                       QString *errore = nullptr);
    /// A named value of the menu (section [Valori] of menu.ini).
    bool impostaMenu(const QString &nome, const QString &valore, QString *errore = nullptr);
    /// A secret of the menu (segreti.ini), such as "EmailPwd".
    bool impostaSegreto(const QString &nome, const QString &valore, QString *errore = nullptr);
    /// A variable of the program's environment (such as CUPS_SERVER).
    void impostaAmbiente(const QString &nome, const QString &valore);

    /// The destination "one PDF per invoice": no screen, the printer "PDFCreator" and the
    /// automatic names in the PDF folder; the PDF settings that write each file without asking
    /// for its name are the demo's own (menu.ini).
    bool destinazionePdf(const QString &finestra, QString *errore = nullptr);
    /// The destination "screen": the preview, keeping the pages shown as files.
    bool destinazioneVideo(const QString &finestra, QString *errore = nullptr);

    /// An action of the test actions on a window (CorsaProgramma::azione).
    static QJsonObject azione(const QString &finestra, const QString &tipo,
                              const QString &controllo = QString(), int indice = -1,
                              const QJsonValue &valore = QJsonValue(QJsonValue::Undefined))
    {
        return CorsaProgramma::azione(finestra, tipo, controllo, indice, valore);
    }
    /// Waits, in the window finestra, until the preview is closed.
    static QJsonObject attendiAnteprima(const QString &finestra);
    /// The actions of a print from the window: the print date, the kind (0 pre-print, 1 final
    /// print, 2 reprint), the reference numbers da to a (txt(50), txt(60)) when given and the
    /// print button.
    static QList<QJsonObject> stampa(const QString &finestra, int tipo, int da = 0, int a = 0,
                                     const QString &data = QStringLiteral("31/03/2026"));
    /// The actions of a print that does not go to the screen, then the window closed and the
    /// progress window too, once the run is over (it stays on screen after a run, and the
    /// program ends only when no window is left).
    static QList<QJsonObject> stampaEChiudi(const QString &finestra, int tipo, int da = 0,
                                            int a = 0);
    /// A click on an arrow of the preview (1 first, 2 previous, 3 next, 4 last), the page
    /// number shown logged before it; repeated until the preview shows finche when given.
    static QJsonObject azioneAnteprima(int freccia, const QString &finche = QString());
    /// The actions of the preview: "next" until "Stampa Terminata" (each page's number logged
    /// before it is left), then "Esci".
    static QList<QJsonObject> scorriAnteprima();

    /// Launches the window from the menu, runs the actions and waits for the program to end,
    /// at most limiteMs; its exit code, nothing when it had to be killed or never started
    /// (the reason in uscita()).
    std::optional<int> esegui(const QString &finestra, const QList<QJsonObject> &azioni,
                              int limiteMs = 60000);
    /// Why the last run could not start or end.
    QString uscita() const { return m_uscita; }

    /// The PDF folder of the demo, and the names of the PDF files in it, sorted.
    QString cartellaPdf() const;
    QStringList filePdf() const;
    /// The messages of the log as "kind: text", the controls the actions read left out.
    QStringList messaggi() const;
    /// The texts the actions read from the window's controls ("registra"), in order.
    QStringList controlliLetti() const;

private:
    CorsaProgramma m_corsa;
    QString m_uscita;
};
