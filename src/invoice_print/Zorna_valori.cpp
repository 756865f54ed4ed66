#include "core/StatoProgramma.h"
#include "core/ValoriMenu.h"
#include "footer/scCalcPiedeFat.h"
#include "invoice_base/testiScadenze.h"
#include "invoice_print/Zorna.h"
#include "runtime/VbError.h"
#include "runtime/VbFormat.h"
#include "runtime/VbText.h"
#include "suite/db/GestRecordset.h"
#include "suite/menu/NomiSegreti.h"
#include "suite/print/MotoreModuliBase.h"
#include "suite/util/CollVett.h"
#include "suite/util/UtilGenerali.h"

#include <QDateTime>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint32 ErrNonRisposto = -2001;
constexpr qint32 ErrNonDefinito = -2002;
constexpr qint32 ErrPrefisso = 2003;
/// A menu value holding a credential: never answered to a print model.
constexpr qint32 ErrValoreRiservato = 70;

constexpr int TipoIntero = 2, TipoValuta = 6, TipoData = 7, TipoTesto = 8;

bool iniziaCon(const QString &nome, QLatin1StringView prefisso)
{
    return nome.startsWith(prefisso, Qt::CaseInsensitive);
}

bool uguale(const QString &a, QLatin1StringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

/// The prefixes of the dotted names read from a recordset.
bool prefissoRecordset(const QString &prefisso)
{
    for (QLatin1StringView p : {"T"_L1, "D"_L1, "C"_L1, "S"_L1, "L"_L1}) {
        if (uguale(prefisso, p))
            return true;
    }
    return false;
}

QString messaggioNomeCampo(const QString &nome)
{
    return u"Nome campo \""_s + nome + u"\" errato"_s;
}

/// The fixed names of the look-up, as the existence test knows them.
constexpr std::array<QLatin1StringView, 22> NomiFissi = {
    QLatin1StringView("FEuro"),
    QLatin1StringView("FLire"),
    QLatin1StringView("FQua"),
    QLatin1StringView("FQuaG"),
    QLatin1StringView("FEuroG"),
    QLatin1StringView("FLireG"),
    QLatin1StringView("FMon"),
    QLatin1StringView("FMonG"),
    QLatin1StringView("RigaPari"),
    QLatin1StringView("NumDecLire"),
    QLatin1StringView("NumDecLireGes"),
    QLatin1StringView("NumDecEuro"),
    QLatin1StringView("NumDecEuroGes"),
    QLatin1StringView("NumDecMoneta"),
    QLatin1StringView("NumDecMonetaGes"),
    QLatin1StringView("NumDecQta"),
    QLatin1StringView("Oggi"),
    QLatin1StringView("Ora"),
    QLatin1StringView("NumPag"),
    QLatin1StringView("CodLire"),
    QLatin1StringView("CodEuro"),
    QLatin1StringView("CrLf"),
};

/// A number mask of the print models: CreaFormato's mask for the decimals and digit.
QString maschera(int decimali, const QString &cifra)
{
    return UtilGenerali::istanza().CreaFormato(Variant(qint16(0)), decimali, cifra, true,
                                               u"#,##0"_s, false, QString(), u"^"_s);
}

/// The management mask: g decimals when not above d, else d shown and g - d optional (22 for
/// d = 2 and g = 4).
QString mascheraGestione(int d, int g, const QString &cifra)
{
    return maschera(g <= d ? g : 10 * d + (g - d), cifra);
}

/// The dotted names whose value comes from the historical registry, with their piece.
int pezzoStorico(const QString &campo)
{
    static const std::array<QLatin1StringView, 9> campi = {
        QLatin1StringView("PianoConti.RagSoc"),  QLatin1StringView("PianoConti.Descrizione"),
        QLatin1StringView("PianoConti.RagSoc2"), QLatin1StringView("PianoConti.Indirizzo"),
        QLatin1StringView("PianoConti.Cap"),     QLatin1StringView("PianoConti.Localita"),
        QLatin1StringView("PianoConti.Pr"),      QLatin1StringView("PianoConti.Stato"),
        QLatin1StringView("PianoConti.Comune"),
    };
    for (size_t i = 0; i < campi.size(); ++i) {
        if (uguale(campo, campi[i]))
            return int(i) + 1;
    }
    return 0;
}

} // namespace

