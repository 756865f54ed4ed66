#pragma once

#include "suite/print/lavoro/FinestreStampa.h"
#include "suite/print/lavoro/FornitoreFinestreStampa.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

/// A preview for tests: records every call in order ("MostraPagina 1", "Frecce 0 0 1 0",
/// "Continua", "Messaggio Stampa Terminata") and the images; onContinua runs at each Continua,
/// where a test plays the user (asks for a page, leaves).
class FakeAnteprimaStampa final : public AnteprimaStampa
{
public:
    QStringList chiamate;
    QList<QImage> immagini;
    QList<QSize> twips;
    std::function<void()> onContinua;
    LavoroStampa *lavoro = nullptr;

    void MostraPagina(const QImage &immagine, QSize dimensione) override;
    void ScriviMessaggio(const QString &testo) override;
    void AbilitaFrecce(bool prima, bool precedente, bool successiva, bool ultima) override;
    void Continua() override;
    void ImpostaLavoro(LavoroStampa *l) override { lavoro = l; }
    int Conta(const QString &prefisso) const;
};

/// A progress window for tests: keeps the title, the labels and the job; ChiediEmailLogPwd
/// answers risposta.
class FakeProgressoStampa final : public ProgressoStampa
{
public:
    QString titolo;
    QHash<QString, QString> etichette;
    QHash<QString, bool> visibili;
    LavoroStampa *lavoro = nullptr;
    bool risposta = true;
    int domande = 0;

    void ImpostaTitolo(const QString &t) override { titolo = t; }
    void ImpostaEtichetta(const QString &n, const QString &t) override { etichette[n] = t; }
    void MostraEtichetta(const QString &n, bool v) override { visibili[n] = v; }
    void ImpostaLavoro(LavoroStampa *l) override { lavoro = l; }
    bool ChiediEmailLogPwd() override
    {
        ++domande;
        return risposta;
    }
};

/// The preview size dialog for tests: nothing to record.
class FakeGrandezzaStampa final : public GrandezzaStampa
{
};

/// The window provider for tests, installed for its lifetime: each window is created at its
/// first request and kept; creazioni counts the windows created. distruggi drops them, as when
/// the program released its windows.
class FakeFornitoreFinestreStampa final : public FornitoreFinestreStampa
{
public:
    std::unique_ptr<FakeAnteprimaStampa> anteprima;
    std::unique_ptr<FakeProgressoStampa> progresso;
    std::unique_ptr<FakeGrandezzaStampa> grandezza;
    int creazioni = 0;

    FakeFornitoreFinestreStampa()
        : m_prima(installa(this))
    {}
    ~FakeFornitoreFinestreStampa() override { installa(m_prima); }

    AnteprimaStampa *Anteprima() override { return crea(anteprima); }
    ProgressoStampa *Progresso() override { return crea(progresso); }
    GrandezzaStampa *Grandezza() override { return crea(grandezza); }
    void distruggi()
    {
        anteprima.reset();
        progresso.reset();
        grandezza.reset();
    }

private:
    template <class T> T *crea(std::unique_ptr<T> &finestra)
    {
        if (!finestra) {
            finestra = std::make_unique<T>();
            ++creazioni;
        }
        return finestra.get();
    }

    FornitoreFinestreStampa *m_prima;
};
