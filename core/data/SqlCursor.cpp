/*
 * Every call is forwarded to the owned source, and a neutral answer is given when there is none. A
 * default-constructed, moved-from or finished cursor therefore reads as an empty result: no
 * columns, no rows, null cells.
 */
#include "core/data/SqlCursor.h"

namespace {
const std::shared_ptr<const TSqlColumns>& noColumns() {
  static const std::shared_ptr<const TSqlColumns> none = std::make_shared<TSqlColumns>();
  return none;
}
}  // namespace

TSqlCursor::TSqlCursor() = default;
TSqlCursor::TSqlCursor(std::unique_ptr<Source> source) : src_(std::move(source)) {}
TSqlCursor::TSqlCursor(TSqlCursor&& other) noexcept = default;
TSqlCursor& TSqlCursor::operator=(TSqlCursor&& other) noexcept = default;
TSqlCursor::~TSqlCursor() = default;

bool TSqlCursor::isSelect() const { return src_ && src_->isSelect(); }
int TSqlCursor::columnCount() const { return static_cast<int>(columns()->size()); }
// Both branches must yield an lvalue of the same type, since a temporary here would leave the
// caller with a dangling reference. That is why the empty list is a static.
const std::shared_ptr<const TSqlColumns>& TSqlCursor::columns() const { return src_ ? src_->columns() : noColumns(); }
bool TSqlCursor::next() { return src_ && src_->next(); }
QVariant TSqlCursor::value(int i) const { return src_ ? src_->value(i) : QVariant(); }
void TSqlCursor::valueInto(int i, QVariant& slot) const {
  if (src_) src_->valueInto(i, slot);
  else slot = QVariant();
}
bool TSqlCursor::isNull(int i) const { return !src_ || src_->isNull(i); }
bool TSqlCursor::textBytes(int i, const char** utf8, int* n) const { return src_ && src_->textBytes(i, utf8, n); }
TSqlCursor::Number TSqlCursor::numberAt(int i, qint64* n, double* d) const {
  return src_ ? src_->numberAt(i, n, d) : Number::None;
}
int TSqlCursor::numRowsAffected() const { return src_ ? src_->numRowsAffected() : 0; }
QVariant TSqlCursor::lastInsertId() const { return src_ ? src_->lastInsertId() : QVariant(); }
// Later calls fall back to the defaults, so numRowsAffected() and lastInsertId() must be read
// before this. A second call does nothing.
void TSqlCursor::finish() { src_.reset(); }
