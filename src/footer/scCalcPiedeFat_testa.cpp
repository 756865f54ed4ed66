// The three document queries and the reading of the header.

#include "common/riepilogoIva.h"
#include "common/sconti.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "footer/scCalcPiedeFat.h"
#include "footer/scCalcPiedeFat_p.h"
#include "runtime/VbText.h"
#include "suite/db/GestRecordset.h"
#include "suite/util/TipoValore.h"
#include "suite/util/UtilGenerali.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString letterale(const Variant &valore, int tipo)
{
    return UtilGenerali::istanza().ValoreSql(valore, tipo);
}

} // namespace

void scCalcPiedeFat::PrepSqlTestaPiede(QString &sSql) const
{
    const QString &t = osTabTesta;
    // All but the document's key depends on the tables and the schema only.
    sSql = testoRun(u"testa\x1f"_s + Programma().sIdDbAzienda + u'\x1f' + t + u'\x1f' + osTipoGest,
                    [&] {
                        QString s;
                        prepSqlTestaPiede(s);
                        return s;
                    });
    sSql += u" Where"_s + u" "_s + t + u".NumRif = "_s + letterale(mlNumRif, TipoValore::Lungo)
            + u" And "_s + t + u".Anno = "_s + letterale(miAnno, TipoValore::Intero);
}

void scCalcPiedeFat::prepSqlTestaPiede(QString &sSql) const
{
    const QString &t = osTabTesta;
    const bool fatTest = uguale(t, u"FatTest"_s);
    const bool ordAcq = uguale(t, u"OrdAcqTes"_s);
    sSql = u"SELECT"_s + u" "_s + t + u".Acconto"_s;
    if (EsisteCampo(t, u"ScoPagSuDett"_s, QString()))
        sSql += u", "_s + t + u".ScoPagSuDett"_s;
    if (fatTest)
        sSql += u", "_s + t + u".Abbuono"_s + u", "_s + t + u".Bolli"_s;
    sSql += u", "_s + t + u".DataRif"_s;
    if (!ordAcq) {
        sSql += u", "_s + t + u".GruppoCli"_s + u", "_s + t + u".MastroCli"_s + u", "_s + t
                + u".ContoCli"_s + u", "_s + t + u".PercRitAcc"_s;
    } else {
        sSql += u", "_s + t + u".GruppoFor"_s + u", "_s + t + u".MastroFor"_s + u", "_s + t
                + u".ContoFor"_s;
    }
    if (fatTest || uguale(t, u"DdtTest"_s))
        sSql += u", "_s + t + u".Peso"_s;
    sSql += u", "_s + t + u".Moneta"_s + u", "_s + t + u".Pagamento"_s + u", "_s + t
            + u".PrezziIvati"_s + u", "_s + t + u".ScontoPag"_s;
    sSql += u", FattDocumenti.RegimeMargine, FattDocumenti.Segno, FattDocumenti.FattDocumento"_s
            u", Monete.NumDec"_s
            u", PagTipi.TipoEffetto, PagTipi.AddBolli, Pagamenti.NumScad"_s
            u", TabIva.TipoIva"_s
            u", Stati.Cee,Stati.Iso"_s;
    sSql += u" FROM"_s + u" (((((("_s + t + u" "_s;
    sSql += u" LEFT JOIN Monete ON "_s + t + u".Moneta = Monete.Moneta)"_s;
    sSql +=
        u" LEFT JOIN FattDocumenti ON "_s + t + u".FattDocumento = FattDocumenti.FattDocumento)"_s;
    sSql += u" LEFT JOIN Pagamenti ON "_s + t + u".Pagamento = Pagamenti.Pagamento)"_s;
    sSql += u" LEFT JOIN PagTipi ON Pagamenti.PagTipo = PagTipi.PagTipo)"_s;
    sSql += u" LEFT JOIN TabIva ON "_s + t + u".Iva = TabIva.Iva)"_s;
    const QString conto = uguale(osTipoGest, u"A"_s) ? u"For"_s : u"Cli"_s;
    sSql += u" LEFT JOIN PianoConti"_s + u" ON "_s + t + u".Gruppo"_s + conto
            + u" = PianoConti.Gruppo"_s + u" AND "_s + t + u".Mastro"_s + conto
            + u" = PianoConti.Mastro"_s + u" AND "_s + t + u".Conto"_s + conto
            + u" = PianoConti.Conto)"_s;
    sSql += u" LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato"_s;
}

