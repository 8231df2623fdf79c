// TFStdDev: server-side filtering and sorting. Every route (the grid's filter row and box,
// the date bar, the tabs, the branches) becomes part of the list dataset's WHERE clause;
// the list is opened again on the server, never filtered in memory.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolButton>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/DMServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "forms/std/FilterCriteriaToSQL.h"
#include "forms/std/SekmeFiltresi.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/Errors.h"

namespace {

// Answers with the dialect of the dataset's own connection. A null dataset, or one without a
// connection, falls back to LiteralDialect(), so callers can write literals in either case.
const SqlDialect& dialectOf(TDDSet* ds) {
  if (ds && ds->Connection()) return ds->Connection()->dialect();
  return LiteralDialect();
}

}  // namespace

// Hands the translator a lookup that turns a column name into the field's real name and the kind
// of literal to compare it with. Inside the class the plain name means this method, so the
// translator's type of the same name is reached through "::".
QString TFStdDev::FilterCriteriaToSQL(const FilterCriteria& criteria) const {
  TDDSet* ds = ListeVeriSeti();
  const QList<GridColumn> cols = cxStdGrid->columns();
  auto alanBul = [ds, cols](const QString& name) -> std::optional<FiltreAlani> {
    TField* f = ds ? ds->FindField(name) : nullptr;
    // Fields calculated on the client have no column the server could compare, so they are
    // answered with nullopt, as an unknown name is.
    if (!f || f->FieldKind == fkCalculated || f->FieldKind == fkInternalCalc) return std::nullopt;
    FiltreAlani a;
    a.Adi = f->FieldName();
    const TFieldType t = f->FieldType();
    GridColumnKind kind = GridColumnKind::Text;
    QString format;
    for (const GridColumn& c : cols)
      if (c.fieldName.compare(name, Qt::CaseInsensitive) == 0) {
        kind = c.kind;
        format = c.displayFormat;
      }
    // The order of these tests decides. A date-time field shown with the format "hh:mm" must be
    // caught here as Saat, since the next test would take it as Tarih.
    if (format.toUpper() == QLatin1String("HH:MM") || t == ftTime || kind == GridColumnKind::Time) a.tur = FiltreAlani::Tur::Saat;
    else if (IsDateTimeFieldType(t) || gridColumnKindIsTemporal(kind)) a.tur = FiltreAlani::Tur::Tarih;
    else if (t == ftBoolean || kind == GridColumnKind::Bool) a.tur = FiltreAlani::Tur::Mantiksal;
    else if (IsNumericFieldType(t) || gridColumnKindIsNumeric(kind)) a.tur = FiltreAlani::Tur::Sayi;
    return a;
  };
  ::FilterCriteriaToSQL b(dialectOf(ds), alanBul, ds ? ds->TableNameFind() : QString());
  b.IcerenArama = ConfigOku(QStringLiteral("Rezervasyon"), QStringLiteral("Misafir adi filtresinde otomatik iceren aramasi kullan"),
                            QStringLiteral("1")) == QLatin1String("1");
  return b.Metin(criteria);
}