void Zorna::mgStaMod_GetValore(const QString &pvCampo, QString &psRitorno, int &piVBTipo,
                               QString &psCampoVer, qint32 &plErr, QString &psDesErr)
{
    plErr = ErrNonRisposto;
    psCampoVer = NomeCampoVerTP().toText();

    if (pvCampo.contains(u'.')) {
        ValoreVariabile(pvCampo, psRitorno, piVBTipo, psCampoVer, plErr, psDesErr);
        return;
    }
    if (pvCampo.mid(1, 1) == u"_"_s) {
        const QChar lettera = pvCampo.at(0).toUpper();
        if (lettera == u'T') {
            if (valoreStore(CampiTesta(), pvCampo, psRitorno, piVBTipo))
                plErr = 0;
            else
                valoreFamiglia(pvCampo, psRitorno, piVBTipo, plErr);
        } else if (lettera == u'C' || lettera == u'L') {
            if (valoreStore(CampiCorpo(), pvCampo, psRitorno, piVBTipo))
                plErr = 0;
        }
        if (plErr != 0)
            psDesErr = messaggioNomeCampo(pvCampo);
        return;
    }
    plErr = 0;
    if (valoreFisso(pvCampo, psRitorno, piVBTipo))
        return;

    CollVett *variabili = mgStaMod ? &mgStaMod->Variabili() : nullptr;
    if (variabili && variabili->Esiste(pvCampo)) {
        psRitorno = variabili->LeggiVar(pvCampo, 12, true).toText();
        plErr = 0;
    } else {
        plErr = ErrNonDefinito;
        psDesErr = messaggioNomeCampo(pvCampo);
    }
}

QString Zorna::chiaveRecordset(const QString &prefisso) const
{
    if (uguale(prefisso, "T"_L1))
        return msRsSelezione;
    if (uguale(prefisso, "D"_L1))
        return msRsTestata;
    if (uguale(prefisso, "C"_L1))
        return msRsDettaglio;
    if (uguale(prefisso, "S"_L1))
        return msRsSpese;
    if (uguale(prefisso, "L"_L1))
        return ChiaveLotti;
    return QString();
}

void Zorna::ValoreVariabile(const QString &pvCampo, QString &psRitorno, int &piVBTipo,
                            QString &psCampoVer, qint32 &plErr, QString &psDesErr)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    plErr = 0;
    const qsizetype punto = pvCampo.indexOf(u'.');
    const QString prefisso = pvCampo.left(punto);
    const QString campo = pvCampo.mid(punto + 1);
    try {
        if (uguale(prefisso, "M"_L1)) {
            piVBTipo = TipoTesto;
            const bool nomeSegreto = ENomeSegreto(campo);
            const QString valore = nomeSegreto ? QString() : LeggiValoreMenu(campo).toText();
            if (nomeSegreto || EValoreSegreto(valore)) {
                psRitorno.clear();
                plErr = ErrValoreRiservato;
                psDesErr = u"Variabile: "_s + pvCampo + u" riservata, non stampabile."_s;
                return;
            }
            psRitorno = valore;
            return;
        }
        if (!prefissoRecordset(prefisso)) {
            plErr = ErrPrefisso;
            psDesErr = u"Variabile: "_s + pvCampo + u" scritta in modo errato."_s;
            psRitorno.clear();
            piVBTipo = TipoTesto;
            return;
        }
        const QString chiave = chiaveRecordset(prefisso);
        GestRecordset &rs = mgRecordset();
        if (uguale(prefisso, "S"_L1))
            psCampoVer = u"T_Spesa_"_s + rs.Valore(msRsSpese, u"Spese.RifStampa"_s).toText();
        if (uguale(prefisso, "D"_L1)) {
            if (const int pezzo = pezzoStorico(campo)) {
                const QString storico = rs.Valore(msRsTestata, u"AnagStorico"_s).toText();
                if (!u.Vuoto(storico, TipoTesto)) {
                    const QStringList pezzi = u.DividiTesto(storico, u"ç§^#"_s);
                    if (pezzo > pezzi.size())
                        vb::raise(vb::ErrIndiceFuoriIntervallo, u"ValoreVariabile"_s);
                    psRitorno = pezzi.at(pezzo - 1);
                    piVBTipo = TipoTesto;
                    return;
                }
            }
        }
        psRitorno = rs.Valore(chiave, campo).toText();
        piVBTipo = u.TipoVbDaDao(rs.Campo(chiave, campo).Type);
    } catch (const VbError &e) {
        plErr = qint32(e.number());
        psDesErr = e.description();
        psRitorno.clear();
        piVBTipo = TipoTesto;
        if (u.NumeroInTesto(Variant(plErr)) == u"3265"_s)
            psDesErr = u"Variabile: "_s + pvCampo + u" non trovato nel recordset."_s;
    }
}

