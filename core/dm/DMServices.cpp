#include "core/dm/DMServices.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/dm/SDMState.h"
#include "core/msg/Messages.h"
#include "core/schema/StdTables.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "core/util/Utils.h"
#include "platform/os/Host.h"
#include "platform/os/Paths.h"
#include "platform/os/DeskLocale.h"
#include "platform/os/TextFile.h"
#include "platform/sql/SqliteExtensions.h"

QString AnaFormAdi = QStringLiteral("FGisemoKart");

QString BilgisayarAdi() {
  try {
    return Host::computerName().left(50);
  } catch (...) {
    return {};
  }
}

namespace {

bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

TNorvaneDB& companyDb() {
  if (!FSDM) throw EError(QStringLiteral("Veri modülü yok"));
  FSDM->DB->EnsureConnected();
  return *FSDM->DB;
}

}  // namespace

QList<QWidget*> AnaFormlar() {
  QList<QWidget*> out;
  if (!haveWidgets()) return out;
  const QStringList names = {QStringLiteral("FMain"), QStringLiteral("FMainS"), AnaFormAdi};
  const QWidgetList tops = QApplication::topLevelWidgets();
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    for (QWidget* w : tops)
      if (w->objectName() == name && !out.contains(w)) out << w;
  }
  return out;
}

QWidget* AnaForm() {
  const QList<QWidget*> forms = AnaFormlar();
  return forms.isEmpty() ? nullptr : forms.first();
}

// ---------------------------------------------------------------- status bar

namespace {

QLabel* statusPanel(QStatusBar* sb, int panel) {
  const QString name = QStringLiteral("SBPanel%1").arg(panel);
  if (auto* l = sb->findChild<QLabel*>(name)) return l;
  // Panels are made in order so that index n is the n-th from the left.
  QLabel* last = nullptr;
  for (int i = 0; i <= panel; ++i) {
    const QString n = QStringLiteral("SBPanel%1").arg(i);
    last = sb->findChild<QLabel*>(n);
    if (!last) {
      last = new QLabel(sb);
      last->setObjectName(n);
      sb->addWidget(last, i == 0 ? 1 : 0);
    }
  }
  return last;
}

}  // namespace

void DurumYaz(const QString& text, int panel) {
  try {
    if (panel < 0) return;
    const QString shown = (CeviriAktif && panel == 0) ? QString() : text;
    for (QWidget* form : AnaFormlar()) {
      auto* sb = form->findChild<QStatusBar*>(QStringLiteral("SB"));
      if (!sb) continue;
      statusPanel(sb, panel)->setText(shown);
      sb->update();
    }
  } catch (...) {
  }
}

// ---------------------------------------------------------------- hint balloon

namespace {

// Owns the balloon and its timer for the life of the application.
class HintHost : public QObject {
 public:
  explicit HintHost(QObject* app) : QObject(app) {
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("HintTimer"));
    timer->setInterval(2000);
    timer->setSingleShot(false);
    QObject::connect(timer, &QTimer::timeout, this, [] { HintTimerTimer(); });
  }
  // Reached while the application object goes: its windows are gone already, and a
  // balloon deleted now would touch them (a crash at exit while the balloon was up).
  ~HintHost() override {
    if (!QCoreApplication::closingDown()) delete balloon;
  }

  QFrame* ensureBalloon() {
    if (balloon) return balloon;
    balloon = new QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    balloon->setObjectName(QStringLiteral("cxHint"));
    balloon->setFrameShape(QFrame::Box);
    balloon->setAutoFillBackground(true);
    balloon->setBackgroundRole(QPalette::ToolTipBase);
    auto* lay = new QVBoxLayout(balloon);
    lay->setContentsMargins(8, 6, 8, 6);
    caption = new QLabel(balloon);
    caption->setObjectName(QStringLiteral("cxHintCaption"));
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    text = new QLabel(balloon);
    text->setObjectName(QStringLiteral("cxHintText"));
    text->setWordWrap(true);
    lay->addWidget(caption);
    lay->addWidget(text);
    return balloon;
  }