QStringList scCalcPiedeFat::colonneLette(const QString &psQuery, const QStringList &tabelle,
                                         const QList<CampoLetto> &campi) const
{
    const QString idDb = Programma().sIdDbAzienda;
    const QString chiave = idDb + u'\x1f' + psQuery + u'\x1f' + tabelle.join(u'\x1f');
    if (const auto it = m_colonneLette.constFind(chiave); it != m_colonneLette.constEnd())
        return *it;
    QList<bool> descritte;
    for (const QString &t : tabelle)
        descritte.append(EsisteTabella(t, idDb));
    QList<QStringList> colonne(tabelle.size());
    const auto aggiungi = [&](qsizetype i, const QString &nome) {
        if (descritte.at(i) && !colonne.at(i).contains(nome, Qt::CaseInsensitive)
            && EsisteCampo(tabelle.at(i), nome, idDb))
            colonne[i].append(nome);
    };
    for (const CampoLetto &c : campi) {
        qsizetype propria = -1;
        for (qsizetype i = 0; i < tabelle.size() && propria < 0 && !c.tabella.isEmpty(); ++i) {
            if (uguale(tabelle.at(i), c.tabella))
                propria = i;
        }
        if (propria >= 0 && descritte.at(propria) && EsisteCampo(c.tabella, c.nome, idDb)) {
            aggiungi(propria, c.nome);
            continue;
        }
        for (qsizetype i = 0; i < tabelle.size(); ++i)
            aggiungi(i, c.nome);
    }
    QStringList elenco;
    for (qsizetype i = 0; i < tabelle.size(); ++i) {
        const QString &t = tabelle.at(i);
        if (!descritte.at(i)) {
            elenco.append(t + u".*"_s);
            continue;
        }
        QString testo;
        for (const QString &nome : colonne.at(i))
            testo += (testo.isEmpty() ? QString() : u", "_s) + t + u'.' + nome;
        elenco.append(testo);
    }
    m_colonneLette.insert(chiave, elenco);
    return elenco;
}

namespace {

/// The select list of the parts that are not empty, joined by commas.
QString elencoSelect(const QStringList &parti)
{
    QString s;
    for (const QString &p : parti) {
        if (!p.isEmpty())
            s += (s.isEmpty() ? QString() : u","_s) + p;
    }
    return s;
}

} // namespace

void scCalcPiedeFat::PrepSqlDettPiede(QString &sSql, bool bGestVuotiCauz) const
{
    const QString &d = osTabDett;
    const QString &l = osTabLiv;
    const bool livelli = !UtilGenerali::istanza().Vuoto(l, TipoValore::Testo) && mbGesTaglie;
    // The columns, the joins, the kinds of line and the order depend on the tables, the settings
    // and the schema only: the document's key goes between them.
    const QString chiave = Programma().sIdDbAzienda + u'\x1f' + d + u'\x1f' + l + u'\x1f'
                           + (livelli ? u'1' : u'0') + (bGestVuotiCauz ? u'1' : u'0');
    const QString conto = d + u".gruppoven & "_s + d + u".MastroVen & "_s + d + u".contoVen"_s;
    sSql = testoRun(u"dett\x1f"_s + chiave, [&] {
        const QString cauzione =
            bGestVuotiCauz ? u"Articoli.Cauzione as ArtCauzione"_s : u"'N' as ArtCauzione"_s;
        const QString articoli =
            u") LEFT JOIN Articoli ON "_s + d + u".Articolo = Articoli.Articolo"_s;
        QString s;
        // Only the columns the footer reads: the lines table has some two hundred.
        if (livelli) {
            const QStringList c = colonneLette(u"dett"_s, {d, l, u"TabIva"_s}, campiLettiDett());
            s = u"SELECT "_s
                + elencoSelect({c.at(0), conto + u" AS Conto"_s, c.at(1), c.at(2), cauzione});
            s += u" FROM "_s + (bGestVuotiCauz ? u"("_s : QString()) + u"("_s + d + u"  "_s;
            s += u" LEFT JOIN TabIva ON "_s + d + u".Iva = TabIva.Iva)"_s;
            s += u" LEFT JOIN "_s + l + u" ON "_s + d + u".RigLiv = "_s + l + u".RigLiv"_s
                 + u" AND "_s + d + u".NumRif = "_s + l + u".NumRif"_s + u" AND "_s + d
                 + u".Anno = "_s + l + u".Anno"_s;
        } else {
            const QStringList c = colonneLette(u"dett"_s, {d, u"TabIva"_s}, campiLettiDett());
            s = u"SELECT "_s + elencoSelect({c.at(0), conto + u" AS Conto"_s, c.at(1), cauzione});
            s += u" FROM "_s + (bGestVuotiCauz ? u"("_s : QString());
            s += d + u" LEFT JOIN TabIva ON "_s + d + u".Iva = TabIva.Iva"_s;
        }
        if (bGestVuotiCauz)
            s += articoli;
        return s;
    });
    sSql += u" Where"_s + u" "_s + d + u".NumRif = "_s + letterale(mlNumRif, TipoValore::Lungo)
            + u" And "_s + d + u".Anno = "_s + letterale(miAnno, TipoValore::Intero);
    sSql += testoRun(u"dett.fine\x1f"_s + chiave, [&] {
        QString s;
        if (livelli)
            s += u" and ("_s + d + u".TipoRiga = "_s + letterale(u"M"_s, TipoValore::Testo)
                 + u" or "_s + d + u".TipoRiga = "_s + letterale(u"A"_s, TipoValore::Testo)
                 + u")"_s;
        // Lines by VAT code, then by sales account, then in their order; lines of one number,
        // and the level rows of a line, by their keys, so that the sums are made in one order
        // on every database.
        s += u" order by "_s + d + u".Iva,"_s + conto + u","_s + d + u".RigDet"_s + u", "_s + d
             + u".RigLiv"_s;
        if (livelli)
            s += u", "_s + l + u".Livello1, "_s + l + u".Livello2"_s;
        return s;
    });
}

