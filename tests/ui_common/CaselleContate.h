#pragma once

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <string>

/// A multi-line box of the paste tests that counts the pastes reaching its paste routine
/// (insertFromMimeData), and those that were handed the clipboard's or the selection's own data
/// instead of the program's copy of it.
template <typename Casella> class Contata final : public Casella
{
public:
    int incollati = 0;
    int dallaFonte = 0;

protected:
    void insertFromMimeData(const QMimeData *dati) override
    {
        ++incollati;
        QClipboard *appunti = QGuiApplication::clipboard();
        if (dati == appunti->mimeData(QClipboard::Clipboard)
            || (appunti->supportsSelection() && dati == appunti->mimeData(QClipboard::Selection)))
            ++dallaFonte;
        Casella::insertFromMimeData(dati);
    }
};

using PianoContato = Contata<QPlainTextEdit>;
using RiccoContato = Contata<QTextEdit>;

/// One box of a kind: how to make it with a text, read its text, its count of pastes that
/// reached its paste routine and of those handed the source's own data.
struct CasellaContata
{
    const char *nome;
    std::function<QWidget *(const QString &testo)> crea;
    std::function<QString(QWidget *)> testo;
    std::function<int(QWidget *)> incollati;
    std::function<int(QWidget *)> dallaFonte;
};

template <typename Casella> CasellaContata casellaContata(const char *nome)
{
    return {nome,
            [](const QString &testo) {
                auto *casella = new Contata<Casella>;
                casella->setPlainText(testo);
                return casella;
            },
            [](QWidget *w) { return static_cast<Contata<Casella> *>(w)->toPlainText(); },
            [](QWidget *w) { return static_cast<Contata<Casella> *>(w)->incollati; },
            [](QWidget *w) { return static_cast<Contata<Casella> *>(w)->dallaFonte; }};
}

inline QList<CasellaContata> caselleContate()
{
    return {casellaContata<QPlainTextEdit>("QPlainTextEdit"),
            casellaContata<QTextEdit>("QTextEdit")};
}

/// A key of the platform's paste.
struct TastoIncolla
{
    std::string nome;
    Qt::Key tasto;
    Qt::KeyboardModifiers mod;
};

/// Every key the platform binds to paste (Ctrl+V, Shift+Insert, Ctrl+Shift+Insert, the
/// keyboard's Paste key… as its key bindings have them).
inline QList<TastoIncolla> tastiIncolla()
{
    QList<TastoIncolla> tasti;
    for (const QKeySequence &s : QKeySequence::keyBindings(QKeySequence::Paste)) {
        const QKeyCombination c = s[0];
        tasti.append({s.toString().toStdString(), c.key(), c.keyboardModifiers()});
    }
    return tasti;
}

/// Opens the box's context menu as a right click in it does, and returns it, open (nullptr when
/// none opened).
inline QMenu *apriMenuContestuale(QWidget *casella)
{
    QWidget *viewport = static_cast<QAbstractScrollArea *>(casella)->viewport();
    const QPoint punto(5, 5);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, punto, viewport->mapToGlobal(punto));
    QApplication::sendEvent(viewport, &evento);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

/// The paste action of a box's standard context menu.
inline QAction *azioneIncolla(QMenu *menu)
{
    for (QAction *azione : menu->actions())
        if (azione->objectName() == QLatin1String("edit-paste"))
            return azione;
    return nullptr;
}

/// A way a user chooses an action of an open menu.
struct SceltaMenu
{
    const char *nome;
    std::function<void(QMenu *, QAction *)> scegli;
};

/// A click on the action, and its key (the underlined letter).
inline QList<SceltaMenu> scelteMenu()
{
    return {
        {"click",
         [](QMenu *menu, QAction *azione) {
             const QPoint punto = menu->actionGeometry(azione).center();
             QTest::mouseMove(menu, punto);
             QTest::mouseClick(menu, Qt::LeftButton, {}, punto);
         }},
        {"its key",
         [](QMenu *menu, QAction *azione) {
             QTest::keyClick(menu, QKeySequence::mnemonic(azione->text())[0].key());
         }},
    };
}

/// Closes and deletes what is left of the popups.
inline void chiudiMenu()
{
    while (QWidget *aperto = QApplication::activePopupWidget())
        aperto->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
