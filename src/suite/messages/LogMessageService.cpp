/*
 * Answers each message, question and dialog without a user, and appends one compact JSON line per
 * call to the file named at construction or by impostaFile. Every answer goes through scrivi,
 * which opens the file in append mode on each call. Lines from several calls therefore pile up,
 * and a failed open only logs a warning while the call still returns its answer. The file dialogs
 * share rispostaFile, which uses the names queued by rispondiFile in order before it falls back to
 * the suggested file.
 */
#include "suite/messages/LogMessageService.h"

#include "suite/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

LogMessageService::LogMessageService(const QString &file)
    : m_file(file)
{}

int LogMessageService::msgCom(const MsgComArgs &args)
{
    // The answer is the focused button: piComDefault 3 with only two captions gives 1.
    const int risposta = args.pulsanteIniziale();
    scrivi({{u"kind"_s, u"msgCom"_s},
            {u"title"_s, titolo(args.pvTitolo)},
            {u"text"_s, args.psLabel},
            {u"buttons"_s, QJsonArray::fromStringList(args.pulsanti())},
            {u"answer"_s, risposta}});
    return risposta;
}

int LogMessageService::msgBox(const QString &prompt, int style, const std::optional<QString> &title)
{
    // The style's default-button bits pick the answer: vbYesNo | vbDefaultButton2 (4 + 256)
    // answers vbNo.
    const int risposta = vb::MsgBoxRispostaPredefinita(style);
    scrivi({{u"kind"_s, u"MsgBox"_s},
            {u"title"_s, titolo(title)},
            {u"text"_s, prompt},
            {u"style"_s, style},
            {u"buttons"_s, QJsonArray::fromStringList(vb::MsgBoxPulsanti(style))},
            {u"answer"_s, risposta}});
    return risposta;
}

QString LogMessageService::inputBox(const QString &prompt, const std::optional<QString> &title,
                                    const QString &defaultText)
{
    scrivi({{u"kind"_s, u"InputBox"_s},
            {u"title"_s, titolo(title)},
            {u"text"_s, prompt},
            {u"buttons"_s, QJsonArray{u"OK"_s, u"Annulla"_s}},
            {u"answer"_s, defaultText}});
    // The default text stands for what the user typed, so an empty default reads to callers as a
    // cancel.
    return defaultText;
}

RispostaFile LogMessageService::apriFile(const RichiestaFile &richiesta)
{
    return rispostaFile("ApriFile", richiesta, true);
}

RispostaFile LogMessageService::salvaFile(const RichiestaFile &richiesta)
{
    return rispostaFile("SalvaFile", richiesta, false);
}

RispostaFile LogMessageService::scegliCartella(const RichiestaFile &richiesta)
{
    RispostaFile risposta;
    // With no start folder, the folder of the suggested name is used: "dati/x.txt" gives "dati".
    const QString cartella = richiesta.cartellaIniziale.isEmpty()
                                 ? QFileInfo(richiesta.nomeFile).path()
                                 : richiesta.cartellaIniziale;
    // With both the start folder and the name empty, no folder was asked for, so the answer stays
    // cancelled.
    if (!richiesta.cartellaIniziale.isEmpty() || !richiesta.nomeFile.isEmpty()) {
        if (QFileInfo(cartella).isDir())
            risposta.file << cartella;
    }
    scrivi({{u"kind"_s, u"ScegliCartella"_s},
            {u"title"_s, richiesta.titolo},
            {u"text"_s, cartella},
            {u"buttons"_s, QJsonArray{u"OK"_s, u"Annulla"_s}},
            {u"answer"_s, risposta.primo()}});
    return risposta;
}

RichiestaCambi LogMessageService::chiediCambi(const RichiestaCambi &richiesta)
{
    // Dates are written as dd/MM/yyyy, and an invalid date as an empty string.
    QJsonArray righe;
    for (const RigaCambio &r : richiesta.righe)
        righe.append(QJsonObject{
            {u"currency"_s, r.moneta},
            {u"description"_s, r.descrizione},
            {u"date"_s, r.data.isValid() ? r.data.toString(u"dd/MM/yyyy"_s) : QString()},
            {u"rate"_s, r.cambio}});
    scrivi({{u"kind"_s, u"Cambi"_s},
            {u"title"_s, u"Cambi"_s},
            {u"rows"_s, righe},
            {u"buttons"_s, QJsonArray{u"&Chiudi"_s}},
            {u"answer"_s, richiesta.aggiornaTutti}});
    // The request comes back unchanged, so the proposed rates and the check box are the answer.
    return richiesta;
}

RispostaFile LogMessageService::rispostaFile(const char *tipo, const RichiestaFile &richiesta,
                                             bool deveEsistere)
{
    RispostaFile risposta;
    // Each queued name from rispondiFile is used once, first in first out; the suggested name is
    // used only when the queue is empty.
    const QString nome = m_risposteFile.isEmpty() ? richiesta.nomeFile : m_risposteFile.takeFirst();
    if (!nome.isEmpty()) {
        // A relative name is placed under the start folder: "a.xml" with start "out" gives
        // "out/a.xml". An absolute name stays as it is.
        const QString percorso =
            QFileInfo(nome).isRelative() && !richiesta.cartellaIniziale.isEmpty()
                ? QDir(richiesta.cartellaIniziale).filePath(nome)
                : nome;
        // Open dialogs need an existing file, while save dialogs take any path. Without a file the
        // answer stays cancelled, with filter index 0.
        if (!deveEsistere || QFileInfo::exists(percorso)) {
            risposta.file << percorso;
            risposta.indiceFiltro = richiesta.indiceFiltro;
        }
    }
    scrivi({{u"kind"_s, QString::fromLatin1(tipo)},
            {u"title"_s, richiesta.titolo},
            {u"text"_s, richiesta.filtro},
            {u"buttons"_s, QJsonArray{u"OK"_s, u"Annulla"_s}},
            {u"answer"_s, risposta.primo()}});
    return risposta;
}

void LogMessageService::scrivi(const QJsonObject &riga) const
{
    // The file is opened per line and closed when QFile goes out of scope, so each line is written
    // out before the call returns.
    QFile file(m_file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcSuite) << "message log not writable:" << m_file << file.errorString();
        return;
    }
    // The compact form keeps each object on a single line, with a newline after it.
    file.write(QJsonDocument(riga).toJson(QJsonDocument::Compact) + '\n');
}