void TFStdDev::Filitrele() {
  BeklemeImleciKapsami bekle;
  // Taken again from the grid's model, so the clause lands on the dataset the grid is showing.
  if (auto* m = qobject_cast<DDSetModel*>(cxStdGrid->model())) tGrid = m->dataSet();
  if (!tGrid) return;
  if (AP == 0 && (tGrid->state() == TDDSet::dsEdit || tGrid->state() == TDDSet::dsInsert)) {
    // A pending edit goes through the same checks as a save before the list is read again.
    try {
      // A record opened for editing but not changed is cancelled, so it needs neither the
      // mandatory fields nor a write.
      if (tGrid->Modified()) {
        ZorunluAlanKontrol();
        tGrid->Post();
      } else {
        tGrid->Cancel();
      }
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception& e) {
      HataGosterFmt(QString::fromUtf8("Kayıt yapılamadı : %s"), {HataMetni(e)});
    }
  }
  QString S = FGridFilter;
  // The field's name goes into the statement unquoted, hence the AlanAdiGecerli() test first.
  // Style 121 starts with yyyy-mm-dd and ten characters keep just the day, so a row stamped 17:30
  // on the last day still lies within BETWEEN.
  if (TarihFiltresiAktif && !PStdT->isHidden() && TarihSecili && AlanAdiGecerli(TarihFilitrelemeAlani)) {
    const SqlDialect& d = dialectOf(tGrid);
    TarihFilitresi = QStringLiteral(" (CONVERT(NVARCHAR(10),") + TarihFilitrelemeAlani + QStringLiteral(",121) BETWEEN ") +
                     SQLTarih(SDTP1->date(), d) + QStringLiteral(" AND ") + SQLTarih(SDTP2->date(), d) + QLatin1Char(')');
  }
  // Empty pieces are skipped so that no stray AND is left. With no grid filter, a date piece D and
  // a tab piece T, the result is "D AND T".
  for (const QString& piece : {TarihFilitresi, TabFilitresi})
    if (!piece.isEmpty()) S = S.isEmpty() ? piece : S + QStringLiteral(" AND ") + piece;

  // The row limit holds only for a list without a user filter: "500" and an empty S give eTop
  // "500", any filter text clears it. A text that is no number counts as 0, which means no limit.
  // The branch clause B plays no part here.
  const int limit = FormMaxKayitSayisi.trimmed().toInt();
  tGrid->eTop = S.trimmed().isEmpty() && limit > 0 ? QString::number(limit) : QString();

  QString B;
  // Builds the branch clause from the fields the list has. With join false a later field replaces
  // an earlier one, so SUBEID wins over SKODU and SKODU over KSKODU; with join true all of them
  // must match.
  auto kurallar = [this](const QString& list, bool join, QString& b) {
    const auto put = [&](const QString& c) {
      if (c.trimmed().isEmpty()) return;
      b = join && !b.isEmpty() ? b + QStringLiteral(" AND ") + c : c;
    };
    if (tDBG->FindField(QStringLiteral("KSKODU"))) put(KodListesiFiltresi(list, QStringLiteral("KSKODU")));
    if (tDBG->FindField(QStringLiteral("SKODU"))) put(KodListesiFiltresi(list, QStringLiteral("SKODU")));
    if (tGrid->FindField(QStringLiteral("SUBEID")) && tGrid->eSubeZorunlu) put(SubeFiltresi(list));
  };
  const QString V = BESubeler->text().trimmed();
  if (!BESubeler->isHidden() && !V.isEmpty()) kurallar(V, false, B);
  // The user's own branches count only while the branch box is empty; a choice in the box takes
  // their place and is not combined with them.
  if (V.isEmpty() && !KullaniciSubeleri.trimmed().isEmpty()) kurallar(KullaniciSubeleri, true, B);

  // The list is read again only when a clause has changed. Callers that need fresh rows or a new
  // order under the same filter close the dataset first, and the Open() below brings it back.
  if (S != tGrid->eFilterUser || B != tGrid->eFilterSube) {
    tGrid->eFilterUser = S;
    tGrid->eFilterSube = B;
    tGrid->CloseOpen();
  }
  if (!tGrid->Active()) tGrid->Open();
  // Both this check and the building of columns need the fields of an open dataset, so they come
  // after Open(). Columns already there are kept.
  yazilamayanListeyiKilitle();
  if (cxStdGrid->columns().isEmpty()) kolonlariYarat(cxStdGrid, tGrid);
  kayitSiniriNotu();
  RecordNoShow();
  AksiyonlariGuncelle();
}

void TFStdDev::kayitSiniriNotu() {
  // A list cut at its limit says so, and how to see the rest.
  bool kesik = false;
  const int limit = tGrid->eTop.toInt();
  // Fewer rows than the limit cannot have been cut, so the extra count runs only when the list is
  // full.
  if (limit > 0 && tGrid->Active() && tGrid->RecordCount() >= limit) {
    // The limit and order are taken off just while the statement is composed. A limit would cap
    // the count itself, and SQL Server refuses ORDER BY in a subquery without TOP.
    const QString top = tGrid->eTop, order = tGrid->eOrder;
    tGrid->eTop.clear();
    tGrid->eOrder.clear();
    const QString all = tGrid->ComposeSelect();
    tGrid->eTop = top;
    tGrid->eOrder = order;
    // A statement with parameters is not counted here, and a full list is then taken as cut.
    // Otherwise, with a limit of 500, a total of 500 shows no note and 501 does.
    if (TParameters::ParseNames(all).isEmpty()) {
      std::unique_ptr<TDDSet> q = SQLSorguAc(QStringLiteral("SELECT COUNT(*) FROM (") + all + QStringLiteral(") X"),
                                             tGrid->Connection());
      kesik = q && !q->IsEmpty() && q->Fields(0)->AsLargeInt() > limit;
    } else {
      kesik = true;
    }
  }
  LCount->setText(kesik ? QString::fromUtf8("İlk %1 kayıt gösteriliyor; tümünü görmek için filtre veriniz").arg(limit)
                        : QString());
  GBAlt->setVisible(kesik);
}

void TFStdDev::AFilitreExecute() {
  if (Sayfa() == 0) {
    // Closing first makes Filitrele() read the rows again even when the filter text is unchanged.
    if (tGrid) tGrid->Close();
    Filitrele();
  } else if (Sayfa() == 2 && tDetay) {
    tDetay->Close();
    tDetay->Open();
  }
}

