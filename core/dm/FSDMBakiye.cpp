// The data module's balance routines: totals over the rows of a dataset, the balance
// texts, and the check and deletion of detail rows.
#include <QPointer>
#include <QScopeGuard>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FRakamGir.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "platform/decimal/Para.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

// A field's value as an amount, NULL as 0 (what AsPara gives, with its message).
Para tutar(const QString& field, const QVariant& v) {
  try {
    return TField::ToPara(v);
  } catch (const EError& e) {
    throw EError(QStringLiteral("Field '%1': %2").arg(field, e.message()));
  }
}

// Walks every row of T with fn; the dataset is opened for the walk when closed (and
// closed again), the controls are off meanwhile, and the cursor returns to its row.
void tumSatirlar(TDDSet* T, const std::function<void()>& fn) {
  const bool opened = !T->Active();
  if (opened) T->Open();
  const TDDSet::TBookmark bm = T->GetBookmark();
  T->DisableControls();
  auto restore = [&] {
    if (!opened && bm && T->Active() && T->BookmarkValid(bm)) T->GotoBookmark(bm);
    T->EnableControls();
    if (opened) T->Close();
  };
  try {
    for (T->First(); !T->Eof(); T->Next()) fn();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// The values of fields over every row of T (an empty name gives NULL), as tumSatirlar walks
// them; a list read in windows gives them in one statement of those columns instead of
// reading every window.
void tumDegerler(TDDSet* T, const QStringList& names, const std::function<void(const QVector<QVariant>&)>& fn) {
  const bool opened = !T->Active();
  if (opened) T->Open();
  const auto closeAgain = qScopeGuard([&] {
    if (opened && T->Active()) T->Close();
  });
  QStringList asked;
  QVector<int> at;
  for (const QString& n : names) {
    at << (n.isEmpty() ? -1 : int(asked.size()));
    if (!n.isEmpty()) asked << n;
  }
  QVector<QVariant> values(names.size());
  auto give = [&](const QVector<QVariant>& got) {
    for (int k = 0; k < values.size(); ++k) values[k] = at[k] < 0 ? QVariant() : got[at[k]];
    fn(values);
  };
  if (!asked.isEmpty() && T->WalkColumns(asked, give)) return;
  std::vector<TField*> f;
  for (const QString& n : asked) f.push_back(T->FieldByName(n));
  QVector<QVariant> got(asked.size());
  tumSatirlar(T, [&] {
    for (int k = 0; k < got.size(); ++k) got[k] = f[static_cast<size_t>(k)]->Value();
    give(got);
  });
}

// The amounts of fields over every row of T (an empty name gives 0), as tutar reads them;
// a list read in windows reads them straight from its one statement.
void tumTutarlar(TDDSet* T, const QStringList& names, const std::function<void(const Para*)>& fn) {
  const bool opened = !T->Active();
  if (opened) T->Open();
  const auto closeAgain = qScopeGuard([&] {
    if (opened && T->Active()) T->Close();
  });
  QStringList asked;
  std::vector<int> at;
  for (const QString& n : names) {
    at.push_back(n.isEmpty() ? -1 : int(asked.size()));
    if (!n.isEmpty()) asked << n;
  }
  std::vector<Para> values(static_cast<size_t>(names.size()));
  auto give = [&](const Para* got) {
    for (size_t k = 0; k < values.size(); ++k) values[k] = at[k] < 0 ? Para() : got[at[k]];
    fn(values.data());
  };
  if (!asked.isEmpty() &&
      T->WalkAmounts(asked, give, [&](int k, const QVariant& v) { return tutar(asked[k], v); }))
    return;
  tumDegerler(T, names, [&](const QVector<QVariant>& v) {
    for (size_t k = 0; k < values.size(); ++k) values[k] = tutar(names[int(k)], v[int(k)]);
    fn(values.data());
  });
}

TNorvaneDB* baglanti(TDDSet* ds) {
  TNorvaneDB* db = ds->Connection();
  if (!db && FSDM) db = FSDM->DB;
  return db;
}

// The row a detail deletion stopped at, for the message: its first field.
QString satirAdi(TDDSet* D) {
  if (!D->Active() || D->IsEmpty() || D->FieldCount() == 0) return QString();
  TField* f = D->Fields(0);
  return f->FieldName() + QStringLiteral(" = ") + f->AsString();
}

}  // namespace

Para TFSDM::BakiyeHesapla(TDDSet* T, const QString& B, const QString& A) {
  if (!T || DeletingItems) return Para();
  Para total;
  tumTutarlar(T, {B, A}, [&](const Para* v) { total += v[0] - v[1]; });
  return total;
}

Para TFSDM::BorcHesapla(TDDSet* T, const QString& Borc, const QString& Alacak) {
  if (!T || DeletingItems) return Para();
  Para total;
  tumDegerler(T, {QStringLiteral("DeptTur"), Borc, Alacak}, [&](const QVector<QVariant>& v) {
    if (TField::ToText(v[0]) != QLatin1String("A")) total += tutar(Borc, v[1]);
    total -= tutar(Alacak, v[2]);
  });
  return total;
}

QString TFSDM::BorcHesapla2(TDDSet* T, const QString& B, const QString& A) {
  if (!T || DeletingItems) return QString();
  return QStringLiteral("Bakiye : ") + YerelTutarMetni(BakiyeHesapla(T, B, A), 2);
}

QString TFSDM::BABHesapla(TDDSet* T, const QString& B, const QString& A) {
  if (!T || DeletingItems) return QString();
  Para borc, alacak;
  tumTutarlar(T, {B, A}, [&](const Para* v) {
    borc += v[0];
    alacak += v[1];
  });
  return QStringLiteral("Borç :") + YerelTutarMetni(borc, 2) + QStringLiteral("  Alacak :") + YerelTutarMetni(alacak, 2) +
         QStringLiteral("  Bakiye :") + YerelTutarMetni(borc - alacak, 2);
}

QString BakiyeMetni(int Decimals, QString& Text, const Para& Amount) {
  const int d = qBound(0, Decimals, Para::kDecimals);
  const Para shown = Amount.rounded(d);
  QString marker = QStringLiteral(" (-)");
  if (shown > Para()) marker = QStringLiteral(" (B)");
  else if (shown < Para()) marker = QStringLiteral(" (A)");
  Text = YerelTutarMetni(shown.abs(), d) + marker;
  return Text;
}

bool TFSDM::DetailVar(TDDSet* D) {
  if (!D) return false;
  const bool opened = !D->Active();
  if (opened) D->Open();
  bool result = true;
  if (D->MasterSource()) result = D->RecordCount() != 0;
  else MesajGoster(QStringLiteral("Master Source Yok, Detail Varmi Kontrol Edilemedi"));
  if (opened) D->Close();
  return result;
}

void TFSDM::DeleteDetails(TDDSet* D) {
  if (!D) return;
  struct Bayrak {
    bool& b;
    explicit Bayrak(bool& x) : b(x) { b = true; }
    ~Bayrak() { b = false; }
  } bayrak(DeletingItems);
  const bool opened = !D->Active();
  if (opened) D->Open();
  if (!D->MasterSource()) {
    MesajGoster(QStringLiteral("Master Source Yok, Detail Silinemez"));
    if (opened) D->Close();
    return;
  }
  // Cached rows are only marked here; the caller's batch writes them.
  const bool cached = D->eTransaction() != nullptr;
  TNorvaneDB* db = cached ? nullptr : baglanti(D);
  const bool began = db && db->StartTrans();
  try {
    D->First();
    while (!D->IsEmpty()) {
      const int before = D->RecordCount();
      const QString row = satirAdi(D);
      try {
        D->Delete();
      } catch (const EAbort&) {
        throw;
      } catch (const std::exception& e) {
        throw EError(QStringLiteral("Detay satırı silinemedi (%1): %2").arg(row, HataMetni(e)));
      }
      // A delete that leaves the row (a handler refusing it quietly) would loop for ever.
      if (D->RecordCount() >= before) throw EError(QStringLiteral("Detay satırı silinemedi (%1)").arg(row));
    }
    if (began) db->CommitTrans();
  } catch (...) {
    if (began && db->InTransaction()) {
      db->RollbackTrans();
      // The buffer let the deleted rows go; they come back with the rows the database kept.
      if (D->Active()) D->Requery();
    }
    if (opened) D->Close();
    throw;
  }
  if (opened) D->Close();
}

void TFSDM::DeleteDetailsSQL(TDDSet* D, const QString&) { DeleteDetails(D); }

Para TFSDM::GirilenRakamiGetir(const QString&) {
  QPointer<TFRakamGir> form = new TFRakamGir();
  Para result;
  if (DialogHost::instance().exec(form) == QDialog::Accepted && form)
    result = Para::parse(form->Tutar()).value_or(Para());
  delete form.data();
  return result;
}
