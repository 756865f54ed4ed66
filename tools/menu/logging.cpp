#include "logging.h"

Q_LOGGING_CATEGORY(lcMenu, "sc.menu")