bool Zorna::valoreStore(CollVett &store, const QString &nome, QString &psRitorno, int &piVBTipo)
{
    if (!store.Esiste(nome))
        return false;
    piVBTipo = store.TipoValore(nome);
    psRitorno = store.LeggiVar(nome, piVBTipo, true).toText();
    return true;
}

void Zorna::valoreFamiglia(const QString &nome, QString &psRitorno, int &piVBTipo, qint32 &plErr)
{
    const UtilGenerali &u = UtilGenerali::istanza();
    const auto indice = [&](int da) {
        return int(u.TestoInIntero(nome.mid(da - 1, 2), true, true));
    };
    const auto testo = [](const Variant &v) { return v.toText(); };

    if (iniziaCon(nome, "T_Iva"_L1)) {
        psRitorno.clear();
        piVBTipo = TipoTesto;
        const int nn = indice(6);
        const QString p = nome.mid(7);
        if (nn <= 0 || nn > NumCodiciIvaPiede) {
            plErr = 0;
            return;
        }
        const QString codice = CodiciIvaPiede.value(nn);
        const scIve &ive = mgCalcPiede().ogIve;
        plErr = 0;
        if (uguale(p, "Iva"_L1)) {
            psRitorno = u.SostituisciTesti({codice, u"~§"_s, u"-"_s});
        } else if (uguale(p, "Descrizione"_L1)) {
            psRitorno = ive.osDescrizione(codice);
        } else if (uguale(p, "DescrLunga"_L1)) {
            psRitorno = ive.osDescrLunga(codice);
        } else if (uguale(p, "Memo"_L1)) {
            psRitorno = ive.osDescrMemo(codice);
        } else if (uguale(p, "Aliquota"_L1)) {
            psRitorno = testo(ive.odAliquota(codice));
            piVBTipo = TipoValuta;
        } else if (uguale(p, "AliqODesc"_L1)) {
            const QString tipo = ive.osTipoIva(codice);
            psRitorno = (tipo == u"1"_s || tipo == u"0"_s)
                            ? u.FormattaValore(Variant(ive.odAliquota(codice)), u"0.^^"_s)
                            : ive.osDescrizione(codice);
        } else if (uguale(p, "Impon"_L1)) {
            psRitorno = testo(ive.odImpon(codice));
            piVBTipo = TipoValuta;
        } else if (uguale(p, "Impos"_L1)) {
            psRitorno = testo(ive.odImpos(codice));
            piVBTipo = TipoValuta;
        } else {
            plErr = ErrNonDefinito;
        }
        return;
    }

    if (iniziaCon(nome, "T_ScPa"_L1)) {
        psRitorno.clear();
        piVBTipo = TipoTesto;
        plErr = 0;
        const int nn = indice(7);
        const QString p = nome.mid(8);
        if (nn <= 0 || nn > NumCodiciIvaScoPag)
            return;
        const QString codice = CodiciIvaScoPag.value(nn);
        const scIve &ive = mgCalcPiede().ogIve;
        if (uguale(p, "Iva"_L1)) {
            psRitorno = codice;
        } else if (uguale(p, "Aliquota"_L1)) {
            psRitorno = testo(ive.odAliquota(codice));
            piVBTipo = TipoValuta;
        } else if (uguale(p, "ImponSco"_L1)) {
            psRitorno = testo(ive.odBaseScoPagam(codice));
            piVBTipo = TipoValuta;
        } else if (uguale(p, "Sconto"_L1)) {
            psRitorno = testo(ive.odTotScoPagam(codice));
            piVBTipo = TipoValuta;
        }
        return;
    }

    if (iniziaCon(nome, "T_Spesa_"_L1)) {
        psRitorno = u"0"_s;
        piVBTipo = TipoValuta;
        plErr = 0;
        const QString rif = nome.mid(8, 1).trimmed();
        const CollVett &spese = mgCalcPiede().ogSpese;
        if (!rif.isEmpty() && spese.Esiste(rif))
            psRitorno = testo(u.ConvertiNumero(Variant(spese.LeggiValuta(rif, true)), false));
        return;
    }

    if (iniziaCon(nome, "T_Scad"_L1)) {
        psRitorno.clear();
        piVBTipo = TipoTesto;
        plErr = 0;
        const int nn = indice(7);
        const QString p = nome.mid(8);
        if (nn <= 0 || nn > miScadNum)
            return;
        const bool conSpese = miNumBolliScad > 0;
        const double importo = mdScadImporto.value(nn);
        const double spesa = conSpese ? mdBolliScad.value(nn) : 0.0;
        const vb::Date data = mtScadData.value(nn, vb::DataVuota());
        if (uguale(p, "Data"_L1)) {
            psRitorno = vb::Format(data, u"dd/mm/yyyy"_s);
        } else if (uguale(p, "Importo"_L1)) {
            psRitorno = testo(importo);
            piVBTipo = TipoValuta;
        } else if (uguale(p, "ImpStr"_L1)) {
            psRitorno = ComponiTestoScadenza(
                msTestoScadSing, {data, importo, spesa, conSpese, SimboloMoneta, FormatoMoneta});
        } else if (uguale(p, "ImpTrat"_L1)) {
            psRitorno = conSpese ? testo(spesa) : u"0"_s;
            piVBTipo = TipoValuta;
        } else if (uguale(p, "ImpNoTrat"_L1)) {
            psRitorno = testo(conSpese ? importo - spesa : importo);
            piVBTipo = TipoValuta;
        }
        return;
    }
    // Any other "T_" name is not answered: plErr stays -2001.
}

