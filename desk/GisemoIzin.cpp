/*
 * Edits the permission rows that pair a card type with a turnstile. Two read-only datasets supply
 * the names, and tGisemoIzin holds the rows being edited. They reach the grid through a DDSetModel
 * with a TLookupSutunlari on top, built on the first show. Each show then reopens the data, and
 * hiding the form settles a row still being edited.
 */
#include "desk/GisemoIzin.h"

#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "desk/LookupSutunlari.h"
#include "desk/TurnikeTablosu.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionGuard.h"

TFGisemoIzin* FGisemoIzin = nullptr;

TFGisemoIzin::TFGisemoIzin(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FGisemoIzin"));
  setWindowTitle(QString::fromUtf8("Gisemo İzin Tanımları"));
  tGisemo = TurnikeVeriSeti(this, QStringLiteral("tGisemo"), QStringLiteral("GISEMO_LISTESI"));
  tKartTur = TurnikeVeriSeti(this, QStringLiteral("tKartTur"), QStringLiteral("GISEMO_KART_TURU"));
  tGisemoIzin = TurnikeVeriSeti(this, QStringLiteral("tGisemoIzin"), QStringLiteral("GISEMO_KART_IZIN"));
  for (TDDSet* ds : {tGisemo, tKartTur}) {
    ds->LockType = ltReadOnly;
    ds->eAllowedUpdateKinds = {};
  }
  resize(640, 400);
  FGisemoIzin = this;
}

// The grid is built before the base call, because showing the widget leads to showEvent, where
// FormShow opens the datasets behind it. The test for a null DBG makes this happen once.
void TFGisemoIzin::setVisible(bool visible) {
  if (visible && !DBG) IzgarayiKur();
  QWidget::setVisible(visible);
}

void TFGisemoIzin::IzgarayiKur() {
  auto* lay = new QVBoxLayout(this);
  DBG = new DataGrid(this);
  DBG->setObjectName(QStringLiteral("DBG"));
  lay->addWidget(DBG);
  Model = new DDSetModel(tGisemoIzin, this);
  Lookups = new TLookupSutunlari(this);
  Lookups->setSourceModel(Model);
  Lookups->addColumn({QStringLiteral("LKARTTURU"), QStringLiteral("KARTTURID"), tKartTur, QStringLiteral("ID"),
                      QStringLiteral("KARTTURU")});
  Lookups->addColumn({QStringLiteral("LGISEMO"), QStringLiteral("GISEMOID"), tGisemo, QStringLiteral("ID"),
                      QStringLiteral("ADI")});
  DBG->setModel(Lookups);
  DBG->setColumns({TurnikeSutunu("ID", QStringLiteral("Id"), GridColumnKind::Number, true),
                   TurnikeSutunu("GISEMOID", QStringLiteral("GISEMOID"), GridColumnKind::Number),
                   TurnikeSutunu("KARTTURID", QStringLiteral("KARTTURID"), GridColumnKind::Number),
                   TurnikeSutunu("LKARTTURU", QString::fromUtf8("Kart Türü"), GridColumnKind::Lookup),
                   TurnikeSutunu("LGISEMO", QStringLiteral("Gisemo"), GridColumnKind::Lookup)});
  new TTurnikeIzgarasi(DBG, tGisemoIzin, Lookups);
}

TFGisemoIzin::~TFGisemoIzin() {
  // Clears the global only if it still points to this form, so destroying an older instance leaves
  // a newer one registered.
  if (FGisemoIzin == this) FGisemoIzin = nullptr;
}

void TFGisemoIzin::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Guarded([this] { FormShow(); });
}

void TFGisemoIzin::hideEvent(QHideEvent* e) {
  Guarded([this] {
    // A row still being edited is settled before the form goes away. The Active test skips this
    // when the dataset is not open, for example after an opening that failed.
    if (tGisemoIzin->Active()) tGisemoIzin->CheckBrowseMode();
  });
  QWidget::hideEvent(e);
}

// The lookups' datasets first, so the names resolve.
void TFGisemoIzin::FormShow() {
  for (const char* t : {"GISEMO_LISTESI", "GISEMO_KART_TURU", "GISEMO_KART_IZIN"})
    TurnikeTablosuVarMi(QString::fromLatin1(t));
  tGisemo->CloseOpen();
  tKartTur->CloseOpen();
  tGisemoIzin->CloseOpen();
}
