#pragma once
// One stored report design as the family's web service hands it over: its identity, the
// module and form it belongs to, its name and the design text. MODULID stays text: the
// peer sends it as it likes, and whoever writes it into a table checks it first.
#include <QString>

struct ModulRaporListesi {
  QString UUID;
  QString MODULID;
  QString FORMCLASS;
  QString REPORTNAME;
  QString XML;
};
