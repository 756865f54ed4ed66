#pragma once

#include "runtime/Currency.h"

/// The 18 amounts that a VAT line of the summary, each of its counter-entry accounts and each
/// slice of an account carry under the same names, every one restricted to its own level.
struct ImportiRiepIva
{
    Currency odImpon;             ///< taxable amount
    Currency odImpos;             ///< VAT amount
    Currency odMerce;             ///< goods of gift kind "N"
    Currency odTotImpoImpos;      ///< taxable amount plus VAT
    Currency odIvaOmaggioT;       ///< VAT of the gifts of kind "S"
    Currency odImpOmaggioT;       ///< taxable part of the gifts of kind "S"
    Currency odSVal;              ///< values not subject to the payment discount
    Currency odSValPerSco;        ///< values subject to the payment discount
    Currency odScoPagam;          ///< payment discount on odSValPerSco
    Currency odSValOmaggio;       ///< gifts of kind "I" not subject to the payment discount
    Currency odSValOmaggioPerSco; ///< gifts of kind "I" subject to the payment discount
    Currency odScoPagamOmaggio;   ///< payment discount on odSValOmaggioPerSco
    Currency odSValOmaggioT;      ///< gifts of kind "S"
    Currency odSValSpese;         ///< expenses not subject to the payment discount, VAT excluded
    Currency odSValSpesePerSco;   ///< expenses subject to the payment discount, VAT excluded
    Currency odScoPagamSpese;     ///< payment discount on the expenses
    Currency odSValIvSpese;       ///< odSValSpese with its VAT
    Currency odSValIvSpesePerSco; ///< odSValSpesePerSco with its VAT
};

/// One of the 18 amounts, for the phases that treat them alike.
using ImportoRiep = Currency ImportiRiepIva::*;
