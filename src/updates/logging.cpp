/*
 * Defines the updates module's logging category, sc.updates.
 */
#include "updates/logging.h"

Q_LOGGING_CATEGORY(lcUpdates, "sc.updates")
