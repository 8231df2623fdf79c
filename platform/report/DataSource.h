#pragma once
// What the engine reads data through: fields by name, a cursor that moves first/next
// until eof, and the row count. The cursor works as the program's datasets do: next() on
// the last row sets eof and leaves the row current. Hosts adapt their datasets to this.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace rpt {

class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual QStringList fieldNames() const = 0;
  // Case-insensitive; -1 when the source has no such field.
  virtual int fieldIndex(const QString& name) const;
  virtual QVariant value(int field) const = 0;
  QVariant value(const QString& name) const;
  virtual void first() = 0;
  virtual void next() = 0;
  virtual bool eof() const = 0;
  // -1 when unknown.
  virtual int count() const = 0;
  // Changes whenever the fields change (a re-opened query), so cached positions are renewed.
  virtual quint64 generation() const { return 0; }
};

// Rows held in memory (queries of the host, tests, benchmarks).
class MemoryDataSource : public DataSource {
 public:
  MemoryDataSource() = default;
  explicit MemoryDataSource(QStringList fields) : fields_(std::move(fields)) {}
  void setFields(const QStringList& f) { fields_ = f; }
  void addRow(QVariantList row) { rows_.push_back(std::move(row)); }
  void clearRows() { rows_.clear(); }

  QStringList fieldNames() const override { return fields_; }
  QVariant value(int field) const override;
  void first() override {
    pos_ = 0;
    eof_ = rows_.empty();
  }
  void next() override;
  bool eof() const override { return eof_; }
  int count() const override { return static_cast<int>(rows_.size()); }

 private:
  QStringList fields_;
  std::vector<QVariantList> rows_;
  size_t pos_ = 0;
  bool eof_ = true;
};

}  // namespace rpt
