/*
 * A dialog for editing a report design on a working copy. The tree, the canvas and the property
 * form show one shared selection, band_ and object_, on the page at pageIndex_; edits go straight
 * into work_ and are flagged through setModified. The preview renders work_ through the previewer
 * callback, and only a successful store copies work_ back to the caller's design. The selection
 * consists of raw pointers into work_, so whatever removes a band or object must clear them and
 * rebuild the form.
 */
#include "platform/report/ReportDesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/report/detail/DesignCanvas.h"
#include "platform/report/Exports.h"
#include "platform/report/Line.h"
#include "platform/report/PreparedReport.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace rpt {

namespace {

// The MIME type under which a dragged field travels; the receiving side has to ask for the same
// string.
const char* kFieldMime = "application/x-gisemo-report-field";

// The field list hands "Source.Field" to the canvas when dragged.
class FieldTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    // Top-level items are data sources, not fields. Without data the view starts no drag, so a
    // source cannot be dragged.
    if (items.isEmpty() || !items.first()->parent()) return nullptr;
    auto* m = new QMimeData;
    m->setData(QLatin1String(kFieldMime),
               (items.first()->parent()->text(0) + QLatin1Char('.') + items.first()->text(0)).toUtf8());
    return m;
  }
};

// The order here is the order of the entries in the band menu, and a kind left out cannot be added
// from it.
constexpr BandKind kKinds[] = {BandKind::ReportTitle, BandKind::PageHeader, BandKind::Header,
                               BandKind::GroupHeader, BandKind::MasterData, BandKind::DetailData,
                               BandKind::GroupFooter, BandKind::Footer,     BandKind::ReportSummary,
                               BandKind::PageFooter};

QString kindCaption(BandKind k) {
  switch (k) {
    case BandKind::ReportTitle: return QStringLiteral("Rapor Başlığı");
    case BandKind::PageHeader: return QStringLiteral("Sayfa Başlığı");
    case BandKind::Header: return QStringLiteral("Sütun Başlığı");
    case BandKind::GroupHeader: return QStringLiteral("Grup Başlığı");
    case BandKind::MasterData: return QStringLiteral("Ana Veri");
    case BandKind::DetailData: return QStringLiteral("Detay Veri");
    case BandKind::GroupFooter: return QStringLiteral("Grup Altlığı");
    case BandKind::Footer: return QStringLiteral("Veri Altlığı");
    case BandKind::ReportSummary: return QStringLiteral("Rapor Özeti");
    case BandKind::PageFooter: return QStringLiteral("Sayfa Altlığı");
  }
  // Reached for a value without a case above, which then has an empty caption.
  return {};
}

QToolButton* button(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

}  // namespace

// The design is copied into work_, so the caller's object stays as it was until a store succeeds.
// It must not be null and has to outlive the dialog, since store writes to it. build comes before
// rebuildTree and currentPageChanged because these use the widgets it creates.
ReportDesigner::ReportDesigner(Report* design, QWidget* parent) : QDialog(parent), design_(design), work_(*design) {
  setObjectName(QStringLiteral("TRptDesigner"));
  setWindowTitle(QStringLiteral("Rapor Tasarımı - ") + (design->name.isEmpty() ? QStringLiteral("Yeni") : design->name));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(1200, 800);
  // The canvas and the form need a page to work on, so a design without one gets an empty page.
  if (work_.pages().empty()) work_.addPage(QStringLiteral("Page1"));
  build();
  rebuildTree();
  currentPageChanged();
}

ReportDesigner::~ReportDesigner() = default;

Page* ReportDesigner::currentPage() const { return work_.page(pageIndex_); }

