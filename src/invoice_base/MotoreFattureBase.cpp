#include "invoice_base/MotoreFattureBase.h"

#include "common/ivaPerCassa.h"
#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_base/MemoriaRun.h"
#include "invoice_base/logging.h"
#include "runtime/VbError.h"
#include "suite/db/GestDatabase.h"
#include "suite/db/GestRecordset.h"
#include "suite/erroriSistema.h"
#include "suite/util/ListaErroriLimitata.h"
#include "suite/util/UtilGenerali.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

template <typename Vettore> auto &elemento(Vettore &v, int piEle)
{
    if (piEle < 0 || piEle >= int(v.size()))
        vb::raise(vb::ErrIndiceFuoriIntervallo);
    return v[size_t(piEle)];
}

} // namespace

MotoreFattureBase::MotoreFattureBase(const RegoleMotore &regole)
    : msTabTesta(u"FatTest"_s)
    , msTabDett(u"FatDett"_s)
    , msTabLiv(u"FatLiv"_s)
    , msTabSpese(u"FatSpese"_s)
    , msTabMatr(u"FatMatr"_s)
    , msTabRintraccia(u"FattRintraccia"_s)
    , m_regole(regole)
{
    m_calcPiede = std::make_unique<scCalcPiedeFat>();
    m_calcPiede->osTabTesta = msTabTesta;
    m_calcPiede->osTabDett = msTabDett;
    m_calcPiede->osTabLiv = msTabLiv;
    m_calcPiede->osTabSpese = msTabSpese;
}

MotoreFattureBase::~MotoreFattureBase() = default;

CollVett &MotoreFattureBase::ogCambi()
{
    if (!m_cambi)
        m_cambi = std::make_unique<CollVett>();
    return *m_cambi;
}

QString MotoreFattureBase::osPdcClasseAttrDa(int piEle) const
{
    return elemento(m_pdcClasseAttrDa, piEle);
}

void MotoreFattureBase::osPdcClasseAttrDa(int piEle, const QString &psNewValue)
{
    elemento(m_pdcClasseAttrDa, piEle) = psNewValue;
}

QString MotoreFattureBase::osPdcClasseAttrA(int piEle) const
{
    return elemento(m_pdcClasseAttrA, piEle);
}

void MotoreFattureBase::osPdcClasseAttrA(int piEle, const QString &psNewValue)
{
    elemento(m_pdcClasseAttrA, piEle) = psNewValue;
}

qint16 MotoreFattureBase::oiStaAtt() const
{
    return Programma().StaAtt;
}

void MotoreFattureBase::oiStaAtt(qint16 piNewValue)
{
    Programma().StaAtt = piNewValue;
}

int MotoreFattureBase::s_runInCorso = 0;

MotoreFattureBase::GuardiaRun::GuardiaRun(MotoreFattureBase &motore)
    : m_motore(motore)
{
    ++s_runInCorso;
    m_motore.obStaAtt = true;
    Programma().StaAtt = 1;
    if (!m_motore.m_memoriaRun) {
        m_motore.m_memoriaRun = std::make_unique<MemoriaRun>();
        m_memoriaPropria = true;
    }
    m_motore.mgCalcPiede().ConservaTabelle(true);
}

MotoreFattureBase::GuardiaRun::~GuardiaRun()
{
    --s_runInCorso;
    m_motore.obStaAtt = false;
    Programma().StaAtt = 0;
    m_motore.mgCalcPiede().ConservaTabelle(false);
    if (m_memoriaPropria)
        m_motore.m_memoriaRun.reset();
}

Variant MotoreFattureBase::valoreMenu(const QString &nome) const
{
    return rispostaRun(&MemoriaRun::valoriMenu, nome, [&] { return LeggiValoreMenu(nome); });
}

QString MotoreFattureBase::isoStato(const QString &stato) const
{
    return rispostaRun(&MemoriaRun::isoStati, stato, [&] { return CodiceIsoStato(stato); });
}

void MotoreFattureBase::osOrdStaDettBy(const QString &psOrdStaDettBy)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const QString dett = u.SostituisciTesti({psOrdStaDettBy, u"§dett§"_s, msTabDett, 1});
    msOrdStaDettBy = u.SostituisciTesti({dett, u"§liv§"_s, msTabLiv, 1});
}

scCalcPiedeFat &MotoreFattureBase::mgCalcPiede()
{
    if (!m_calcPiede)
        m_calcPiede = std::make_unique<scCalcPiedeFat>();
    return *m_calcPiede;
}

GestRecordset &MotoreFattureBase::mgRecordset()
{
    if (!m_recordset)
        m_recordset = std::make_unique<GestRecordset>();
    return *m_recordset;
}

