#pragma once

#include "ui_common/BarraComandi.h"

#include <QString>
#include <QWidget>

class QCloseEvent;

/// A window of the program as the shared code sees it: its launch keys, its load outcome, the
/// menu hand-over, the scaling and look-up members, and the load and unload that keep the list
/// of loaded windows (Forms()). The optional members do nothing unless a window overrides
/// them; a required member that a window lacks raises error 438 where it is used.
///
/// The shared window behaviour, which serves any window, reads and writes members by name: the
/// members it reaches are declared as properties of the same names, and ButtonComando is
/// invokable, so both ways reach the same data.
///
/// Load runs Form_Load; unload runs Form_Unload, which may refuse (Cancel); a window closed
/// from its title bar unloads the same way and is then destroyed.
class FormContratto : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString osKeySec READ osKeySec WRITE setOsKeySec)
    Q_PROPERTY(QString osParam MEMBER osParam)
    Q_PROPERTY(qint16 oiAbilRW MEMBER oiAbilRW)
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
    Q_PROPERTY(qint32 HelpContextID MEMBER HelpContextID)
    Q_PROPERTY(bool KeyPreview MEMBER KeyPreview)
    Q_PROPERTY(BarraComandi *ogComPag READ ogComPag)
    Q_PROPERTY(BarraComandi *ogLinPag READ ogLinPag)
    Q_PROPERTY(BarraComandi *ogLisPag READ ogLisPag)
    Q_PROPERTY(BarraComandi *ogComlin READ ogComlin)

public:
    /// nome is the window's name (its objectName), as the shared code finds it.
    explicit FormContratto(const QString &nome, QWidget *parent = nullptr);
    ~FormContratto() override;

    // Launch and identity.
    /// The window's key in the menu program.
    virtual QString osKeySec() const { return m_osKeySec; }
    virtual void setOsKeySec(const QString &chiave) { m_osKeySec = chiave; }
    QString osKeyLancia;    ///< key of the program that launched the window
    QString osKeySecLancia; ///< its secondary key
    QString osParamLancia;  ///< its parameter
    QString osParam;        ///< the window's launch parameters
    /// Outcome of the load: 0 before loading, 1 when it completed, -1 when it failed.
    qint16 oiLoadOk() const { return m_oiLoadOk; }
    /// Another program re-activated the window (its launch members are new). Optional.
    virtual void AttivatoDaAltri() {}

    // Menu hand-over (optional).
    /// Offers the window to the menu as a hand-over target.
    virtual void PassaA() {}
    /// Brings the menu program forward.
    virtual void MenuFrm() {}
    /// Whether the window waits for the user: false while it is busy with work of its own
    /// that only lets events through (a preview between two pages). Test actions wait for it.
    virtual bool InAttesaUtente() const { return true; }

    // Set-up and scaling.
    qint16 oiAbilRW = 1;    ///< 0 read only, 1 read and write
    double odRisVidVal = 1; ///< scale factor applied to the window
    QString osRisVidKey;    ///< the window's key in the INI section "Risoluzione Video"

    // Help and keys.
    qint32 HelpContextID = 0; ///< the window's help topic, 0 for none (F1 help)
    bool KeyPreview = false;  ///< the window's key handlers see every key first (tastiera.h)

    // Text boxes and look-ups.
    /// Element Index of the text-box array "txt"; error 340 when there is none.
    QWidget *txt(int Index) const;
    /// Element Index of the second text-box array "txtAppo"; error 340 when there is none.
    QWidget *txtAppo(int Index) const;
    /// Key-up handler of "txt": starts the look-up of a field as if its key had been pressed.
    /// The field look-up (LanciaRicercaCampo) calls it, as it calls txtAppo_KeyUp.
    virtual void txt_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift);
    /// txt_KeyUp on copies of the arguments: for a key released in a field.
    void txtKeyUp(int Index, int KeyCode, int Shift);
    virtual void txtAppo_KeyUp(qint16 &Index, qint16 &KeyCode, qint16 &Shift);
    /// Modal display state: 1 shown modally, 2 hidden for a look-up window, 0 otherwise.
    qint16 oiNoHelp = 0;

    // Command bars (optional: no window of the program has them). Their tool bars ("tolComPag",
    // "tolLinPag", "tolComlin") and the record counter box ("txtRiga") are the window's controls
    // of those names.
    virtual BarraComandi *ogComPag() const { return nullptr; }
    virtual BarraComandi *ogLinPag() const { return nullptr; }
    virtual BarraComandi *ogLisPag() const { return nullptr; }
    virtual BarraComandi *ogComlin() const { return nullptr; }
    /// Runs the command of the bar button with that key.
    Q_INVOKABLE virtual void ButtonComando(const QString &chiave) { Q_UNUSED(chiave); }

    // Load and unload.
    bool Caricata() const { return m_caricata; }
    /// Load: enters the list of loaded windows and runs Form_Load (nothing when loaded).
    /// An error of Form_Load rises, the window staying loaded.
    void Carica();
    /// Unload: runs Form_Unload; false when it refused, true when the window is no longer
    /// loaded (hidden and out of the list). An error of Form_Unload rises, the window staying
    /// loaded.
    bool Scarica();
    /// Unloads without asking Form_Unload: for a window whose close handler failed.
    void ScaricaForzata();
    /// Unload, then destroy: false when Form_Unload refused. Errors rise as for Scarica.
    bool ScaricaEDistruggi();
    /// Destroys the window once control is back in the event loop; from now on the program-wide
    /// references read it as empty. An unloaded window only.
    void Distruggi();
    bool Distrutta() const { return m_distrutta; }

protected:
    virtual void Form_Load() {}
    /// Cancel set to a non-zero value keeps the window loaded.
    virtual void Form_Unload(qint16 &Cancel) { Q_UNUSED(Cancel); }
    void impostaLoadOk(qint16 valore) { m_oiLoadOk = valore; }

    /// The title-bar close: unloads (errors reported, the window then stays) and destroys.
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_osKeySec;
    qint16 m_oiLoadOk = 0;
    bool m_caricata = false;
    bool m_distrutta = false;
};

/// The contract window behind a program-wide reference: nullptr when empty, not a contract
/// window, or already destroyed.
FormContratto *FinestraViva(QObject *riferimento);