void ReportDesigner::build() {
  auto* bar = new QHBoxLayout;
  // Puts a button on the bar and runs its action inside Guarded. The action is moved into the
  // connection, because it has to live on after build returns.
  auto add = [&](QToolButton* b, std::function<void()> fn) {
    bar->addWidget(b);
    connect(b, &QToolButton::clicked, this, [fn = std::move(fn)] { Guarded(fn); });
    return b;
  };
  QToolButton* bands = button(this, QStringLiteral("btnBantEkle"), QStringLiteral("&Bant Ekle"));
  auto* menu = new QMenu(bands);
  for (BandKind k : kKinds) {
    QAction* a = menu->addAction(kindCaption(k));
    a->setObjectName(QStringLiteral("act_") + bandKindName(k));
    connect(a, &QAction::triggered, this, [this, k] { Guarded([&] { addBand(k); }); });
  }
  bands->setMenu(menu);
  bands->setPopupMode(QToolButton::InstantPopup);
  bar->addWidget(bands);
  add(button(this, QStringLiteral("btnMetinEkle"), QStringLiteral("&Metin Ekle")), [this] {
    // Without a selected band there is nowhere to put a text, and the click does nothing.
    if (band_) addText(band_, 0, 0, QStringLiteral("Metin"));
  });
  add(button(this, QStringLiteral("btnCizgiEkle"), QStringLiteral("Çi&zgi Ekle")), [this] {
    if (band_) addLine(band_);
  });
  add(button(this, QStringLiteral("btnSil"), QStringLiteral("S&il")), [this] { deleteSelected(); });
  bar->addSpacing(12);
  add(button(this, QStringLiteral("btnOnizle"), QStringLiteral("Ö&nizle")), [this] {
    QString err;
    // The direct call is for a click while the preview tab is already open: setCurrentIndex then
    // changes nothing and currentChanged does not fire.
    refreshPreview(&err);
    tabs_->setCurrentIndex(1);
  });
  add(button(this, QStringLiteral("btnKaydet"), QStringLiteral("&Kaydet")), [this] { saveClicked(false); });
  btnFarkliKaydet_ = button(this, QStringLiteral("btnFarkliKaydet"), QString::fromUtf8("&Farklı Kaydet"));
  add(btnFarkliKaydet_, [this] { saveClicked(true); });
  // Stays hidden until allowSaveAs receives a function.
  btnFarkliKaydet_->hide();
  bar->addStretch(1);
  add(button(this, QStringLiteral("btnKapat"), QStringLiteral("Ka&pat")), [this] { reject(); });

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("tvBantlar"));
  tree_->setHeaderLabel(QStringLiteral("Rapor"));
  // Follows a click in the tree. The items carry names, not pointers: the band name in UserRole,
  // the object name in UserRole + 1 and the page number in UserRole + 2. The page is switched
  // first because the band is then looked up on the current page.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
    if (!it) return;
    const int page = it->data(0, Qt::UserRole + 2).toInt();
    if (page != pageIndex_) {
      pageIndex_ = page;
      canvas_->setPage(currentPage());
    }
    Band* b = currentPage() ? currentPage()->findBand(it->data(0, Qt::UserRole).toString()) : nullptr;
    Object* o = b ? b->findObject(it->data(0, Qt::UserRole + 1).toString()) : nullptr;
    // Nothing is redrawn or rebuilt if the selection is the same as before.
    if (b != band_ || o != object_) {
      band_ = b;
      object_ = o;
      canvas_->select(b, o);
      showProperties();
    }
  });

  fields_ = new FieldTree(this);
  fields_->setObjectName(QStringLiteral("tvAlanlar"));
  fields_->setHeaderLabel(QStringLiteral("Veri Alanları"));
  fields_->setDragEnabled(true);
  fields_->setDragDropMode(QAbstractItemView::DragOnly);
  connect(fields_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
    // A double click counts only on a field, which has a source as its parent, and only while a
    // band is selected to receive it.
    if (!it->parent() || !band_) return;
    Guarded([&] { addField(band_, 0, 0, it->parent()->text(0) + QLatin1Char('.') + it->text(0)); });
  });
  functions_ = new QTreeWidget(this);
  functions_->setObjectName(QStringLiteral("tvFonksiyonlar"));
  functions_->setHeaderLabel(QStringLiteral("Fonksiyonlar"));
  functions_->setRootIsDecorated(false);

  canvas_ = new DesignCanvas(this);
  // The selection starts in the canvas here, so the canvas is not told about it again; the members
  // and the form follow.
  canvas_->onSelect = [this](Band* b, Object* o) {
    band_ = b;
    object_ = o;
    showProperties();
  };
  // A change made in the canvas, unlike one typed into the form, rebuilds the form, so that its
  // numbers match the object again.
  canvas_->onChanged = [this] {
    setModified();
    showProperties();
  };
  canvas_->onDropField = [this](Band* b, double x, double y, const QString& f) { Guarded([&] { addField(b, x, y, f); }); };
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(canvas_);
  // The scroll area must not resize the canvas to its own view; the canvas sets its size itself,
  // see setModified.
  scroll->setWidgetResizable(false);

  printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  // With PDF as output format the preview needs no installed printer.
  printer_->setOutputFormat(QPrinter::PdfFormat);
  previewWidget_ = new QPrintPreviewWidget(printer_.get(), this);
  previewWidget_->setObjectName(QStringLiteral("onizleme"));
  connect(previewWidget_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
    // Before the first successful preview, and after a failed one, there is no prepared report and
    // the widget stays without pages.
    if (preview_) {
      QString err;
      Export::paint(*preview_, p, &err);
    }
  });
  previewError_ = new QLabel(this);
  previewError_->setObjectName(QStringLiteral("lblOnizlemeHatasi"));
  previewError_->setWordWrap(true);
  previewError_->setStyleSheet(QStringLiteral("color: darkred"));
  auto* previewPage = new QWidget(this);
  auto* pl = new QVBoxLayout(previewPage);
  pl->addWidget(previewError_);
  pl->addWidget(previewWidget_, 1);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->addTab(scroll, QStringLiteral("Tasarım"));
  tabs_->addTab(previewPage, QStringLiteral("Önizleme"));
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
    // Tab 1 is the preview. It is prepared anew on each visit, so it shows the edits made in the
    // meantime.
    if (i == 1) {
      QString err;
      refreshPreview(&err);
    }
  });

  props_ = new QWidget(this);
  props_->setObjectName(QStringLiteral("pnlOzellikler"));
  propsForm_ = new QFormLayout(props_);
  auto* propsScroll = new QScrollArea(this);
  propsScroll->setWidget(props_);
  propsScroll->setWidgetResizable(true);

  auto* left = new QSplitter(Qt::Vertical, this);
  left->addWidget(tree_);
  left->addWidget(propsScroll);
  auto* right = new QSplitter(Qt::Vertical, this);
  right->addWidget(fields_);
  right->addWidget(functions_);
  auto* main = new QSplitter(Qt::Horizontal, this);
  main->addWidget(left);
  main->addWidget(tabs_);
  main->addWidget(right);
  // Extra width goes to the tabs in the middle when the window grows.
  main->setStretchFactor(1, 1);
  main->setSizes({280, 700, 220});

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lay->addLayout(bar);
  lay->addWidget(main, 1);
}

