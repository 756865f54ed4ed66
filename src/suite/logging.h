#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSuite)

/// The programs' logging: the sc.* categories' debug output (SQL texts, menu calls, connections)
/// only when QT_LOGGING_RULES asks for it. Called at the start of main.
void DebugSoloSeRichiesto();
