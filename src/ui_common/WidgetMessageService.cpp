#include "ui_common/WidgetMessageService.h"

#include "runtime/VbError.h"
#include "ui_common/frmMsgCom.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QMessageBox::Icon icona(int style)
{
    switch (style & 0x70) {
    case vb::vbCritical:
        return QMessageBox::Critical;
    case vb::vbQuestion:
        return QMessageBox::Question;
    case vb::vbExclamation:
        return QMessageBox::Warning;
    case vb::vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QMessageBox::ButtonRole ruolo(int risposta)
{
    switch (risposta) {
    case vb::vbOK:
    case vb::vbYes:
    case vb::vbRetry:
        return QMessageBox::AcceptRole;
    case vb::vbNo:
        return QMessageBox::NoRole;
    case vb::vbCancel:
    case vb::vbAbort:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

RispostaFile mostraDialogoFile(const RichiestaFile &richiesta, QFileDialog::AcceptMode modo)
{
    QFileDialog dialogo(QApplication::activeWindow(), richiesta.titolo, richiesta.cartellaIniziale);
    dialogo.setAcceptMode(modo);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !richiesta.confermaSovrascrittura);
    if (modo == QFileDialog::AcceptOpen)
        dialogo.setFileMode(richiesta.multiSelezione ? QFileDialog::ExistingFiles
                                                     : QFileDialog::ExistingFile);
    const QStringList filtri = WidgetMessageService::filtriFile(richiesta.filtro);
    if (!filtri.isEmpty()) {
        dialogo.setNameFilters(filtri);
        dialogo.selectNameFilter(filtri.value(richiesta.indiceFiltro - 1, filtri.first()));
    }
    if (!richiesta.nomeFile.isEmpty())
        dialogo.selectFile(richiesta.nomeFile);

    RispostaFile risposta;
    if (dialogo.exec() == QDialog::Accepted) {
        risposta.file = dialogo.selectedFiles();
        risposta.indiceFiltro = int(filtri.indexOf(dialogo.selectedNameFilter())) + 1;
    }
    return risposta;
}

} // namespace

int WidgetMessageService::msgCom(const MsgComArgs &args)
{
    return frmMsgCom::mostra(args);
}

int WidgetMessageService::msgBox(const QString &prompt, int style,
                                 const std::optional<QString> &title)
{
    QMessageBox box(icona(style), titolo(title), prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<int> risposte = vb::MsgBoxRisposte(style);
    const QStringList captions = vb::MsgBoxPulsanti(style);
    QList<QAbstractButton *> pulsanti;
    for (int i = 0; i < risposte.size(); ++i)
        pulsanti << box.addButton(captions.at(i), ruolo(risposte.at(i)));

    const int predefinita = vb::MsgBoxRispostaPredefinita(style);
    box.setDefaultButton(
        static_cast<QPushButton *>(pulsanti.at(int(risposte.indexOf(predefinita)))));
    // Escape answers Cancel where there is one, OK when it is the only button; a Yes/No or
    // Abort/Retry/Ignore box has to be answered with a button.
    const qsizetype annulla = risposte.indexOf(vb::vbCancel);
    if (annulla >= 0)
        box.setEscapeButton(pulsanti.at(annulla));
    else if (risposte.size() == 1)
        box.setEscapeButton(pulsanti.first());

    box.exec();
    const qsizetype premuto = pulsanti.indexOf(box.clickedButton());
    return premuto >= 0 ? risposte.at(premuto) : 0;
}

QString WidgetMessageService::inputBox(const QString &prompt, const std::optional<QString> &title,
                                       const QString &defaultText)
{
    QInputDialog dialogo(QApplication::activeWindow());
    dialogo.setWindowTitle(titolo(title));
    dialogo.setLabelText(prompt);
    dialogo.setTextValue(defaultText);
    dialogo.setOkButtonText(u"OK"_s);
    dialogo.setCancelButtonText(u"Annulla"_s);
    return dialogo.exec() == QDialog::Accepted ? dialogo.textValue() : QString();
}

RispostaFile WidgetMessageService::apriFile(const RichiestaFile &richiesta)
{
    return mostraDialogoFile(richiesta, QFileDialog::AcceptOpen);
}

RispostaFile WidgetMessageService::salvaFile(const RichiestaFile &richiesta)
{
    return mostraDialogoFile(richiesta, QFileDialog::AcceptSave);
}

RispostaFile WidgetMessageService::scegliCartella(const RichiestaFile &richiesta)
{
    const QString inizio = richiesta.cartellaIniziale.isEmpty()
                               ? QFileInfo(richiesta.nomeFile).path()
                               : richiesta.cartellaIniziale;
    QFileDialog dialogo(QApplication::activeWindow(), richiesta.titolo, inizio);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly, true);
    RispostaFile risposta;
    if (dialogo.exec() == QDialog::Accepted) {
        risposta.file = dialogo.selectedFiles().mid(0, 1);
        risposta.indiceFiltro = 1;
    }
    return risposta;
}

QStringList WidgetMessageService::filtriFile(const QString &filtro)
{
    const QStringList parti = filtro.split(u'|');
    QStringList filtri;
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        const QString descrizione = parti.at(i).trimmed();
        const QString modelli = parti.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ');
        if (!modelli.isEmpty())
            filtri << descrizione + u" ("_s + modelli + u')';
    }
    return filtri;
}

namespace {

WidgetMessageService::DialogoCambi &dialogoCambi()
{
    static WidgetMessageService::DialogoCambi dialogo;
    return dialogo;
}

} // namespace

void WidgetMessageService::impostaDialogoCambi(DialogoCambi dialogo)
{
    dialogoCambi() = std::move(dialogo);
}

RichiestaCambi WidgetMessageService::chiediCambi(const RichiestaCambi &richiesta)
{
    if (!dialogoCambi())
        vb::raise(vb::ErrOggettoNonImpostato, u"chiediCambi"_s);
    return dialogoCambi()(richiesta);
}
