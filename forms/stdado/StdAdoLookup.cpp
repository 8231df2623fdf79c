// TFStdAdo: lookup columns of the three grids. A lookup column is changed through the key
// field it shows the value of; its list is the lookup dataset's rows.
#include <QAbstractItemView>
#include <QCollator>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "forms/std/DDSetGridOwner.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridView.h"
#include "platform/ui/ActionGuard.h"

namespace {
// The grid's owner that answers a lookup column's choices from the form.
class AdoGridSahibi : public DDSetGridOwner {
 public:
  // Keeps the callback and runs it at every request, so no list of choices is stored here.
  AdoGridSahibi(TDDSet* ds, std::function<QList<QPair<QVariant, QString>>(const QString&)> fn)
      : DDSetGridOwner(ds), fn_(std::move(fn)) {}
  QList<QPair<QVariant, QString>> lookupItems(const QString& field) override { return fn_(field); }

 private:
  std::function<QList<QPair<QVariant, QString>>(const QString&)> fn_;
};
}  // namespace

DDSetGridOwner* TFStdAdo::gridSahibiYarat(DataGrid* grid, TDDSet* ds) {
  // The dataset is asked for again at each call instead of capturing ds, so the choices follow the
  // one the grid shows at that time. The lambda holds the form and the grid as plain pointers, so
  // both must outlive this owner.
  auto* o = new AdoGridSahibi(ds, [this, grid](const QString& field) { return LookupSecenekleri(gridVeriSeti(grid), field); });
  grid->setOwner(o);
  return o;
}

void TFStdAdo::LookupTanimla(TDDSet* ds, const QString& field, const AdoLookup& l) {
  // A null dataset or tDBG goes to the older overload, which takes no dataset. The others are kept
  // per dataset under the upper-case field name, the form LookupBul searches for.
  if (!ds || ds == tDBG) return LookupTanimla(field, l);
  digerLookuplar_[ds].insert(field.toUpper(), l);
}

// The result points into the container itself, so callers can change the definition, as
// RDBDColEnter does. Use it at once and do not keep it across a later LookupTanimla.
AdoLookup* TFStdAdo::LookupBul(const TDDSet* ds, const QString& field) {
  const QString key = field.toUpper();
  if (ds && ds != ListeVeriSeti()) {
    auto own = digerLookuplar_.find(ds);
    if (own != digerLookuplar_.end())
      if (auto it = own->find(key); it != own->end()) return &it.value();
  }
  // The list's lookups, also named for a field of another dataset by the older call.
  auto it = Lookuplar.find(key);
  return it == Lookuplar.end() ? nullptr : &it.value();
}

// Finds the stored field behind a lookup column. On null, gridiKur makes the column read-only and
// RDBDColEnter judges emptiness by the shown text instead.
TField* TFStdAdo::LookupAnahtari(const TDDSet* ds, const TField& lookup) {
  if (!ds || lookup.FieldKind != fkLookup) return nullptr;
  const AdoLookup* l = LookupBul(ds, lookup.FieldName());
  if (!l || l->KeyFields.trimmed().isEmpty()) return nullptr;
  TField* key = const_cast<TDDSet*>(ds)->FindField(l->KeyFields.trimmed());
  return key && key->FieldKind == fkData ? key : nullptr;
}

QList<QPair<QVariant, QString>> TFStdAdo::LookupSecenekleri(const TDDSet* ds, const QString& field) {
  const AdoLookup* l = LookupBul(ds, field);
  if (!l || !l->LookupDataSet) return {};
  TDDSet* lk = l->LookupDataSet;
  // The lookup dataset is opened on first need and stays open, so later calls read its rows
  // without opening it again.
  if (!lk->Active()) lk->Open();
  TField* key = lk->FindField(l->LookupKeyFields.trimmed());
  TField* res = lk->FindField(l->LookupResultField.trimmed());
  if (!key || !res) return {};
  QList<QPair<QVariant, QString>> out;
  for (int r = 0; r < lk->RecordCount(); ++r)
    out.append({lk->RowValue(r, key->Index()), res->DisplayTextOf(lk->RowValue(r, res->Index()))});
  // Turkish collation puts ç right after c instead of after z. The sort is stable, so equal texts
  // keep the dataset's order; without sirali that order is used throughout.
  if (l->sirali) {
    QCollator tr{QLocale(QLocale::Turkish, QLocale::Turkey)};
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return tr.compare(a.second, b.second) < 0; });
  }
  return out;
}

