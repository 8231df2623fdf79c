#pragma once
// Output kind of a report definition, stored as its ordinal (DEFAULTFORMAT).
enum TNrvReportTypes {
  tnrvRTGrid = 0,          // grid list in the viewer
  tnrvRTGridPre = 1,       // grid printed to the preview, viewer closed at once
  tnrvRTCustom = 2,        // the stored report design
  tnrvRTDynLaser = 3,      // design built on the fly for laser printers
  tnrvRTDynDotMatrix = 4,  // design built on the fly for dot-matrix printers
  tnrvRTExcel = 5,         // spreadsheet output
  tnrvRTPivot = 6          // pivot; the viewer shows the grid
};

// A stored ordinal outside the table reads as the grid.
inline TNrvReportTypes ReportTypeFromOrdinal(int v) {
  return v >= tnrvRTGrid && v <= tnrvRTPivot ? static_cast<TNrvReportTypes>(v) : tnrvRTGrid;
}
