/*
 * Keeps the list of user groups that may see a report. FormShow() takes the report's id from the
 * list filter, and both new rows and the bulk insert then use it. Opening tDBG first opens the two
 * lookup datasets, from which OnCalcFields fills the group and report names. The group combo
 * narrows the shared FSDM->tUser while its list is open, and must put the old filter back because
 * those name lookups read the same dataset.
 */
#include "reporttool/dialogs/ReportUserRights.h"

#include <QAction>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFormLayout>
#include <QMenu>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/sql/SqlRoutines.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/Errors.h"

TGrupLookupComboBox::TGrupLookupComboBox(QWidget* parent) : TDBLookupComboBox(parent) {}

// The dataset does not belong to the combo, so a combo destroyed with its list open still has to
// give the filter back.
TGrupLookupComboBox::~TGrupLookupComboBox() { filtreKaldir(); }

void TGrupLookupComboBox::filtreKoy() {
  TDDSet* list = ListSource();
  // A second call must not save again, or YGRUBU=1 would be remembered as the old filter.
  if (!list || filtered_) return;
  oldFiltered_ = list->Filtered();
  oldFilter_ = list->Filter();
  // Set before the dataset is changed: if a call below throws, filtreKaldir() would otherwise
  // return at once and leave the filter half applied.
  filtered_ = true;
  try {
    list->SetFilterText(QStringLiteral("YGRUBU=1"));
    list->SetFiltered(true);
  } catch (...) {
    filtreKaldir();
    throw;
  }
}

void TGrupLookupComboBox::filtreKaldir() {
  if (!filtered_) return;
  // Cleared first, because one closing of the list can arrive here by several ways; just the first
  // restores the filter.
  filtered_ = false;
  TDDSet* list = ListSource();
  if (!list) return;
  try {
    // Filtering is off while the text is exchanged, and the old on/off state comes last, so no
    // mixture of the two filters is applied.
    list->SetFiltered(false);
    list->SetFilterText(oldFilter_);
    list->SetFiltered(oldFiltered_);
  } catch (...) {
    // The old filter was accepted before; dropping it is the safe way back.
    list->SetFiltered(false);
  }
}

void TGrupLookupComboBox::showPopup() {
  // The filter has to be in place before the list is shown. If showing fails, no closing event
  // would follow, hence the catch.
  filtreKoy();
  try {
    TDBLookupComboBox::showPopup();
  } catch (...) {
    filtreKaldir();
    throw;
  }
  // A click elsewhere hides the list without hidePopup.
  if (QWidget* popup = view() ? view()->window() : nullptr; popup && popup != window() && !watched_) {
    // Installed once. The popup must differ from the form's own window, whose hiding would say
    // nothing about the list.
    popup->installEventFilter(this);
    watched_ = true;
  }
}

bool TGrupLookupComboBox::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::Hide) filtreKaldir();
  return TDBLookupComboBox::eventFilter(o, e);
}

void TGrupLookupComboBox::hidePopup() {
  TDBLookupComboBox::hidePopup();
  // Hiding the popup may already have restored the filter through eventFilter(); this call then
  // does nothing.
  filtreKaldir();
}

void TGrupLookupComboBox::focusOutEvent(QFocusEvent* e) {
  // The list's own popup takes the focus while it is open: that is no leaving.
  const bool listeAcik = view() && view()->isVisible();
  if (e->reason() != Qt::PopupFocusReason && !listeAcik) filtreKaldir();
  TDBLookupComboBox::focusOutEvent(e);
}