void scCalcPiedeFat::PrepSqlSpesePiede(QString &sSql) const
{
    // Every column: a document has few expense rows or none, and a longer text would cost more
    // to open than the columns it leaves out.
    const QString &s = osTabSpese;
    sSql = u"SELECT"_s + u" "_s + s + u".*"_s + u",TabIva.*"_s + u",Spese.*"_s + u" FROM"_s
           + u" ("_s + s + u" LEFT JOIN TabIva ON "_s + s + u".Iva = TabIva.Iva)"_s
           + u" LEFT JOIN Spese ON "_s + s + u".Spesa = Spese.Spesa"_s + u" Where"_s + u" "_s + s
           + u".Anno = "_s + letterale(miAnno, TipoValore::Intero) + u" And "_s + s
           + u".NumRif = "_s + letterale(mlNumRif, TipoValore::Lungo) + u" Order BY"_s + u" "_s + s
           + u".Iva"_s + u" ,spese.gruppo & spese.Mastro & spese.conto"_s + u", "_s + s
           + u".Riga"_s;
}

Variant scCalcPiedeFat::valoreMenu(const QString &nome) const
{
    if (!m_tabelle)
        return LeggiValoreMenu(nome);
    return m_tabelle->valoriMenu.risposta(nome, [&] { return LeggiValoreMenu(nome); });
}

Variant scCalcPiedeFat::parametroPersonale(const QString &sezione, const QString &chiave) const
{
    const auto leggi = [&] { return LeggiParPersonal(sezione, chiave, Variant(QString())); };
    if (!m_tabelle)
        return leggi();
    // Named as the menu names personal parameters, apart from its named values.
    return m_tabelle->valoriMenu.risposta(u"Personal."_s + sezione + u".\u00a7"_s + chiave, leggi);
}

bool scCalcPiedeFat::leggiTestata()
{
    msFase = u"Lettura testata"_s;
    mbGesTaglie = uguale(valoreMenu(u"Mag.GesTaglie"_s).toText(), u"S"_s);
    m_run.sContoVenDef = valoreMenu(u"CauCon.GruppoVen"_s).toText();
    m_run.sContoVenDef += valoreMenu(u"CauCon.MastroVen"_s).toText();
    m_run.sContoVenDef += valoreMenu(u"CauCon.ContoVen"_s).toText();
    m_run.bGestVuotiCauz =
        uguale(parametroPersonale(u"Fatture"_s, u"GestVuotiCauz"_s).toText(), u"S"_s);
    obCassaPrevNoImpon =
        uguale(parametroPersonale(u"Tutti"_s, u"CassaPrevNoImpon"_s).toText(), u"S"_s);

    PrepSqlTestaPiede(m_run.sSql);
    msKeyTesta = apriQuery(m_run.sSql);
    GestRecordset &rs = *mgRecordset;
    if (rs.Vuoto(msKeyTesta)) {
        AccodaErrorePiede(0, u"Non è stata trovata la testata del doc. "_s
                                 + QString::number(mlNumRif) + u" "_s + QString::number(miAnno));
        return false;
    }
    const QString &t = osTabTesta;
    mbScoPagSuDett = uguale(rs.Valore(msKeyTesta, t + u".ScoPagSuDett"_s).toText(), u"S"_s);
    msRegimeMargine = rs.Valore(msKeyTesta, u"FattDocumenti.RegimeMargine"_s).toText();
    m_run.sPrezziIvati = rs.Valore(msKeyTesta, u"PrezziIvati"_s).toText();
    if (!uguale(m_run.sPrezziIvati, u"S"_s))
        m_run.sPrezziIvati = u"N"_s;
    m_run.iNumDec = rs.Valore(msKeyTesta, u"Monete.NumDec"_s).toInt();
    m_run.sMoneta = rs.Valore(msKeyTesta, t + u".Moneta"_s).toText();
    m_run.sTipoEffetto = rs.Valore(msKeyTesta, u"PagTipi.TipoEffetto"_s).toText();
    odAbbuono = rs.Valore(msKeyTesta, t + u".Abbuono"_s, TipoValore::Doppio).toCurrency();
    odAcconto = rs.Valore(msKeyTesta, t + u".Acconto"_s, TipoValore::Doppio).toCurrency();
    osScontoPag = vb::Trim(rs.Valore(msKeyTesta, t + u".ScontoPag"_s).toText());
    odScontoPag = osScontoPag.isEmpty()
                      ? Currency()
                      : Currency::fromDouble(CalcolaScontoTotale(osScontoPag, nullptr, 0, 6));
    m_run.bBolliAttivi = false;
    return true;
}
