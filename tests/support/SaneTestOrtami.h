#pragma once
// SANE's "test" backend alone for the tests: SANE_CONFIG_DIR points at a folder of this
// process whose dll.conf names only "test", so no real scanner and no network backend is
// probed. Set before the first SANE call of the process; the folder lives until exit.
#include <QString>

namespace SaneTestOrtami {
// Makes the folder once and sets SANE_CONFIG_DIR; returns the folder.
QString Kur();
}  // namespace SaneTestOrtami
