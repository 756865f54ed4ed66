#pragma once

#include "runtime/VbDate.h"

#include <QString>

#include <functional>

class GestDatabase;

/// The suite's user login: checks a login and password against a users table (columns Login,
/// Passwd, Gruppo, UltAgg, Suggerimento), recognises the process's domain user in that table,
/// and checks a new password against a password rule. Passwords are stored only as a salted,
/// slow one-way hash (PBKDF2-HMAC-SHA-256, "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt
/// and hash in Base64), written by CodificaPassWd and checked in constant time. Keeps no state
/// between calls.
class ScPassWord final
{
public:
    /// Iterations of the hash of a new password.
    static constexpr int IterazioniPassWd = 200000;
    /// The largest iteration count a stored hash may ask for; larger ones never match.
    static constexpr int IterazioniMassime = 10000000;

    /// The domain user, "DOMINIO\utente".
    using FornitoreUtente = std::function<QString()>;

    /// Takes the domain user from the account of the running process.
    ScPassWord();
    /// Takes the domain user from the given source.
    explicit ScPassWord(FornitoreUtente utente);

    /// The stored form of a password (Passwd): a new random salt each call, psBase and
    /// psPassWd both hashed. piIterazioni below 1 counts as 1.
    static QString CodificaPassWd(const QString &psBase, const QString &psPassWd,
                                  int piIterazioni = IterazioniPassWd);
    /// True when the password, with psBase, is the one whose stored form is psMemorizzata. A
    /// stored text that is not of our form never matches.
    static bool PassWdCorrisponde(const QString &psMemorizzata, const QString &psBase,
                                  const QString &psPassWd);

    /// Looks psLogin up in the table psNomeFile of the database psIdDbase: 0 when it is there and
    /// the password matches (psGruppo = Gruppo, ptUltAgg = UltAgg or 01/01/100 when it holds no
    /// value), -1 when the login is missing or the password is wrong, the error number when an
    /// error stops the check. psSuggerim receives the login's hint whenever the login exists.
    long VerPassWdMenu(GestDatabase &pgDbPassWd, const QString &psIdDbase,
                       const QString &psNomeFile, const QString &psBase, const QString &psLogin,
                       const QString &psPassWd, QString &psGruppo, vb::Date &ptUltAgg,
                       QString &psSuggerim) const;

    /// The domain user, when it belongs to psDominio (letter case ignored), looked up by its
    /// name (written into psLogin) in the table without a password: 0 when found (psGruppo =
    /// Gruppo), -1 when not found or of another domain (then nothing is read), the error number
    /// when an error stops the check.
    long VerLoginDominioMenu(GestDatabase &pgDbPassWd, const QString &psIdDbase,
                             const QString &psNomeFile, const QString &psDominio, QString &psLogin,
                             QString &psGruppo) const;

    /// Checks a new password against the rule psReg: 1 shorter than 8 characters; 0 for an
    /// empty rule; position 1 "O" without both upper- and lower-case letters 2; position 2 "Y"
    /// with a character other than A-Z, a-z, 0-9 3, "Z" without one 4; position 3 "0" without a
    /// digit 5, "1" with one 6; otherwise 0. Rule letters are compared by case.
    static int VerRegPwd(const QString &psReg, const QString &psPassWord);

    /// The account of the running process in the form "DOMINIO\utente": the login name (never
    /// from the environment) with the host's short name in capitals as the domain, unless the
    /// account names its own ("DOM\u", "u@dom.it"). "" when the account cannot be read.
    static QString UtenteDominioProcesso();

private:
    FornitoreUtente m_utente;
};
