#pragma once

#include "suite/ServizioInstallabile.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

/// What one progress display starts with: the arguments of Apri and Riavvia after the window.
struct AperturaAvanzamento
{
    qint32 totale = 0;             ///< the number of steps of the run
    QString messaggio;             ///< the message shown above the count
    qint32 fatti = 0;              ///< the steps already done when the display starts
    bool conteggio = true;         ///< the count is shown
    bool barra = true;             ///< the bar is shown
    std::optional<int> dimensione; ///< omitted by some callers; the screen's window keeps its font
    QString caption;               ///< the window's caption
    int posizione = 2;             ///< where the window shows: 2 centred on the screen
    bool primoPiano = true;        ///< kept for the callers; the screen's window does not use it
};

/// The progress object of a long run on the one user-interface thread: a window with a caption,
/// a message, the count of steps done out of a total and a bar. One program-wide object: the
/// window layer installs the screen's; without one nothing is shown. The operations keep the
/// argument lists of the legacy object; the values they return are read by no caller, so they
/// return nothing.
class AvanzamentoElab : public ServizioInstallabile<AvanzamentoElab>
{
public:
    AvanzamentoElab() = default;
    AvanzamentoElab(const AvanzamentoElab &) = delete;
    AvanzamentoElab &operator=(const AvanzamentoElab &) = delete;
    virtual ~AvanzamentoElab() { rimuovi(this); }

    /// Shows the window with the caption, the message and the total. pfrm (in/out): the
    /// window the caller keeps; it gets back the window shown (nullptr when none is shown).
    void Apri(QPointer<QObject> &pfrm, qint32 plTotale, const QString &psMessaggio, qint32 plFatti,
              bool pbConteggio, bool pbBarra, std::optional<int> pvDimensione,
              const QString &psCaption, int piPosizione, bool pbPrimoPiano);
    /// Starts the display again, with the same arguments, on the window the object already has.
    void Riavvia(qint32 plTotale, const QString &psMessaggio, qint32 plFatti, bool pbConteggio,
                 bool pbBarra, std::optional<int> pvDimensione, const QString &psCaption,
                 int piPosizione, bool pbPrimoPiano);
    /// Replaces the message shown; a line break (carriage return and line feed) starts a new
    /// line.
    void Messaggio(const QString &psMessaggio);
    /// Shows plFatti steps done, on the count and on the bar. The further value and the flag
    /// are the callers' (an omitted value; True in the line walks, False where the caller lets
    /// the window's events run itself).
    void Avanza(qint32 plFatti, std::optional<qint32> pvValore, bool pbFlag);
    /// Ends the display: with pbNascondi the window goes away.
    void Chiudi(bool pbNascondi);

    /// The installed object, else one that shows nothing.
    static AvanzamentoElab &attivo();

protected:
    /// The window shown for the display, nullptr when none.
    virtual QObject *apri(const AperturaAvanzamento &apertura, bool riavvio) = 0;
    virtual void messaggio(const QString &testo) = 0;
    virtual void avanza(qint32 fatti, std::optional<qint32> valore, bool flag) = 0;
    virtual void chiudi(bool nascondi) = 0;
};
