/*
 * Shows the GISEMO_KART_TURU table in a window whose dataset exists from construction on, while
 * the grid and its model wait for the first show. A show reopens the dataset through FormShow, and
 * a hide settles the row being edited. The global FGisemoKartTuru points to the instance
 * constructed last, until that one is destroyed.
 */
#include "desk/GisemoKartTuru.h"

#include <QVBoxLayout>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "desk/TurnikeTablosu.h"
#include "platform/grid/DataGrid.h"
#include "platform/ui/ActionGuard.h"

TFGisemoKartTuru* FGisemoKartTuru = nullptr;

TFGisemoKartTuru::TFGisemoKartTuru(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FGisemoKartTuru"));
  setWindowTitle(QString::fromUtf8("Gisemo Kart Türü Tanımları"));
  tKartTur = TurnikeVeriSeti(this, QStringLiteral("tKartTur"), QStringLiteral("GISEMO_KART_TURU"));
  resize(640, 400);
  FGisemoKartTuru = this;
}

void TFGisemoKartTuru::setVisible(bool visible) {
  // The grid has to be built before the base call, because that call leads to showEvent, which
  // opens the dataset. DBG doubles as the built flag, so a later show does not add a second
  // layout.
  if (visible && !DBG) IzgarayiKur();
  QWidget::setVisible(visible);
}

void TFGisemoKartTuru::IzgarayiKur() {
  auto* lay = new QVBoxLayout(this);
  DBG = new DataGrid(this);
  DBG->setObjectName(QStringLiteral("DBG"));
  lay->addWidget(DBG);
  Model = new DDSetModel(tKartTur, this);
  DBG->setModel(Model);
  DBG->setColumns({TurnikeSutunu("ID", QStringLiteral("Id"), GridColumnKind::Number, true),
                   TurnikeSutunu("SIRA", QString::fromUtf8("Sıra"), GridColumnKind::Number),
                   TurnikeSutunu("KARTTURU", QString::fromUtf8("Kart Türü")),
                   TurnikeSutunu("HAFTA_GUNLERI", QString::fromUtf8("Kullanılacak Günler")),
                   TurnikeSutunu("BAGLANTI_TURU", QString::fromUtf8("Bağlantı Türü"), GridColumnKind::Number)});
  new TTurnikeIzgarasi(DBG, tKartTur);
}

TFGisemoKartTuru::~TFGisemoKartTuru() {
  // A newer instance may have taken over the global, so an older one must leave it alone.
  if (FGisemoKartTuru == this) FGisemoKartTuru = nullptr;
}

void TFGisemoKartTuru::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Guarded([this] { FormShow(); });
}

void TFGisemoKartTuru::hideEvent(QHideEvent* e) {
  // What was typed is kept when the form goes.
  Guarded([this] {
    if (tKartTur->Active()) tKartTur->CheckBrowseMode();
  });
  QWidget::hideEvent(e);
}

void TFGisemoKartTuru::FormShow() {
  TurnikeTablosuVarMi(QStringLiteral("GISEMO_KART_TURU"));
  tKartTur->CloseOpen();
}
