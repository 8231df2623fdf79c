#pragma once
// Data module state of the text reports: the column captions and their underline above a
// text report's band (the two lines over it), kept for the raw printer, which repeats them
// on every page. Set by the text-report engine; defined with the rest of the state.
#include <QString>

extern QString SayfaBasligi1, SayfaBasligi2;
