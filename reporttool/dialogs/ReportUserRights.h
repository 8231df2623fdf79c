#pragma once
// TFReportUserRights ("Rapor Yetkileri"): which user groups see a report of the report
// tool, rows of RT_USERRIGHTS on the setup database. Opened with the list filter
// "REPORTID=n" it works on that report: "Kullanıcı Gruplarını Ekle" gives every group
// without a row one with the right, and a new row takes the report's id.
#include "core/data/DBLookupComboBox.h"
#include "core/data/DDSet.h"
#include "forms/std/StdDev.h"

class FieldBinder;
class QCheckBox;

// The group combo of the rights list: while its list is open the user dataset shows the
// groups only (YGRUBU=1); however the list closes (a choice, Escape, the focus leaving,
// an error, the combo going away) the dataset gets its own filter back.
class TGrupLookupComboBox : public TDBLookupComboBox {
  Q_OBJECT
 public:
  explicit TGrupLookupComboBox(QWidget* parent = nullptr);
  ~TGrupLookupComboBox() override;
  void showPopup() override;
  void hidePopup() override;
  bool Filtreli() const { return filtered_; }

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void filtreKoy();
  void filtreKaldir();
  bool filtered_ = false;
  bool watched_ = false;
  bool oldFiltered_ = false;
  QString oldFilter_;
};

class TFReportUserRights : public TFStdDev {
  Q_OBJECT
 public:
  explicit TFReportUserRights(QWidget* parent = nullptr);

  TDDSet* TRT_REPORTS = nullptr;
  TGrupLookupComboBox* cmbUserGroup = nullptr;
  QCheckBox* chkRights = nullptr;
  QAction* AKullaniciGruplariniEkle = nullptr;

  // The report the list works on: from the list filter "REPORTID=n", 0 without one.
  int ReportId() const { return reportId_; }

  void FormShow() override;
  void tDBGNewRecord() override;
  void KullaniciGruplariniEkleClick();

  // The statement of "Kullanıcı Gruplarını Ekle" for a report id.
  static QString GruplariEkleSQL(int reportId);

 private:
  void lookupsAc();
  FieldBinder* binder_ = nullptr;
  int reportId_ = 0;
};
