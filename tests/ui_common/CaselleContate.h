#pragma once

#include <QKeySequence>
#include <QList>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <string>

/// A multi-line box of the paste guard's tests that counts the pastes reaching Qt's own paste
/// (insertFromMimeData).
template <typename Casella> class Contata final : public Casella
{
public:
    int incollati = 0;

protected:
    void insertFromMimeData(const QMimeData *dati) override
    {
        ++incollati;
        Casella::insertFromMimeData(dati);
    }
};

using PianoContato = Contata<QPlainTextEdit>;
using RiccoContato = Contata<QTextEdit>;

/// One box of a kind: how to make it with a text, read its text and its count of pastes that
/// reached Qt.
struct CasellaContata
{
    const char *nome;
    std::function<QWidget *(const QString &testo)> crea;
    std::function<QString(QWidget *)> testo;
    std::function<int(QWidget *)> incollati;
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
            [](QWidget *w) { return static_cast<Contata<Casella> *>(w)->incollati; }};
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