bool Zorna::valoreFisso(const QString &nome, QString &psRitorno, int &piVBTipo)
{
    const StatoProgramma &p = Programma();
    const auto risposta = [&](const QString &valore, int tipo) {
        psRitorno = valore;
        piVBTipo = tipo;
        return true;
    };
    const auto numero = [&](int valore) { return risposta(QString::number(valore), TipoIntero); };

    if (uguale(nome, "FEuro"_L1))
        return risposta(maschera(p.DecimaliEuro, u"0"_s), TipoTesto);
    if (uguale(nome, "FLire"_L1))
        return risposta(maschera(p.DecimaliLira, u"#"_s), TipoTesto);
    if (uguale(nome, "FQua"_L1))
        return risposta(maschera(p.DecimaliQta, u"#"_s), TipoTesto);
    if (uguale(nome, "FQuaG"_L1))
        return risposta(maschera(p.DecimaliQta, u"0"_s), TipoTesto);
    if (uguale(nome, "FEuroG"_L1))
        return risposta(mascheraGestione(p.DecimaliEuro, p.DecimaliGestEuro, u"0"_s), TipoTesto);
    if (uguale(nome, "FLireG"_L1))
        return risposta(mascheraGestione(p.DecimaliLira, p.DecimaliGestLira, u"#"_s), TipoTesto);
    if (uguale(nome, "FMon"_L1))
        return risposta(FormatoMoneta, TipoTesto);
    if (uguale(nome, "FMonG"_L1))
        return risposta(
            mascheraGestione(NumDecMoneta, NumDecMonetaGes, NumDecMoneta > 0 ? u"0"_s : u"#"_s),
            TipoTesto);
    if (uguale(nome, "RigaPari"_L1))
        return numero(RigaPari);
    if (uguale(nome, "NumDecLire"_L1))
        return numero(p.DecimaliLira);
    if (uguale(nome, "NumDecLireGes"_L1))
        return numero(p.DecimaliGestLira);
    if (uguale(nome, "NumDecEuro"_L1))
        return numero(p.DecimaliEuro);
    if (uguale(nome, "NumDecEuroGes"_L1))
        return numero(p.DecimaliGestEuro);
    if (uguale(nome, "NumDecMoneta"_L1))
        return numero(NumDecMoneta);
    if (uguale(nome, "NumDecMonetaGes"_L1))
        return numero(NumDecMonetaGes);
    if (uguale(nome, "NumDecQta"_L1))
        return numero(p.DecimaliQta);
    if (uguale(nome, "Oggi"_L1))
        return risposta(Variant(p.gtDataLavoro).toText(), TipoData);
    if (uguale(nome, "Ora"_L1))
        return risposta(Variant(vb::Now()).toText(), TipoData);
    if (uguale(nome, "NumPag"_L1))
        return numero(NumPag);
    if (uguale(nome, "CodLire"_L1))
        return risposta(p.sCodLira, TipoTesto);
    if (uguale(nome, "CodEuro"_L1))
        return risposta(p.sCodEuro, TipoTesto);
    if (uguale(nome, "CrLf"_L1))
        return risposta(u"\r\n"_s, TipoTesto);
    return false;
}

