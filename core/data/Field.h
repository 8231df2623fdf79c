#pragma once
// One field of a dataset row, with the Delphi-style conversions the program's code uses.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class Para;
class TDDSet;

// Data kinds of fields, numbered as the program's field-type names are (FieldTypeName).
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
  ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo,
  ftParadoxOle, ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT,
  ftArray, ftReference, ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid,
  ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord,
  ftShortint, ftByte, ftExtended, ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject,
  ftSingle
};

// Where a field's value comes from: the query (data), OnCalcFields, or a lookup.
enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

// "ftUnknown" ... "ftSingle".
QString FieldTypeName(TFieldType t);
// Groups the posting and repair code asks about.
bool IsStringFieldType(TFieldType t);   // string, wide string, fixed char kinds, GUID
bool IsMemoFieldType(TFieldType t);     // memo, wide memo, formatted memo
bool IsBlobFieldType(TFieldType t);     // every blob kind, memos included
bool IsIntegerFieldType(TFieldType t);  // small, integer, word, autoinc, large, short, byte, long word
bool IsFloatFieldType(TFieldType t);    // float, currency, extended, single
bool IsBcdFieldType(TFieldType t);      // BCD and FMT BCD: exact decimals
bool IsNumericFieldType(TFieldType t);  // integer, float, BCD kinds and Boolean
bool IsDateTimeFieldType(TFieldType t); // date, time, date-time, time stamp
TFieldType FieldTypeFromMetaType(QMetaType t);
QMetaType MetaTypeFromFieldType(TFieldType t);

class TField {
 public:
  TField(TDDSet* owner, int index, QString name, QMetaType type);
  TField(TDDSet* owner, int index, QString name, TFieldType type, int size = 0);

  const QString& FieldName() const { return name_; }
  // Position in the dataset's field list; -1 once the field no longer belongs to an open
  // structure (a reopen brought other columns): it then reads NULL and refuses writes.
  int Index() const { return index_; }
  QMetaType DataType() const { return type_; }
  TFieldType FieldType() const { return fieldType_; }
  TDDSet* DataSet() const { return owner_; }

  // Current value of the current row (NULL as an invalid/null QVariant).
  QVariant Value() const;
  QVariant OldValue() const;
  bool IsNull() const;

  QString AsString() const;     // NULL gives ""
  int AsInteger() const;        // NULL or not a number gives 0; beyond int raises EError
  qint64 AsLargeInt() const;
  double AsFloat() const;       // NULL gives 0
  bool AsBoolean() const;       // "1", non-zero numbers, "True"/"T"/"Y"/"E" are true
  QDateTime AsDateTime() const; // NULL gives an invalid date-time
  // Money, exact: NULL gives 0; a value that is no amount raises EError (never 0).
  Para AsPara() const;
  QVariant AsVariant() const { return Value(); }
  // The text a grid shows: dates as dd.MM.yyyy[ HH:mm:ss], money with the Turkish comma
  // ("1234,5"), the rest as AsString.
  QString DisplayText() const;
  // DisplayText of a value of this field held elsewhere (a row walked in place).
  QString DisplayTextOf(const QVariant& v) const;

  // Writing requires the dataset in edit or insert state. The value is converted to the
  // field's kind (a text that is no number raises EError on a number field); dates written
  // into text fields take the stored form 'yyyy-MM-dd HH:mm:ss'. Decimal (BCD) fields hold
  // money as Para: "1.234,56" and "1234.56" are read as the same amount, rounded to the
  // column's decimals.
  void SetValue(const QVariant& v);
  void SetAsString(const QString& s) { SetValue(s); }
  void SetAsInteger(int i) { SetValue(i); }
  void SetAsFloat(double d) { SetValue(d); }
  void SetAsBoolean(bool b) { SetValue(b ? 1 : 0); }
  void SetAsDateTime(const QDateTime& d) { SetValue(d); }
  void SetAsPara(const Para& p);
  void Clear() { SetValue(QVariant()); }

  // Design-time attributes the posting and schema-repair code reads. A column of another
  // table or an expression in a joined result is made ReadOnly when the dataset opens.
  int Tag = 0;
  int Size = 0;
  bool Required = false;
  bool ReadOnly = false;
  QString DisplayLabel;
  // The caption a person sees: the label, or the field's name where it has none.
  QString DisplayName() const { return DisplayLabel.isEmpty() ? FieldName() : DisplayLabel; }
  TFieldKind FieldKind = fkData;
  bool Visible = true;
  int Precision = 0;           // decimals: total digits (Size holds the scale)
  QString DefaultExpression;   // shown in a new row (posting layer)
  bool Persistent() const { return persistent_; }

  // OnValidate may raise to refuse the new value (the field keeps its previous one);
  // OnChange runs after a value was stored.
  std::function<void(TField&)> OnValidate;
  std::function<void(TField&)> OnChange;

  // The conversions on a given value, for code that holds values of other rows (grids).
  static QString ToText(const QVariant& v);
  static QString ToDisplayText(const QVariant& v);
  static qint64 ToLargeInt(const QVariant& v);
  static double ToFloat(const QVariant& v);
  static bool ToBoolean(const QVariant& v);
  static QDateTime ToDateTime(const QVariant& v);
  static Para ToPara(const QVariant& v);  // as AsPara
  static bool VariantIsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
  // A number's decimal text without sign noise, leading or trailing zeros ("012.50" and
  // "12.5" agree); false for a value that is no number.
  static bool CanonicalDecimal(const QVariant& v, QString* out);
  // The form field names compare in: without case, and the four Turkish i's as one letter
  // (identifiers are written both ways in code: "RezKisiId" / "REZKISIID").
  static QString NameKey(const QString& name);
  // The value converted to a field kind; strict raises EError for values that do not
  // convert, otherwise they are kept as they are.
  static QVariant Coerce(TFieldType t, const QVariant& v, bool strict);
  // Coerce to this field's kind, strict; a value it cannot take raises EError with a
  // Turkish sentence naming the value, the field's caption and what to type.
  QVariant CoerceTyped(const QVariant& v) const;

 private:
  friend class TDDSet;
  TDDSet* owner_;
  int index_;
  QString name_;
  QMetaType type_;
  TFieldType fieldType_;
  bool persistent_ = false;
  bool joinedReadOnly_ = false;  // made read-only by the dataset: another table's column
};