void MotoreFattureBase::RilasciaRecordset()
{
    m_recordset.reset();
    for (QString *chiave :
         {&msRsSelezione, &msRsTestata, &msRsDettaglio, &msRsSpese, &msRsMovimento})
        chiave->clear();
    for (QString *chiave : {&msLockFattura, &msLockMovimento}) {
        if (Programma().ogRsLock)
            Programma().ogRsLock->Chiudi(*chiave);
        chiave->clear();
    }
}

GestDatabase &MotoreFattureBase::gestoreDb()
{
    return GestDatabase::globale();
}

QString MotoreFattureBase::chiaveDbAzienda()
{
    return Programma().sIdDbAzienda;
}

const GestRecordset &MotoreFattureBase::recordsetLettura() const
{
    if (!m_recordset)
        vb::raise(vb::ErrOggettoNonImpostato, u"GestRecordset"_s);
    return *m_recordset;
}

Variant MotoreFattureBase::valoreSelezione(const QString &campo) const
{
    return recordsetLettura().Valore(msRsSelezione, campoSelezione(campo));
}

QString MotoreFattureBase::FatturaCorrente() const
{
    return u"Fattura n.rif "_s + valoreSelezione(u"NumRif"_s).toText() + u" anno "_s
           + valoreSelezione(u"Anno"_s).toText();
}

QString MotoreFattureBase::TestoArresto(const QString &psTesto) const
{
    return msFatturaInCorso.isEmpty() ? psTesto : psTesto + u" ("_s + msFatturaInCorso + u')';
}

void MotoreFattureBase::AccodaErrore(qint32 numero, const QString &testo)
{
    const bool escluso = miNumErrori >= ListaErroriLimitata::LimiteRighe;
    const QString dove = NomeProcCorrente + u" di Zorna"_s;
    // A system's text (a file's, the database's) is told in Italian first.
    const QString voce = testoErroreSistema(testo);
    ListaErroriLimitata(msErrori, miNumErrori).accodaErrore(numero, voce, dove);
    m_ultimoErrore = {numero, voce, dove, miNumErrori, escluso};
    if (numero != 0)
        ++miNumErrCodice;
    qCWarning(lcMotoreFatture).noquote() << "Errore" << numero << "in" << NomeProcCorrente;
}

void MotoreFattureBase::ErroreArrestoInElenco(qint32 piNumErroriPrima)
{
    mbRunArrestato = true;
    if (!m_ultimoErrore.escluso || m_ultimoErrore.conteggio <= piNumErroriPrima)
        return;
    // The dots end the list without a line break.
    AccodaTestoInElenco(ListaErroriLimitata::rigaErrore(m_ultimoErrore.numero, m_ultimoErrore.testo,
                                                        m_ultimoErrore.dove));
    m_ultimoErrore.escluso = false;
}

void MotoreFattureBase::AccodaTestoInElenco(const QString &testo)
{
    if (!msErrori.isEmpty() && !msErrori.endsWith(u"\r\n"_s))
        msErrori += u"\r\n"_s;
    msErrori += testo + u"\r\n"_s;
}

void MotoreFattureBase::AccodaErroriCalcolo(qint32 piNumErrori, const QString &psErrori)
{
    if (piNumErrori <= 0)
        return;
    miNumErrori += piNumErrori;
    miNumErrCodice += piNumErrori;
    msErrori += psErrori;
}

void MotoreFattureBase::AzzeraErrori()
{
    msErrori.clear();
    miNumErrori = 0;
    miNumErrCodice = 0;
    miNumErrCodiceIniz = 0;
    m_elenchiSegnalati.clear();
    m_ultimoErrore = {};
    mbRunArrestato = false;
}

QString MotoreFattureBase::ElencoCampiControllato(const QString &psParametro,
                                                  const QString &psElenco)
{
    static const QRegularExpression voce(
        u"^[A-Za-z_][A-Za-z0-9_]*\\.([A-Za-z_][A-Za-z0-9_]*|\\*)$"_s);
    const QStringList parti = psElenco.split(u',');
    bool valido = true;
    for (qsizetype i = 0; i < parti.size() && valido; ++i) {
        const QString p = parti[i].trimmed();
        // The list begins with "," so its first part is empty.
        if (p.isEmpty() && i == 0)
            continue;
        valido = voce.match(p).hasMatch();
    }
    if (valido)
        return psElenco;
    if (!m_elenchiSegnalati.contains(psParametro)) {
        m_elenchiSegnalati.insert(psParametro);
        AccodaErrore(0, u"Il parametro personale "_s + psParametro
                            + u" non è un elenco di campi Tabella.Campo o Tabella.*: "_s
                            + psElenco.trimmed() + u" (ignorato)"_s);
    }
    return QString();
}