void ReportDesigner::setDataFields(const QList<QPair<QString, QStringList>>& fields) {
  fields_->clear();
  for (const auto& f : fields) {
    // Sources become top-level items with their fields below them. Dragging, double clicking, the
    // default source of addBand and the source list in the form all rely on these two levels.
    auto* top = new QTreeWidgetItem(fields_, {f.first});
    for (const QString& n : f.second) new QTreeWidgetItem(top, {n});
  }
  fields_->expandAll();
}

void ReportDesigner::setFunctions(const QStringList& declarations) {
  functions_->clear();
  for (const QString& d : declarations) new QTreeWidgetItem(functions_, {d});
}

void ReportDesigner::rebuildTree() {
  // clear and setCurrentItem would otherwise raise currentItemChanged, whose handler changes the
  // selection that is being restored here.
  const QSignalBlocker block(tree_);
  tree_->clear();
  QTreeWidgetItem* current = nullptr;
  for (int pi = 0; pi < static_cast<int>(work_.pages().size()); ++pi) {
    Page* p = work_.page(pi);
    auto* pageItem = new QTreeWidgetItem(tree_, {p->name});
    pageItem->setData(0, Qt::UserRole + 2, pi);
    for (const auto& b : p->bands()) {
      auto* bi = new QTreeWidgetItem(pageItem, {b->name + QStringLiteral(" (") + kindCaption(b->kind()) + QLatin1Char(')')});
      bi->setData(0, Qt::UserRole, b->name);
      bi->setData(0, Qt::UserRole + 2, pi);
      // The band's own item becomes current only if no object is selected; otherwise the object's
      // item does, further down.
      if (b.get() == band_ && !object_) current = bi;
      for (const auto& o : b->objects()) {
        auto* oi = new QTreeWidgetItem(bi, {o->name});
        oi->setData(0, Qt::UserRole, b->name);
        oi->setData(0, Qt::UserRole + 1, o->name);
        oi->setData(0, Qt::UserRole + 2, pi);
        if (o.get() == object_) current = oi;
      }
    }
  }
  tree_->expandAll();
  // Nothing matches while neither a band nor an object is selected, and then no item is made
  // current.
  if (current) tree_->setCurrentItem(current);
}

