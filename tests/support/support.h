#pragma once

#include <QString>

namespace sc_test {

/// The folder of the shared test data (tests/data), as the build registers it.
QString testDataDir();

} // namespace sc_test
