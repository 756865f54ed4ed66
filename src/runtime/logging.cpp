#include "runtime/logging.h"

Q_LOGGING_CATEGORY(lcRuntime, "sc.runtime")
