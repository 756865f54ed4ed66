#include "core/logging.h"

Q_LOGGING_CATEGORY(lcCore, "sc.core")
Q_LOGGING_CATEGORY(lcUi, "sc.ui")
