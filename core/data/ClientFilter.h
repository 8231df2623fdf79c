#pragma once
// The client-side filter of a dataset: "FIELD op value" joined by AND/OR, with NOT and
// parentheses; op one of = <> < > <= >= LIKE ('*' or '%' wildcards), IS [NOT] NULL;
// "= NULL" tests NULL. Texts compare without case the Turkish way.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "core/data/Field.h"

class TClientFilter {
 public:
  ~TClientFilter();
  // The filter of a text; null for a text without a condition. Raises EError
  // ("Filtre ifadesi hatalı: ...") for a malformed text.
  static std::shared_ptr<const TClientFilter> Parse(const QString& text);

  // Binds the field names of the conditions to field indexes; indexOf raises for a name
  // that is no field.
  void Resolve(const std::function<int(const QString& name)>& indexOf) const;
  // Whether a row passes: value(i) and type(i) give the row's value of field i and its kind.
  bool Accepts(const std::function<QVariant(int field)>& value,
               const std::function<TFieldType(int field)>& type) const;

  struct Node;

 private:
  TClientFilter() = default;
  std::unique_ptr<Node> root_;
};
