#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

/// The text and the selection of a text box, whatever its kind: a single-line box, a multi-line
/// box or the box of an editable combo box. Positions count characters from 0. Any other
/// control gives an invalid box, whose operations do nothing.
class CasellaTesto
{
public:
    explicit CasellaTesto(QWidget *controllo);

    bool valida() const { return m_riga || m_piano || m_ricco; }
    bool multiLinea() const { return m_piano || m_ricco; }

    QString testo() const;
    void impostaTesto(const QString &testo);
    int selStart() const;
    int selLength() const;
    QString selText() const;
    /// Selects lunghezza characters from inizio (the caret at the end of the selection).
    void seleziona(int inizio, int lunghezza);
    /// Puts the text in place of the selection, the caret after it, nothing selected.
    void impostaSelText(const QString &testo);

private:
    QLineEdit *m_riga = nullptr;
    QPlainTextEdit *m_piano = nullptr;
    QTextEdit *m_ricco = nullptr;
};
