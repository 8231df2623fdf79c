// TFStdAdo: the filter edits, the list query, the tabs, the date and extra filters, the
// search box and the count label. Every filter becomes part of the list's WHERE, composed
// by the dataset (the row limit from the dialect, the list read in windows).
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTabBar>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/dialogs/FBekle.h"
#include "core/dm/DMServices.h"
#include "core/forms/FormML.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "platform/decimal/Para.h"
#include "forms/std/SekmeFiltresi.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlDialect.h"
#include "platform/text/Typed.h"
#include "platform/ui/DialogHost.h"
#include "platform/ui/Errors.h"

namespace {

// Literals must be written the way the list's own connection reads them; LiteralDialect serves
// while the dataset has no connection.
const SqlDialect& dialectOf(TDDSet* ds) {
  if (ds && ds->Connection()) return ds->Connection()->dialect();
  return LiteralDialect();
}

void isaretle(QLineEdit* e, bool okunamadi) {
  // An ignored text is marked so the user sees it added no condition.
  if (e->property("okunamadi").toBool() == okunamadi) return;
  e->setProperty("okunamadi", okunamadi);
  QPalette p = e->palette();
  if (okunamadi) {
    // The early return above lets this run only on the change from read to unread. Otherwise a
    // second unread text would save the warning itself as the old tooltip.
    e->setProperty("eskiIpucu", e->toolTip());
    p.setColor(QPalette::Text, Qt::red);
    e->setToolTip(QString::fromUtf8("Bu değer okunamadı; filitreye eklenmedi"));
  } else {
    p.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    e->setToolTip(e->property("eskiIpucu").toString());
  }
  e->setPalette(p);
}

// Table names may be qualified, so dbo.KART is tested as dbo and as KART. The name goes into the
// SQL text as it is, hence the test.
bool tabloAdiGecerli(const QString& name) {
  const QStringList parts = name.split(QLatin1Char('.'));
  for (const QString& p : parts)
    if (!AlanAdiGecerli(p)) return false;
  return !parts.isEmpty();
}

}  // namespace

// ---------------------------------------------------------------- one column

