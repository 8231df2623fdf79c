/*
 * Shows the logged changes row by row and offers two actions on the current one: restoring a
 * deleted record and passing a statement to the report designer. The constructor sets up the
 * dataset, builds the panel and wires the signals; FormShow then switches the editing rights off.
 * The bound edits follow the row through the FieldBinder, while icerikGoster refills the content
 * memo on the dataset's signals. Both actions read the row through alan and ask for a password
 * before ICERIK1 goes on, for a restore to TLogGeriAl::GeriYaz.
 */
#include "forms/log/Log.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/TextRoutines.h"
#include "forms/log/LogGeriAl.h"
#include "forms/std/RaporTasarimAc.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

// The order below matters: icerikGoster writes to mmICERIK1 without a null test, so the dataset's
// signals are connected only once the memo exists. Panel3, the form or a parent layout owns what
// is created with new, so nothing is deleted here.
TFLog::TFLog(QWidget* parent) : TFStdDev(parent) {
  setObjectName(QStringLiteral("FLog"));
  setWindowTitle(QStringLiteral("Log Listesi"));
  tDBG->eTableName = QStringLiteral("LOGLISTESI");
  tDBG->eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
  // The log is read, never written from here.
  tDBG->LockType = ltReadOnly;
  tDBG->eAllowedUpdateKinds = TUpdateKinds();
  // Its record page (with "Silinen Kayıdı Geri Al") opens for reading.
  SaltOkunurKayitGoster = true;
  struct Alan {
    const char* name;
    TFieldType type;
    int size;
    const char* label;
    bool visible;
  };
  // ICERIK1 is hidden but belongs in the list: the memo, the restore and the hand-over to the
  // designer read it by name.
  const Alan alanlar[] = {{"LOGID", ftAutoInc, 0, "Log No", false},        {"TARIH", ftDateTime, 0, "Tarih", true},
                          {"SAAT", ftWideString, 11, "Saat", true},         {"KULLANICI", ftWideString, 15, "Kullanıcı", true},
                          {"ISLEM", ftWideString, 25, "İşlem", true},       {"TABLOADI", ftWideString, 15, "Table", true},
                          {"KAYITNO", ftWideString, 50, "Kayıt No", true},  {"DEGISIKLIK", ftWideString, 100, "Değişiklik", true},
                          {"ICERIK1", ftWideMemo, 0, "ICERIK1", false}};
  for (const Alan& a : alanlar) {
    TField* f = tDBG->AddField(QString::fromLatin1(a.name), a.type, a.size);
    // Labels hold Turkish letters: read as Latin-1, the two UTF-8 bytes of "ı" would show as two
    // characters.
    f->DisplayLabel = QString::fromUtf8(a.label);
    f->Visible = a.visible;
  }

  auto* lay = new QVBoxLayout(Panel3);
  auto* ust = new QFormLayout;
  auto edit = [this, ust](const char* name, const char* label) {
    auto* e = new QLineEdit(Panel3);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    ust->addRow(QString::fromUtf8(label), e);
    return e;
  };
  edTARIH = edit("edTARIH", "Tarih");
  edSAAT = edit("edSAAT", "Saat");
  edTABLOADI = edit("edTABLOADI", "Dosya");
  edKULLANICI = edit("edKULLANICI", "Kullanıcı");
  edDEGISIKLIK = edit("edDEGISIKLIK", "DEGISIKLIK");
  lay->addLayout(ust);
  auto* dugmeler = new QHBoxLayout;
  btnOnceki = new QToolButton(Panel3);
  btnOnceki->setObjectName(QStringLiteral("btnOnceki"));
  btnOnceki->setText(QStringLiteral("<"));
  btnSonraki = new QToolButton(Panel3);
  btnSonraki->setObjectName(QStringLiteral("btnSonraki"));
  btnSonraki->setText(QStringLiteral(">"));
  SpeedButton1 = new QPushButton(QString::fromUtf8("Silinen Kayıdı Geri Al"), Panel3);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  dugmeler->addWidget(btnOnceki);
  dugmeler->addWidget(btnSonraki);
  dugmeler->addStretch(1);
  dugmeler->addWidget(SpeedButton1);
  lay->addLayout(dugmeler);
  mmICERIK1 = new QPlainTextEdit(Panel3);
  mmICERIK1->setObjectName(QStringLiteral("mmICERIK1"));
  mmICERIK1->setReadOnly(true);
  lay->addWidget(mmICERIK1, 1);

  binder_ = new FieldBinder(tDBG, this);
  binder_->bind(edTARIH, QStringLiteral("TARIH"));
  binder_->bind(edSAAT, QStringLiteral("SAAT"));
  binder_->bind(edTABLOADI, QStringLiteral("TABLOADI"));
  binder_->bind(edKULLANICI, QStringLiteral("KULLANICI"));
  binder_->bind(edDEGISIKLIK, QStringLiteral("DEGISIKLIK"));
  // The memo is not bound like the edits because its line breaks are converted first. The loop
  // over both signals compiles only while they share one signature.
  for (auto sig : {&TDDSet::currentChanged, &TDDSet::reset}) connect(tDBG, sig, this, [this] { icerikGoster(); });

  connect(SpeedButton1, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
  connect(btnOnceki, &QToolButton::clicked, this, [this] { Guarded([this] { tDBG->Prior(); }); });
  connect(btnSonraki, &QToolButton::clicked, this, [this] { Guarded([this] { tDBG->Next(); }); });

  RaporTasarmaGnder1 = new QAction(QString::fromUtf8("SQL Rapor Tasarıma Gönder"), this);
  RaporTasarmaGnder1->setObjectName(QStringLiteral("RaporTasarmaGnder1"));
  StdMenu->addAction(RaporTasarmaGnder1);
  connect(RaporTasarmaGnder1, &QAction::triggered, this, [this] { Guarded([this] { RaporTasarmaGnder1Click(); }); });

  // Adding, deleting and copying are no operations of the log; their keys do nothing.
  for (QAction* a : {AEkle, ASil, ACogalt, AExceldenOku}) {
    if (!a) continue;
    // The two nullptr arguments cut every receiver of triggered, whatever the base constructor
    // connected included. A connection made after this point would work again.
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    a->setEnabled(false);
  }
  BESubeler->setVisible(false);
}

// Gives an empty text when the dataset is closed, has no row or lacks the field, so callers
// compare without testing first. On an empty log ISLEM therefore equals neither "SIL" nor "SQL".
QString TFLog::alan(const char* name) const {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  TField* f = ds->Active() && !ds->IsEmpty() ? ds->FindField(QString::fromLatin1(name)) : nullptr;
  return f ? f->AsString() : QString();
}

// Only the copy alan returns is changed: "A\rB" is shown as "A\nB", while SpeedButton1Click passes
// the content on with its CRs.
void TFLog::icerikGoster() { mmICERIK1->setPlainText(alan("ICERIK1").replace(QLatin1Char('\r'), QLatin1Char('\n'))); }

// The base runs first so that the rights and switches set here have the last word. The closing
// call fills the memo for the row current at opening, without waiting for a signal.
void TFLog::FormShow() {
  TFStdDev::FormShow();
  YetkiEkle = YetkiSil = YetkiCogalt = false;
  for (QAction* a : {AEkle, ASil, ACogalt}) a->setEnabled(false);
  cxStdGrid->setEditable(false);
  dsDBGAutoEdit = false;
  icerikGoster();
}

// The password comes before the check of the row's kind, and the row is read after the dialog has
// closed.
void TFLog::SpeedButton1Click() {
  if (!SistemSifresiSor()) return;
  if (alan("ISLEM") != QLatin1String("SIL"))
    HataGoster(DilCevir(QString::fromUtf8("Sadece Silinen LOG kayıtları için kullanılabilir.")));
  try {
    const TLogGeriAl::Sonuc sonuc = TLogGeriAl::GeriYaz(*FSDM->DB, alan("TABLOADI"), alan("ICERIK1"));
    QString text = QString::fromUtf8("Silinen kayıt tabloya tekrar eklendi.");
    // A restore can succeed in part: columns without a usable logged value are named in the
    // success message, so the user knows what to fill in by hand.
    if (!sonuc.yazilmayan.isEmpty())
      text += QLatin1Char('\r') + QString::fromUtf8("Geri yazılmayan alanlar: ") + sonuc.yazilmayan.join(QStringLiteral(", "));
    if (!sonuc.belirsiz.isEmpty())
      text += QLatin1Char('\r') + QString::fromUtf8("Log kaydında değerleri birbirinden ayırt edilemeyen, boş bırakılan alanlar: ") +
              sonuc.belirsiz.join(QStringLiteral(", "));
    MesajGoster(text);
  } catch (const EAbort&) {
    // This handler must stay ahead of the general one, so that an abort travels on to Guarded
    // instead of being reported as a failed restore.
    throw;
  } catch (const std::exception& e) {
    MesajGoster(QString::fromUtf8("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : ") + HataMetni(e));
  }
}

void TFLog::RaporTasarmaGnder1Click() {
  // Rows of another kind are passed over silently, before any password is asked.
  if (alan("ISLEM") != QLatin1String("SQL")) return;
  if (!SifreSor(QString::fromUtf8("Rapor Tasarıma Giriş Şifresi"))) return;
  // Each double quote becomes a single one, so ADI="ALI" reaches the designer as ADI='ALI'; quotes
  // around identifiers are changed as well.
  RaporTasarimaAc(alan("ICERIK1").replace(QLatin1Char('"'), QLatin1Char('\'')));
}
