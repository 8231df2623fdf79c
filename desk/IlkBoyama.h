#pragma once
// Start-up measurement: with $GISEMO_ILK_BOYAMA naming a window (its object name, e.g.
// "FLogin"), the program prints "ilk-boyama <ms since start>" on stdout when that window
// is first painted, and ends there. Without the variable nothing is installed.
namespace IlkBoyama {
void Kur();
}
