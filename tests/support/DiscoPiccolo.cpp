#include "support/DiscoPiccolo.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace sc_test {

namespace {

QByteArray opzioniDimensione(qint64 byte)
{
    return "size=" + QByteArray::number(byte) + ",mode=0700";
}

} // namespace

DiscoPiccolo::DiscoPiccolo(qint64 byte)
{
    if (!m_cartella.isValid()) {
        m_motivo = QStringLiteral("cartella temporanea non creata: ") + m_cartella.errorString();
        return;
    }
    const QByteArray opzioni = opzioniDimensione(byte);
    if (::mount("tmpfs", QFile::encodeName(m_cartella.path()).constData(), "tmpfs", 0,
                opzioni.constData())
        == 0) {
        m_montato = true;
        return;
    }
    const int errore = errno;
    m_senzaPermesso = errore == EPERM || errore == EACCES;
    m_motivo = QStringLiteral("file system tmpfs non montato (serve il permesso di montare): ")
               + QString::fromLocal8Bit(std::strerror(errore));
}

DiscoPiccolo::~DiscoPiccolo()
{
    if (m_montato)
        ::umount2(QFile::encodeName(m_cartella.path()).constData(), MNT_DETACH);
}

bool DiscoPiccolo::ridimensiona(qint64 byte)
{
    const QByteArray opzioni = opzioniDimensione(byte);
    return m_montato
           && ::mount("tmpfs", QFile::encodeName(m_cartella.path()).constData(), "tmpfs",
                      MS_REMOUNT, opzioni.constData())
                  == 0;
}

} // namespace sc_test