TFReportUserRights::TFReportUserRights(QWidget* parent) : TFStdDev(parent) {
  setObjectName(QStringLiteral("FReportUserRights"));
  setWindowTitle(QStringLiteral("Rapor Yetkileri"));
  tDBG->eTableName = QStringLiteral("RT_USERRIGHTS");
  tDBG->eOrder = QStringLiteral("USERCODE");
  tDBG->eColumns = QStringLiteral("RT_USERRIGHTSID,USERCODE,RIGHTS,REPORTID");
  if (FSDM && FSDM->DBSetup) tDBG->SetConnection(FSDM->DBSetup);

  TRT_REPORTS = new TDDSet(this);
  TRT_REPORTS->setObjectName(QStringLiteral("TRT_REPORTS"));
  TRT_REPORTS->CommandText = QStringLiteral("SELECT  * FROM [RT_REPORTS] WITH(NOLOCK) ");
  TRT_REPORTS->eNotClrCT = true;  // re-opened with every list run
  if (FSDM && FSDM->DBSetup) TRT_REPORTS->SetConnection(FSDM->DBSetup);

  // The grid's order: user code, group name, report name, right. The report comes from
  // the list's filter, never from the user.
  struct Alan {
    const char* name;
    TFieldType type;
    int size;
    const char* label;
    bool visible;
    TFieldKind kind;
  };
  // The fkData fields are the four columns of eColumns. The two fkLookup fields are not in the
  // table; OnCalcFields fills them.
  const Alan alanlar[] = {{"RT_USERRIGHTSID", ftAutoInc, 0, "RT_USERRIGHTSID", false, fkData},
                          {"USERCODE", ftWideString, 15, "Kullanıcı Grubu", true, fkData},
                          {"USERGNAME", ftWideString, 50, "Kullanıcı Grup Adı", true, fkLookup},
                          {"RAPORADI", ftWideString, 100, "Rapor Adı", true, fkLookup},
                          {"RIGHTS", ftBoolean, 0, "Raporu Görsün", true, fkData},
                          {"REPORTID", ftInteger, 0, "REPORTID", false, fkData}};
  for (const Alan& a : alanlar) {
    TField* f = tDBG->AddField(QString::fromLatin1(a.name), a.type, a.size, a.kind);
    // Labels hold Turkish letters and need UTF-8, while the field names are plain ASCII.
    f->DisplayLabel = QString::fromUtf8(a.label);
    f->Visible = a.visible;
    f->ReadOnly = a.type == ftAutoInc;
  }
  tDBG->OnCalcFields = [this](TDDSet& d) {
    TField* kodu = d.FieldByName(QStringLiteral("USERCODE"));
    TField* rapor = d.FieldByName(QStringLiteral("REPORTID"));
    // Both start as null, so an empty code, a closed dataset or a missing report id clears the
    // name instead of keeping an earlier one.
    QVariant adi, baslik;
    TDDSet* users = FSDM ? FSDM->tUser : nullptr;
    if (users && users->Active() && !kodu->IsNull())
      adi = users->Lookup(QStringLiteral("KODU"), kodu->AsString(), QStringLiteral("ADI"));
    if (TRT_REPORTS->Active() && !rapor->IsNull())
      baslik = TRT_REPORTS->Lookup(QStringLiteral("REPORTID"), rapor->AsInteger(), QStringLiteral("TITLE"));
    d.FieldByName(QStringLiteral("USERGNAME"))->SetValue(adi);
    d.FieldByName(QStringLiteral("RAPORADI"))->SetValue(baslik);
  };
  // The names are calculated from these datasets, so they are opened before the rows arrive.
  tDBG->BeforeOpen = [this](TDDSet&) { lookupsAc(); };

  // The record page: the group by its name, and the right.
  binder_ = new FieldBinder(tDBG, this);
  auto* form = new QFormLayout(Panel3);
  cmbUserGroup = new TGrupLookupComboBox(Panel3);
  cmbUserGroup->setObjectName(QStringLiteral("cmbUserGroup"));
  cmbUserGroup->SetKeyField(QStringLiteral("KODU"));
  cmbUserGroup->SetListField(QStringLiteral("ADI"));
  if (FSDM) cmbUserGroup->SetListSource(FSDM->tUser);
  // The combo lists ADI but its key is KODU, the value USERCODE holds; OnCalcFields uses the same
  // pair.
  binder_->bind(cmbUserGroup, QStringLiteral("USERCODE"));
  form->addRow(QStringLiteral("Kullanıcı Grup Adı"), cmbUserGroup);
  chkRights = new QCheckBox(QStringLiteral("Raporu Görsün"), Panel3);
  chkRights->setObjectName(QStringLiteral("chkRights"));
  binder_->bind(chkRights, QStringLiteral("RIGHTS"));  // stored 1 and 0
  form->addRow(QString(), chkRights);

  AKullaniciGruplariniEkle = new QAction(QStringLiteral("Kullanıcı Gruplarını Ekle"), this);
  AKullaniciGruplariniEkle->setObjectName(QStringLiteral("AKullaniciGruplariniEkle"));
  addAction(AKullaniciGruplariniEkle);
  if (auto* islem = findChild<QMenu*>(QStringLiteral("bbislem"))) islem->addAction(AKullaniciGruplariniEkle);
  connect(AKullaniciGruplariniEkle, &QAction::triggered, this, [this] { Guarded([this] { KullaniciGruplariniEkleClick(); }); });
}

