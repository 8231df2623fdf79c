#pragma once
// The data module's content styles of grid columns: a list's look-up columns take the
// filter style, its calculated columns the calculated style, so a cashier sees which
// values are not the row's own.
#include <QColor>

namespace GridStilleri {
inline QColor cxStyleFilter() { return QColor(255, 255, 225); }
inline QColor cxSCalculated() { return QColor(230, 236, 245); }
}  // namespace GridStilleri
