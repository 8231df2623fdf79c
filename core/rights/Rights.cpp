#include "core/rights/Rights.h"
#include "core/rights/FormYetkiSatiri.h"

#include <QHash>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "platform/sql/SqliteExtensions.h"
#include "platform/ui/Errors.h"

namespace {

// The flag columns in the order of their digits "1".."10".
const QStringList& flagColumns() {
  static const QStringList c = {QStringLiteral("LISTE"),  QStringLiteral("EKLE"),     QStringLiteral("YENILE"),
                                QStringLiteral("SIL"),    QStringLiteral("SEC"),      QStringLiteral("COGALT"),
                                QStringLiteral("YAZDIR"), QStringLiteral("RAPOR"),    QStringLiteral("DETAY"),
                                QStringLiteral("GORUNTULE")};
  return c;
}

// Cached values are the digits joined by commas ("1,2,10"): a question compares whole
// digits, never a part of a longer one.
std::unique_ptr<QHash<QString, QString>> g_cache;
QString g_formEki = QStringLiteral(" FORM ");

QHash<QString, QString>& cache() {
  if (!g_cache) g_cache = std::make_unique<QHash<QString, QString>>();
  return *g_cache;
}

bool holds(const QString& digits, const QString& digit) {
  return digits.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(digit);
}

QString menuDigits() {
  if (KullaniciSeviyesi < 1) return {};
  QStringList d;
  for (int i = 1; i <= 9; ++i) d << QString::number(i);
  return d.join(QLatin1Char(','));
}

// The digits of the USERD rows of code and form, or fallback when there is none. A query
// that fails is no answer at all: nullopt, reported, and nothing is cached for it.
std::optional<QString> readDigits(const QString& code, const QString& form, const QString& fallback) {
  std::optional<QStringList> set;
  try {
    set = FormYetkiSatiri(code, form);
  } catch (const EAbort&) {
    // Already told (a lost connection): only the log is left to write.
    YetkiOkunamadi(code, form, QString(), false);
    return std::nullopt;
  } catch (const std::exception& e) {
    YetkiOkunamadi(code, form, HataMetni(e));
    return std::nullopt;
  }
  if (!set) return fallback;
  QStringList digits;
  const QStringList& cols = flagColumns();
  for (int i = 0; i < cols.size(); ++i)
    if (set->contains(cols[i])) digits << QString::number(i + 1);
  return digits.join(QLatin1Char(','));
}

}  // namespace

TableDef USERDTablosu() {
  auto col = [](const QString& name, ColumnType t, int size = 0) {
    ColumnDef c;
    c.name = name;
    c.type = t;
    c.size = size;
    return c;
  };
  TableDef t;
  t.name = QStringLiteral("USERD");
  ColumnDef id = col(QStringLiteral("USERDID"), ColumnType::Integer);
  id.identity = true;
  id.notNull = true;
  t.columns = {id,
               col(QStringLiteral("USERID"), ColumnType::Integer),
               col(QStringLiteral("FGRUBU"), ColumnType::Text, 15),
               col(QStringLiteral("KODU"), ColumnType::Text, 15),
               col(QStringLiteral("FORM"), ColumnType::Text, 100)};
  for (const QString& f : {QStringLiteral("GORUNTULE"), QStringLiteral("LISTE"), QStringLiteral("EKLE"),
                           QStringLiteral("YENILE"), QStringLiteral("SIL"), QStringLiteral("SEC"),
                           QStringLiteral("COGALT"), QStringLiteral("YAZDIR"), QStringLiteral("DETAY"),
                           QStringLiteral("RAPOR")})
    t.columns << col(f, ColumnType::Boolean);
  t.primaryKey = {QStringLiteral("USERDID")};
  // Every question reads by code and form.
  t.indexes = {{QStringLiteral("IX_USERD_KODU_FORM"), {QStringLiteral("KODU"), QStringLiteral("FORM")}, false}};
  return t;
}

QStringList SeviyeYetkileri(int level) {
  QStringList d;
  if (level >= 1) d << QStringLiteral("1");
  if (level >= 2)
    d << QStringLiteral("2") << QStringLiteral("5") << QStringLiteral("6") << QStringLiteral("7") << QStringLiteral("8")
      << QStringLiteral("9");
  if (level >= 3) d << QStringLiteral("3");
  if (level >= 4) d << QStringLiteral("4");
  return d;
}

void YetkiFormEki(const QString& text) { g_formEki = text; }
QString YetkiFormEki() { return g_formEki; }

QString YetkiSQL(const QString& code, const QString& form) {
  return QStringLiteral("SELECT LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY,GORUNTULE FROM USERD WHERE KODU = ") +
         SQLTirnak(code) + QStringLiteral(" AND ") + YetkiFormKosulu(form);
}

QString YetkiFormAnahtari(const QString& caption) { return caption; }

QStringList YetkiFormYazimlari(const QString& caption) {
  const QString key = YetkiFormAnahtari(caption);
  const QString older = TurkceSadelestir(caption).toUpper();
  if (SqliteExtensions::turkishCompare(key, older) == 0) return {key};
  return {key, older};
}

