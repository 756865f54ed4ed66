#pragma once

#include <QString>
#include <QStringList>

#include <functional>

/// The demo company: the company and menu databases filled from db/demo, the program's INI file
/// and the menu stand-in's settings and secrets, all in one folder. The content is fixed: the
/// same folder always gets the same files, whatever the day.
class AziendaDemo final
{
public:
    enum class Esito
    {
        Creata,
        GiaPresente, // a file of a company was already in the folder: nothing was touched
    };

    /// The files of a company, written into the folder.
    static QStringList fileAzienda();
    /// The sub-folders made for the program's files (electronic invoices, PDF files, prints,
    /// images, the hub's outbox).
    static QStringList sottocartelle();

    /// Creates the demo company in cartella. A folder that already holds a company (any of its
    /// files or sub-folders) is left alone (GiaPresente) unless sovrascrivi is set: then the
    /// company is replaced. The company is built whole in a scratch folder beside cartella and
    /// takes its place with one rename (an old company is moved aside first and removed once
    /// the new one is in place), so a run stopped at any point leaves either the old company or
    /// the new one; what a stopped run left aside is cleared by the next. The menu settings and
    /// the secrets are the user's only. dopoPasso, when given, is called after each step
    /// with its number (from 1), for tests that stop the run there.
    /// Raises VbError 75 when a file or folder cannot be written or the folder holds files of
    /// no company, 3146 when the database refuses a statement.
    static Esito crea(const QString &cartella, bool sovrascrivi,
                      const std::function<void(int passo)> &dopoPasso = {});

    /// The INSERT statements of a data file of db/demo ("company.sql", "menu.sql"), to run on a
    /// database created from the schema (on any engine).
    static QStringList istruzioniDati(const QString &nome);

    /// The text of a file of db/demo with the placeholder of the company's folder replaced.
    static QString testoModello(const QString &nome, const QString &cartella);
};