void ReportDesigner::currentPageChanged() {
  canvas_->setPage(currentPage());
  showProperties();
}

void ReportDesigner::select(Band* b, Object* o) {
  // The members are set first because rebuildTree finds the current item by comparing with them,
  // and showProperties chooses its fields by them. The tree's signals are blocked during the
  // rebuild, so this does not call itself through the tree.
  band_ = b;
  object_ = o;
  canvas_->select(b, o);
  rebuildTree();
  showProperties();
}

void ReportDesigner::setModified() {
  modified_ = true;
  // An edit may change the size the canvas needs, for example a band height, so it is measured and
  // sized again before it is repainted.
  canvas_->updateGeometry();
  canvas_->adjustSize();
  canvas_->update();
}

Band* ReportDesigner::addBand(BandKind kind) {
  Page* p = currentPage();
  Band* b = p->addBand(kind, work_.uniqueName(bandKindName(kind)));
  // A new data band gets a source right away: the first one the design names or, failing that, the
  // first in the field list. If there is neither, dataSet is left alone.
  if (kind == BandKind::MasterData || kind == BandKind::DetailData) {
    b->height = 18;
    if (!work_.dataSets.isEmpty()) b->dataSet = work_.dataSets.first();
    else if (fields_->topLevelItemCount() > 0) b->dataSet = fields_->topLevelItem(0)->text(0);
  }
  setModified();
  select(b, nullptr);
  return b;
}

Text* ReportDesigner::addText(Band* b, double left, double top, const QString& text) {
  Text* t = b->addText(work_.uniqueName(QStringLiteral("Memo")), left, top, 100, 16, text);
  // Moves the text up so that it fits into the band. A text 16 high in a band 18 high can start at
  // 2 at the lowest; in a band lower than the text it starts at 0.
  t->top = std::min(t->top, std::max(0.0, b->height - t->height));
  setModified();
  select(b, t);
  return t;
}

Object* ReportDesigner::addLine(Band* b) {
  auto l = std::make_unique<Line>();
  l->name = work_.uniqueName(QStringLiteral("Line"));
  // A new line spans the printable width of the page.
  l->width = currentPage()->printableWidth();
  // The band takes ownership; the returned pointer serves for the selection.
  Object* o = b->addObject(std::move(l));
  setModified();
  select(b, o);
  return o;
}