QString TFStdAdo::KolonKosulu(const QString& field, QString t, const SqlDialect& dialect, bool* okunamadi) const {
  // An empty result has two meanings: no condition is wanted, or the text could not be read. This
  // flag tells them apart, and Filitrele marks the edit by it.
  if (okunamadi) *okunamadi = false;
  TDDSet* ds = ListeVeriSeti();
  TField* f = ds->FindField(field);
  if (!f || t.isEmpty()) return {};
  QString op;
  // Operators of two characters are tried first: >=5 gives the operator >= and the value 5. Trying
  // > first would leave =5 as the value.
  for (const char* two : {">=", "<=", "<>"})
    if (t.startsWith(QLatin1String(two))) {
      op = QLatin1Char(' ') + QString::fromLatin1(two) + QLatin1Char(' ');
      t = t.mid(2);
    }
  for (const char* one : {"<", "=", ">"})
    if (t.startsWith(QLatin1String(one))) {
      op = QLatin1Char(' ') + QString::fromLatin1(one) + QLatin1Char(' ');
      t = t.mid(1);
    }

  // The list's HESAPKODU column is KODU in the table, so conditions and sorting both have to use
  // that name.
  const bool hesapKodu = f->FieldName().toUpper() == QLatin1String("HESAPKODU");
  QString c;
  const AdoLookup* lookup = nullptr;
  if (f->FieldKind == fkData) {
    c = hesapKodu ? QStringLiteral("KODU") : f->FieldName();
  } else if (f->FieldKind == fkLookup) {
    auto it = Lookuplar.constFind(f->FieldName().toUpper());
    if (it == Lookuplar.constEnd()) return {};
    lookup = &it.value();
    c = lookup->LookupResultField;
  } else if (hesapKodu) {
    c = QStringLiteral("KODU");
  } else {
    // Other calculated fields are no column of the table, so their text adds no condition and is
    // not marked as unread.
    return {};
  }
  if (!AlanAdiGecerli(c)) return {};
  const QString col = QLatin1Char('[') + c + QStringLiteral("] ");
  auto bad = [okunamadi]() {
    if (okunamadi) *okunamadi = true;
    return QString();
  };

  QString kosul;
  const TFieldType type = f->FieldType();
  if (IsIntegerFieldType(type) || type == ftBoolean || type == ftWord) {
    if (op.isEmpty()) op = QStringLiteral(" = ");
    const std::optional<QString> n = SQLSayiMetni(t);
    // A whole-number or boolean column refuses a value with a decimal part instead of rounding it;
    // the edit is marked.
    if (!n || n->contains(QLatin1Char('.'))) return bad();
    kosul = col + op + *n;
  } else if (IsFloatFieldType(type) || IsBcdFieldType(type)) {
    if (op.isEmpty()) op = QStringLiteral(" = ");
    const std::optional<QString> v = SQLSayiMetni(t);
    if (!v) return bad();
    kosul = col + op + *v;
  } else if (IsDateTimeFieldType(type)) {
    if (op.isEmpty()) op = QStringLiteral(" = ");
    // The length, taken after the operator is cut off, picks the reader: 14:30 has five characters
    // and goes to Typed::dateTime, a full dd.MM.yyyy has ten and goes to Typed::date.
    if (t.size() < 6) {
      const QDateTime dt = Typed::dateTime(t);
      if (!dt.isValid()) return bad();
      kosul = col + op + SQLTarihSaat(dt, dialect);
    } else {
      const QDate d = Typed::date(t);
      if (!d.isValid()) return bad();
      // When the filtered column also holds a time, a plain = would match midnight only. The first
      // ten characters of CONVERT style 126 are the date alone, so a row stored at 14:30 is
      // compared as its day.
      if (TarihFiltresiAktif && TarihFiltreAlanSaatIceriyor && c.toUpper() == TarihFilitrelemeAlani.toUpper())
        kosul = QStringLiteral("CAST(CONVERT(NVARCHAR(10),[") + c + QStringLiteral("],126) AS DATETIME) ") + op +
                SQLTarih(d, dialect);
      else
        kosul = col + op + SQLTarih(d, dialect);
    }
  } else {
    // Text without an operator is a search from the beginning: KAR finds values starting with KAR,
    // and a typed %KAR finds it anywhere.
    if (op.isEmpty()) op = QStringLiteral(" LIKE ");
    const bool ikiIsim = c.toUpper() == QLatin1String("MADI1") && ds->FindField(QStringLiteral("MADI2")) &&
                         ConfigOku(QStringLiteral("Deveve"), QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"),
                                   QStringLiteral("1")) == QLatin1String("1");
    // The brackets keep the OR together, as Filitrele joins this condition to the others with AND.
    if (ikiIsim) {
      const QString v = SQLTirnak(QLatin1Char('%') + t + QLatin1Char('%'));
      kosul = QStringLiteral("([MADI1] LIKE ") + v + QStringLiteral(" OR [MADI2] LIKE ") + v + QLatin1Char(')');
    } else if (op == QLatin1String(" LIKE ")) {
      kosul = col + QStringLiteral("LIKE ") + SQLTirnak(t + QLatin1Char('%'));
    } else {
      kosul = col + op + SQLTirnak(t);
    }
  }

  // So far the condition is about the looked-up table's column. It is wrapped into a subquery: the
  // list's key IN (SELECT the lookup key FROM the table WHERE the condition).
  if (!lookup) return kosul;
  // A lookup column filters the list by the keys whose looked-up value matches.
  QString table = lookup->LookupDataSet ? lookup->LookupDataSet->TableNameFind() : QString();
  // These names are written into the SQL without brackets, so one that fails the test drops the
  // condition and marks the edit.
  if (!AlanAdiGecerli(lookup->KeyFields) || !AlanAdiGecerli(lookup->LookupKeyFields) || !tabloAdiGecerli(table))
    return bad();
  return QLatin1Char('(') + lookup->KeyFields + QStringLiteral(" IN (SELECT ") + lookup->LookupKeyFields +
         QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + kosul + QStringLiteral("))");
}

// ---------------------------------------------------------------- the list query

