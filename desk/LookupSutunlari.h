#pragma once
// A table model with lookup columns appended: each shows the text a key column's value
// finds in another dataset (a card type's name for KARTTURID) and, when edited, writes the
// chosen key back into the key column. A key that finds nothing shows empty.
#include <QIdentityProxyModel>
#include <QList>
#include <QPair>

class TDDSet;

class TLookupSutunlari : public QIdentityProxyModel {
  Q_OBJECT
 public:
  struct Sutun {
    QString fieldName;    // "LKARTTURU"
    QString keyField;     // column of the source model holding the key ("KARTTURID")
    TDDSet* lookup;       // dataset of the choices
    QString lookupKey;    // "ID"
    QString resultField;  // "KARTTURU"
  };
  explicit TLookupSutunlari(QObject* parent = nullptr);
  void addColumn(const Sutun& s);
  // The choices of a lookup column: key and text, in the lookup dataset's order.
  QList<QPair<QVariant, QString>> items(const QString& fieldName) const;

  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;

 private:
  int sourceColumns() const;
  int keyColumn(const Sutun& s) const;
  const Sutun* extra(int column) const;
  QList<Sutun> cols_;
};
