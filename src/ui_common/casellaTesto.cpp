/*
 * Wraps a control as a text box by keeping one of three pointers: the combo box's line edit or a
 * QLineEdit, else a QPlainTextEdit, else a QTextEdit. Each operation goes to whichever pointer is
 * set. With none set, reads give empty text or 0 and writes do nothing. Multi-line boxes work
 * through a QTextCursor, whose positions are clamped to the document.
 */
#include "ui_common/casellaTesto.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

template <typename Editor> int inizioSelezione(const Editor *e)
{
    // With no selection this is the caret position.
    return e->textCursor().selectionStart();
}

template <typename Editor> int lunghezzaSelezione(const Editor *e)
{
    const QTextCursor c = e->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

template <typename Editor> void selezionaIn(Editor *e, int inizio, int lunghezza)
{
    QTextCursor c = e->textCursor();
    // characterCount includes the final paragraph separator, so "abc" counts 4 and the last valid
    // position is 3.
    const int fine = int(e->document()->characterCount()) - 1;
    c.setPosition(std::clamp(inizio, 0, fine));
    c.setPosition(std::clamp(inizio + lunghezza, 0, fine), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

} // namespace

CasellaTesto::CasellaTesto(QWidget *controllo)
{
    // A non-editable combo box has no line edit, so m_riga stays null and the box is invalid.
    if (auto *combo = qobject_cast<QComboBox *>(controllo))
        m_riga = combo->lineEdit();
    else if (!(m_riga = qobject_cast<QLineEdit *>(controllo)))
        if (!(m_piano = qobject_cast<QPlainTextEdit *>(controllo)))
            m_ricco = qobject_cast<QTextEdit *>(controllo);
}

QString CasellaTesto::testo() const
{
    if (m_riga)
        return m_riga->text();
    if (m_piano)
        return m_piano->toPlainText();
    return m_ricco ? m_ricco->toPlainText() : QString();
}

void CasellaTesto::impostaTesto(const QString &testo)
{
    if (m_riga)
        m_riga->setText(testo);
    else if (m_piano)
        m_piano->setPlainText(testo);
    else if (m_ricco)
        m_ricco->setPlainText(testo);
}

int CasellaTesto::selStart() const
{
    if (m_riga)
        return m_riga->hasSelectedText() ? m_riga->selectionStart() : m_riga->cursorPosition();
    if (m_piano)
        return inizioSelezione(m_piano);
    return m_ricco ? inizioSelezione(m_ricco) : 0;
}

int CasellaTesto::selLength() const
{
    if (m_riga)
        return m_riga->hasSelectedText() ? int(m_riga->selectedText().size()) : 0;
    if (m_piano)
        return lunghezzaSelezione(m_piano);
    return m_ricco ? lunghezzaSelezione(m_ricco) : 0;
}

QString CasellaTesto::selText() const
{
    return testo().mid(selStart(), selLength());
}

void CasellaTesto::seleziona(int inizio, int lunghezza)
{
    if (m_riga) {
        // For "abc", inizio 5 and lunghezza 10 clamp to inizio 3 and length 0: an empty selection
        // at the end.
        const int fine = int(m_riga->text().size());
        inizio = std::clamp(inizio, 0, fine);
        m_riga->setSelection(inizio, std::clamp(lunghezza, 0, fine - inizio));
    } else if (m_piano) {
        selezionaIn(m_piano, inizio, lunghezza);
    } else if (m_ricco) {
        selezionaIn(m_ricco, inizio, lunghezza);
    }
}

void CasellaTesto::impostaSelText(const QString &testo)
{
    // insert replaces the selected text, if any, and leaves the caret after the inserted text.
    if (m_riga)
        m_riga->insert(testo);
    else if (m_piano)
        m_piano->insertPlainText(testo);
    else if (m_ricco)
        m_ricco->insertPlainText(testo);
}
