#pragma once
// The USERD flags of a code on one form key, for forms that apply fallbacks of their own
// when there is no row (the older standard form: the user level, the menu's own rule).
#include <QString>
#include <QStringList>
#include <optional>

// The flag columns (LISTE ... GORUNTULE) set on the row of code and formKey, read with
// YetkiSQL (both quoted); nullopt when there is no row. A query that fails raises: a
// rights question that could not be asked never answers.
std::optional<QStringList> FormYetkiSatiri(const QString& code, const QString& formKey);
