#pragma once

#include <QKeySequence>
#include <QList>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <string>

/// The multi-line boxes of the paste guard's tests, each counting the pastes that reach Qt's own
/// paste (insertFromMimeData).
class PianoContato final : public QPlainTextEdit
{
public:
    int incollati = 0;

protected:
    void insertFromMimeData(const QMimeData *dati) override
    {
        ++incollati;
        QPlainTextEdit::insertFromMimeData(dati);
    }
};

class RiccoContato final : public QTextEdit
{
public:
    int incollati = 0;

protected:
    void insertFromMimeData(const QMimeData *dati) override
    {
        ++incollati;
        QTextEdit::insertFromMimeData(dati);
    }
};

/// One box of a kind: how to make it, read its text and its count of pastes that reached Qt.
struct CasellaContata
{
    const char *nome;
    std::function<QWidget *()> crea;
    std::function<QString(QWidget *)> testo;
    std::function<int(QWidget *)> incollati;
};

inline QList<CasellaContata> caselleContate()
{
    return {
        {"QPlainTextEdit", [] { return new PianoContato; },
         [](QWidget *w) { return static_cast<PianoContato *>(w)->toPlainText(); },
         [](QWidget *w) { return static_cast<PianoContato *>(w)->incollati; }},
        {"QTextEdit", [] { return new RiccoContato; },
         [](QWidget *w) { return static_cast<RiccoContato *>(w)->toPlainText(); },
         [](QWidget *w) { return static_cast<RiccoContato *>(w)->incollati; }},
    };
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
