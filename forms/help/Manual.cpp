/*
 * Edits the topics of the table MANUAL, one row for each topic. FieldBinder ties the text fields
 * to their editors, while the picture is moved by hand: ResimGoster draws RESIM on the label, and
 * resimYaz puts new bytes into the field and redraws. Paste and Del both end in resimYaz, which
 * opens the row for editing but does not post it. The dataset's events are extended so that the
 * picture follows the current row.
 */
#include "forms/help/Manual.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFormLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/sql/TextRoutines.h"
#include "core/msg/Messages.h"
#include "core/schema/ManualTablosu.h"
#include "core/schema/SchemaRoutines.h"
#include "platform/ui/ActionGuard.h"

TFManual::TFManual(QWidget* parent) : TFStdAdo(parent) {
  setObjectName(QStringLiteral("FManual"));
  setWindowTitle(QStringLiteral("Manual"));
  TabloKontrol(ManualTablosu());
  tDBG->eTableName = QStringLiteral("MANUAL");
  tDBG->eOrder = QStringLiteral("KONUNO");
  TField* id = tDBG->AddField(QStringLiteral("KONUID"), ftAutoInc);
  id->ReadOnly = true;
  tDBG->AddField(QStringLiteral("KONUNO"), ftWideString, 15)->DisplayLabel = QStringLiteral("Index");
  tDBG->AddField(QStringLiteral("KONU"), ftWideString, 255)->DisplayLabel = QStringLiteral("Konu");
  tDBG->AddField(QStringLiteral("SAYFANO"), ftBCD, 0)->DisplayLabel = QStringLiteral("Sayfa");
  // The text and the picture must be fields of the dataset for the record page to use them, but
  // they are kept out of the grid.
  tDBG->AddField(QStringLiteral("METIN"), ftWideMemo)->Visible = false;
  tDBG->AddField(QStringLiteral("RESIM"), ftBlob)->Visible = false;

  binder_ = new FieldBinder(tDBG, this);
  auto* lay = new QVBoxLayout(Panel3);
  auto* ust = new QFormLayout;
  auto edit = [this, ust](QLineEdit*& e, const char* name, const QString& field, const QString& label) {
    e = new QLineEdit(Panel3);
    e->setObjectName(QString::fromLatin1(name));
    binder_->bind(e, field);
    ust->addRow(label, e);
  };
  edit(DBKONUNO, "DBKONUNO", QStringLiteral("KONUNO"), QStringLiteral("Index"));
  edit(DBKONU, "DBKONU", QStringLiteral("KONU"), QStringLiteral("Konu"));
  edit(DBSAYFANO, "DBSAYFANO", QStringLiteral("SAYFANO"), QStringLiteral("Sayfa"));
  lay->addLayout(ust);
  PCManual = new QTabWidget(Panel3);
  PCManual->setObjectName(QStringLiteral("PCManual"));
  DBMemo1 = new QPlainTextEdit;
  DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
  binder_->bind(DBMemo1, QStringLiteral("METIN"));
  PCManual->addTab(DBMemo1, QStringLiteral("Metin"));
  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  DBImage1 = new QLabel;
  DBImage1->setObjectName(QStringLiteral("DBImage1"));
  // A label takes no focus by default, and without it the Del key would not reach eventFilter.
  DBImage1->setFocusPolicy(Qt::StrongFocus);
  DBImage1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  DBImage1->installEventFilter(this);
  ScrollBox1->setWidget(DBImage1);
  ScrollBox1->setWidgetResizable(true);
  PCManual->addTab(ScrollBox1, QStringLiteral("Resim"));
  lay->addWidget(PCManual, 1);

  // Only Previous and Next.
  DBNavigator1 = new QToolBar(Panel3);
  DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
  auto git = [this](int step) {
    const int n = dsDBG->rowCount();
    const int to = dsDBG->currentRow() + step;
    // A step past either end is ignored: with 5 rows, Next on row 4 gives 5 and nothing moves.
    // With no rows n is 0 and neither button does anything.
    if (to >= 0 && to < n) dsDBG->setCurrentRow(to);
  };
  QAction* onceki = DBNavigator1->addAction(QStringLiteral("<"));
  onceki->setObjectName(QStringLiteral("DBNavigator1Prior"));
  QAction* sonraki = DBNavigator1->addAction(QStringLiteral(">"));
  sonraki->setObjectName(QStringLiteral("DBNavigator1Next"));
  connect(onceki, &QAction::triggered, this, [git] { Guarded([&] { git(-1); }); });
  connect(sonraki, &QAction::triggered, this, [git] { Guarded([&] { git(1); }); });
  lay->addWidget(DBNavigator1);

  // The record page's row button is this form's paste.
  BitBtn22->setText(QString::fromUtf8("Hafızadan Al"));
  // Drops the connections the button already has to this form, so that a click runs only the paste
  // connected below.
  BitBtn22->disconnect(this);
  connect(BitBtn22, &QPushButton::clicked, this, [this] { Guarded([&] { SatirSil(); }); });

  for (TDDSet::TDataSetNotifyEvent* ev : {&tDBG->AfterScroll, &tDBG->AfterOpen, &tDBG->AfterPost, &tDBG->AfterCancel}) {
    // The handler already set is copied before the event is overwritten, and it runs first.
    // Assigning the new one alone would lose what the base form does there.
    auto own = *ev;
    *ev = [this, own](TDDSet& d) {
      if (own) own(d);
      ResimGoster();
    };
  }
  connect(dsDBG, &DDSetModel::currentRowChanged, this, [this] { ResimGoster(); });
}

