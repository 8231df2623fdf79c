#include "reports/RaporlarKur.h"

#include "core/dm/LaterServices.h"
#include "core/forms/FormOpeners.h"
#include "reports/container/EkranII.h"
#include "reports/container/FileReports.h"
#include "reports/dialogs/LCTuru.h"
#include "reports/dialogs/RPFSec.h"
#include "core/dm/TimingTrace.h"
#include "reports/runner/Filitre.h"
#include "reports/chart/Grafik.h"
#include "reports/chooser/RaporSec.h"
#include "reports/designs/RaporSecDB.h"
#include "reports/designer/AlanSec.h"
#include "reports/designer/KolonD.h"
#include "reports/designer/RaporTas.h"

void RaporlarKur() {
  LaterServices& l = Later();
  l.FR3RaporAl = [](const QString& f, TDDSet* ds) { FR3RaporAl(f, ds); };
  l.FR3RaporAlDetay = [](const QString& f, const QList<TDDSet*>& ds, bool p, bool e) { FR3RaporAlDetay(f, ds, p, e); };
  l.FR3RaporYazdir = [](const QString& f, const QList<TDDSet*>& ds, bool pp, const QString& pr) {
    FR3RaporYazdir(f, ds, pp, pr);
  };
  l.FR3RaporAlDonustur = [](const QString& f, const QList<TDDSet*>& ds) { FR3RaporAlDonustur(f, ds); };
  l.RaporFtpGuncelle = [](const QString& f, const QString& d, const QString& v) { return RaporFtpGuncelle(f, d, v); };
  l.MenuRaporuCalistir = [](const QString& f, const QString& v) { MenuRaporuCalistir(f, v); };
  l.MenuRaporuAc = [](const QString& f) { MenuRaporuAc(f); };
  // The text report runner: the engine reads the open runner's extra conditions.
  l.FiltreEkSQL = [] { return FFilitre ? FFilitre->EkSQL : QString(); };
  l.EkranIICiktisi = [](const QString& layout, TDDSet* d1) { EkranIICiktisi(layout, d1); };
  l.FRExport = [](const QString& fr, const QString& fl, const QString& type, TDDSet* a, TDDSet* b, TDDSet* c) {
    return FRExport(fr, fl, type, a, b, c);
  };
  // The output dialogs the lower libraries open by class name.
  FormKaydet<TFLCTuru>();
  FormKaydet<TFRPFSec>();
  FormKaydet<TFGrafik>();
  // The text report designer and its field choosers (the list form, the runner and the
  // change log open the designer by name).
  FormKaydet<TFRaporTas>();
  FormKaydet<TFAlanSec>();
  FormKaydet<TFKolonD>();
  l.RaporSecDBGoster = [](const QString& cls, QWidget* form, TDDSet* ds1, TDDSet* ds2, TDDSet* ds3) {
    TFRaporSecDB::Show(cls, form, ds1, ds2, ds3);
  };
  l.RaporSecGoster = [](const RaporSecimi& s) { TFRaporSec::Goster(s); };
  l.RaporSecBirak = [] { TFRaporSec::Birak(); };
  LaterKuruldu(QStringLiteral("reports"));
}