  QTimer* timer = nullptr;
  QPointer<QFrame> balloon;
  QLabel* caption = nullptr;
  QLabel* text = nullptr;
};

HintHost* hintHost() {
  static QPointer<HintHost> host;
  if (!host && QCoreApplication::instance()) host = new HintHost(QCoreApplication::instance());
  return host;
}

}  // namespace

void IpucuGoster(int x, int y, const QString& caption, const QString& text, const QString& /*unused*/, int seconds,
                 int maxWidth) {
  if (!haveWidgets()) return;
  HintHost* h = hintHost();
  QFrame* b = h->ensureBalloon();
  h->caption->setText(caption);
  h->caption->setVisible(!caption.isEmpty());
  h->text->setText(text);
  if (maxWidth > 0) b->setMaximumWidth(maxWidth);
  else b->setMaximumWidth(QWIDGETSIZE_MAX);
  b->adjustSize();

  if (x == -1 || y == -1) {
    QRect area;
    if (QWidget* main = AnaForm()) area = main->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    if (x == -1) x = area.left() + area.width() - 220;
    if (y == -1) y = area.top() + area.height() - 100;
  }
  b->move(x, y);
  b->show();
  b->raise();
  h->timer->setInterval(qMax(0, seconds) * 1000);
  h->timer->start();
}

void HintTimerTimer() {
  HintHost* h = hintHost();
  if (!h) return;
  if (h->balloon) h->balloon->hide();
  h->timer->stop();
}

QWidget* IpucuBalonu() {
  HintHost* h = hintHost();
  return h ? h->balloon.data() : nullptr;
}

QTimer* HintTimer() {
  HintHost* h = hintHost();
  return h ? h->timer : nullptr;
}

// ---------------------------------------------------------------- language, dates

bool DilTurkceMi() {
  const QLocale loc;
  const QString name = QLocale::languageToString(loc.language()) + QStringLiteral(" (") +
                       QLocale::territoryToString(loc.territory()) + QStringLiteral(") ") + loc.nativeLanguageName() +
                       QStringLiteral(" (") + loc.nativeTerritoryName() + QLatin1Char(')');
  static const char* const markers[] = {"TURKISH", "TURKEY", "TÜRKİYE", "TÜRKÇE",
                                        "Turkish", "Turkey", "Türkiye", "Türkçe"};
  for (const char* m : markers)
    if (name.contains(QString::fromUtf8(m))) return true;
  return false;
}

QDate MetniTariheCevir(const QString& text) {
  bool okD = false, okM = false, okY = false;
  const int d = text.mid(0, 2).toInt(&okD);
  const int m = text.mid(3, 2).toInt(&okM);
  const int y = text.mid(6, 4).toInt(&okY);
  if (!okD || !okM || !okY) return {};
  return QDate(y, m, d);
}

// ---------------------------------------------------------------- access tracking

void ErisimVeOtelTablolariniYarat() { StdTables::CreateMissing(companyDb(), {StdTables::Erisim(), StdTables::Otel()}); }

