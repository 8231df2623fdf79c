#pragma once
// The table/view wizard of the report design frame ("Tablo/View Seç"): the user picks a
// table or view of the connection's database, checks its fields, orders the chosen ones
// and up to six sort fields, and gets a starting SELECT. Space checks a field, Enter is
// "Tamam", Escape "Vazgeç".
#include <QString>
#include <QStringList>

#include "core/forms/FSimple.h"

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class TNorvaneDB;

class TFReportingTableWizard : public TFSimple {
  Q_OBJECT
 public:
  explicit TFReportingTableWizard(QWidget* parent = nullptr);

  // Runs the wizard on Cnn; on "Tamam" SQL gets the built SELECT and the result is true,
  // otherwise SQL is left as it was.
  static bool ShowWizard(TNorvaneDB* Cnn, QString& SQL);

  TNorvaneDB* FCnn = nullptr;
  QComboBox* txtTables;
  QPushButton* btnYenile;
  QTabWidget* PC;
  QListWidget* lstFields;
  QListWidget* lstVisibleFlds;
  QAction *AUp, *ADown, *ARemove;
  QComboBox* txtSort[6];  // txtSort1 ... txtSort6

  // The table list again ("Yenile"); a typed name no longer listed is cleared.
  void FillTables();
  // The fields of the chosen table into the lists (nothing when it is not listed).
  void TableChanged();
  // The statement of the current choices.
  QString BuildSql() const;

  bool FormKeyDown(QKeyEvent* e) override;

 private:
  void fieldChecked(QListWidgetItem* item);
  void allChecked(bool on);
  void move(int by);
  void removeEntry();
  void updateActions();
  QListWidgetItem* allItem() const;
  QString tableSql() const;
  QStringList fields_;
  bool filling_ = false;
};