void TFReportUserRights::lookupsAc() {
  // The user dataset is shared and is opened only if closed; the reports dataset is this form's
  // own and is read anew each time.
  if (FSDM && FSDM->tUser && !FSDM->tUser->Active()) FSDM->tUser->Open();
  // Titles of reports made since the last opening show too.
  TRT_REPORTS->Close();
  TRT_REPORTS->Open();
}

void TFReportUserRights::FormShow() {
  TFStdDev::FormShow();
  // Each opening works on the report its own filter names.
  reportId_ = 0;
  const QString filter = FCSRFilitre;
  if (filter.contains(QLatin1String("REPORTID="), Qt::CaseInsensitive)) {
    bool ok = false;
    // The rest must be a bare number: "REPORTID=42" gives 42, while "REPORTID=42 AND X=1" leaves
    // "42 AND X=1", fails to convert and gives 0.
    const int id = QString(filter).remove(QLatin1String("REPORTID="), Qt::CaseInsensitive).trimmed().toInt(&ok);
    reportId_ = ok ? id : 0;
  }
}

void TFReportUserRights::tDBGNewRecord() {
  TFStdDev::tDBGNewRecord();
  // 0 means no report is known, so the new row's REPORTID is not set here.
  if (reportId_ == 0) return;
  TDDSet& d = tGrid ? *tGrid : *tDBG;
  d.FieldByName(QStringLiteral("REPORTID"))->SetValue(reportId_);
}

// For id 7 this adds a row with RIGHTS 1 for each group whose KODU has no row for report 7 yet;
// existing rows, also those without the right, stay as they are. ISNULL around USERCODE is needed
// because a single NULL in a NOT IN list makes the test fail for every group, and nothing would be
// inserted.
QString TFReportUserRights::GruplariEkleSQL(int reportId) {
  const QString id = QString::number(reportId);
  return QStringLiteral("INSERT INTO DUDEREVIDO..RT_USERRIGHTS (USERCODE,RIGHTS,REPORTID) SELECT KODU,1,") + id +
         QStringLiteral(" FROM [USER] WHERE ISNULL(YGRUBU,0)=1 ") +
         QStringLiteral(" AND KODU NOT IN(SELECT DISTINCT ISNULL(USERCODE,'') FROM DUDEREVIDO..RT_USERRIGHTS WHERE REPORTID=") +
         id + QLatin1Char(')');
}

void TFReportUserRights::KullaniciGruplariniEkleClick() {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  // Pending edits are dealt with before the insert runs and the dataset is closed.
  if (ds->Active()) ds->CheckBrowseMode();
  SQLCalistir(GruplariEkleSQL(reportId_), FSDM->DB);
  // The insert bypasses the dataset, so it must be reopened to show the new rows.
  ds->Close();
  ds->Open();
}