void TFStdAdo::Filitrele() {
  BeklemeImleciKapsami bekle;
  TDDSet* ds = ListeVeriSeti();
  // Reopening the list would lose a record still being edited. It is therefore stored first when
  // it has changes and cancelled when it has none.
  if (AP == 0 && ds->Active() && (ds->state() == TDDSet::dsEdit || ds->state() == TDDSet::dsInsert)) {
    // UpdateRecord brings what was typed into the record, and must come before Modified is asked.
    ds->UpdateRecord();
    if (ds->Modified()) {
      // A pending record goes through the checks of a save before the list is read again.
      try {
        ZorunluAlanKontrol();
        ds->Post();
      } catch (const EAbort&) {
        // A silent abort passes through without a message and ends the filtering, so the list is
        // not read again.
        throw;
      } catch (const std::exception& e) {
        HataGosterFmt(DilCevir(QString::fromUtf8("Kayıt yapılamadı : ")) + QStringLiteral("%s"), {HataMetni(e)});
      }
    } else {
      ds->Cancel();
    }
  }
  // eOrder is overwritten further down on each run, so the dataset's own order is kept once,
  // before the first change. It returns when no column or grid sort is chosen.
  if (!orgEOrderKept_) {
    orgEOrder_ = ds->eOrder;
    orgEOrderKept_ = true;
  }
  QString sirala;
  for (const AdoKolon& k : DBGKolonlar)
    if (k.renk == AdoRenk::Siralama) sirala = k.alan.toUpper() == QLatin1String("HESAPKODU") ? QStringLiteral("KODU") : k.alan;

  const SqlDialect& dialect = dialectOf(ds);
  QStringList conds;
  {
    // A closed list whose fields come with its open has none to read the texts by; without
    // them every column's text (the date filter's today on the first show) would be dropped.
    bool metinVar = false;
    for (const AdoKolon& k : DBGKolonlar)
      if (QLineEdit* e = FiltreEdit(k.alan)) metinVar = metinVar || (e->isEnabled() && !e->text().isEmpty());
    QString saved;
    // The fields are learnt only when an enabled edit holds text, which spares the extra open when
    // there is nothing to convert.
    const bool ogreniyor = metinVar && alanlariOgren(ds, saved);
    auto geri = [&] {
      if (!ogreniyor) return;
      ds->Close();
      ds->eFilter = saved;
    };
    try {
      for (const AdoKolon& k : DBGKolonlar) {
        QLineEdit* e = FiltreEdit(k.alan);
        if (!e || !e->isEnabled()) continue;
        bool okunamadi = false;
        // An empty text leaves okunamadi false, so clearing an edit also takes its red mark away.
        const QString c = e->text().isEmpty() ? QString() : KolonKosulu(k.alan, e->text(), dialect, &okunamadi);
        isaretle(e, okunamadi);
        if (!c.isEmpty()) conds << c;
      }
    } catch (...) {
      // The dataset's filter must be back in place on the failure path as well, since a later run
      // builds AllFilter from it.
      geri();
      throw;
    }
    geri();
  }
  // The grid's filter may contain an OR; without brackets it would loosen the conditions joined to
  // it.
  if (!GridFiltresi.isEmpty()) conds << QLatin1Char('(') + GridFiltresi + QLatin1Char(')');
  QString kosul = conds.join(QStringLiteral(" AND "));
  if (!TabFilitresi.isEmpty()) kosul = kosul.isEmpty() ? TabFilitresi : kosul + QStringLiteral(" AND ") + TabFilitresi;

  const QString ek = EkFilitre->text().trimmed();
  // The extra condition is the authorised user's own, but the list stays one SELECT.
  if (!ek.isEmpty() && !TekKosulMu(ek))
    HataGoster(QString::fromUtf8("Ek filitre tek bir koşul olmalı (';' ve yorum kullanılamaz): ") + ek);
  // The extra condition is kept out of kosul because the row limit below depends on kosul alone.
  QString user = kosul;
  if (!ek.isEmpty()) user = user.isEmpty() ? ek : user + QStringLiteral(" AND ") + ek;
  // AllFilter is the dataset's own filter and the user's conditions together; the dataset itself
  // gets only the user's part, through eFilterUser.
  AllFilter = ds->eFilter.trimmed();
  if (!user.isEmpty()) AllFilter = AllFilter.isEmpty() ? user : AllFilter + QStringLiteral(" AND ") + user;

  bool sayi = false;
  const int limit = MaxKayit.trimmed().toInt(&sayi);
  ds->eFilterUser = user;
  // The limit holds only while no column, grid or tab condition narrows the list: MaxKayit 100
  // reads 100 rows at first, and all matching rows once a column text is typed. The extra
  // condition does not lift it, and a text that is no positive number means no limit.
  ds->eTop = kosul.isEmpty() && sayi && limit > 0 ? QString::number(limit) : QString();
  // A sort clicked in the title comes first, then the grid view's own sort, then the dataset's
  // original order.
  ds->eOrder = !sirala.isEmpty() ? sirala : !GridSirasi.isEmpty() ? GridSirasi : orgEOrder_;

  // ComposeSelect works from the filter, limit and order, so it has to follow the three
  // assignments above. A dataset with eNotClrCT set and a CommandText keeps that text as its
  // query.
  const QString stmt = ds->eNotClrCT && !ds->CommandText.trimmed().isEmpty() ? ds->CommandText : ds->ComposeSelect();
  DurumYaz(stmt, 0);
  // An open list with an unchanged query is not read again, so handlers can call Filitrele freely.
  if (stmt == SonSorgu && ds->Active()) return;
  tDBGBeforeOpen();
  ds->Close();
  SonSorgu = stmt;
  try {
    ds->Open();
  } catch (...) {
    // A query that failed to open must not be remembered as the one on the screen.
    SonSorgu.clear();
    throw;
  }
  RecordNoShow();
}

