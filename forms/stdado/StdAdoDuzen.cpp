// TFStdAdo: the record page built from the list fields, the button bars laid out in equal
// slots, the record page centred, and the rows of the three grids painted.
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/data/DBLookupComboBox.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/sql/TextRoutines.h"
#include "core/util/Utils.h"
#include "forms/stdado/StdAdo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridDelegate.h"
#include "platform/ui/ActionGuard.h"
#include "platform/ui/DialogHost.h"

namespace {

// Runs a handler after every resize of a widget.
class BoyutIzleyici : public QObject {
 public:
  // The watched widget owns the watcher as its Qt parent, so callers use a bare new and keep no
  // pointer. The handler must stay callable for as long as that widget lives.
  BoyutIzleyici(QWidget* w, std::function<void()> fn) : QObject(w), fn_(std::move(fn)) { w->installEventFilter(this); }
  // A resize reaches the filter after the widget's geometry has changed, so the handler already
  // reads the new width. The event is then passed on to the widget, not swallowed.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show)
      Guarded([&] { fn_(); });
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> fn_;
};

// The buttons of a bar in equal slots, each centred as the first is in its slot.
void esitYerlestir(QWidget* bar, const std::vector<QPushButton*>& buttons) {
  // An empty list would divide by zero in the slot width below.
  if (!bar || buttons.empty()) return;
  // Whole pixels only: a bar 1000 wide with ten buttons gives slots of 100, and a first button 80
  // wide gives an offset of 10, so the buttons stand at 10, 110, 210 and so on. Any remainder
  // stays free at the right end.
  const int a = bar->width() / int(buttons.size());
  const int x = (a - buttons.front()->width()) / 2;
  for (size_t k = 0; k < buttons.size(); ++k) buttons[k]->move(int(k) * a + x, buttons[k]->y());
}

// A bar whose buttons are placed by hand: its layout only sizes them.
void elleYerlestirilir(QWidget* bar, const std::vector<QPushButton*>& buttons) {
  // A layout left in place would set the buttons' geometry again and undo the moves of
  // esitYerlestir. Deleting it leaves the buttons as children of the bar.
  delete bar->layout();
  int h = 0;
  for (QPushButton* b : buttons) {
    b->resize(b->sizeHint());
    // Only the height is settled here; esitYerlestir later changes x and keeps this y. With the 4
    // added to the minimum height, the tallest button has 2 pixels free above and below.
    b->move(b->x(), 2);
    h = qMax(h, b->height());
  }
  bar->setMinimumHeight(h + 4);
}

constexpr unsigned kRDBDCiftSatir = 0xF0EBFE;  // $BBGGRR

// The lowest byte is red, the reverse of Qt's usual hex order: 0xF0EBFE becomes QColor(254, 235,
// 240).
QColor renk(unsigned bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace

void TFStdAdo::duzenKur() {
  // The order here is the order on the bar from left to right. Panel4Resize and Panel8Resize
  // repeat these lists, so a button added to one must be added to the other, or it is sized but
  // never placed.
  const std::vector<QPushButton*> liste = {NewRec, EditRec, DeleteRec, SelectRec, CloneRec,
                                           BtnDetay, PrintRec, Report, btnFilitrele, BtnPost};
  const std::vector<QPushButton*> detay = {BtnAdd, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8, BitBtn1};
  elleYerlestirilir(Panel4, liste);
  elleYerlestirilir(Panel8, detay);
  new BoyutIzleyici(Panel4, [this] { Panel4Resize(); });
  new BoyutIzleyici(Panel8, [this] { Panel8Resize(); });
  new BoyutIzleyici(PC, [this] { PCResize(); });
  cxRDBD->delegate()->setRowStyle([this](QStyleOptionViewItem& o, int row) {
    // Record numbers count from 1: the first row is odd.
    if (o.state & QStyle::State_Selected) return;
    // Row 0 counts as record 1 and takes the base colour, row 1 as record 2 and takes the tint.
    // Selected rows have already returned and keep the delegate's own colours.
    o.backgroundBrush = (row + 1) % 2 != 0 ? palette().color(QPalette::Base) : renk(kRDBDCiftSatir);
    o.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
  });
  for (DataGrid* g : {cxDBG, cxDBD})
    g->delegate()->setRowStyle([](QStyleOptionViewItem& o, int row) { GridSatirRenklendir(o, row + 1); });
}

void TFStdAdo::Panel4Resize() {
  esitYerlestir(Panel4, {NewRec, EditRec, DeleteRec, SelectRec, CloneRec, BtnDetay, PrintRec, Report, btnFilitrele, BtnPost});
}

void TFStdAdo::Panel8Resize() {
  esitYerlestir(Panel8, {BtnAdd, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8, BitBtn1});
}

void TFStdAdo::PCResize() {
  // RFOlustur takes the page out of PC when the list has too few fields; there is then nothing to
  // centre.
  if (!TSR || PC->indexOf(TSR) < 0) return;
  // A page whose layout holds the panel leaves the placing to it.
  if (TSR->layout() && TSR->layout()->indexOf(Panel3) >= 0) return;
  // Centred in the page, its height less the list's button bar.
  const int x = qMax(0, (TSR->width() - Panel3->width()) / 2);
  // A page 600 high with a bar of 40 and a panel of 400 puts the panel at y = 80. The lower bound
  // of 0 keeps its top left corner in sight when the panel is larger than the page.
  const int y = qMax(0, (TSR->height() - Panel4->height() - Panel3->height()) / 2);
  Panel3->move(x, y);
}

void TFStdAdo::RFOlustur() {
  // Called before the first show: a page without controls is gone after it.
  if (!TSR) return;
  static const QStringList serbest = {QStringLiteral("RDBD"), QStringLiteral("cxRDBD"), QStringLiteral("PAltToplam"),
                                      QStringLiteral("LOrnek"), QStringLiteral("EnabledEditOrnek"),
                                      QStringLiteral("DisabledEditOrnek"), QStringLiteral("SCB")};
  // Any direct child outside this list means the page has controls of its own, and then nothing is
  // generated.
  for (QWidget* w : Panel3->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!serbest.contains(w->objectName())) return;
  TDDSet* ds = ListeVeriSeti();
  QString saved;
  // When alanlariOgren reports that it opened the dataset to learn its fields, Kapat closes it
  // again and puts the filter back. Being a destructor, it does so on the early return below and
  // on an exception too.
  const bool opened = alanlariOgren(ds, saved);
  struct Kapat {
    TDDSet* ds;
    bool opened;
    QString& saved;
    ~Kapat() {
      if (opened) {
        ds->Close();
        ds->eFilter = saved;
      }
    }
  } kapat{ds, opened, saved};
  // Four fields stay in the list; five are enough for a page.
  if (ds->FieldCount() <= 4) {
    // Too few fields for a page of their own: the list edits them. The page's controls
    // stay, as the form's code names them.
    const int i = PC->indexOf(TSR);
    if (i >= 0) PC->removeTab(i);
    // removeTab takes the page out of the tabs without deleting it, so it has to be hidden as
    // well.
    TSR->hide();
    return;
  }
  if (!Panel3->layout()) {
    auto* l = new QVBoxLayout(Panel3);
    l->setContentsMargins(0, 0, 0, 0);
  }
  Panel3->layout()->addWidget(SCB);
  SCB->show();
  // takeWidget hands the old content over to the caller, who must delete it; with no content it
  // returns null, which delete accepts.
  delete SCB->takeWidget();
  auto* ic = new QWidget;
  ic->setObjectName(QStringLiteral("SCBIc"));
  auto* binder = new FieldBinder(ds, ic);

  int x = 0;
  for (int i = 0; i < ds->FieldCount(); ++i)
    if (ds->Fields(i)->Tag != 99) ++x;
  // Two fields share a row of 25 pixels, so each counts as 12.5 in centring the block within 400.
  // Ten fields give 137.5, rounded to the even 138; thirty give 12.5, rounded to 12 and raised to
  // the minimum of 15.
  int top = qMax(15, int(std::nearbyint((400.0 - x * 12.5) / 2.0)));
  int left = 15;
  int right = 0, bottom = 0;
  QWidget* onceki = nullptr;
  for (int i = 0; i < ds->FieldCount(); ++i) {
    TField* f = ds->Fields(i);
    if (f->Tag == 99) continue;
    // Tag 98 starts a new group on a fresh row. At the start of a row only the gap of 10 is added;
    // in the second column the unfinished row's 25 is added too.
    if (f->Tag == 98) {
      top += left <= 100 ? 10 : 35;
      left = 15;
    }
    auto* l = new QLabel((f->DisplayName()) + QLatin1Char(' '), ic);
    l->setObjectName(QStringLiteral("L") + f->FieldName());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    l->setGeometry(left, top + 3, 110, 17);
    l->setProperty("RFEtiket", true);
    l->installEventFilter(this);
    QWidget* c = nullptr;
    const QString ad = QStringLiteral("RF") + f->FieldName();
    // The box is bound to the key field, as that is what a choice stores, and shows the looked-up
    // field. Lookuplar is keyed by upper-case names.
    if (f->FieldKind == fkLookup) {
      auto* box = new TDBLookupComboBox(ic);
      const AdoLookup lk = Lookuplar.value(f->FieldName().toUpper());
      if (lk.LookupDataSet) {
        box->SetListSource(lk.LookupDataSet);
        box->SetKeyField(lk.LookupKeyFields);
        box->SetListField(lk.LookupResultField);
      }
      box->setGeometry(left + 110, top, 250, 21);
      binder->bind(box, lk.KeyFields.isEmpty() ? f->FieldName() : lk.KeyFields);
      c = box;
    } else if (f->FieldType() == ftBoolean) {
      auto* box = new QCheckBox(ic);
      box->setGeometry(left + 110, top + 3, 100, 17);
      binder->bind(box, f->FieldName());
      c = box;
    } else {
      auto* e = new QLineEdit(ic);
      e->setGeometry(left + 110, top, 250, 21);
      // Only data fields can be typed into; calculated and other derived ones are shown read-only.
      e->setReadOnly(f->ReadOnly || f->FieldKind != fkData);
      binder->bind(e, f->FieldName());
      c = e;
    }
    c->setObjectName(ad);
    if (onceki) QWidget::setTabOrder(onceki, c);
    onceki = c;
    right = qMax(right, c->geometry().right());
    bottom = qMax(bottom, c->geometry().bottom());
    // Label 110, edit 250 and a gap of 10 make a column of 370. From 15 the second column starts
    // at 385, and the next step to 755 passes 500 and wraps to a new row.
    left += 110 + 260;
    if (left > 500) {
      top += 25;
      left = 15;
    }
  }
  // The minimum size makes the scroll area scroll to the last control, with a margin of 15,
  // instead of squeezing the content.
  ic->setMinimumSize(right + 15, bottom + 15);
  SCB->setWidget(ic);
}

// The new caption goes to the label on the screen only; nothing is stored here, and the field's
// DisplayName stays as it was.
void TFStdAdo::LClickEvent(QLabel* label) {
  if (!label) return;
  QInputDialog dlg(this);
  dlg.setObjectName(QStringLiteral("LabelAdi"));
  dlg.setWindowTitle(DilCevir(QStringLiteral("Label Adı")));
  dlg.setLabelText(DilCevir(QStringLiteral("Adını Giriniz")));
  dlg.setTextValue(label->text());
  dlg.setProperty("hostText", dlg.labelText());
  if (DialogHost::instance().exec(&dlg) != QDialog::Accepted) return;
  if (dlg.textValue() != label->text()) label->setText(dlg.textValue());
}
