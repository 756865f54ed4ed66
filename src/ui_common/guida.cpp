#include "ui_common/guida.h"

#include "core/StatoProgramma.h"
#include "core/logging.h"
#include "suite/messages/MessageService.h"
#include "ui_common/controlli.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int TastoF1 = 112;
constexpr const char *ProprietaContesto = "HelpContextID";

/// The contents page of a help folder, "" when the folder has none.
QString indiceCartella(const QString &cartella)
{
    const QString indice = QDir(cartella).filePath(u"index.html"_s);
    return QFileInfo(indice).isFile() ? QDir::cleanPath(indice) : QString();
}

QString paginaSeEsiste(const QString &file, const QString &pagina)
{
    const QString percorso = QFileInfo(file).dir().filePath(pagina);
    return QFileInfo(percorso).isFile() ? QDir::cleanPath(percorso) : file;
}

qint32 contestoDi(const QWidget *w)
{
    return w ? w->property(ProprietaContesto).toInt() : 0;
}

} // namespace

VisualizzatoreGuida::~VisualizzatoreGuida()
{
    rimuovi(this);
}

VisualizzatoreGuida &VisualizzatoreGuida::attivo()
{
    static VisualizzatoreGuidaBrowser browser;
    VisualizzatoreGuida *v = installato();
    return v ? *v : browser;
}

void VisualizzatoreGuidaBrowser::mostraArgomento(QWidget *, const QString &file,
                                                 const QString &argomento)
{
    apriPagina(paginaArgomento(file, argomento));
}

void VisualizzatoreGuidaBrowser::mostraIndice(QWidget *, const QString &file, const QString &)
{
    // The contents page is the index of the help as well: the keyword is not searched.
    apriPagina(file);
}

void VisualizzatoreGuidaBrowser::mostraContesto(QWidget *, const QString &file, qint32 contesto)
{
    apriPagina(paginaContesto(file, contesto));
}

bool VisualizzatoreGuidaBrowser::apriNelBrowser(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool VisualizzatoreGuidaBrowser::apriPagina(const QString &pagina,
                                            const std::function<bool(const QUrl &)> &browser)
{
    if (pagina.isEmpty()) {
        qCWarning(lcUi) << "help page not opened: no page";
        return false;
    }
    if (browser(QUrl::fromLocalFile(pagina)))
        return true;
    qCWarning(lcUi) << "help page not opened:" << pagina;
    vb::MsgBox(u"Impossibile aprire la guida: non c'è un browser per le pagine HTML."_s
                   + u"\r\n\r\nLa pagina della guida si trova in:\r\n"_s
                   + QDir::toNativeSeparators(pagina),
               vb::vbExclamation);
    return false;
}

QString VisualizzatoreGuidaBrowser::paginaContesto(const QString &file, qint32 contesto)
{
    if (contesto <= 0)
        return file;
    return paginaSeEsiste(file, QString::number(contesto) + u".html"_s);
}

QString VisualizzatoreGuidaBrowser::paginaArgomento(const QString &file, const QString &argomento)
{
    const QString pagina = argomento.trimmed();
    if (pagina.isEmpty() || pagina.contains(u".."_s) || QDir::isAbsolutePath(pagina))
        return file;
    return paginaSeEsiste(file, pagina);
}

bool MostraGuida(int &KeyCode, int &Shift, QWidget *frm, qint32 &plHelpContextID)
{
    if (KeyCode != TastoF1)
        return false;
    QString file = PrendeFileGuida();
    if (file.trimmed().isEmpty())
        return false;
    if (Shift == 2) {
        HHMostraArgomento(frm, file, QString());
    } else if (Shift == 4) {
        HHMostraIndice(frm, file);
    } else {
        const qint32 contesto = plHelpContextID >= 0 ? plHelpContextID : PrendeHelpContextID(frm);
        HHMostraContesto(frm, file, contesto);
    }
    KeyCode = 0;
    return true;
}

QString PrendeFileGuida()
{
    const QString impostato = Programma().FileHelp.trimmed();
    if (!impostato.isEmpty()) {
        const QFileInfo info(impostato);
        if (info.isDir())
            return indiceCartella(impostato);
        if (info.isFile() && info.suffix().startsWith(u"htm"_s, Qt::CaseInsensitive))
            return indiceCartella(info.path());
    }
    const QString programma = QCoreApplication::applicationDirPath();
    for (const QString &cartella : {QDir(programma).filePath(u"help"_s),
                                    QDir(programma).filePath(u"../share/stampafatture/help"_s)}) {
        const QString indice = indiceCartella(cartella);
        if (!indice.isEmpty())
            return indice;
    }
    return QString();
}

qint32 PrendeHelpContextID(QWidget *frm)
{
    QWidget *attivo = controlli::controlloAttivo();
    if (!attivo || attivo == frm)
        return contestoDi(frm);
    const qint32 proprio = contestoDi(attivo);
    if (proprio >= 1)
        return proprio;
    const qint32 contenitore = CercaHelpContextID(attivo);
    return contenitore != 0 ? contenitore : contestoDi(frm);
}

qint32 CercaHelpContextID(QWidget *controllo)
{
    for (QWidget *w = controllo; w && !w->isWindow();) {
        QWidget *contenitore = w->parentWidget();
        if (!contenitore)
            return 0;
        const qint32 valore = contestoDi(contenitore);
        if (valore > 0)
            return valore;
        w = contenitore;
    }
    return 0;
}

void HHMostraArgomento(QWidget *finestra, const QString &psFile, const QString &psArgomento,
                       const QString &psFinestraGuida)
{
    Q_UNUSED(psFinestraGuida);
    VisualizzatoreGuida::attivo().mostraArgomento(finestra, psFile, psArgomento.trimmed());
}

void HHMostraContesto(QWidget *finestra, const QString &psFile, qint32 plContesto,
                      const QString &psFinestraGuida)
{
    Q_UNUSED(psFinestraGuida);
    // One request: the viewer shows the topic, or the contents when the id has no topic.
    VisualizzatoreGuida::attivo().mostraContesto(finestra, psFile, plContesto);
}

void HHMostraIndice(QWidget *finestra, const QString &psFile, const QString &psParolaChiave)
{
    VisualizzatoreGuida::attivo().mostraIndice(finestra, psFile, psParolaChiave);
}
