#pragma once
// One column of a report's grid view: every attribute its grid design keeps, its unique
// component name and numeric id, and its editor (named by the Windows grid pack's editor
// property classes, which the stored designs carry as values).
#include <QString>

inline constexpr const char* kTextEdit = "TcxTextEditProperties";
inline constexpr const char* kCurrencyEdit = "TcxCurrencyEditProperties";
inline constexpr const char* kDateEdit = "TcxDateEditProperties";
inline constexpr const char* kLookupCombo = "TcxLookupComboBoxProperties";
inline constexpr const char* kCheckBox = "TcxCheckBoxProperties";

class ReportGridColumn {
 public:
  QString Name;  // component name, unique in the view ("TcxGrid" + field)
  int ID = 0;
  QString FieldName;
  QString Caption;
  bool Visible = true;
  int Width = 64;
  int GroupIndex = -1;
  int SortOrder = 0;   // 0 none, 1 ascending, 2 descending
  int SortIndex = -1;
  QString HeaderHint;  // the lookup source of a lookup column (a table or a SELECT)
  int Tag = 0;         // 1: the filter frame gives the column a row

  // The editor: its class name, empty for none. Setting a class gives its defaults.
  const QString& Properties() const { return properties_; }
  void SetProperties(const QString& className);
  bool HasEditor() const { return !properties_.isEmpty(); }
  bool IsLookup() const { return properties_ == QLatin1String(kLookupCombo); }
  bool IsDateEdit() const { return properties_ == QLatin1String(kDateEdit); }
  bool IsCheckBox() const { return properties_ == QLatin1String(kCheckBox); }
  QString KeyFieldNames;
  QString ListFieldNames;
  QString DisplayFormat;
  int Kind = -1;       // date editor: 0 date, 1 date and time; -1 other editors
  int Alignment = -1;  // 0 left, 1 right, 2 centre; -1 without editor

  // Summaries shown for the column at positions 0 footer, 1 group footer, 2 group row.
  int SummaryKind[3] = {0, 0, 0};
  QString SummaryFormat[3];

 private:
  QString properties_;
};