Variant Zorna::NomeCampoVerTP()
{
    switch (TipoRigaCorpo) {
    case 4:
    case 23: {
        // After the expense lines the recordset stands past its last row, while the footer
        // still asks: no expense row, no name.
        const GestRecordset &rs = mgRecordset();
        if (rs.FineRecord(msRsSpese) || rs.InizioRecord(msRsSpese))
            return Variant();
        const QString rif = rs.Valore(msRsSpese, u"Spese.RifStampa"_s).toText();
        return rif.isEmpty() ? Variant() : Variant(u"T_Spesa_"_s + rif);
    }
    case 5:
        return u"T_PercScoPag"_s;
    case 10:
        return u"T_Omaggio"_s;
    case 11:
        return u"T_DesOmaggio"_s;
    case 22:
        return u"T_RitAcc"_s;
    case 24:
        return u"T_CointPerc1"_s;
    case 25:
        return u"T_TotMerceSc_"_s;
    case 40:
        return u"T_Iva01Memo"_s;
    case 41:
        return u"T_IvaPerCassa"_s;
    default:
        return Variant();
    }
}

bool Zorna::EsisteCampoRs(const QString &pvCampo)
{
    const qsizetype punto = pvCampo.indexOf(u'.');
    const QString prefisso = pvCampo.left(punto);
    if (uguale(prefisso, "M"_L1))
        return true;
    if (uguale(prefisso, "L"_L1))
        return false; // lot fields are answered by the look-up, never defined for expressions
    if (!prefissoRecordset(prefisso))
        return false;
    try {
        mgRecordset().Campo(chiaveRecordset(prefisso), pvCampo.mid(punto + 1));
        return true;
    } catch (const VbError &) {
        return false; // a field or recordset that is not there: the name is not defined
    }
}

void Zorna::mgSimb_EDefinito(const QString &pvCampo, qint32 &plErr)
{
    plErr = -1234;
    if (pvCampo.contains(u'.')) {
        if (EsisteCampoRs(pvCampo))
            plErr = 0;
        return;
    }
    if (pvCampo.mid(1, 1) == u"_"_s) {
        const QChar lettera = pvCampo.at(0).toUpper();
        if (lettera == u'T') {
            if (CampiTesta().Esiste(pvCampo) || iniziaCon(pvCampo, "T_Iva"_L1)
                || iniziaCon(pvCampo, "T_ScPa"_L1) || iniziaCon(pvCampo, "T_Spesa_"_L1)
                || iniziaCon(pvCampo, "T_Scad"_L1))
                plErr = 0;
        } else if (lettera == u'C') {
            if (CampiCorpo().Esiste(pvCampo))
                plErr = 0;
        }
        return;
    }
    for (QLatin1StringView fisso : NomiFissi) {
        if (uguale(pvCampo, fisso)) {
            plErr = 0;
            return;
        }
    }
    if (uguale(pvCampo, "NumDoc"_L1)) {
        plErr = 0;
        return;
    }
    CollVett *variabili = mgStaMod ? &mgStaMod->Variabili() : nullptr;
    plErr = variabili && variabili->Esiste(pvCampo) ? 0 : 100;
}
