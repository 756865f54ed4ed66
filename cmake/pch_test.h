// Precompiled for every test program: the headers of cmake/pch_core.h, GoogleTest and the
// printers of tests/support/vbtest.h, which every test file is compiled with.
#pragma once

#include "pch_core.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
