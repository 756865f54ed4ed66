/*
 * Helpers for data keyed by the article levels Livello1 and Livello2. A marker text stands in for
 * a missing level, and two functions put it in or take it out. Other helpers build the level and
 * range conditions of queries as SQL text. One sums an article's yearly quantities into stock and
 * availability. Every value enters the SQL as a ValoreSql literal.
 */
#include "common/progressivi.h"

#include "common/gestoreProgramma_p.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

QString MarcaNullo()
{
    return QStringLiteral("~ç~");
}

QString MettiMarcaNullo(QString &psLivello)
{
    // Only plain spaces are stripped, only at the start, and the caller's text is changed too: "
    // ab" becomes "ab" and "  " becomes the marker.
    qsizetype inizio = 0;
    while (inizio < psLivello.size() && psLivello.at(inizio) == u' ')
        ++inizio;
    psLivello.remove(0, inizio);
    return psLivello.isEmpty() ? MarcaNullo() : psLivello;
}

QString TogliMarcaNullo(const QString &psLivello)
{
    // The comparison ignores case, so an upper-case form of the marker also becomes empty.
    return psLivello.compare(MarcaNullo(), Qt::CaseInsensitive) == 0 ? QString() : psLivello;
}

QString CondLivelliTaglie(qint16 piLivelli, const std::optional<Variant> &pvLivello1,
                          const std::optional<Variant> &pvLivello2, bool pbSopprimi, bool pbForza)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    // The company setting is read again on every call, not cached.
    const bool gestiteTaglie =
        LeggiValoreMenu(QStringLiteral("Mag.GesTaglie")).toText().compare(u"S", Qt::CaseInsensitive)
        == 0;
    const std::optional<Variant> *valori[] = {&pvLivello1, &pvLivello2};

    QString condizione;
    for (int k = 1; k <= 2; ++k) {
        const std::optional<Variant> &valore = *valori[k - 1];
        // Example: with GesTaglie "S", piLivelli 1, both levels given and no force, Livello1 gets
        // its value and Livello2 gets the marker.
        const bool usaValore =
            gestiteTaglie && valore.has_value() && !pbSopprimi && (pbForza || piLivelli >= k);
        // Both conditions are always appended, so the query never leaves a level column free.
        condizione +=
            QStringLiteral(" And Livello") + QString::number(k) + QStringLiteral(" = ")
            + util.ValoreSql(usaValore ? *valore : Variant(MarcaNullo()), TipoValore::Testo);
    }
    return condizione;
}

Variant LeggiProgressiviArticolo(const QString &psArticolo, qint16 piAnno,
                                 const std::optional<Variant> &pvMagazzino,
                                 const std::optional<Variant> &pvLivello1,
                                 const std::optional<Variant> &pvLivello2, Variant *pvDisponibilita,
                                 Variant *pvGiacenza, Variant *pvOrdinato,
                                 const std::optional<QString> &psTipo)
{
    const UtilGenerali &util = UtilGenerali::istanza();
    // An explicit kind wins; otherwise asking for the availability output makes availability the
    // result.
    const QString tipo =
        psTipo.value_or(pvDisponibilita ? QStringLiteral("D") : QStringLiteral("G"));

    QString sql =
        QStringLiteral("Select sum(QtaIniziale) As SumQtaIniziale")
        + QStringLiteral(", sum(QtaCarico) As SumQtaCarico")
        + QStringLiteral(", sum(QtaSCarico) As SumQtaSCarico")
        + QStringLiteral(", sum(QtaOrdFor) As SumQtaOrdFor")
        + QStringLiteral(", sum(QtaImpCli) As SumQtaImpCli") + QStringLiteral(" from ArticoliProg")
        + QStringLiteral(" Where Anno = ") + util.ValoreSql(Variant(piAnno), TipoValore::Intero)
        + QStringLiteral(" and Articolo = ") + util.ValoreSql(psArticolo, TipoValore::Testo);
    // A blank warehouse sums every warehouse, just like an omitted one.
    if (pvMagazzino && !util.Vuoto(*pvMagazzino, TipoValore::Testo))
        sql +=
            QStringLiteral(" and Magazzino = ") + util.ValoreSql(*pvMagazzino, TipoValore::Testo);
    // An omitted level counts as a Null one: the rows of all its values are summed.
    if (pvLivello1 && !pvLivello1->isNull())
        sql += QStringLiteral(" and Livello1 = ") + util.ValoreSql(*pvLivello1, TipoValore::Testo);
    if (pvLivello2 && !pvLivello2->isNull())
        sql += QStringLiteral(" and Livello2 = ") + util.ValoreSql(*pvLivello2, TipoValore::Testo);

    GestRecordset rs;
    const QString chiave = rs.Apri(gestoreDbProgramma(), QString(), QString(), sql, false,
                                   GestRecordset::TipoSnapshot);
    // A sum over no rows is Null and reads as 0.
    const auto somma = [&](const char *campo) {
        return rs.Valore(chiave, QString::fromLatin1(campo), TipoValore::Doppio).toDouble();
    };
    const double iniziale = somma("SumQtaIniziale");
    const double carico = somma("SumQtaCarico");
    const double scarico = somma("SumQtaScarico");
    const double ordinato = somma("SumQtaOrdFor");
    const double impegnato = somma("SumQtaImpCli");
    rs.Chiudi(chiave);

    // The decimals are passed negated to Arrotonda: with 3 decimals, -3.
    const int decimali = Programma().DecimaliQta;
    // Example: opening 10, loaded 5, unloaded 3, ordered 2 and committed 4 give availability 10
    // and stock 12.
    const Variant disponibilita = util.Arrotonda(iniziale + carico - scarico + ordinato - impegnato,
                                                 QStringLiteral("A"), 1, -decimali);
    const Variant giacenza =
        util.Arrotonda(iniziale + carico - scarico, QStringLiteral("A"), 1, -decimali);
    if (pvDisponibilita)
        *pvDisponibilita = disponibilita;
    if (pvGiacenza)
        *pvGiacenza = giacenza;
    if (pvOrdinato)
        *pvOrdinato = util.Arrotonda(ordinato, QStringLiteral("A"), 1);
    return tipo.compare(u"D", Qt::CaseInsensitive) == 0 ? disponibilita : giacenza;
}

void AggiungiCondDaA(QString &psSql, const QString &psTabella, const QString &psCampo,
                     const QStringList &pvDa, const QStringList &pvA)
{
    // Both lists are checked first, so that a short one leaves the text as it was.
    if (pvDa.size() <= 5 || pvA.size() <= 5)
        vb::raise(vb::ErrIndiceFuoriIntervallo, QStringLiteral("AggiungiCondDaA"));
    const UtilGenerali &util = UtilGenerali::istanza();
    // Indexes 1 to 5 are read, so element 0 of each list is ignored.
    for (int n = 1; n <= 5; ++n) {
        const QString campo =
            QStringLiteral(" AND ") + psTabella + u'.' + psCampo + QString::number(n);
        // Example: table T, field F, pvDa[2] "A" and pvA[2] "M" append " AND T.F2>=" with the
        // literal of A, then " AND T.F2<=" with the literal of M; a blank bound adds nothing.
        if (!util.Vuoto(pvDa.at(n), TipoValore::Testo))
            psSql += campo + QStringLiteral(">=") + util.ValoreSql(pvDa.at(n), TipoValore::Testo);
        if (!util.Vuoto(pvA.at(n), TipoValore::Testo))
            psSql += campo + QStringLiteral("<=") + util.ValoreSql(pvA.at(n), TipoValore::Testo);
    }
}
