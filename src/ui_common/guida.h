#pragma once

#include "suite/ServizioInstallabile.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QUrl;
class QWidget;

/// Where the help is shown. The program's help is a folder of HTML pages (index.html, the
/// contents, and one page per help context id that has a text of its own, named after the id:
/// "31395.html"), opened in the user's browser; tests install a fake that records the requests.
class VisualizzatoreGuida : public ServizioInstallabile<VisualizzatoreGuida>
{
public:
    VisualizzatoreGuida() = default;
    VisualizzatoreGuida(const VisualizzatoreGuida &) = delete;
    VisualizzatoreGuida &operator=(const VisualizzatoreGuida &) = delete;
    virtual ~VisualizzatoreGuida();

    /// The help open on its contents, or on a topic (a page of the help) when one is given.
    virtual void mostraArgomento(QWidget *finestra, const QString &file,
                                 const QString &argomento) = 0;
    /// The help open on its index, on a keyword when one is given.
    virtual void mostraIndice(QWidget *finestra, const QString &file,
                              const QString &parolaChiave) = 0;
    /// The help open on the topic of a context id, or on its contents when it has none.
    virtual void mostraContesto(QWidget *finestra, const QString &file, qint32 contesto) = 0;

    /// The viewer in use: the installed one, else the browser.
    static VisualizzatoreGuida &attivo();
};

/// Opens the help pages in the user's browser (QDesktopServices).
class VisualizzatoreGuidaBrowser final : public VisualizzatoreGuida
{
public:
    void mostraArgomento(QWidget *finestra, const QString &file, const QString &argomento) override;
    void mostraIndice(QWidget *finestra, const QString &file, const QString &parolaChiave) override;
    void mostraContesto(QWidget *finestra, const QString &file, qint32 contesto) override;

    /// The page shown for a context id: its own page when the help has one, else the contents
    /// (file itself).
    static QString paginaContesto(const QString &file, qint32 contesto);
    /// The page of a topic (a page name relative to the help's folder): the contents when it
    /// is empty or the help has no such page.
    static QString paginaArgomento(const QString &file, const QString &argomento);
    /// Opens a page through the browser (QDesktopServices::openUrl by default). When no browser
    /// opens it (none installed), a message tells the user where the page is. True when opened.
    static bool apriPagina(const QString &pagina,
                           const std::function<bool(const QUrl &)> &browser = apriNelBrowser);

private:
    static bool apriNelBrowser(const QUrl &url);
};

/// F1 help for a window: on F1 (key code 112) opens the help on the topic of the focused
/// control (plHelpContextID negative: taken from the focused control, its containers or the
/// window; else that id), on its contents with Ctrl (Shift 2) or on its index with Alt
/// (Shift 4). True when help was opened, the key code then set to 0; false, the key untouched,
/// for any other key or when the program has no help.
bool MostraGuida(int &KeyCode, int &Shift, QWidget *frm, qint32 &plHelpContextID);

/// The help to open: the contents page (index.html) of the help folder, "" when there is none.
/// The folder is the one the launch switch "H" names (a folder, or a page inside it), else the
/// folder "help" beside the program, else "../share/stampafatture/help" beside it. A legacy
/// compiled help file named by the switch cannot be shown here and is passed over.
QString PrendeFileGuida();

/// The help context id of the focused control when it is 1 or more, else the first positive id
/// of its containers, else the window's own; the window's own when no control has the focus.
/// Context ids are the property "HelpContextID" of windows and controls (0 when not set).
qint32 PrendeHelpContextID(QWidget *frm);
/// The first positive help context id up the control's chain of containers (the window
/// last), 0 when none.
qint32 CercaHelpContextID(QWidget *controllo);

/// The help open on its contents or on a topic. A browser has no named help windows: the
/// viewer window's name is not used.
void HHMostraArgomento(QWidget *finestra, const QString &psFile, const QString &psArgomento,
                       const QString &psFinestraGuida = QString());
/// The help open on the topic of a context id (on its contents when the id has none).
void HHMostraContesto(QWidget *finestra, const QString &psFile, qint32 plContesto,
                      const QString &psFinestraGuida = QString());
/// The help open on its index, on a keyword when one is given.
void HHMostraIndice(QWidget *finestra, const QString &psFile,
                    const QString &psParolaChiave = QString());