void TFStdAdo::RecordNoShow() {
  TDDSet* ds = ListeVeriSeti();
  const int n = ds->Active() ? ds->RecordCount() : 0;
  static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  QString text = DilTurkceMi() ? QStringLiteral("Toplam : ") + tr.toString(n) + QString::fromUtf8(" Kayıt")
                               : QStringLiteral("Total : ") + tr.toString(n) + QStringLiteral(" Records");
  // A count equal to the limit suggests that more rows exist, so with eTop 100 and 100 rows read
  // the label tells the user how to reach the rest.
  if (n != 0 && QString::number(n) == ds->eTop.trimmed())
    text = DilCevir(QString::fromUtf8("İlk ")) + ds->eTop +
           DilCevir(QString::fromUtf8(" Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
  LCount->setText(text);
}

void TFStdAdo::DBGTitleClick(const QString& field) {
  TField* f = ListeVeriSeti()->FindField(field);
  const bool hesapKodu = field.toUpper() == QLatin1String("HESAPKODU");
  // Only table columns can be sorted by the query; HESAPKODU is let through because Filitrele
  // turns it into KODU.
  if (!hesapKodu && (!f || f->FieldKind != fkData)) return;
  AdoKolon* clicked = nullptr;
  for (AdoKolon& k : DBGKolonlar)
    if (k.alan.compare(field, Qt::CaseInsensitive) == 0) clicked = &k;
  if (!clicked) return;
  // A second click on the sorted column removes the sort, and Filitrele falls back to the next
  // order it has.
  if (clicked->renk == AdoRenk::Siralama) {
    clicked->renk = AdoRenk::Pencere;
  } else {
    // One column sorts at a time, so the others lose the mark first. Lookup and calculated columns
    // keep their colours, which tell their kind.
    for (AdoKolon& k : DBGKolonlar)
      if (k.renk != AdoRenk::Lookup && k.renk != AdoRenk::Hesaplanan && !k.yerTutucu) k.renk = AdoRenk::Pencere;
    clicked->renk = AdoRenk::Siralama;
  }
  GridSortKeys keys;
  if (clicked->renk == AdoRenk::Siralama) keys << GridSortKey{clicked->alan, Qt::AscendingOrder};
  // The grid's sort mark is brought in line with the column colour; the order of the rows comes
  // from Filitrele, which reads that colour.
  cxDBG->setSortKeys(keys, false);
  Filitrele();
}

// ---------------------------------------------------------------- tabs

void TFStdAdo::TabGChange(int index) {
  BeklemeImleciKapsami bekle;
  // A tab bar without a current tab reports -1.
  if (index < 0) return;
  const SekmeDegeri s = SekmeMetniCoz(TabG->tabText(index));
  if (s.hepsi) {
    TabFilitresi.clear();
  } else if (!AlanAdiGecerli(FilitrelemeAlani)) {
    // The field name goes into the SQL as it is, so it is tested before either condition is built.
    HataGoster(QString::fromUtf8("Sekme alanı listenin alanı değil: ") + FilitrelemeAlani);
  } else if (FilitrelemeAlani.toUpper() != QLatin1String("TARIH")) {
    TabFilitresi = FilitrelemeAlani + QLatin1Char('=') + SekmeDegerLiterali(s);
  } else {
    const QDate d = Typed::date(s.deger);
    if (!d.isValid()) HataGoster(QString::fromUtf8("Sekmenin tarihi okunamadı: ") + s.deger);
    // A date tab gets its condition from gunAraligi, in the list's dialect, instead of the plain
    // equality of the other tabs.
    TabFilitresi = gunAraligi(FilitrelemeAlani, d, dialectOf(ListeVeriSeti()));
  }
  Filitrele();
}

// ---------------------------------------------------------------- date filter

void TFStdAdo::cbTarihFiltreVarClick() {
  QLineEdit* E = TarihFiltresiAktif ? FiltreEdit(TarihFilitrelemeAlani) : nullptr;
  QDateEdit* P = TarihSecici();
  if (!E || !P) return;
  if (cbTarihFiltreVar->isChecked()) {
    P->show();
    // A readable date already in the edit is only copied to the picker, without reading the list.
    // Otherwise today goes into both and the list is filtered by it.
    const QDate d = E->text().isEmpty() ? QDate() : Typed::date(E->text());
    if (d.isValid()) {
      P->setDate(d);
    } else {
      E->setText(Clock::today().toString(QStringLiteral("dd.MM.yyyy")));
      P->setDate(Clock::today());
      Filitrele();
    }
  } else {
    P->hide();
    // The list is read again only if there was a date to take away.
    if (!E->text().isEmpty()) {
      E->clear();
      Filitrele();
    }
  }
}

void TFStdAdo::dtpEFiltreCloseUp() {
  QLineEdit* E = TarihFiltresiAktif ? FiltreEdit(TarihFilitrelemeAlani) : nullptr;
  if (!E) return;
  // With the box unticked the picker's date is not taken over, but the list is still filtered by
  // the other edits.
  if (cbTarihFiltreVar->isChecked())
    if (QDateEdit* P = TarihSecici()) E->setText(P->date().toString(QStringLiteral("dd.MM.yyyy")));
  Filitrele();
}

// ---------------------------------------------------------------- extra filter, clearing

void TFStdAdo::SBEkFilitreClick() {
  if (!SifreSor(QString::fromUtf8("Ek Filitre Şifresi"))) return;
  QInputDialog dlg(this);
  dlg.setObjectName(QStringLiteral("EkFilitreSor"));
  dlg.setWindowTitle(DilCevir(QStringLiteral("Ek Filitreyi Giriniz")));
  dlg.setLabelText(DilCevir(QStringLiteral("Ek Filitre")));
  dlg.setTextValue(EkFilitre->text());
  dlg.setProperty("hostText", DilCevir(QStringLiteral("Ek Filitre")));
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return;
  const QString t = dlg.textValue().trimmed();
  // An unchanged condition ends here, without reading the list.
  if (t == EkFilitre->text()) return;
  if (!t.isEmpty() && !TekKosulMu(t))
    HataGoster(QString::fromUtf8("Ek filitre tek bir koşul olmalı (';' ve yorum kullanılamaz): ") + t);
  EkFilitre->setText(t);
  // The edit shows only while a condition is set, so the user can see that the list is narrowed by
  // it.
  EkFilitre->setVisible(!t.isEmpty());
  Filitrele();
}

void TFStdAdo::PFilterDblClick() {
  // Direct children only: the line edit inside a date picker is the picker's own and must not be
  // emptied. The tab, grid and extra conditions stay.
  for (QLineEdit* e : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) e->clear();
  Filitrele();
}

// ---------------------------------------------------------------- search

void TFStdAdo::Bul() {
  TDDSet* ds = ListeVeriSeti();
  // The text of LBul is the name of the field searched; a name the dataset does not know ends the
  // search quietly.
  TField* f = ds->Active() ? ds->FindField(LBul->text()) : nullptr;
  if (!f) return;
  const QString text = EAra->text();
  QVariant value = text;
  if (IsDateTimeFieldType(f->FieldType())) {
    // EAraChange calls this while the user types, so an unfinished date is passed over in silence.
    // Only five characters, as in 05.03, or ten, as in dd.MM.yyyy, are read, and only those can
    // bring the message.
    if (text.size() != 5 && text.size() != 10) return;
    const QDate d = Typed::date(text);
    if (!d.isValid()) HataGoster(DilCevir(QString::fromUtf8("Tarihi Lütfen Tam Giriniz !")));
    value = d.toString(QStringLiteral("yyyy-MM-dd"));
  }
  cxDBG->clearSelection();
  // Case is ignored and the beginning is enough, so kar finds KARTAL. The dataset moves first and
  // the grid follows it.
  if (ds->Locate(f->FieldName(), value, TLocateOptions(loCaseInsensitive) | loPartialKey))
    cxDBG->setCurrentRow(ds->CurrentRow());
}

void TFStdAdo::BBulClick() {
  EAra->setFocus();
  if (!EAra->text().isEmpty()) Bul();
}

void TFStdAdo::EAraChange() {
  TDDSet* ds = ListeVeriSeti();
  if (!ds->Active()) return;
  // The fallback bad is for a setting that is not a number: in SecModu such a text gives 2500,
  // while 2000 is the default handed to ConfigOku.
  auto sinir = [](const QString& key, const char* def, int bad) {
    bool ok = false;
    const int n = ConfigOku(QStringLiteral("Genel Tanimlar"), key, QString::fromLatin1(def)).trimmed().toInt(&ok);
    return ok ? n : bad;
  };
  const int limit = SecModu ? sinir(QStringLiteral("SECMODU nda otomatik arama yapilacak maximum kayit sayisi"), "2000", 2500)
                            : sinir(QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"), "100", 100);
  // On a longer list typing does not search; Enter still does, through EAraKeyUp.
  if (ds->RecordCount() > limit) return;
  if (!EAra->text().isEmpty()) {
    Bul();
  } else {
    // An emptied search box goes back to the first row.
    cxDBG->clearSelection();
    ds->First();
    cxDBG->setCurrentRow(ds->CurrentRow());
  }
}

bool TFStdAdo::EAraKeyUp(QKeyEvent* e) {
  TDDSet* ds = ListeVeriSeti();
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!EAra->text().isEmpty()) Bul();
      return true;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The key counts as handled even on a closed list, so it goes no further.
      if (!ds->Active()) return true;
      if (e->key() == Qt::Key_End) ds->Last();
      else if (e->key() == Qt::Key_Home) ds->First();
      else if (e->key() == Qt::Key_Up) ds->Prior();
      else ds->Next();
      // The arrow keys move the dataset while the focus stays in the search box; the grid's
      // current row has to be set to match.
      cxDBG->setCurrentRow(ds->CurrentRow());
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- keys

bool TFStdAdo::filtreTusu(QKeyEvent* e) {
  QWidget* fw = QApplication::focusWidget();
  // The focus must be on a child of PFilter or one level deeper. In the second case the picker
  // itself takes the place of its inner widget for the tests below.
  if (!fw || fw->parentWidget() != PFilter) {
    // The calendar of a picker is a child of the picker.
    if (!fw || !fw->parentWidget() || fw->parentWidget()->parentWidget() != PFilter) return false;
    fw = fw->parentWidget();
  }
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  auto* edit = qobject_cast<QLineEdit*>(fw);
  if (edit && edit->property("Tag").toInt() == 99 && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
    const QDate d = Typed::date(edit->text());
    // Up goes one day back and Down one day on; without a readable date either key gives today.
    // Only the text changes here, and Enter filters the list.
    const QDate next = d.isValid() ? d.addDays(e->key() == Qt::Key_Up ? -1 : 1) : Clock::today();
    edit->setText(next.toString(QStringLiteral("dd.MM.yyyy")));
    return true;
  }
  if (!enter) return false;
  // A picker's date must first be written into its edit, which dtpEFiltreCloseUp does before it
  // filters.
  if (auto* picker = qobject_cast<QDateEdit*>(fw)) {
    Q_UNUSED(picker)
    dtpEFiltreCloseUp();
    return true;
  }
  Filitrele();
  // An edit with text keeps the focus so the condition can be refined; for an empty one ML decides
  // what Enter does.
  if (edit && !edit->text().isEmpty()) return true;
  return ML->EnterIleIlerle(e);
}

bool TFStdAdo::FormKeyDown(QKeyEvent* e) {
  // The order matters: a key in the filter panel is offered there first, then to the record keys,
  // and to the search box last. The first handler to return true ends it.
  if (filtreTusu(e)) return true;
  if (kayitTusu(e)) return true;
  if (QApplication::focusWidget() == EAra) return EAraKeyUp(e);
  return false;
}