void TFStdDev::DBGFilterChanged(const FilterCriteria& criteria) {
  // Empty criteria remove only the grid's own part; the date and tab pieces are kept apart and
  // joined again by Filitrele().
  FGridFilter = criteria.isEmpty() ? QString() : FilterCriteriaToSQL(criteria);
  Filitrele();
}

void TFStdDev::DBGSortingChanged(const GridSortKeys& keys) {
  TDDSet* ds = ListeVeriSeti();
  if (!ds) return;
  // FindField() below needs the dataset's fields, so a closed list is opened before the keys are
  // looked up.
  if (!ds->Active()) ds->Open();
  QStringList order;
  for (const GridSortKey& k : keys) {
    TField* f = ds->FindField(k.field);
    // The server can order only by real data fields, so the others are left out. Keys AD ascending
    // and TARIH descending give "AD,TARIH DESC".
    if (!f || f->FieldKind != fkData) continue;
    order << f->FieldName() + (k.order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString());
  }
  if (order.isEmpty()) return;  // a lookup or calculated column alone keeps the order
  ds->Close();
  ds->eOrder = order.join(QLatin1Char(','));
  Filitrele();
}

void TFStdDev::TabGChange(int index) {
  BeklemeImleciKapsami bekle;
  // QTabBar reports -1 when no tab is current, which leaves the filter as it was.
  if (index < 0) return;
  const SekmeDegeri sekme = SekmeMetniCoz(TabG->tabText(index));
  const QString& C = sekme.deger;
  if (sekme.hepsi) {
    TabFilitresi.clear();
  } else if (!AlanAdiGecerli(FilitrelemeAlani)) {
    throw EError(QStringLiteral("Geçersiz sekme alanı: ") + FilitrelemeAlani);
  } else if (FilitrelemeAlani.toUpper() != QLatin1String("TARIH")) {
    TabFilitresi = FilitrelemeAlani + QLatin1Char('=') + SekmeDegerLiterali(sekme);
  } else {
    const QDate d = Typed::date(C);
    if (!d.isValid()) throw EError(QStringLiteral("Geçersiz tarih: ") + C);
    // A day is written as a range and not with "=", so rows of that day that carry a time are
    // found too.
    TabFilitresi = gunAraligi(QStringLiteral("TARIH"), d, dialectOf(tGrid));
  }
  Filitrele();
}

void TFStdDev::mnuDatePeriodsClick(int index) {
  const QDate today = Clock::today();
  QDate a = today, b = today;
  switch (index) {
    case 1:
      // Qt counts Monday as 1, so on a Wednesday (3) two days are taken off and the week starts on
      // Monday and ends six days later on Sunday.
      a = today.addDays(1 - today.dayOfWeek());
      b = a.addDays(6);
      break;
    case 2:
      a = QDate(today.year(), today.month(), 1);
      // The day before the next month's first is the month's last day whatever its length: 1
      // February 2024 leads to 29 February.
      b = a.addMonths(1).addDays(-1);
      break;
    case 3:
      a = QDate(today.year(), today.month(), 1).addMonths(-1);
      b = a.addMonths(1).addDays(-1);
      break;
    case 4:
      a = QDate(today.year(), 1, 1);
      b = QDate(today.year(), 12, 31);
      break;
    default: break;
  }
  {
    // Signals are held back while both dates change, so no handler meets the new start beside the
    // old end.
    QSignalBlocker b1(SDTP1), b2(SDTP2);
    SDTP1->setDate(a);
    SDTP2->setDate(b);
  }
  // The menu's caption names the period now shown.
  if (auto* periods = PStdT->findChild<QToolButton*>(QStringLiteral("mnuDatePeriods")); periods && periods->menu()) {
    const auto acts = periods->menu()->actions();
    if (index >= 0 && index < acts.size()) periods->setText(acts[index]->text());
  }
  TarihSecili = true;
  AFilitreExecute();
}

// A start after the end pulls the end along, which keeps the range from being empty. The list is
// not read again here; the dates count at the next Filitrele().
void TFStdDev::SDTP1Change() {
  TarihSecili = true;
  if (SDTP1->date() > SDTP2->date()) SDTP2->setDate(SDTP1->date());
}

void TFStdDev::mnuTarihEsitleClick() { SDTP2->setDate(SDTP1->date()); }

void TFStdDev::mnuilktarihesitleClick() { SDTP1->setDate(SDTP2->date()); }

void TFStdDev::BESubelerPropertiesButtonClick() {
  // The present text is the starting value, so if SubeSec() leaves it alone the box stays the
  // same.
  QString chosen = BESubeler->text();
  SubeSec(BESubeler->text(), chosen);
  BESubeler->setText(chosen);
  if (Sayfa() == 0) {
    Filitrele();
  } else if (Sayfa() == 2 && tDetay) {
    tDetay->Close();
    tDetay->Open();
  }
}
