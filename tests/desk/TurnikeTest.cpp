// The turnstile definition forms: card types and permissions on the turnstile service's
// tables, with the lookups shown and edited through the grid.
#include <gtest/gtest.h>

#include <QTest>

#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "desk/GisemoIzin.h"
#include "desk/GisemoKartTuru.h"
#include "desk/LookupSutunlari.h"
#include "platform/grid/DataGrid.h"
#include "tests/desk/DeskFixture.h"

namespace {

class Turnike : public DeskFixture {};

int col(QAbstractItemModel* m, const QString& field) {
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == field) return c;
  return -1;
}

TEST_F(Turnike, CardTypesAddedChangedAndDeleted) {
  ASSERT_TRUE(Start());
  TFGisemoKartTuru* f = program->kartTuru.get();
  f->show();
  ASSERT_TRUE(f->tKartTur->Active()) << Shown().join("|").toStdString();
  EXPECT_EQ(f->tKartTur->RecordCount(), 3);
  QStringList captions;
  for (const GridColumn& c : f->DBG->columns()) captions << c.caption;
  EXPECT_EQ(captions, QStringList({"Id", QString::fromUtf8("Sıra"), QString::fromUtf8("Kart Türü"),
                                   QString::fromUtf8("Kullanılacak Günler"), QString::fromUtf8("Bağlantı Türü")}));
  // Insert from the keyboard, typed through the model as the grid's editor writes it.
  f->DBG->setFocus();
  QTest::keyClick(f->DBG, Qt::Key_Insert);
  ASSERT_EQ(f->tKartTur->state(), TDDSet::dsInsert);
  const int row = f->tKartTur->RecordCount() - 1;
  QAbstractItemModel* m = f->Model;
  ASSERT_TRUE(m->setData(m->index(row, col(m, "KARTTURU")), "Personel"));
  ASSERT_TRUE(m->setData(m->index(row, col(m, "SIRA")), 4));
  f->hide();  // leaving keeps what was typed
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GISEMO_KART_TURU WHERE KARTTURU='Personel' AND SIRA=4"), 1);
  // The key is the engine's: after the demo's rows, never drawn twice.
  EXPECT_EQ(Value("SELECT ID FROM GISEMO_KART_TURU WHERE KARTTURU='Personel'").toInt(), 4);
  // Changed.
  f->show();
  ASSERT_TRUE(f->tKartTur->Locate("KARTTURU", "Personel"));
  const int r = f->tKartTur->RecNo() - 1;
  ASSERT_TRUE(f->Model->setData(f->Model->index(r, col(f->Model, "HAFTA_GUNLERI")), "2,3,4,5,6"));
  f->tKartTur->Post();
  EXPECT_EQ(Value("SELECT HAFTA_GUNLERI FROM GISEMO_KART_TURU WHERE KARTTURU='Personel'").toString(), "2,3,4,5,6");
  // Deleted from the keyboard after the question.
  f->DBG->setCurrentRow(r);
  Yes();
  QTest::keyClick(f->DBG, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Shown().last(), QString::fromUtf8("Kayıt Silinsin mi?"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GISEMO_KART_TURU WHERE KARTTURU='Personel'"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM GISEMO_KART_TURU"), 3);
}

TEST_F(Turnike, PermissionsShowTheirLookupsAndWriteTheChosenKey) {
  ASSERT_TRUE(Start());
  TFGisemoIzin* f = program->izin.get();
  f->show();
  ASSERT_TRUE(f->tGisemoIzin->Active()) << Shown().join("|").toStdString();
  QAbstractItemModel* m = f->Lookups;
  const int lk = col(m, "LKARTTURU"), lg = col(m, "LGISEMO");
  ASSERT_GE(lk, 0);
  ASSERT_GE(lg, 0);
  QStringList rows;
  for (int r = 0; r < m->rowCount(); ++r)
    rows << m->index(r, lk).data().toString() + "@" + m->index(r, lg).data().toString();
  EXPECT_EQ(rows, QStringList({QString::fromUtf8("Ücretsiz@Havuz Girişi"), QString::fromUtf8("Çocuk@Havuz Girişi"),
                               QString::fromUtf8("Ücretsiz@Spa Girişi"), QString::fromUtf8("Haftasonu@Spa Girişi")}));
  // The combo editor's choices, and a choice writes the key.
  const auto items = f->Lookups->items("LKARTTURU");
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[2].second, "Haftasonu");
  ASSERT_TRUE(m->setData(m->index(1, lk), items[2].first));
  EXPECT_EQ(m->index(1, lk).data().toString(), "Haftasonu");
  f->tGisemoIzin->Post();
  EXPECT_EQ(Value("SELECT KARTTURID FROM GISEMO_KART_IZIN WHERE ID=2").toInt(), 3);
  // A permission whose card type was deleted shows an empty type.
  SqlExec(Db(), "DELETE FROM GISEMO_KART_TURU WHERE ID=1");
  f->hide();
  f->show();
  EXPECT_EQ(m->index(0, lk).data().toString(), "");
  EXPECT_EQ(m->index(0, lg).data().toString(), QString::fromUtf8("Havuz Girişi"));
}

TEST_F(Turnike, AMissingTableIsNamed) {
  ASSERT_TRUE(Start());
  SqlExec(Db(), "DROP TABLE GISEMO_KART_IZIN");
  program->izin->show();
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_TRUE(Shown()[0].contains("GISEMO_KART_IZIN")) << Shown()[0].toStdString();
  EXPECT_FALSE(program->izin->tGisemoIzin->Active());
  Clear();
  SqlExec(Db(), "DROP TABLE GISEMO_KART_TURU");
  program->kartTuru->show();
  ASSERT_EQ(Shown().size(), 1);
  EXPECT_TRUE(Shown()[0].contains("GISEMO_KART_TURU"));
}

}  // namespace