QByteArray TFManual::ResimBaytlari(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, "BMP");
  return bytes;
}

// A closed or empty dataset, an empty field and bytes that are no readable picture all end in an
// empty pixmap, so the picture of the previous topic does not stay on the page.
void TFManual::ResimGoster() {
  TField* f = tDBG->Active() ? tDBG->FindField(QStringLiteral("RESIM")) : nullptr;
  const QByteArray bytes = f && !tDBG->IsEmpty() ? f->Value().toByteArray() : QByteArray();
  QImage img;
  if (!bytes.isEmpty()) img.loadFromData(bytes);
  DBImage1->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
}

void TFManual::resimYaz(const QByteArray& bytes) {
  if (!tDBG->Active()) return;
  // The right is checked only when this call itself starts the edit. A row already being edited or
  // inserted takes the picture into its pending change.
  if (tDBG->state() == TDDSet::dsBrowse) {
    // A topic is changed only with the change right, as every edit of the form.
    if (!YetkiYenile) HataGoster(DilCevir(QStringLiteral("Yetkiniz Yok")));
    if (tDBG->IsEmpty()) return;
    tDBG->Edit();
  }
  TField* f = tDBG->FieldByName(QStringLiteral("RESIM"));
  // No bytes means no picture, and the field is then set to null instead of holding an empty
  // value.
  if (bytes.isEmpty()) f->Clear();
  else f->SetValue(bytes);
  ResimGoster();
}

void TFManual::SatirSil() {
  const QImage img = QApplication::clipboard()->image();
  // This relies on HataGoster not returning: a null image becomes empty bytes, and resimYaz would
  // take those as an order to clear the stored picture.
  if (img.isNull()) HataGoster(QString::fromUtf8("Hafızada resim yok"));
  resimYaz(ResimBaytlari(img));
}

bool TFManual::DBImage1KeyUp(QKeyEvent* e) {
  // Only a plain Del counts; with Shift or Ctrl held the key goes on to the base class.
  if (e->key() != Qt::Key_Delete || e->modifiers() != Qt::NoModifier) return false;
  resimYaz(QByteArray());
  return true;
}

bool TFManual::eventFilter(QObject* o, QEvent* e) {
  if (o == DBImage1 && e->type() == QEvent::KeyRelease) {
    // Stays false if the handler ends in an error, and the event is then passed on as unused.
    bool used = false;
    Guarded([&] { used = DBImage1KeyUp(static_cast<QKeyEvent*>(e)); });
    if (used) return true;
  }
  return TFStdAdo::eventFilter(o, e);
}
