#include "invoice_base/logging.h"

// The logging category under which the invoice engine writes its messages.
Q_LOGGING_CATEGORY(lcMotoreFatture, "sc.invoice_base")
