#include "suite/logging.h"

Q_LOGGING_CATEGORY(lcSuite, "sc.suite")