// The key is resolved when the model asks, against the dataset it has then, so lookups defined
// after this call are found too.
void TFStdAdo::lookupBagla(DataGrid* grid) {
  if (auto* m = grid ? qobject_cast<DDSetModel*>(grid->model()) : nullptr)
    m->setLookupKeyField([this, m](const TField& f) { return LookupAnahtari(m->dataSet(), f); });
}

// Returns true only when the list was really dropped down. The current cell must belong to a
// lookup column and be editable, or already be in editing.
bool TFStdAdo::LookupListesiAc(DataGrid* g) {
  if (!g || !g->isVisible()) return false;
  GridView* v = g->view();
  const QModelIndex cur = v->currentIndex();
  const QList<GridColumn> cols = g->columns();
  if (!cur.isValid() || cur.column() >= cols.size() || cols[cur.column()].kind != GridColumnKind::Lookup) return false;
  if (!v->isEditing()) {
    if (!(v->model()->flags(cur) & Qt::ItemIsEditable)) return false;
    v->setFocus();
    // The cast picks the public one-argument edit of QAbstractItemView, whatever overloads
    // GridView declares itself.
    static_cast<QAbstractItemView*>(v)->edit(cur);
  }
  // Must follow the edit call, because the editor exists only from then on. A cell edited with
  // something other than a combo box ends here.
  auto* combo = qobject_cast<QComboBox*>(v->indexWidget(cur));
  if (!combo) return false;
  combo->setFocus();
  combo->showPopup();
  return true;
}

void TFStdAdo::sutunGirisiBagla(DataGrid* grid, void (TFStdAdo::*fn)(int)) {
  // A view gets a new selection model together with a new model, so this has to be called after
  // the grid's model is set.
  QItemSelectionModel* sel = grid ? grid->view()->selectionModel() : nullptr;
  if (!sel) return;
  connect(sel, &QItemSelectionModel::currentColumnChanged, this, [this, grid, fn](const QModelIndex& now) {
    if (!now.isValid()) return;
    // After the move has settled: the cell may open only once it is the current one.
    QPointer<DataGrid> g(grid);
    const int column = now.column();
    QMetaObject::invokeMethod(
        this,
        [this, g, fn, column] {
          // The call is queued, so the grid may be gone or the user already elsewhere when it
          // runs. Moving quickly from column 2 to 3 to 4 leaves 4 as the current one, and the
          // calls for 2 and 3 are dropped.
          if (g && g->view()->currentIndex().column() == column) Guarded([&] { (this->*fn)(column); });
        },
        Qt::QueuedConnection);
  });
}

void TFStdAdo::DBGColEnter(int column) {
  TDDSet* ds = ListeVeriSeti();
  const QList<GridColumn> cols = cxDBG->columns();
  // While the list is only being browsed, entering a column opens nothing.
  if (!ds->Active() || ds->state() == TDDSet::dsBrowse || column >= cols.size()) return;
  if (cols[column].kind == GridColumnKind::Lookup && !cxDBG->view()->isEditing()) LookupListesiAc(cxDBG);
}

void TFStdAdo::RDBDColEnter(int column) {
  TDDSet* rd = KayitDetayVeriSeti();
  if (!cxRDBD || !rd || !rd->Active() || FieldDown.isEmpty()) return;
  const QList<GridColumn> cols = cxRDBD->columns();
  if (column >= cols.size() || cols[column].fieldName.toUpper() != FieldDown) return;
  TField* f = rd->FindField(cols[column].fieldName);
  if (!f || f->FieldKind != fkLookup) return;
  const TField* key = LookupAnahtari(rd, *f);
  // The list opens by itself only for a value still to be filled in. The key field decides where
  // there is one, otherwise the shown text.
  if (key ? !key->IsNull() : !f->AsString().isEmpty()) return;
  // Set before the list is opened, because LookupSecenekleri reads it while collecting the
  // choices. It changes the stored definition, so this lookup stays sorted from now on.
  if (AdoLookup* l = LookupBul(rd, f->FieldName())) l->sirali = true;
  if (!cxRDBD->view()->isEditing()) LookupListesiAc(cxRDBD);
}
