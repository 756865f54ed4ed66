#pragma once

#include "ui_common/FormContratto.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// The dialog "Gestione testi per invio Email": the subject txt(10) and the body txt(20) of the
/// e-mail a print sends, and five stored subject-body pairs ("Testo 1" to "Testo 5") kept in a
/// row of the menu's table Appoggio, read with ComSelTesto(0..4) and saved with
/// ComSelTestoScri(0..4). The caller sets the members, shows the dialog modally and reads them
/// back: ComOk and ComAnnulla only hide it. An image chosen with ComCerca becomes an HTML image
/// tag in the body; inside the e-mail image folder its path starts with "çDirImgEmailç".
class frmEmailTesti final : public FormContratto
{
    Q_OBJECT

public:
    explicit frmEmailTesti(QWidget *parent = nullptr);
    ~frmEmailTesti() override;

    QString osOggetto;          ///< subject: set by the caller, written by ComOk
    QString osMemoTesto;        ///< body: the same
    qint16 oiEmailNumTesto = 1; ///< current stored text (1 to 5), changed by each read or save
    bool obOk = false;          ///< closed with ComOk
    QString osCodTesti;         ///< Codice of the Appoggio row; "" means "FatEmail"
    qint32 olNumHelp = 41660;   ///< the dialog's help topic
    static constexpr qint32 ColoreAttuale = 0xFFFFC0; ///< the current text's read button

    /// Reads (pbScrivi false) or saves stored text piNumMemo (1 to 5); true on success, which
    /// makes it the current text. A read puts its texts into the boxes, empty when it failed.
    bool MostraTesto(int piNumMemo, bool pbScrivi);
    /// Colours the read button of text piEmailNumTesto (none outside 1 to 5).
    void ImpostaCol(int piEmailNumTesto);

    void ComSelTesto_Click(int Index);
    void ComSelTestoScri_Click(int Index);
    void ComCerca_Click();
    void ComOk_Click();
    void ComAnnulla_Click();

    /// The body box and the subject box, for the caller and the tests.
    QPlainTextEdit *corpo() const { return m_corpo; }
    QLineEdit *oggetto() const { return m_oggetto; }
    QPushButton *ComSelTesto(int Index) const { return m_ComSelTesto.value(Index); }
    QPushButton *ComSelTestoScri(int Index) const { return m_ComSelTestoScri.value(Index); }

protected:
    void Form_Load() override;
    /// The title-bar close only hides the dialog and sets no member.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void creaControlli();
    /// The body with CR LF line ends, as stored.
    QString testoCorpo() const;
    void impostaCorpo(const QString &testo);

    qint32 m_coloreNormale = 0;
    QLineEdit *m_oggetto = nullptr;
    QPlainTextEdit *m_corpo = nullptr;
    QList<QPushButton *> m_ComSelTesto;
    QList<QPushButton *> m_ComSelTestoScri;
};

/// The path an image tag of an e-mail body gives to psFile: inside the e-mail image folder
/// psCartella (compared without regard to case) the folder becomes "çDirImgEmailç"; any other
/// file, or any file with no folder, keeps its full path.
QString PercorsoImmagineEmail(const QString &psFile, const QString &psCartella);

/// The print window's "Cambia testi": a new dialog gets the window's osKeySec and the current
/// subject, body and text number, shows modally over psOwner and, when confirmed, gives them
/// back (true); the caller then saves the number. The dialog is unloaded in every case.
bool ApriTestiEmail(QWidget *pOwner, const QString &psKeySec, QString &psOggetto, QString &psTesto,
                    qint16 &piNumTesto);
