#include "einvoice/ScaFat.h"

#include <QBuffer>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

MotoreFattureBase::RegoleMotore regoleScaFat()
{
    MotoreFattureBase::RegoleMotore r;
    // The selection joins FatTestFE, which shares Anno and NumRif: the header's fields are
    // named with their table.
    r.qualificaSelezione = u"FatTest."_s;
    r.campoIvaSelezione = u"FatTest.Iva"_s;
    r.scadenzeConTipiPag = true;
    return r;
}

} // namespace

ScaFat::ScaFat()
    : MotoreFattureBase(regoleScaFat())
{}

ScaFat::~ScaFat() = default;
