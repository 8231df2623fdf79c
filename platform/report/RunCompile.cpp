// Compilation of a design for one preparation, and the values its expressions see.
#include "platform/os/Clock.h"
#include "platform/report/detail/Formats.h"
#include "platform/report/detail/Run.h"

namespace rpt {


// Compiles a design once, lays it out in one or two passes, and answers the names, fields and
// totals its expressions ask for. compile() opens queries first, turns text objects and bands into
// run-time records, then gives every aggregate found in texts and highlights a slot in
// accumulators_. During layout, field(), ident(), call() and aggregate() are the lookups behind
// expression evaluation, while accumulate() and resetScoped() move the totals. Data bands, groups
// and sources are linked by raw pointers into lists the Run owns or sources the engine holds.
// Compilation appends to those lists and resetState() does not empty them, so a Run is compiled
// once.
Run::Run(Engine& e, const Report& r, PreparedReport* out) : engine_(e), report_(r), out_(out) {}
Run::~Run() = default;

// Turns a parser failure into an EvalError naming the place in at, so callers can use the result
// without a null test. Compile-time and run-time expressions share this path.
std::shared_ptr<Expression> Run::parseOrFail(const QString& text, const QString& at) {
  QString err;
  auto e = Expression::parse(text, &err);
  if (!e) throw EvalError(QStringLiteral("%1: '%2' ifadesi hatalı: %3").arg(at, text, err));
  return e;
}

// Gives nullptr for an object that compileText() has not seen, such as one that is not a text.
Run::CompiledText* Run::compiled(const Object* o) {
  auto it = textOf_.find(o);
  return it == textOf_.end() ? nullptr : it->second;
}

// Settles once what would otherwise be worked out on every print: the effective look, and whether
// the content is a field, a template or a plain literal.
void Run::compileText(const Text* t) {
  auto ct = std::make_unique<CompiledText>();
  ct->obj = t;
  ct->font = t->font;
  ct->fill = t->fill;
  ct->frame = t->frame;
  // A named style wins over the object's own look, but just for the parts it sets. A name the
  // report doesn't know leaves the object's own font, fill and frame.
  if (!t->style.isEmpty()) {
    if (const Style* s = report_.findStyle(t->style)) {
      if (s->setFont) ct->font = s->font;
      if (s->setFill) ct->fill = s->fill;
      if (s->setFrame) ct->frame = s->frame;
    }
  }
  // A bound field takes precedence over the text, which is then not parsed. The node is built by
  // hand so that textOf() can call field() directly.
  if (!t->dataField.isEmpty()) {
    ct->fieldNode = std::make_unique<Node>();
    ct->fieldNode->kind = NodeKind::Field;
    ct->fieldNode->name = t->dataSet;
    ct->fieldNode->field = t->dataField;
  } else if (t->allowExpressions) {
    QString err;
    if (!parseTextTemplate(t->text, &ct->parts, &err))
      throw EvalError(QStringLiteral("%1: %2").arg(t->name, err));
  } else {
    TextPart p;
    p.literal = t->text;
    ct->parts.push_back(std::move(p));
  }
  // A blank condition keeps its place as nullptr, so index i here still matches t->highlights[i].
  for (const Highlight& h : t->highlights)
    ct->highlights.push_back(h.condition.trimmed().isEmpty() ? nullptr : parseOrFail(h.condition, t->name));
  for (const TextPart& p : ct->parts)
    if (p.expr && (p.expr->refersTo(QStringLiteral("TotalPages#")) || p.expr->refersTo(QStringLiteral("TotalPages"))))
      needsTotalPages_ = true;
  // The raw pointer is taken before the move; moving the unique_ptr hands over ownership but
  // leaves the object where it is.
  textOf_[t] = ct.get();
  texts_.push_back(std::move(ct));
}

// A data band answers for itself; another band answers with the parent compilePage() recorded.
// Null means no data stands behind it, as for a hidden band or a header on a page without data.
const Band* Run::dataBandOf(const Band* b) const {
  if (!b) return nullptr;
  if (isDataBand(b->kind())) return b;
  auto it = parentData_.find(b);
  return it == parentData_.end() ? nullptr : it->second;
}

// Works in three sweeps because each needs the one before: data bands are registered, then other
// bands attach to them, then group footers look for groups that already exist.
void Run::compilePage(const Page& p) {
  PageLayout pl;
  pl.page = &p;
  // Collected up front so that a header standing above the first master can still be attached to
  // it.
  std::vector<Band*> masters;
  for (Band* b : p.bandsOfKind(BandKind::MasterData))
    if (b->visible) masters.push_back(b);
  // Hidden data bands are not registered, so naming one as a parent fails just like naming a band
  // that isn't there.
  auto dataBandNamed = [&](const QString& name, const Band* who) -> DataBand* {
    Band* b = p.findBand(name);
    if (!b || !isDataBand(b->kind()) || !dataBandOf_.count(b))
      throw EvalError(QStringLiteral("%1: '%2' bu sayfada bir veri bandı değil").arg(who->name, name));
    return dataBandOf_.at(b);
  };
  // Data bands first, so the others can name them.
  for (const auto& bp : p.bands()) {
    const Band* b = bp.get();
    if (!isDataBand(b->kind()) || !b->visible) continue;
    auto db = std::make_unique<DataBand>();
    db->band = b;
    // Without a data set the source stays null and the band's rowCount serves as its record count.
    // A query of the report is preferred to an engine source of the same name.
    if (!b->dataSet.isEmpty()) {
      const QString up = b->dataSet.toUpper();
      db->source = querySources_.value(up, engine_.d->sources.value(up));
      if (!db->source)
        throw EvalError(QStringLiteral("%1: '%2' veri kaynağı rapora bağlanmamış").arg(b->name, b->dataSet));
    }
    dataBandOf_[b] = db.get();
    dataBands_.push_back(std::move(db));
  }
  const Band* lastMaster = nullptr;
  for (const auto& bp : p.bands()) {
    const Band* b = bp.get();
    if (!b->visible) continue;
    if (b->kind() == BandKind::MasterData) {
      lastMaster = b;
      pl.masters.push_back(dataBandOf_.at(b));
      continue;
    }
    const bool belongs = b->kind() == BandKind::Header || b->kind() == BandKind::Footer ||
                         b->kind() == BandKind::GroupHeader || b->kind() == BandKind::GroupFooter ||
                         b->kind() == BandKind::DetailData;
    if (!belongs) continue;
    DataBand* parent = nullptr;
    // An explicit parent comes first. An unnamed detail joins the nearest master above it: in the
    // order M1, M2, D1, the detail goes to M2. A header or group in that same place goes to M1,
    // the first visible master.
    if (!b->parentBand.isEmpty()) parent = dataBandNamed(b->parentBand, b);
    else if (b->kind() == BandKind::DetailData && lastMaster) parent = dataBandOf_.at(lastMaster);
    else if (!masters.empty()) parent = dataBandOf_.at(masters.front());
    if (!parent) {
      // A detail on a page without any visible master is laid out as a master itself, so its rows
      // still print.
      if (b->kind() == BandKind::DetailData) pl.masters.push_back(dataBandOf_.at(b));
      continue;  // a header or footer without data prints nothing
    }
    parentData_[b] = parent->band;
    switch (b->kind()) {
      case BandKind::Header: parent->headers.push_back(b); break;
      case BandKind::Footer: parent->footers.push_back(b); break;
      case BandKind::GroupHeader: {
        Group g;
        g.header = b;
        g.condition = parseOrFail(b->condition.trimmed().isEmpty() ? QStringLiteral("''") : b->condition,
                                  b->name + QStringLiteral(" koşulu"));
        // Groups are kept in page order, outermost first; the footer matching below walks them
        // backwards and relies on this.
        parent->groups.push_back(g);
        break;
      }
      case BandKind::DetailData: parent->details.push_back(dataBandOf_.at(b)); break;
      default: break;
    }
  }
  // Group footers: by their header, otherwise innermost group first.
  for (const auto& bp : p.bands()) {
    const Band* b = bp.get();
    if (b->kind() != BandKind::GroupFooter || !b->visible) continue;
    auto it = parentData_.find(b);
    if (it == parentData_.end()) continue;
    DataBand* db = dataBandOf_.at(it->second);
    Group* target = nullptr;
    if (!b->groupHeader.isEmpty()) {
      for (Group& g : db->groups)
        if (g.header->name.compare(b->groupHeader, Qt::CaseInsensitive) == 0) target = &g;
      if (!target) throw EvalError(QStringLiteral("%1: grup başlığı '%2' yok").arg(b->name, b->groupHeader));
    } else {
      // With groups G1, G2 and unnamed footers F1, F2 in page order, F1 closes G2 and F2 closes
      // G1. A footer left over when every group has one is dropped without an error.
      for (auto g = db->groups.rbegin(); g != db->groups.rend(); ++g)
        if (!g->footer) {
          target = &*g;
          break;
        }
    }
    if (target) target->footer = b;
  }
  pages_.push_back(pl);
}

// The order matters: bands look up query sources, so queries open first, and aggregates look up
// parent data bands, so they are bound after all pages are compiled.
void Run::compile() {
  openQueries();
  for (const auto& p : report_.pages()) {
    for (const auto& b : p->bands())
      for (const auto& o : b->objects())
        if (o->kind() == Object::Kind::Text) compileText(static_cast<const Text*>(o.get()));
    for (const auto& o : p->objects())
      if (o->kind() == Object::Kind::Text) compileText(static_cast<const Text*>(o.get()));
    compilePage(*p);
  }
  bindAggregates();
}

// Ties each aggregate to two bands: scope, where its text stands, decides when it is reset, and
// target, the data band, decides which rows it counts.
void Run::bindAggregates() {
  for (const auto& ct : texts_) {
    const Band* scope = ct->obj->band();
    auto bind = [&](const Expression& e) {
      for (const Node* n : e.aggregates()) {
        Accumulator a;
        a.node = n;
        a.scope = scope;
        const Page* page = scope ? scope->page() : nullptr;
        // A named band is looked for on the text's own page, or in the whole report when the text
        // stands on no band.
        if (!n->field.isEmpty()) {
          const Band* t = page ? page->findBand(n->field) : report_.findBand(n->field);
          if (!t || !isDataBand(t->kind()))
            throw EvalError(QStringLiteral("%1: '%2' bir veri bandı değil").arg(ct->obj->name, n->field));
          a.target = t;
        } else {
          // Without a name, a total in a group footer follows that footer's data band. Text with
          // no data behind it, such as a page footer, falls back to the first data band compiled
          // in the report.
          a.target = dataBandOf(scope);
          if (!a.target && !dataBands_.empty()) a.target = dataBands_.front()->band;
          if (!a.target) throw EvalError(QStringLiteral("%1: toplanacak veri bandı yok").arg(ct->obj->name));
        }
        // The node keeps an index, not a pointer, because accumulators_ may move its elements as
        // it grows.
        n->slot = static_cast<int>(accumulators_.size());
        accumulators_.push_back(a);
      }
    };
    for (const TextPart& p : ct->parts)
      if (p.expr) bind(*p.expr);
    for (const auto& h : ct->highlights)
      if (h) bind(*h);
  }
}

// Queries open in design order and each is registered at once, so a parameter may read a field of
// a query opened before it, but not of a later one.
void Run::openQueries() {
  for (const Query& q : report_.queries) {
    if (!engine_.openQuery)
      throw EvalError(QStringLiteral("%1: bu raporda sorgu çalıştırılamıyor").arg(q.name));
    QVariantMap params;
    for (const QueryParam& p : q.params) {
      auto e = parseOrFail(p.value, q.name + QLatin1Char('.') + p.name);
      object_ = nullptr;
      params.insert(p.name, toPlainVariant(rpt::evaluate(e->root(), *this)));
    }
    QString err;
    std::unique_ptr<DataSource> ds = engine_.openQuery(q, params, &err);
    if (!ds) throw EvalError(QStringLiteral("%1: %2").arg(q.name, err.isEmpty() ? QStringLiteral("sorgu açılamadı") : err));
    // queries_ owns the source and querySources_ borrows it. The key is upper-cased because
    // lookups upper-case the name they are given.
    querySources_.insert(q.name.toUpper(), ds.get());
    queries_.push_back(std::move(ds));
  }
}

// Puts counters, totals and group values back to the start so that the second pass lays out from
// the same state as the first. totalPages_ is left alone on purpose of carrying the first pass's
// count over.
void Run::resetState() {
  for (Accumulator& a : accumulators_) a.reset();
  for (auto& db : dataBands_) {
    db->line = 0;
    for (Group& g : db->groups) g.value = QVariant();
  }
  for (auto& ct : texts_) {
    ct->last.clear();
    ct->fontIndex = -1;
  }
  overlay_.clear();
  active_.clear();
  pageNo_ = 0;
  firstPageOfReport_ = true;
}

// Evaluation errors anywhere in compile or layout end here: the output is emptied, so the caller
// doesn't get half a report, and false is returned. Other exceptions pass through.
bool Run::execute(QString* error) {
  try {
    compile();
    // The total is unknown until the last page is laid out. If pass 1 makes 7 pages, totalPages_
    // becomes 7 and pass 2 prints that; pass 1's pages are thrown away by out_->clear().
    const int passes = (needsTotalPages_ || report_.doublePass) ? 2 : 1;
    for (pass_ = 1; pass_ <= passes; ++pass_) {
      counting_ = pass_ < passes;
      out_->clear();
      out_->title = report_.name;
      resetState();
      for (PageLayout& pl : pages_) layoutPage(pl);
      if (current_) endPage(true);
      current_ = nullptr;
      totalPages_ = out_->pageCount();
    }
  } catch (const EvalError& e) {
    out_->clear();
    if (error) *error = e.message();
    return false;
  }
  return true;
}

// Evaluates without compiling the design, so report queries are not opened by it. On failure
// *value is untouched, since the assignment comes after the evaluation.
bool Run::evaluateOnce(const QString& expression, QVariant* value, QString* error) {
  try {
    auto e = parseOrFail(expression, QStringLiteral("İfade"));
    *value = rpt::evaluate(e->root(), *this);
  } catch (const EvalError& e) {
    if (error) *error = e.message();
    return false;
  }
  return true;
}

// ------------------------------------------------------------------ values

QVariant Run::field(const Node& n) {
  // The node remembers its source and column, so rows after the first skip the name lookup. A
  // changed generation() means the column index may no longer hold and it is resolved again.
  DataSource* src = static_cast<DataSource*>(const_cast<void*>(n.cacheOwner));
  if (!src || n.cacheGeneration != src->generation()) {
    const QString up = n.name.toUpper();
    src = querySources_.value(up, engine_.d->sources.value(up));
    if (!src) {
      // A band's data: <MasterData1.RecordCount>.
      if (const Band* b = report_.findBand(n.name); b && isDataBand(b->kind()) &&
                                                    n.field.compare(QLatin1String("RecordCount"), Qt::CaseInsensitive) == 0) {
        DataBand* db = dataBandOf_.count(b) ? dataBandOf_.at(b) : nullptr;
        return db && db->source ? db->source->count() : 0;
      }
      throw EvalError(QStringLiteral("'%1' veri kaynağı rapora bağlanmamış").arg(n.name));
    }
    n.cacheIndex = src->fieldIndex(n.field);
    n.cacheOwner = src;
    n.cacheGeneration = src->generation();
  }
  // RecordCount is tried after the real columns, so a column with that name wins over the count.
  if (n.cacheIndex < 0) {
    if (n.field.compare(QLatin1String("RecordCount"), Qt::CaseInsensitive) == 0) return src->count();
    throw EvalError(QStringLiteral("%1.\"%2\" alanı bulunamadı").arg(n.name, n.field));
  }
  // Overlay values, when present for this source, stand in for its current row. A column beyond
  // their end is read from the source itself.
  if (!overlay_.empty()) {
    auto it = overlay_.find(src);
    if (it != overlay_.end() && n.cacheIndex < static_cast<int>(it->second.size())) return it->second[n.cacheIndex];
  }
  return src->value(n.cacheIndex);
}

// Expects an upper-case name. Engine variables hide the report's own, and onGetValue is asked
// last; found tells a variable whose value is null from one that doesn't exist.
QVariant Run::variableValue(const QString& up, bool* found) {
  *found = true;
  auto hv = engine_.d->variables.constFind(up);
  if (hv != engine_.d->variables.constEnd()) return *hv;
  if (const Variable* v = report_.findVariable(up)) {
    // Names under evaluation form a stack. With A defined as B+1 and B as A, asking for A pushes
    // A, then B, and the second request for A stops here instead of recursing without end.
    if (evaluatingVariables_.contains(up)) throw EvalError(QStringLiteral("'%1' değişkeni kendine dayanıyor").arg(v->name));
    auto& e = variableExprs_[up];
    if (!e) e = parseOrFail(v->value.trimmed().isEmpty() ? QStringLiteral("''") : v->value, v->name);
    evaluatingVariables_ << up;
    QVariant r;
    try {
      r = rpt::evaluate(e->root(), *this);
    } catch (...) {
      // The name must come off on failure too, or a later evaluation would take it for a circular
      // reference.
      evaluatingVariables_.removeLast();
      throw;
    }
    evaluatingVariables_.removeLast();
    return r;
  }
  QVariant r;
  if (engine_.onGetValue && engine_.onGetValue(up, &r)) return r;
  *found = false;
  return {};
}

// Resolves in a fixed order: built-in page, line and date words, variables, a band's record count,
// then functions. A variable called DATE is therefore out of reach.
QVariant Run::ident(const Node& n) {
  // Asked on every row: the upper-case name is made once per node.
  if (n.upperName.isNull()) n.upperName = n.name.toUpper();
  const QString& up = n.upperName;
  if (up == QLatin1String("PAGE#") || up == QLatin1String("PAGE")) return pageNo_;
  if (up == QLatin1String("TOTALPAGES#") || up == QLatin1String("TOTALPAGES")) return totalPages_;
  if (up == QLatin1String("LINE#") || up == QLatin1String("LINE")) {
    // The line belongs to the data behind the band being printed; failing that, to the last active
    // data band. With neither it is 0.
    const Band* db = dataBandOf(printing_);
    if (!db && !active_.empty()) db = active_.back()->band;
    auto it = db ? dataBandOf_.find(db) : dataBandOf_.end();
    return it == dataBandOf_.end() ? 0 : it->second->line;
  }
  if (up == QLatin1String("DATE")) return Clock::today();
  if (up == QLatin1String("TIME")) return Clock::now().time();
  if (up == QLatin1String("NOW")) return Clock::now();
  bool found = false;
  QVariant v = variableValue(up, &found);
  if (found) return v;
  // Handles names like MasterData1.Dataset.RecordCount, which reach this point as one dotted
  // identifier.
  const QStringList parts = n.name.split(QLatin1Char('.'));
  if (parts.size() == 3 && parts[1].compare(QLatin1String("Dataset"), Qt::CaseInsensitive) == 0 &&
      parts[2].compare(QLatin1String("RecordCount"), Qt::CaseInsensitive) == 0) {
    if (const Band* b = report_.findBand(parts[0]); b && dataBandOf_.count(b)) {
      DataBand* db = dataBandOf_.at(b);
      return db->source ? db->source->count() : db->band->rowCount;
    }
  }
  // A function without arguments may be called without parentheses.
  if (!n.name.contains(QLatin1Char('.'))) {
    QVariant r;
    if (callBuiltin(up, {}, engine_.settings, &r)) return r;
    for (const HostFunction& f : engine_.functions())
      if (f.name.compare(n.name, Qt::CaseInsensitive) == 0) return f.fn({});
  }
  throw EvalError(QStringLiteral("bilinmeyen değişken '%1'").arg(n.name));
}

// Host functions get plain variants, the same conversion query parameters go through, and are
// matched without regard to case.
QVariant Run::call(const Node& n, const QVariantList& args) {
  for (const HostFunction& f : engine_.functions())
    if (f.name.compare(n.name, Qt::CaseInsensitive) == 0) {
      QVariantList plain;
      plain.reserve(args.size());
      for (const QVariant& a : args) plain << toPlainVariant(a);
      return f.fn(plain);
    }
  throw EvalError(QStringLiteral("bilinmeyen işlev '%1'").arg(n.name));
}

// Reads the running state without changing it. Function names are compared in upper case, and a
// slot outside the list gives 0.
QVariant Run::aggregate(const Node& n) {
  if (n.slot < 0 || n.slot >= static_cast<int>(accumulators_.size())) return 0;
  const Accumulator& a = accumulators_[n.slot];
  const QString f = n.name;
  if (f == QLatin1String("COUNT")) return a.count;
  if (f == QLatin1String("MIN")) return a.min;
  if (f == QLatin1String("MAX")) return a.max;
  if (f == QLatin1String("SUM")) return a.inexact ? QVariant(a.dsum) : fromDecimal(a.sum);
  if (f == QLatin1String("AVG")) {
    if (a.count == 0) return fromDecimal(Para());
    if (a.inexact) return a.dsum / a.count;
    // An exact quotient stays decimal, as 10 / 4 = 2.5; one that can't be exact, as 10 / 3, is
    // given as a double.
    if (auto r = Para::exactQuotient(a.sum, Para::fromUnits(a.count))) return fromDecimal(*r);
    return a.sum.toDouble() / a.count;
  }
  return {};
}

// Adds the current row of target to each total that follows it, so it must run while the source
// still stands on that row.
void Run::accumulate(const Band* target) {
  const Band* saved = printing_;
  // Arguments are evaluated as if target were printing, so LINE# inside a total means that band's
  // line.
  printing_ = target;
  for (Accumulator& a : accumulators_) {
    if (a.target != target) continue;
    // Counted before the argument is looked at, so COUNT works without one and a row with a null
    // argument still counts.
    ++a.count;
    if (a.node->args.empty()) continue;
    QVariant v = rpt::evaluate(*a.node->args[0], *this);
    if (isNull(v)) continue;
    // A number that comes as text counts as the number it holds.
    if (isText(v))
      if (auto d = numberOfText(v.toString())) v = *d;
    const QString& fn = a.node->name;
    if (fn == QLatin1String("MIN")) {
      if (!a.min.isValid() || compare(v, a.min) < 0) a.min = v;
    } else if (fn == QLatin1String("MAX")) {
      if (!a.max.isValid() || compare(v, a.max) > 0) a.max = v;
    } else if (fn == QLatin1String("SUM") || fn == QLatin1String("AVG")) {
      if (!isNumber(v)) throw EvalError(QStringLiteral("'%1' toplanamaz: sayı değil").arg(v.toString()));
      // Exact while every value and the sum are Paras; a double from then on.
      const auto d = toDecimal(v);
      if (!a.inexact) {
        if (const auto s = d ? Para::checkedSum(a.sum, *d) : std::nullopt) {
          a.sum = *s;
          continue;
        }
        a.inexact = true;
        // The exact sum so far is carried into the double, and the current value is added below.
        // After 10 and 5, dsum starts at 15. The total stays a double until it is reset.
        a.dsum = a.sum.toDouble();
      }
      a.dsum += toDouble(v);
    }
  }
  printing_ = saved;
}

// Goes by where the text stands, not by which rows it adds up. Running totals are skipped here and
// start again just in resetState().
void Run::resetScoped(const Band* scope) {
  for (Accumulator& a : accumulators_)
    if (a.scope == scope && !a.node->runningTotal) a.reset();
}

QString Run::textOf(CompiledText& ct) {
  const Text* t = ct.obj;
  auto formatted = [&](const QVariant& v, const TextPart* part) -> QString {
    // Tested for each value before any format, so a zero vanishes while the literal text around it
    // stays.
    if (t->hideZeros && isNumber(v) && toDouble(v) == 0) return {};
    // A format written in the template part beats the object's own; without either, toText()
    // decides.
    if (part && !part->formatKind.isNull()) {
      DisplayFormat f;
      f.kind = part->formatKind == QLatin1Char('n')   ? DisplayFormat::Numeric
               : part->formatKind == QLatin1Char('d') ? DisplayFormat::DateTime
                                                      : DisplayFormat::Boolean;
      f.format = part->format;
      return applyDisplayFormat(f, v, engine_.settings);
    }
    return t->format.isSet() ? applyDisplayFormat(t->format, v, engine_.settings) : toText(v, engine_.settings);
  };
  if (ct.fieldNode) return formatted(field(*ct.fieldNode), nullptr);
  if (ct.parts.size() == 1 && !ct.parts[0].expr) return ct.parts[0].literal;
  QString s;
  // Each part is its literal followed by its expression: "Sum: " with value 5, then " kg" with
  // none, gives "Sum: 5 kg".
  for (const TextPart& p : ct.parts) {
    s += p.literal;
    if (p.expr) s += formatted(rpt::evaluate(p.expr->root(), *this), &p);
  }
  return s;
}

}  // namespace rpt
