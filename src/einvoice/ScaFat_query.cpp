#include "common/riepilogoIva.h"
#include "einvoice/Consultazione_p.h"
#include "einvoice/ScaFat.h"
#include "invoice_base/MemoriaRun.h"

using namespace Qt::Literals::StringLiterals;

std::optional<QList<Variant>> ScaFat::PrimaRigaRun(const QString &psSql,
                                                   const QStringList &pvColonne)
{
    return rispostaRun(&MemoriaRun::primeRighe, std::pair{psSql, pvColonne},
                       [&]() -> std::optional<QList<Variant>> {
                           const Consultazione q(gestoreDb(), chiaveDbAzienda(), psSql);
                           if (q.vuoto())
                               return std::nullopt;
                           QList<Variant> valori;
                           valori.reserve(pvColonne.size());
                           for (const QString &colonna : pvColonne)
                               valori.append(q.valore(colonna));
                           return valori;
                       });
}

void ScaFat::PrepSqlTestata(QString &psSql)
{
    const QString &t = msTabTesta;
    const bool noStampaLivelli = EsisteCampo(u"PianoConti"_s, u"FENoStampaLivelli"_s);
    // The columns and the joins are the same for every invoice of a run: made once. The
    // customer's former data and the invoice's key are each invoice's own.
    const QString colonne = rispostaRun(
        &MemoriaRun::partiSql,
        u"testata.colonne\x1f"_s + t + u'\x1f' + (noStampaLivelli ? u'1' : u'0') + u'\x1f'
            + msCampiStAggDec,
        [&] {
            QString s = sqlColonneCliente()
                        + u", PianoConti.EMail2, PianoConti.EMail3, PianoConti.EMail4, "
                          u"PianoConti.EmailPEC"_s
                          u", PianoConti.NoteFattura, PianoConti.NoteFatacc, PianoConti.Cointest"_s
                          u", PianoConti.Cognome, PianoConti.Nome, PianoConti.StatoGiurid, "
                          u"PianoConti.Ricl4"_s;
            if (noStampaLivelli)
                s += u", PianoConti.FENoStampaLivelli"_s;
            s +=
                u", PianoConti.FECodIPA, PianoConti.FETitolo, PianoConti.FECodEori"_s
                u", PianoConti.NrPrgIntenti,PianoConti.DataRicComIntenti,"
                u"PianoConti.NrDichIntenti,PianoConti.DataDichIntenti"_s
                u", PianoConti.EMail2, PianoConti.EMail3, PianoConti.EMail4, "
                u"PianoConti.EmailFat"_s
                u", PianoConti.IvaCassaDisabil, PianoConti.DataProcConcA, "
                u"PianoConti.DataProcConcDa"_s
                u", Listini.Descrizione, Pagamenti.Descrizione,PagTipi.FETipPag,PagTipi.AFeTipPag,"
                u"PianoConti.FEAllegPdf,PianoConti.Comune"_s
                u", Banche.CodUffPostale, Banche.Descrizione, Banche.Agenzia, Banche.CodContrIban, "
                u"Banche.Cin, Banche.ABI, Banche.CAB, Banche.CCorrente, Banche.CodBic"_s
                u", BancheClie.CodUffPostale, BancheClie.Descrizione, BancheClie.Agenzia, "
                u"BancheClie.CodContrIban, BancheClie.Cin, BancheClie.ABI, BancheClie.CAB, "
                u"BancheClie.CCorrente, BancheClie.CodBic"_s
                u", TabIva.*, Agenti1.RagSoc, Agenti2.RagSoc"_s
                u", Monete.*"_s
                u", NoteF1.TestoNota, NoteF1.FESuPA"_s
                u", NoteF2.TestoNota, NoteF2.FESuPA"_s
                u", NoteF3.TestoNota, NoteF3.FESuPA"_s
                + sqlColonneIndirizzi()
                + u", Stati.Iso, AmmStati.Iso"_s
                  u", Contratti.FEUfficioIPA"_s;
            s += ElencoCampiControllato(u"CampiStAggDec"_s, msCampiStAggDec);
            return s;
        });
    const QString da = rispostaRun(&MemoriaRun::partiSql, u"testata.da\x1f"_s + t, [&] {
        // One opening parenthesis per join: every join closes one.
        QString s = u" FROM "_s
                    u" ((((((((((((((((((((("_s
                    + t;
        s += sqlJoinTesta({{u"FattDocumenti", u"FattDocumento", u"FattDocumenti.FattDocumento"},
                           {u"Pagamenti", u"Pagamento", u"Pagamenti.Pagamento"},
                           {u"Listini", u"Listino", u"Listini.Listino"},
                           {u"Banche", u"FEBanca", u"Banche.Banca"},
                           {u"Banche as BancheClie", u"Banca", u"BancheClie.Banca"},
                           {u"TabIva", u"Iva", u"TabIva.Iva"},
                           {u"Monete", u"Moneta", u"Monete.Moneta"}});
        s += u" LEFT JOIN PagTipi ON PagTipi.PagTipo = Pagamenti.PagTipo)"_s;
        s += sqlJoinCausali();
        s += sqlJoinConto();
        s += sqlJoinNoteAgenti();
        s += u" LEFT JOIN Stati as AmmStati ON Ammistr.Stato = AmmStati.Stato)"_s;
        return s;
    });
    psSql = colonne + sqlAnagStorico() + da + sqlDoveFattura(t);
}

void ScaFat::PrepSqlDettaglio(QString &psSql)
{
    const QString &d = msTabDett;
    const bool taglie = gestioneTaglie();
    // All but the invoice's key is the same for every invoice of a run: made once.
    const QString testo = rispostaRun(
        &MemoriaRun::partiSql,
        u"dettaglio\x1f"_s + d + u'\x1f' + msTabLiv + u'\x1f' + (taglie ? u'1' : u'0') + u'\x1f'
            + msMatrGest + u'\x1f' + msTabMatr + u'\x1f' + msTabRintraccia,
        [&] {
            QString s = u"SELECT "_s + d + u".*,"_s + msTabLiv + u".*"_s;
            s += u", Articoli.Descrizione, Articoli.DesLunga, Articoli.ArtMag, Articoli.ArtUM, "
                 u"Articoli.ScortaMinima, Articoli.Cauzione, Articoli.TSTipoSpesa"_s
                 u", Articoli.Livgruppo1, Articoli.Livgruppo2, Articoli.FlagLivLis, "
                 u"Articoli.GruppoForAb, Articoli.MastroForAb, Articoli.ContoForAb"_s
                 u", TabIva.*, FatDetFE.*"_s
                 u", DDTTest.PreDoc, DDTTest.NumDoc, DDTTest.DataDoc, DDTTest.FattDocumento"_s;
            s += sqlColonneRiga();
            s += u" FROM "_s;
            if (taglie)
                s += u" (("_s;
            s += u"((((("_s + d + sqlJoinRiga();
            s += u" left join FatDetFE"_s + u" ON FatDetFE.Anno = "_s + d + u".Anno"_s
                 + u" and FatDetFE.NumRif = "_s + d + u".NumRif"_s + u" and FatDetFE.RigLiv = "_s
                 + d + u".RigLiv)"_s;
            s += u" LEFT JOIN DDTTest"_s + u" ON "_s + d + u".AnnoRifProv = DDTTest.Anno"_s
                 + u" AND "_s + d + u".NumRifProv = DDTTest.NumRif)"_s;
            s += sqlJoinLivelli();
            return s;
        });
    psSql = testo + sqlDoveFattura(d) + sqlOrdineRighe();
}
