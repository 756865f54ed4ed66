#pragma once

#include <QString>
#include <QStringList>

#include <memory>

/// A compiled expression: immutable, shared by the model that holds it.
class Espressione final
{
public:
    struct Nodo;
    Espressione(QString testo, std::unique_ptr<const Nodo> radice);
    ~Espressione();
    Espressione(const Espressione &) = delete;
    Espressione &operator=(const Espressione &) = delete;

    const QString &testo() const { return m_testo; }
    /// The name when the whole expression is one plain name, else "".
    QString nomeSemplice() const;
    /// Every name the expression reads, each once (the first spelling), in the order written;
    /// the names of functions are not among them.
    QStringList nomi() const;
    const Nodo &radice() const { return *m_radice; }

private:
    QString m_testo;
    std::unique_ptr<const Nodo> m_radice;
};
