#include "suite/db/TipiCampo.h"

TipoCampo tipoCampoDaDichiarato(const QString &dichiarato)
{
    const QString t = dichiarato.trimmed().toUpper();
    if (t.isEmpty())
        return TipoCampo::Sconosciuto;
    auto ha = [&t](const char *s) { return t.contains(QLatin1String(s)); };
    if (ha("MEMO") || ha("LONGTEXT") || ha("CLOB"))
        return TipoCampo::Memo;
    if (ha("CHAR") || ha("TEXT") || ha("STRING") || ha("UUID"))
        return TipoCampo::Testo;
    if (ha("BLOB") || ha("BINARY") || ha("BYTEA") || ha("IMAGE") || ha("OLE"))
        return TipoCampo::Binario;
    if (ha("CURRENCY") || ha("MONEY") || ha("NUMERIC") || ha("DECIMAL"))
        return TipoCampo::Valuta;
    if (ha("DATE") || ha("TIME"))
        return TipoCampo::Data;
    if (ha("BOOL") || ha("BIT") || ha("YESNO") || ha("LOGICAL"))
        return TipoCampo::Booleano;
    if (ha("TINYINT") || ha("BYTE"))
        return TipoCampo::Byte;
    if (ha("SMALLINT") || ha("SHORT") || ha("INT2"))
        return TipoCampo::Intero;
    if (ha("BIGINT") || ha("INT8"))
        return TipoCampo::Doppio;
    if (ha("INT") || ha("LONG") || ha("COUNTER") || ha("SERIAL"))
        return TipoCampo::Lungo;
    if (ha("SINGLE") || t == u"REAL" || ha("FLOAT4"))
        return TipoCampo::Singolo;
    if (ha("DOUB") || ha("FLOA") || ha("REAL"))
        return TipoCampo::Doppio;
    return TipoCampo::Sconosciuto;
}

int tipoDao(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Booleano:
        return 1;
    case TipoCampo::Byte:
        return 2;
    case TipoCampo::Intero:
        return 3;
    case TipoCampo::Lungo:
        return 4;
    case TipoCampo::Valuta:
        return 5;
    case TipoCampo::Singolo:
        return 6;
    case TipoCampo::Doppio:
        return 7;
    case TipoCampo::Data:
        return 8;
    case TipoCampo::Testo:
    case TipoCampo::Sconosciuto:
        return 10;
    case TipoCampo::Binario:
        return 11;
    case TipoCampo::Memo:
        return 12;
    }
    return 10;
}

int TipoVbDaDao(int codice)
{
    switch (codice) {
    case 1: // dbBoolean
        return 11;
    case 2: // dbByte
        return 17;
    case 3: // dbInteger
        return 2;
    case 4: // dbLong
        return 3;
    case 5: // dbCurrency
        return 6;
    case 6: // dbSingle
        return 4;
    case 7:  // dbDouble
    case 16: // dbBigInt
    case 21: // dbFloat
        return 5;
    case 8:  // dbDate
    case 22: // dbTime
    case 23: // dbTimeStamp
        return 7;
    case 10: // dbText
    case 12: // dbMemo
    case 15: // dbGUID
    case 18: // dbChar
        return 8;
    case 19: // dbNumeric
    case 20: // dbDecimal
        return 14;
    case 9:          // dbBinary
    case 11:         // dbLongBinary
    case 17:         // dbVarBinary
        return 8209; // an array of bytes
    default:
        return 12;
    }
}

Variant valoreVuoto(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Booleano:
        return Variant(false);
    case TipoCampo::Byte:
        return Variant(quint8(0));
    case TipoCampo::Intero:
        return Variant(qint16(0));
    case TipoCampo::Lungo:
        return Variant(0);
    case TipoCampo::Singolo:
        return Variant(0.0f);
    case TipoCampo::Doppio:
        return Variant(0.0);
    case TipoCampo::Valuta:
        return Variant(Currency());
    case TipoCampo::Data:
        return Variant(vb::DataVuota());
    case TipoCampo::Testo:
    case TipoCampo::Memo:
    case TipoCampo::Binario:
    case TipoCampo::Sconosciuto:
        break;
    }
    return Variant(QString());
}
