/*
 * Defines the footer's logging category, used for its warnings and query traces.
 */
#include "footer/logging.h"

Q_LOGGING_CATEGORY(lcFooter, "sc.footer")
