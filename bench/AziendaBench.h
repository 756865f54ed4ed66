#pragma once

// What the print benchmarks share: a fresh copy of a scaled demo company made the program's, the
// print options of a run over every unprinted invoice, and the process's peak memory.

#include "suite/db/GestDatabase.h"
#include "support/FakeMenuClient.h"
#include "support/FakeMessageService.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

class OpzioniStampa;
class Zorna;

namespace bench {

/// Copies the company folder (files and subfolders) and points its INI file's DriveDB at the
/// copy.
bool copiaAzienda(const QString &da, const QString &a);

/// The process's peak resident memory in kB since the start or the last azzeraPicco.
long piccoMemoriaKb();
/// The resident memory now, in kB.
long memoriaKb();
/// Gives freed memory back to the system and starts the peak again from what the process holds
/// then (Linux: "5" to clear_refs).
void azzeraPicco();

/// A fresh copy of the company named by SC_BENCH_AZIENDA (a folder written by sc-demo --crea),
/// made the program's for as long as the object lives; the work date is 31/03/2026.
class CorsaAzienda
{
public:
    explicit CorsaAzienda(const QString &base);
    ~CorsaAzienda();

    /// A print of every unprinted invoice at 31/03/2026 on the demo's model "FATTURA" of the
    /// print window's section, on the virtual PDF printer; tipoSta 0 pre-print, 1 final print.
    void prepara(Zorna &motore, OpzioniStampa &opzioni, int tipoSta, bool pdfAutom);

    QTemporaryDir radice;
    QString cartella;
    bool ok = false;
    FakeMenuClient menu;
    FakeMessageService messaggi;
    GestDatabase db;
};

/// The company folder of SC_BENCH_AZIENDA, or empty (with the reason in motivo) when it is not
/// one written by sc-demo.
QString aziendaBench(QString &motivo);

/// The main of a print benchmark: a GUI application (the layout engine measures text) on the
/// offscreen platform unless QT_QPA_PLATFORM says otherwise, the program's debug log off unless
/// QT_LOGGING_RULES says otherwise, prima before the benchmarks and dopo after them.
int eseguiBench(int argc, char **argv, const std::function<void()> &prima = {},
                const std::function<void()> &dopo = {});

} // namespace bench