void ErisimKaydet(const QString& status) {
  ErisimVeOtelTablolariniYarat();
  const QString user = FSDM ? FSDM->User : QString();
  // The "0" in front keeps an empty id or branch a valid number.
  const QString id = QStringLiteral("0") + SQLLookup(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=") + SQLTirnak(user));
  const QString sube = QStringLiteral("0") + SubeID;
  const QDateTime now = QDateTime::currentDateTime();
  const QString today = SQLTarih(now.date());
  const QString saat = SQLSaat(QStringLiteral("HH:MM:SS"), now.time());
  // ERISIM has no unique key on USERID: a check and then an insert let two desks logging
  // the same user in both insert. Update; else insert only while no row is there (one
  // statement); else another desk's row came meanwhile and takes this login.
  const QString update = QStringLiteral("UPDATE ERISIM SET TARIH=") + today + QStringLiteral(",SAAT=") + saat +
                         QStringLiteral(",SUBEID=") + sube + QStringLiteral(",STATU=") + SQLTirnak(status) +
                         QStringLiteral(" WHERE USERID=") + id;
  TNorvaneDB& db = companyDb();
  if (SQLSorguCalistir(update, &db) > 0) return;
  const int inserted =
      SQLSorguCalistir(QStringLiteral("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) SELECT ") + id +
                           QLatin1Char(',') + today + QLatin1Char(',') + saat + QLatin1Char(',') + sube +
                           QLatin1Char(',') + SQLTirnak(status) +
                           QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ERISIM") + db.dialect().rangeLockHint() +
                           QStringLiteral(" WHERE USERID=") + id + QLatin1Char(')'),
                       &db);
  if (inserted == 0) SQLSorguCalistir(update, &db);
}

void ErisimleriIzle(const QString& status) {
  if (!SQLServerModu) return;
  if (ConfigOku(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1")) != QLatin1String("1"))
    return;
  ErisimKaydet(status);
}

// ---------------------------------------------------------------- form-name list

namespace {

// The file's lines as the one reader of files other programs wrote reads them (UTF-8, else
// the Windows code page); false when it is missing or cannot be read.
bool readLines(const QString& path, QStringList& lines, TextFile::Content* content = nullptr) {
  TextFile::Content c;
  if (TextFile::read(path, c) != TextFile::Read::Ok) return false;
  lines = TextFile::lines(c.text);
  if (content) *content = c;
  return true;
}

// A new list: UTF-8 with Windows line ends, as the lists have always been written.
bool writeLines(const QString& path, const QStringList& lines) {
  TextFile::Content c;
  c.text = lines.isEmpty() ? QString() : TextFile::join(lines, QStringLiteral("\r\n"));
  return TextFile::write(path, c);
}

}  // namespace

bool FormAdiListesineEkle(const QString& caption) {
  const QString path = Paths::local(QStringLiteral("Users.Cfg"));
  QStringList lines;
  TextFile::Content was;
  if (!readLines(path, lines, &was)) {
    if (QFileInfo::exists(path) || !writeLines(path, {})) return false;
    was = TextFile::Content();
  }
  // Captions compare as the tables compare them: Turkish letters, case ignored.
  for (const QString& l : lines)
    if (SqliteExtensions::turkishCompare(l, caption) == 0) return false;
  lines << caption;
  // A list another program wrote keeps its code page and line ends.
  TextFile::Content out = was;
  out.text = TextFile::join(lines, was.text.isEmpty() ? QStringLiteral("\r\n") : TextFile::lineEnd(was.text));
  return TextFile::write(path, out);
}

void FormAdiKaydet(const QString& caption) {
  if (FormAdiKaydetModu) FormAdiListesineEkle(caption);
}

// ---------------------------------------------------------------- form sizes

QString FormKayitAdi(const QWidget* form) { return form ? form->objectName().toUpper() : QString(); }

namespace {
int windowStateNumber(const QWidget* w) {
  if (w->windowState() & Qt::WindowMinimized) return 1;
  if (w->windowState() & Qt::WindowMaximized) return 2;
  return 0;
}
}  // namespace

void FormBoyutlariniKaydet(QWidget* form) {
  if (!form) return;
  const QString key = FormKayitAdi(form);
  if (key.isEmpty()) return;
  TNorvaneDB& db = companyDb();
  const int state = windowStateNumber(form);
  // A maximised or minimised form keeps the size it returns to.
  const QRect g = state == 0 ? QRect(form->pos(), form->size()) : form->normalGeometry();
  const QString lit = SQLTirnak(key);
  const QVariantList values = {state, g.width(), g.height(), g.x(), g.y()};
  const QString update =
      QStringLiteral("UPDATE FORMLAR SET WSTATE=?,WIDTH=?,HEIGHT=?,FLEFT=?,FTOP=? WHERE FORMADI=") + lit;
  if (db.Run(update, values) > 0) return;
  // A first row, unless another desk closing the same form made it meanwhile: then that
  // row takes these sizes (the key is unique; a plain insert failed on it).
  const int inserted = db.Run(QStringLiteral("INSERT INTO FORMLAR (FORMADI,WSTATE,WIDTH,HEIGHT,FLEFT,FTOP) SELECT ") +
                                  lit + QStringLiteral(",?,?,?,?,? WHERE NOT EXISTS (SELECT 1 FROM FORMLAR") +
                                  db.dialect().rangeLockHint() + QStringLiteral(" WHERE FORMADI=") +
                                  lit + QLatin1Char(')'),
                              values);
  if (inserted == 0) db.Run(update, values);
}

bool FormBoyutlariniYukle(QWidget* form) {
  if (!form) return false;
  const QString key = FormKayitAdi(form);
  if (key.isEmpty()) return false;
  TNorvaneDB& db = companyDb();
  QSqlQuery q =
      db.Exec(QStringLiteral("SELECT WIDTH ,HEIGHT, WSTATE, FLEFT, FTOP FROM FORMLAR WHERE FORMADI=") + SQLTirnak(key));
  if (!q.next()) return false;
  const int w = q.value(0).toInt(), h = q.value(1).toInt(), state = q.value(2).toInt();
  const bool hasPos = !q.value(3).isNull() && !q.value(4).isNull();
  const QPoint pos(q.value(3).toInt(), q.value(4).toInt());
  q.finish();
  if (state == 2) {
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return true;
  }
  QRect area;
  if (QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
  if (w != 0 && h != 0) {
    int ww = w, hh = h;
    if (area.isValid()) {
      ww = qMin(ww, area.width());
      hh = qMin(hh, area.height());
    }
    form->resize(ww, hh);
  }
  // A position on a screen that is gone would hide the form.
  if (hasPos && form->isWindow()) {
    const QRect target(pos, form->size());
    bool onScreen = false;
    for (QScreen* s : QGuiApplication::screens())
      if (s->availableGeometry().intersects(target)) onScreen = true;
    if (onScreen) form->move(pos);
  }
  return true;
}

// ---------------------------------------------------------------- balances

Para SQLBakiyeHesapla(const QString& TableName, const QString& BorcField, const QString& AlacakField,
                      const QString& WhereStr) {
  auto sum = [&](const QString& column) -> Para {
    if (column.isEmpty()) return Para();
    SQLCalistir5(QStringLiteral("SELECT SUM(") + column + QStringLiteral(") AS TUTAR FROM ") + TableName +
                 QLatin1Char(' ') + WhereStr);
    TDDSet* q5 = FSDM->q5;
    const Para v = (q5->Active() && !q5->IsEmpty()) ? q5->FieldByName(QStringLiteral("TUTAR"))->AsPara() : Para();
    q5->Close();
    return v;
  };
  const Para borc = sum(BorcField);
  const Para alacak = sum(AlacakField);
  return borc - alacak;
}

QString YerelTutarMetni(const Para& amount, int decimals) {
  // Exact digits from the amount, separators from the desk's locale.
  const QLocale& loc = DeskLocale();
  const QString turkish = amount.format(decimals, true);
  QString out;
  out.reserve(turkish.size());
  for (const QChar c : turkish) {
    if (c == QLatin1Char('.')) out += loc.groupSeparator();
    else if (c == QLatin1Char(',')) out += loc.decimalPoint();
    else if (c == QLatin1Char('-')) out += loc.negativeSign();
    else out += c;
  }
  return out;
}

QString SQLBakiyeMetni(const Para& balance) {
  const Para shown = balance.rounded(2);
  const QString digits = YerelTutarMetni(shown.abs(), 2);
  if (shown > Para()) return digits + QStringLiteral(" (B)");
  if (shown < Para()) return digits + QStringLiteral(" (A)");
  return digits + QLatin1Char(' ');
}

QString SQLBakiyeHesaplaBA(const QString& TableName, const QString& BorcField, const QString& AlacakField,
                           const QString& WhereStr) {
  return SQLBakiyeMetni(SQLBakiyeHesapla(TableName, BorcField, AlacakField, WhereStr));
}

// ---------------------------------------------------------------- MDI tabs

namespace {
QWidget* tabForm(QTabBar* tabs, int index) {
  if (!tabs || index < 0 || index >= tabs->count()) return nullptr;
  return qobject_cast<QWidget*>(tabs->tabData(index).value<QObject*>());
}
}  // namespace

void SekmeKapatmaIstegi(QTabBar* tabs, int index) {
  try {
    if (QWidget* form = tabForm(tabs, index)) form->close();
  } catch (...) {
  }
}

QString SekmeIpucuVer(QTabBar* tabs, int index) {
  try {
    if (QWidget* form = tabForm(tabs, index)) return form->windowTitle();
  } catch (...) {
  }
  return {};
}

// ---------------------------------------------------------------- option lists, choosers

void ComboListesiYukle(QComboBox* combo, const QString& file) {
  if (!combo) return;
  QString name = file.isEmpty() ? combo->objectName() + QStringLiteral(".txt") : file;
  if (!name.contains(QStringLiteral(".txt"), Qt::CaseInsensitive)) name += QStringLiteral(".txt");
  const QString path = Paths::local(OPTKlasoru() + name);
  if (!QFileInfo::exists(path)) {
    const QString shipped = Paths::local(ProgramKlasoru(QString()) + name);
    if (QFileInfo(shipped).isFile()) DosyaKopyala(shipped, path);
  }
  QStringList lines;
  if (readLines(path, lines)) {
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(lines);
    if (combo->isEditable()) combo->setEditText(text);
    return;
  }
  // The designed items become the editable list.
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  writeLines(path, items);
}

QString SubeSecSQL() {
  if (KullaniciSubeleri.isEmpty()) return QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER ");
  return QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER WHERE CHARINDEX(") + SQLTirnak(QStringLiteral(",")) +
         QStringLiteral("+SUBEKODU+") + SQLTirnak(QStringLiteral(",")) + QLatin1Char(',') + SQLTirnak(KullaniciSubeleri) +
         QStringLiteral(")>0");
}

void SubeSec(const QString& current, QString& chosen) { KodSecimListesi(SubeSecSQL(), current, chosen); }

void KodSecimListesi(const QString& sql, const QString& current, QString& chosen) {
  chosen = current;
  SQLCalistir(sql);
  QStringList items;
  TDDSet* q = FSDM->q;
  if (q->Active()) {
    for (q->First(); !q->Eof(); q->Next()) items << q->Fields(0)->AsString();
  }
  auto codeOf = [](const QString& item) {
    const int blank = item.indexOf(QLatin1Char(' '));
    return blank < 0 ? item : item.left(blank);
  };
  QList<bool> ticked;
  for (const QString& item : items)
    ticked << current.contains(QLatin1Char(',') + codeOf(item) + QLatin1Char(','));
  if (!Later().KodSecimFormu) return;
  if (!Later().KodSecimFormu(items, ticked)) return;
  QString out;
  for (int i = 0; i < items.size() && i < ticked.size(); ++i)
    if (ticked[i]) out += QLatin1Char(',') + codeOf(items[i]);
  chosen = out.isEmpty() ? QString() : out + QLatin1Char(',');
}

// ---------------------------------------------------------------- data module handlers

bool dxSkinCSkinForm(const QString& formClassName) {
  if (formClassName == QLatin1String("TFNrvBloke") || formClassName == QLatin1String("TFGirisCikis")) return false;
  return !formClassName.startsWith(QLatin1String("Tfrx"));
}

void ExcelRprGetFieldCount(int count) { MesajGoster(QString::number(count)); }

void tUserBeforeDelete(TDDSet& ds) {
  if (!Onayla(QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")))
    HataGoster(QStringLiteral("İşlem iptal Edildi"));
  // The rights rows go in the transaction that deletes the user row, after it: a delete
  // that fails on either leaves both, and no user is left without rows or rows without
  // their user. The question is asked before, so no lock is held while it is open.
  ds.InDeleteTransaction = [](TDDSet& user, TNorvaneDB& db) {
    db.Exec(QStringLiteral("DELETE FROM USERD WHERE KODU = ?"), {user.FieldByName(QStringLiteral("KODU"))->AsString()});
  };
}

void tMesajNewRecord(TDDSet& ds) {
  ds.FieldByName(QStringLiteral("GONDEREN"))->SetAsString(FSDM ? FSDM->User : QString());
  ds.FieldByName(QStringLiteral("TARIH"))->SetAsDateTime(QDateTime::currentDateTime());
  ds.FieldByName(QStringLiteral("OKUNDU"))->SetAsInteger(0);
}

void tDovizDNewRecord(TDDSet& ds) { ds.FieldByName(QStringLiteral("TARIH"))->SetAsDateTime(QDateTime(ProgramTarihi(), QTime())); }

void tKurGirNewRecord(TDDSet& ds) { tDovizDNewRecord(ds); }

void tDovizAfterOpen(TDDSet& ds) {
  if (ds.CommandText.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive)) return;
  if (!ds.IsEmpty()) return;
  TNorvaneDB* db = ds.Connection() ? ds.Connection() : FSDM->DB;
  const bool began = db->StartTrans();
  try {
    for (const char* code : {"TL", "USD", "EURO", "GBP"})
      db->Exec(QStringLiteral("INSERT INTO DOVIZ (KODU) VALUES (") + SQLTirnak(QString::fromLatin1(code)) +
               QLatin1Char(')'));
    if (began) db->CommitTrans();
  } catch (...) {
    if (began) db->RollbackTrans();
    throw;
  }
  // The rows are read back, so the dataset shows what the table holds.
  ds.Requery();
}

void tSIRKETLERBeforeOpen(TDDSet& ds) { ds.eFilter = QStringLiteral("MODUL IS NULL OR MODUL=") + QString::number(0); }

QList<SubeSecenegi> tSubeAfterOpen(TDDSet& ds) {
  QList<SubeSecenegi> out;
  if (!ds.Active()) return out;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    SubeSecenegi s;
    s.SUBEADI = ds.FieldByName(QStringLiteral("SUBEADI"))->AsString();
    s.SUBEKODU = ds.FieldByName(QStringLiteral("SUBEKODU"))->AsString();
    s.SUBEID = ds.FieldByName(QStringLiteral("SUBEID"))->AsInteger();
    out << s;
  }
  ds.First();
  return out;
}

void LocationOnNewRecord(TDDSet& ds, int tag) {
  if (TField* f = ds.FindField(QStringLiteral("REFTYPE"))) f->SetAsInteger(tag);
}

void ForeignCheck(TDDSet& ds, int tag) {
  const int id = ds.FieldByName(QStringLiteral("ID"))->AsInteger();
  if (SQLKayitVar(QStringLiteral("SELECT TOP 1 ID FROM LOCATIONS WHERE REFTYPE = %1 AND REFID = %2").arg(tag + 1).arg(id),
                  FSDM->DBSetup))
    HataGoster(QStringLiteral("Tanımlı alt kayıtlar olduğundan bu kaydı silemezsiniz."));
}