void ReportDesigner::addField(Band* b, double left, double top, const QString& sourceAndField) {
  // The first dot separates source and field, so later dots stay in the field name:
  // "Stok.Birim.Ad" gives "Stok" and "Birim.Ad".
  const int dot = sourceAndField.indexOf(QLatin1Char('.'));
  const QString src = sourceAndField.left(dot), field = sourceAndField.mid(dot + 1);
  // The design lists the sources it uses, so a source joins the list with its first field.
  if (!work_.dataSets.contains(src)) work_.dataSets << src;
  // Builds an expression such as [Stok."Miktar"]. Passing both names in one arg call fills the two
  // places in a single step, so a percent sign in the source name is not taken for a place marker.
  addText(b, left, top, QStringLiteral("[%1.\"%2\"]").arg(src, field));
}

bool ReportDesigner::deleteSelected() {
  // An object goes before its band: the first deletion removes the object and leaves the band
  // selected, a second one removes the band.
  if (object_ && band_) {
    band_->removeObject(object_->name);
    object_ = nullptr;
  } else if (band_) {
    currentPage()->removeBand(band_->name);
    // The pointer must be cleared, as the band no longer exists; select then gets two null
    // pointers and the form turns to the page.
    band_ = nullptr;
  } else {
    return false;
  }
  setModified();
  select(band_, nullptr);
  return true;
}

bool ReportDesigner::refreshPreview(QString* error) {
  if (!previewer) {
    if (error) *error = QStringLiteral("Önizleme için veri yok");
    previewError_->setText(*error);
    return false;
  }
  auto out = std::make_shared<PreparedReport>();
  QString err;
  // The previewer receives work_, so the preview includes edits that are not saved yet.
  if (!previewer(work_, out.get(), &err)) {
    // The last good preview is dropped, so that old pages do not stand beside the error text.
    preview_.reset();
    previewError_->setText(err);
    previewError_->show();
    if (error) *error = err;
    previewWidget_->updatePreview();
    return false;
  }
  // This has to come before updatePreview, which makes the widget ask for painting and so reads
  // preview_. A new report is built each time and replaces the old one only when complete.
  preview_ = std::move(out);
  previewError_->clear();
  previewError_->hide();
  previewWidget_->updatePreview();
  return true;
}

void ReportDesigner::allowSaveAs(std::function<bool(const Report& r, QString* error)> fn) {
  onSaveAs_ = std::move(fn);
  // An empty function hides the button again.
  btnFarkliKaydet_->setVisible(bool(onSaveAs_));
}

bool ReportDesigner::store(const std::function<bool(const Report&, QString*)>& fn, QString* error) {
  if (!fn) {
    if (error) *error = QStringLiteral("Tasarım kaydedilemiyor");
    return false;
  }
  // If the host's function fails, design_ and modified_ keep their state and the reason is in
  // *error. On success the whole working copy, pages included, is copied into the caller's design,
  // and later edits again affect only work_.
  if (!fn(work_, error)) return false;
  *design_ = work_;
  saved_ = true;
  modified_ = false;
  return true;
}

bool ReportDesigner::save(QString* error) { return store(onSave, error); }

bool ReportDesigner::saveAs(QString* error) { return store(onSaveAs_, error); }

void ReportDesigner::saveClicked(bool as) {
  QString err;
  // Both ways go through store and differ only in the host function they call.
  if (as ? saveAs(&err) : save(&err)) return;
  // A cancelled name question of the host leaves nothing to report.
  if (err.isEmpty()) return;
  QMessageBox box(QMessageBox::Critical, windowTitle(), err, QMessageBox::Ok, this);
  DialogHost::instance().exec(&box);
}

