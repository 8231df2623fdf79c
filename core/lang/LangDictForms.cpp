// The form walk of the language dictionary: TranslateForm and CollectFormWords.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/dialogs/FBekle.h"
#include "core/dm/SDMState.h"
#include "core/forms/FormOpeners.h"
#include "core/lang/DelimitedText.h"
#include "core/lang/LangDict.h"
#include "core/msg/ErrorRoute.h"
#include "core/msg/Messages.h"
#include "platform/ui/Errors.h"
#include "platform/grid/DataGrid.h"

namespace {

enum class Mode { Translate, Restore, Collect };

// Each translated text keeps its Turkish source and what was shown for it on the object, so
// a second walk starts from the source (no English text is looked up as a key) and a text
// that the program changed meanwhile counts as a new source.
QByteArray srcName(const QByteArray& slot) { return "gisemoDilKaynak_" + slot; }
QByteArray shownName(const QByteArray& slot) { return "gisemoDilGosterilen_" + slot; }

bool qtInternal(const QObject* o) {
  const QString n = o->objectName();
  return n.startsWith(QLatin1String("qt_")) || n.startsWith(QLatin1String("_q_"));
}

class Walker {
 public:
  explicit Walker(Mode mode) : mode_(mode) {}

  void root(QObject* r) {
    const QList<QObject*> all = r->findChildren<QObject*>();
    // Edit buttons of line edits are handled with their editor, not as actions.
    for (QObject* o : all)
      if (auto* le = qobject_cast<QLineEdit*>(o))
        for (QAction* a : le->actions()) handled_.insert(a);
    for (QObject* o : all)
      if (!qtInternal(o)) visit(o);
    if (r->isWidgetType()) {
      auto* w = static_cast<QWidget*>(r);
      word(w, "windowTitle", w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
    }
  }

 private:
  template <class T>
  T sourceOf(QObject* o, const QByteArray& slot, const T& current) const {
    const QVariant src = o->property(srcName(slot));
    if (src.isValid() && o->property(shownName(slot)).value<T>() == current) return src.value<T>();
    return current;
  }
  template <class T>
  void remember(QObject* o, const QByteArray& slot, const T& source, const T& shown) {
    o->setProperty(srcName(slot), QVariant::fromValue(source));
    o->setProperty(shownName(slot), QVariant::fromValue(shown));
  }
  void forget(QObject* o, const QByteArray& slot) {
    o->setProperty(srcName(slot), QVariant());
    o->setProperty(shownName(slot), QVariant());
  }

  void word(QObject* o, const QByteArray& slot, const QString& current, const std::function<void(const QString&)>& set) {
    const bool kept = o->property(srcName(slot)).isValid();
    const QString source = sourceOf(o, slot, current);
    switch (mode_) {
      case Mode::Collect:
        AddWord(source, 0, QString());
        return;
      case Mode::Restore:
        if (!kept) return;
        if (source != current) set(source);
        forget(o, slot);
        return;
      case Mode::Translate: {
        if (source.trimmed().isEmpty()) return;
        // Set translated by the form's own code (a message box's text and buttons).
        if (!kept && IsTranslation(current)) return;
        const QString t = TranslateText(source, false);
        const QString shown = t.trimmed().isEmpty() ? source : t;
        if (shown != current) set(shown);
        if (kept || shown != source) remember(o, slot, source, shown);
        return;
      }
    }
  }

  // An item list is one entry: the items in delimited form. Its translation is split at the
  // delimiter only and given back item by item; a shorter list changes the leading items.
  void list(QObject* o, const QByteArray& slot, const QStringList& current,
            const std::function<void(const QStringList&)>& set) {
    const bool kept = o->property(srcName(slot)).isValid();
    const QStringList source = sourceOf(o, slot, current);
    const QString text = DelimitedText::Join(source);
    switch (mode_) {
      case Mode::Collect:
        if (!source.isEmpty()) AddWord(text, 0, QString());
        return;
      case Mode::Restore:
        if (!kept) return;
        if (source != current) set(source);
        forget(o, slot);
        return;
      case Mode::Translate: {
        if (source.isEmpty() || text.trimmed().isEmpty()) return;
        QStringList shown = source;
        const QString t = TranslateText(text, false);
        if (!t.trimmed().isEmpty()) {
          const QStringList l = DelimitedText::Split(t, true);
          if (DelimitedText::Join(l) != text)
            for (int i = 0; i < l.size() && i < shown.size(); ++i) shown[i] = l[i];
        }
        if (shown != current) set(shown);
        if (kept || shown != source) remember(o, slot, source, shown);
        return;
      }
    }
  }

  // Edit buttons: "0:caption,1:caption" as one entry; each button takes its item back
  // without the index and colon.
  void editButtons(QLineEdit* le) {
    QList<QAction*> buttons;
    for (QAction* a : le->actions())
      if (!qtInternal(a)) buttons << a;
    if (buttons.isEmpty()) return;
    QStringList current;
    for (QAction* a : buttons) current << a->text();
    const QByteArray slot = "editButtons";
    const bool kept = le->property(srcName(slot)).isValid();
    const QStringList source = sourceOf(le, slot, current);
    QStringList parts;
    for (int i = 0; i < source.size(); ++i) parts << QString::number(i) + QLatin1Char(':') + source[i];
    const QString text = parts.join(QLatin1Char(','));
    auto set = [&](const QStringList& l) {
      for (int i = 0; i < l.size() && i < buttons.size(); ++i) buttons[i]->setText(l[i]);
    };
    switch (mode_) {
      case Mode::Collect:
        if (text != QLatin1String("0:")) AddWord(text, 0, QString());
        return;
      case Mode::Restore:
        if (!kept) return;
        if (source != current) set(source);
        forget(le, slot);
        return;
      case Mode::Translate: {
        if (text == QLatin1String("0:") || text.trimmed().isEmpty()) return;
        QStringList shown = source;
        const QString t = TranslateText(text, false);
        if (!t.trimmed().isEmpty() && t != text) {
          static const QRegularExpression index(QStringLiteral("^\\s*\\d+:"));
          const QStringList l = t.split(QLatin1Char(','));
          for (int i = 0; i < l.size() && i < shown.size(); ++i) shown[i] = QString(l[i]).remove(index);
        }
        if (shown != current) set(shown);
        if (kept || shown != source) remember(le, slot, source, shown);
        return;
      }
    }
  }

  // A translated form shows no tool tips: they are written in Turkish.
  void hint(QWidget* w) {
    const QByteArray slot = "toolTip";
    const bool kept = w->property(srcName(slot)).isValid();
    const QString source = sourceOf(w, slot, w->toolTip());
    if (mode_ == Mode::Restore && kept) {
      w->setToolTip(source);
      forget(w, slot);
    } else if (mode_ == Mode::Translate && !source.isEmpty()) {
      w->setToolTip(QString());
      remember(w, slot, source, QString());
    }
  }

  void headers(QAbstractItemView* view, QHeaderView* header) {
    QAbstractItemModel* m = view->model();
    if (!m || !header || header->isHidden()) return;
    for (int i = 0; i < m->columnCount(); ++i)
      word(view, "header" + QByteArray::number(i), m->headerData(i, Qt::Horizontal).toString(),
           [m, i](const QString& t) { m->setHeaderData(i, Qt::Horizontal, t); });
  }

  void grid(DataGrid* g) {
    QList<GridColumn> cols = g->columns();
    bool changed = false;
    for (int i = 0; i < cols.size(); ++i)
      word(g, "column" + QByteArray::number(i), cols[i].caption, [&cols, &changed, i](const QString& t) {
        cols[i].caption = t;
        changed = true;
      });
    if (changed) g->setColumns(cols);
  }

  static bool insideGrid(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (qobject_cast<const DataGrid*>(p)) return true;
    return false;
  }

  void visit(QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) {
      if (handled_.contains(a) || a->isSeparator()) return;
      word(a, "text", a->text(), [a](const QString& t) { a->setText(t); });
      return;
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return;
    hint(w);
    if (auto* l = qobject_cast<QLabel*>(w)) {
      word(l, "text", l->text(), [l](const QString& t) { l->setText(t); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // A tool button of an action shows the action's text.
      auto* tb = qobject_cast<QToolButton*>(b);
      if (tb && tb->defaultAction()) return;
      word(b, "text", b->text(), [b](const QString& t) { b->setText(t); });
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      word(g, "title", g->title(), [g](const QString& t) { g->setTitle(t); });
    } else if (auto* tw = qobject_cast<QTabWidget*>(w)) {
      // Pages: each tab is a caption of its own.
      for (int i = 0; i < tw->count(); ++i)
        word(tw, "tab" + QByteArray::number(i), tw->tabText(i), [tw, i](const QString& t) { tw->setTabText(i, t); });
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      // The bar of open forms shows the forms' own (translated) captions.
      if (qobject_cast<QTabWidget*>(bar->parentWidget()) || bar->objectName() == QLatin1String("PCForms")) return;
      QStringList tabs;
      for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
      list(bar, "tabs", tabs, [bar](const QStringList& l) {
        for (int i = 0; i < l.size() && i < bar->count(); ++i) bar->setTabText(i, l[i]);
      });
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      QStringList items;
      for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
      list(c, "items", items, [c](const QStringList& l) {
        for (int i = 0; i < l.size() && i < c->count(); ++i) c->setItemText(i, l[i]);
      });
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
      editButtons(le);
    } else if (auto* dg = qobject_cast<DataGrid*>(w)) {
      grid(dg);
    } else if (auto* dock = qobject_cast<QDockWidget*>(w)) {
      word(dock, "windowTitle", dock->windowTitle(), [dock](const QString& t) { dock->setWindowTitle(t); });
    } else if (auto* tv = qobject_cast<QTableView*>(w)) {
      if (!insideGrid(tv)) headers(tv, tv->horizontalHeader());
    } else if (auto* tree = qobject_cast<QTreeView*>(w)) {
      if (!insideGrid(tree)) headers(tree, tree->header());
    }
  }

  Mode mode_;
  QSet<QObject*> handled_;
};

}  // namespace

void TranslateForm(QObject* form) {
  if (!form) return;
  // Switched off, a form translated before shows its Turkish texts again; others stay.
  // The walk runs while the form is being shown: a dictionary that cannot be read leaves
  // the rest of the form in Turkish and goes to the error log instead of stopping the show.
  try {
    Walker(CeviriAktif ? Mode::Translate : Mode::Restore).root(form);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    HataKaydet(QStringLiteral("Dil sözlüğü: ") + QString::fromUtf8(e.what()));
  }
}

void CollectFormWords(QObject* form) {
  const QString L = ProgramDili.trimmed();
  if (L.isEmpty() || L.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
    HataGoster(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
  if (!form) return;
  BekleGoster(form->objectName() + QStringLiteral(" is translated now..."));
  // A fresh instance of a registered form class: its texts as designed, not as changed.
  const QString cls = QString::fromLatin1(form->metaObject()->className());
  std::unique_ptr<QWidget> fresh;
  if (form->isWidgetType() && FormKayitli(cls)) fresh.reset(FormYarat(cls));
  Walker(Mode::Collect).root(fresh ? static_cast<QObject*>(fresh.get()) : form);
}
