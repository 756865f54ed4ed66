#include "common/fileIntero.h"

#include "suite/PassiProva.h"
#include "suite/erroriSistema.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

bool ScriviFileIntero(const QString &psPercorso, const QByteArray &dati, bool pbSincrono,
                      QString &psErrore)
{
    if (passiProva::discoPieno()) [[unlikely]] {
        psErrore = testoErrno(ENOSPC);
        return false;
    }
    if (pbSincrono) {
        QSaveFile file(psPercorso);
        file.setDirectWriteFallback(false);
        if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size() || !file.flush()) {
            psErrore = causaErroreScrittura(file);
            return false;
        }
        passiProva::passo(passiProva::Passo::Scrittura, psPercorso);
        if (!file.commit()) {
            psErrore = causaErroreScrittura(file);
            return false;
        }
        passiProva::passo(passiProva::Passo::Rinomina, psPercorso);
        // The new name itself on disk too: the folder's entry is what a reader finds.
        if (sincronizzaCartella(QFileInfo(psPercorso).absolutePath(), &psErrore))
            return true;
        QFile::remove(psPercorso);
        return false;
    }
    QFile file;
    if (!apriFileAccanto(file, psPercorso)) {
        psErrore = causaErroreScrittura(file);
        return false;
    }
    const bool scritto = file.write(dati) == dati.size() && file.flush();
    if (!scritto)
        psErrore = causaErroreScrittura(file);
    file.close();
    if (scritto)
        passiProva::passo(passiProva::Passo::Scrittura, file.fileName());
    if (scritto
        && std::rename(QFile::encodeName(file.fileName()).constData(),
                       QFile::encodeName(psPercorso).constData())
               == 0) {
        passiProva::passo(passiProva::Passo::Rinomina, psPercorso);
        return true;
    }
    if (scritto)
        psErrore = testoErrno(errno);
    file.remove();
    return false;
}
