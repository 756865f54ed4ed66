#include "suite/db/logging.h"

Q_LOGGING_CATEGORY(lcSuiteDb, "sc.suite.db")
