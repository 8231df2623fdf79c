/*
 * Keeps a report design in memory and finds its parts by name. The design owns its pages, and
 * bands and objects are reached through them; lookups walk the pages in order, ignore case and
 * return the first match. The returned pointers belong to the design and die with their page, as
 * on removePage, clear or assignment.
 */
#include "platform/report/Report.h"

#include <algorithm>

namespace rpt {

Report::Report() = default;
Report::~Report() = default;

// The members start out empty and the assignment below does the deep copy.
Report::Report(const Report& o) { *this = o; }

Report& Report::operator=(const Report& o) {
  // Without this test pages_.clear() would destroy the pages about to be copied.
  if (this == &o) return *this;
  name = o.name;
  description = o.description;
  author = o.author;
  doublePass = o.doublePass;
  styles = o.styles;
  variables = o.variables;
  dataSets = o.dataSets;
  queries = o.queries;
  pages_.clear();
  for (const auto& p : o.pages_) {
    auto c = std::make_unique<Page>(*p);
    // A copied page has to point to its new owner, not to the design it came from.
    c->report_ = this;
    pages_.push_back(std::move(c));
  }
  return *this;
}

Page* Report::findPage(const QString& n) const {
  for (const auto& p : pages_)
    if (p->name.compare(n, Qt::CaseInsensitive) == 0) return p.get();
  return nullptr;
}

Page* Report::addPage(const QString& n) {
  // A given name is used as it stands; only a missing one is made unique.
  auto p = std::make_unique<Page>(n.isEmpty() ? uniqueName(QStringLiteral("Page")) : n);
  p->report_ = this;
  pages_.push_back(std::move(p));
  return pages_.back().get();
}

bool Report::removePage(const QString& n) {
  auto it = std::find_if(pages_.begin(), pages_.end(),
                         [&](const auto& p) { return p->name.compare(n, Qt::CaseInsensitive) == 0; });
  if (it == pages_.end()) return false;
  pages_.erase(it);
  return true;
}

Object* Report::findObject(const QString& n) const {
  for (const auto& p : pages_)
    if (Object* o = p->findObject(n)) return o;
  return nullptr;
}

Band* Report::findBand(const QString& n) const {
  for (const auto& p : pages_)
    if (Band* b = p->findBand(n)) return b;
  return nullptr;
}

const Style* Report::findStyle(const QString& n) const {
  for (const Style& s : styles)
    if (s.name.compare(n, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

Variable* Report::findVariable(const QString& n) {
  for (Variable& v : variables)
    if (v.name.compare(n, Qt::CaseInsensitive) == 0) return &v;
  return nullptr;
}

const Variable* Report::findVariable(const QString& n) const {
  return const_cast<Report*>(this)->findVariable(n);
}

void Report::setVariable(const QString& n, const QString& value) {
  // An existing variable keeps its name as first spelled and changes its value alone.
  if (Variable* v = findVariable(n)) v->value = value;
  else variables.push_back({n, value});
}

bool Report::nameFree(const QString& n) const {
  return !findPage(n) && !findBand(n) && !findObject(n);
}

QString Report::uniqueName(const QString& prefix) const {
  for (int i = 1;; ++i) {
    // Counting starts at 1 on each call, so gaps are filled: with Memo1 and Memo3 taken the result
    // is Memo2.
    const QString n = prefix + QString::number(i);
    if (nameFree(n)) return n;
  }
}

void Report::clear() {
  name.clear();
  description.clear();
  author.clear();
  doublePass = false;
  styles.clear();
  variables.clear();
  dataSets.clear();
  queries.clear();
  pages_.clear();
}

void Report::makeEmpty() {
  clear();
  addPage(QStringLiteral("Page1"));
}

}  // namespace rpt
