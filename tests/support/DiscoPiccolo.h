#pragma once

#include <QString>
#include <QTemporaryDir>

namespace sc_test {

/// A small file system of its own, a tmpfs of the size given mounted on a new folder: a disk
/// that fills up for real, and another file system than the test's folders. Mounting needs the
/// right to mount (root); without it the tests skip, with the reason. Unmounted when destroyed.
class DiscoPiccolo final
{
public:
    explicit DiscoPiccolo(qint64 byte);
    ~DiscoPiccolo();
    DiscoPiccolo(const DiscoPiccolo &) = delete;
    DiscoPiccolo &operator=(const DiscoPiccolo &) = delete;

    bool montato() const { return m_montato; }
    /// Why it is not mounted; "" when it is.
    QString motivo() const { return m_motivo; }
    /// Whether only the right to mount is missing: the test skips.
    bool senzaPermesso() const { return m_senzaPermesso; }
    QString percorso() const { return m_cartella.path(); }
    /// Gives it a new size (a remount that keeps its files); false when that fails.
    bool ridimensiona(qint64 byte);

private:
    QTemporaryDir m_cartella;
    bool m_montato = false;
    bool m_senzaPermesso = false;
    QString m_motivo;
};

} // namespace sc_test

/// Leaves the test when the disk is not mounted: skipped, with the reason, without the right to
/// mount; failed for any other cause.
#define SC_ESCI_SENZA_DISCO_PICCOLO(disco)                                                         \
    do {                                                                                           \
        if (!(disco).montato()) {                                                                  \
            if ((disco).senzaPermesso())                                                           \
                GTEST_SKIP() << (disco).motivo().toStdString();                                    \
            FAIL() << (disco).motivo().toStdString();                                              \
        }                                                                                          \
    } while (0)
