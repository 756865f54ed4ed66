#include "suite/logging.h"

Q_LOGGING_CATEGORY(lcSuite, "sc.suite")

void DebugSoloSeRichiesto()
{
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("sc.*.debug=false"));
}