QString YetkiFormKosulu(const QString& caption) {
  const QStringList spellings = YetkiFormYazimlari(caption);
  if (spellings.size() == 1) return g_formEki + QStringLiteral(" = ") + SQLTirnak(spellings.first());
  QStringList literals;
  for (const QString& s : spellings) literals << SQLTirnak(s);
  return g_formEki + QStringLiteral(" IN (") + literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString YetkiEditoruFiltresi(const QString& caption) {
  QStringList terms;
  const QStringList form = YetkiFormYazimlari(caption);
  const QStringList menu = YetkiFormYazimlari(caption + QStringLiteral(" Menu"));
  // The form's own spelling and its menu's first, as the editor always listed them.
  for (int i = 0; i < qMax(form.size(), menu.size()); ++i) {
    if (i < form.size()) terms << QStringLiteral("FORM=") + SQLTirnak(form[i]);
    if (i < menu.size()) terms << QStringLiteral("FORM=") + SQLTirnak(menu[i]);
  }
  return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

std::optional<QStringList> FormYetkiSatiri(const QString& code, const QString& caption) {
  std::unique_ptr<TDDSet> ds = SQLSorguAc(YetkiSQL(code, caption));
  if (!ds || (ds->Bof() && ds->Eof())) return std::nullopt;
  // Rows under both spellings (or a row twice): only what every one of them grants.
  QStringList set = flagColumns();
  for (ds->First(); !ds->Eof(); ds->Next())
    for (const QString& c : flagColumns()) {
      const TField* f = ds->FindField(c);
      if (!f || !f->AsBoolean()) set.removeAll(c);
    }
  return set;
}

void YetkiHaneleriYukle(const QString& code, const QString& form, const QString& digit) {
  const QString key = code + QLatin1Char('-') + form;
  const QString level = SeviyeYetkileri(KullaniciSeviyesi).join(QLatin1Char(','));
  const std::optional<QString> digits = readDigits(code, form, level);
  if (!digits) {
    // Whatever was cached before is no answer now either.
    cache().remove(key);
    return;
  }
  cache().insert(key, *digits);
  if (digit == QLatin1String("1")) {
    // The menu entry is read with the listing right. Its key is the one a direct question
    // for the menu entry uses, so a caption with a quote finds it too.
    const QString menu = form + QStringLiteral(" MENU");
    const QString menuKey = code + QLatin1Char('-') + menu;
    if (const std::optional<QString> m = readDigits(code, menu, menuDigits())) cache().insert(menuKey, *m);
    else cache().remove(menuKey);
  }
}

bool YetkiVar(const QString& code, const QString& form, const QString& digit) {
  const QString key = code + QLatin1Char('-') + form;
  auto it = cache().constFind(key);
  if (it == cache().constEnd()) {
    YetkiHaneleriYukle(code, form, digit);
    it = cache().constFind(key);
    if (it == cache().constEnd()) return false;
  }
  return holds(*it, digit);
}

bool ListeYetkisiVar(const QString& code, const QString& form) { return YetkiVar(code, form, QStringLiteral("1")); }
bool YenileYetkisiVar(const QString& code, const QString& form) { return YetkiVar(code, form, QStringLiteral("3")); }
bool SecYetkisiVar(const QString& code, const QString& form) { return YetkiVar(code, form, QStringLiteral("5")); }

QString YetkiFormBasligi;

bool YetkiHafizaTemizle() {
  const bool existed = g_cache != nullptr;
  g_cache.reset();
  return existed;
}

QString YetkiYokMesaji(const QString& caption, bool turkishLetters, bool allowCustom) {
  if (allowCustom && !OzelYetkinizYokMesaji.isEmpty()) return OzelYetkinizYokMesaji;
  const QString group = FSDM ? FSDM->UserG : QString();
  if (turkishLetters)
    return group + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + caption + QStringLiteral(" Formunu Açma Yetkisi Yok");
  return group + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + caption + QStringLiteral(" Formunu Acma Yetkisi Yok");
}

void YetkiKontrol(const QString& caption, const QString& digit) {
  if (!YetkiKontrolAktif) return;
  const QString group = FSDM ? FSDM->UserG : QString();
  if (YetkiVar(group, caption, digit)) return;
  MesajGoster(YetkiYokMesaji(caption));
  Abort();
}

void YetkiKontrol(const QWidget* form, const QString& digit) {
  YetkiKontrol(form ? form->windowTitle() : QString(), digit);
}

void YetkiOkunamadi(const QString& code, const QString& form, const QString& error, bool show) {
  QString text = QStringLiteral("Kullanıcı yetkileri okunamadı; işleme yetki verilmedi. (Kod: ") + code +
                 QStringLiteral(", Form: ") + form + QLatin1Char(')');
  if (!error.isEmpty()) text += QLatin1Char('\n') + error;
  // A right that could not be read is logged and shown whatever the error switches say:
  // a silent refusal would look like a missing right.
  HataKaydet(text);
  if (!show) return;
  try {
    HataMesaji(text);
  } catch (const EAbort&) {
  }
}
