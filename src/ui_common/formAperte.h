#pragma once

#include <QString>

#include <optional>

/// True when a loaded window has that name (letter case ignored).
bool CercaFormAperta(const QString &psNomeForm);

/// The position (from 0) of the first loaded window with that name (letter case ignored) and,
/// when a caption text is given, whose caption contains it (letter case ignored); -1 when none.
int IndiceFormAperta(const QString &psNomeForm,
                     const std::optional<QString> &pvCaption = std::nullopt);