// Escape, the window's close button and btnKapat all end up here. Returning without
// QDialog::reject keeps the dialog open, as happens on Cancel or when saving fails. On No the
// edits since the last store are lost with work_, and the caller's design keeps what that store
// wrote.
void ReportDesigner::reject() {
  if (modified_) {
    QMessageBox box(QMessageBox::Question, windowTitle(), QStringLiteral("Tasarımdaki değişiklikler kaydedilsin mi?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("KaydetSorusu"));
    const int r = DialogHost::instance().exec(&box);
    if (r == QMessageBox::Cancel) return;
    if (r == QMessageBox::Yes) {
      QString err;
      if (!save(&err)) {
        // Not saved: the designer stays open with the changes (a cancelled name question
        // of the host has nothing to show).
        if (!err.isEmpty()) {
          QMessageBox fail(QMessageBox::Critical, windowTitle(), err, QMessageBox::Ok, this);
          DialogHost::instance().exec(&fail);
        }
        return;
      }
    }
  }
  QDialog::reject();
}

// ------------------------------------------------------------------ properties

void ReportDesigner::showProperties() {
  while (propsForm_->rowCount() > 0) propsForm_->removeRow(0);
  // The editors write directly to the model and call setModified, but do not rebuild the form:
  // that would delete the very widget whose signal is being handled.
  auto changed = [this] { setModified(); };
  auto lineEdit = [&](const QString& label, const QString& name, const QString& value, std::function<void(const QString&)> set) {
    auto* e = new QLineEdit(value, props_);
    e->setObjectName(name);
    // Text is taken over when editing ends, not at each key. The tree is rebuilt afterwards
    // because it shows names and finds bands and objects by them. set is captured by value, as it
    // is called long after this function has returned.
    connect(e, &QLineEdit::editingFinished, this, [this, e, set, changed] {
      set(e->text());
      changed();
      rebuildTree();
    });
    propsForm_->addRow(label, e);
  };
  auto number = [&](const QString& label, const QString& name, double value, std::function<void(double)> set) {
    auto* e = new QDoubleSpinBox(props_);
    e->setObjectName(name);
    // The same limits serve lengths, margins and font sizes. A stored value outside them, or with
    // more than two decimals, is shown adjusted, but the model keeps it until the user edits the
    // field.
    e->setRange(0, 5000);
    e->setDecimals(2);
    e->setValue(value);
    // Connected after setValue, so filling the form does not mark the design as modified. The
    // other editors follow the same order.
    connect(e, &QDoubleSpinBox::valueChanged, this, [set, changed](double v) {
      set(v);
      changed();
    });
    propsForm_->addRow(label, e);
  };
  auto check = [&](const QString& label, const QString& name, bool value, std::function<void(bool)> set) {
    auto* c = new QCheckBox(label, props_);
    c->setObjectName(name);
    c->setChecked(value);
    connect(c, &QCheckBox::toggled, this, [set, changed](bool v) {
      set(v);
      changed();
    });
    propsForm_->addRow(c);
  };
  // The most specific selection decides: an object, else a band, else the current page. The
  // handlers below hold raw pointers to it, which is why the form is rebuilt whenever the
  // selection changes.
  if (object_) {
    Object* o = object_;
    // The comparison with its own name lets an object change just its case, say from memo1 to
    // Memo1; nameFree alone would refuse that, because it finds the object itself. A blank name is
    // ignored.
    lineEdit(QStringLiteral("Ad"), QStringLiteral("edAd"), o->name, [this, o](const QString& v) {
      if (!v.trimmed().isEmpty() && (work_.nameFree(v) || v.compare(o->name, Qt::CaseInsensitive) == 0)) o->name = v.trimmed();
    });
    number(QStringLiteral("Sol"), QStringLiteral("edSol"), o->left, [o](double v) { o->left = v; });
    number(QStringLiteral("Üst"), QStringLiteral("edUst"), o->top, [o](double v) { o->top = v; });
    number(QStringLiteral("Genişlik"), QStringLiteral("edGenislik"), o->width, [o](double v) { o->width = v; });
    number(QStringLiteral("Yükseklik"), QStringLiteral("edYukseklik"), o->height, [o](double v) { o->height = v; });
    check(QStringLiteral("Görünür"), QStringLiteral("cbGorunur"), o->visible, [o](bool v) { o->visible = v; });
    if (o->kind() == Object::Kind::Text) {
      // The kind was tested just above, which makes the static_cast valid.
      Text* t = static_cast<Text*>(o);
      auto* text = new QPlainTextEdit(t->text, props_);
      text->setObjectName(QStringLiteral("edMetin"));
      text->setFixedHeight(70);
      // The text is taken over at each change, unlike in the line edits. That is cheap enough, as
      // the tree does not show the text and needs no rebuild.
      connect(text, &QPlainTextEdit::textChanged, this, [t, text, changed] {
        t->text = text->toPlainText();
        changed();
      });
      propsForm_->addRow(QStringLiteral("Metin"), text);
      number(QStringLiteral("Yazı boyu"), QStringLiteral("edYaziBoyu"), t->font.size, [t](double v) { t->font.size = v; });
      check(QStringLiteral("Kalın"), QStringLiteral("cbKalin"), t->font.bold, [t](bool v) { t->font.bold = v; });
      auto* align = new QComboBox(props_);
      align->setObjectName(QStringLiteral("cbHizalama"));
      align->addItems({QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ")});
      // Justified text shows as "Sol", but keeps its alignment until another entry is chosen.
      align->setCurrentIndex(t->hAlign == HAlign::Center ? 1 : t->hAlign == HAlign::Right ? 2 : 0);
      connect(align, &QComboBox::currentIndexChanged, this, [t, changed](int i) {
        t->hAlign = i == 1 ? HAlign::Center : i == 2 ? HAlign::Right : HAlign::Left;
        changed();
      });
      propsForm_->addRow(QStringLiteral("Hizalama"), align);
      auto* kind = new QComboBox(props_);
      kind->setObjectName(QStringLiteral("cbBicimTuru"));
      // The position in this list is cast to DisplayFormat::Kind and back, so the captions must
      // stay in the order of that enum.
      kind->addItems({QStringLiteral("Yok"), QStringLiteral("Sayı"), QStringLiteral("Tarih/Saat"), QStringLiteral("Mantıksal")});
      kind->setCurrentIndex(int(t->format.kind));
      connect(kind, &QComboBox::currentIndexChanged, this, [t, changed](int i) {
        t->format.kind = static_cast<DisplayFormat::Kind>(i);
        changed();
      });
      propsForm_->addRow(QStringLiteral("Biçim türü"), kind);
      lineEdit(QStringLiteral("Biçim"), QStringLiteral("edBicim"), t->format.format, [t](const QString& v) { t->format.format = v; });
      // Any stretch mode other than None shows as ticked, in the check box after this one; ticking
      // it sets ToText.
      check(QStringLiteral("Satır kaydır"), QStringLiteral("cbSatirKaydir"), t->wordWrap, [t](bool v) { t->wordWrap = v; });
      check(QStringLiteral("Metne göre uzat"), QStringLiteral("cbUzat"), t->stretch != Text::Stretch::None,
            [t](bool v) { t->stretch = v ? Text::Stretch::ToText : Text::Stretch::None; });
      check(QStringLiteral("Sıfırları gizle"), QStringLiteral("cbSifirGizle"), t->hideZeros, [t](bool v) { t->hideZeros = v; });
    }
  } else if (band_) {
    Band* b = band_;
    propsForm_->addRow(QStringLiteral("Tür"), new QLabel(kindCaption(b->kind()), props_));
    // Same rule as for objects: a band may keep its own name in another case.
    lineEdit(QStringLiteral("Ad"), QStringLiteral("edAd"), b->name, [this, b](const QString& v) {
      if (!v.trimmed().isEmpty() && (work_.nameFree(v) || v.compare(b->name, Qt::CaseInsensitive) == 0)) b->name = v.trimmed();
    });
    number(QStringLiteral("Yükseklik"), QStringLiteral("edYukseklik"), b->height, [b](double v) { b->height = v; });
    if (isDataBand(b->kind())) {
      auto* src = new QComboBox(props_);
      src->setObjectName(QStringLiteral("cbVeri"));
      // The list offers the sources from setDataFields and the design's queries. Since it is
      // editable, a source the designer does not know can be typed, and one already stored in the
      // band is shown even if it is missing from the list.
      src->setEditable(true);
      for (int i = 0; i < fields_->topLevelItemCount(); ++i) src->addItem(fields_->topLevelItem(i)->text(0));
      for (const Query& q : work_.queries) src->addItem(q.name);
      src->setCurrentText(b->dataSet);
      connect(src, &QComboBox::currentTextChanged, this, [b, changed](const QString& v) {
        b->dataSet = v;
        changed();
      });
      propsForm_->addRow(QStringLiteral("Veri"), src);
    }
    // The condition belongs to group headers alone, so other bands do not show the field.
    if (b->kind() == BandKind::GroupHeader)
      lineEdit(QStringLiteral("Koşul"), QStringLiteral("edKosul"), b->condition, [b](const QString& v) { b->condition = v; });
    check(QStringLiteral("Uzayabilir"), QStringLiteral("cbUzayabilir"), b->stretch, [b](bool v) { b->stretch = v; });
    check(QStringLiteral("Sayfalar arasında bölünebilir"), QStringLiteral("cbBolunebilir"), b->allowSplit,
          [b](bool v) { b->allowSplit = v; });
    check(QStringLiteral("Yeni sayfada başla"), QStringLiteral("cbYeniSayfa"), b->startNewPage, [b](bool v) { b->startNewPage = v; });
    // Repeating on every page is offered for column and group headers only.
    if (b->kind() == BandKind::Header || b->kind() == BandKind::GroupHeader)
      check(QStringLiteral("Her sayfada tekrarla"), QStringLiteral("cbTekrarla"), b->repeatOnEveryPage,
            [b](bool v) { b->repeatOnEveryPage = v; });
  } else if (Page* p = currentPage()) {
    lineEdit(QStringLiteral("Ad"), QStringLiteral("edAd"), p->name, [p](const QString& v) {
      if (!v.trimmed().isEmpty()) p->name = v.trimmed();
    });
    auto* paper = new QComboBox(props_);
    paper->setObjectName(QStringLiteral("cbKagit"));
    // The page size id is stored with each entry, so the order of the list is free, unlike in the
    // format list above.
    for (QPageSize::PageSizeId id : {QPageSize::A4, QPageSize::A5, QPageSize::A3, QPageSize::Letter})
      paper->addItem(QPageSize::name(id), int(id));
    paper->setCurrentIndex(std::max(0, paper->findData(int(p->paper))));
    connect(paper, &QComboBox::currentIndexChanged, this, [p, paper, changed](int) {
      p->paper = static_cast<QPageSize::PageSizeId>(paper->currentData().toInt());
      changed();
    });
    propsForm_->addRow(QStringLiteral("Kağıt"), paper);
    auto* orient = new QComboBox(props_);
    orient->setObjectName(QStringLiteral("cbYon"));
    orient->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    orient->setCurrentIndex(p->orientation == QPageLayout::Landscape ? 1 : 0);
    connect(orient, &QComboBox::currentIndexChanged, this, [this, p, changed](int i) {
      p->setOrientation(i == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
      changed();
      // The canvas receives the page again after the turn, so that it takes up the new
      // orientation.
      canvas_->setPage(p);
    });
    propsForm_->addRow(QStringLiteral("Yön"), orient);
    // Margins are edited in millimetres, as the captions say.
    number(QStringLiteral("Sol kenar (mm)"), QStringLiteral("edSolKenar"), p->marginLeft, [p](double v) { p->marginLeft = v; });
    number(QStringLiteral("Üst kenar (mm)"), QStringLiteral("edUstKenar"), p->marginTop, [p](double v) { p->marginTop = v; });
    number(QStringLiteral("Sağ kenar (mm)"), QStringLiteral("edSagKenar"), p->marginRight, [p](double v) { p->marginRight = v; });
    number(QStringLiteral("Alt kenar (mm)"), QStringLiteral("edAltKenar"), p->marginBottom, [p](double v) { p->marginBottom = v; });
  }
}

}  // namespace rpt
