/*
 * Checks the pivot layout as a value that can be saved: one richly filled layout is written to
 * text or a file, read back and compared as a whole. Text that is not a layout must be refused
 * without touching the object, while small slips of hand editing are accepted. The last test
 * covers the collapsed groups, which are dropped when the grouping they belong to changes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/pivot/detail/PivotKey.h"
#include "platform/pivot/PivotLayout.h"
#include "platform/pivot/detail/PivotMemorySource.h"

namespace {
// The source is gone once this returns, so the layout is used later without the object it was
// bound to.
PivotLayout designed() {
  PivotMemorySource src;
  for (const char* n : {"TARIH", "AD", "SOYAD", "KTIPI", "BORC", "NOTE"}) src.addField(n, PivotFieldKind::Text);
  PivotLayout l;
  l.bind(src);
  l.moveField("TARIH", PivotArea::Row);
  l.moveField("AD", PivotArea::Row);
  l.moveField("SOYAD", PivotArea::Row);
  l.moveField("KTIPI", PivotArea::Column);
  l.moveField("BORC", PivotArea::Data);
  l.moveField("NOTE", PivotArea::Filter);
  l.field("TARIH")->dateGroup = PivotDateGroup::Month;
  l.field("BORC")->aggregate = PivotAggregate::Average;
  l.field("BORC")->decimals = 3;
  // The caption holds the characters that structure the text form itself: the equals sign, the
  // semicolon and brackets.
  l.field("BORC")->caption = "Tutar = Borç; [TL]";
  l.addField("BORC_ADET", "BORC").aggregate = PivotAggregate::Count;
  // Position 0 puts the count ahead of the average, so the order within an area differs from the
  // order of adding and must be saved too.
  l.moveField("BORC_ADET", PivotArea::Data, 0);
  // Values that need escaping: separators, backslashes, line breaks, NULL and empty.
  l.field("NOTE")->filter.values = {"a;b", "c\\d", "satır\nsonu", PivotKey::nullText(), "", "=x", "[Pivot]"};
  l.field("KTIPI")->filter = {true, {"Normal"}};
  l.rowTotals = false;
  l.columnGrandTotals = false;
  // Collapsing comes last because moving a field on an axis would forget these paths again.
  l.setCollapsed(PivotArea::Row, {"2024-03"}, true);
  l.setCollapsed(PivotArea::Row, {"2024-04", "Ali;Veli"}, true);
  // A path of one empty text, which must not be confused with NULL or with no path.
  l.setCollapsed(PivotArea::Row, {""}, true);
  l.setCollapsed(PivotArea::Column, {PivotKey::nullText()}, true);
  return l;
}
}  // namespace

TEST(PivotLayout, RoundTripKeepsAreasOrderAggregatesFiltersAndExpansion) {
  const PivotLayout l = designed();
  ASSERT_EQ(l.fieldsIn(PivotArea::Data), QStringList({"BORC_ADET", "BORC"}));
  PivotLayout back;
  QString error;
  ASSERT_TRUE(back.fromText(l.toText(), &error)) << error.toStdString();
  EXPECT_TRUE(back == l) << l.toText().toStdString() << "\n----\n" << back.toText().toStdString();
  EXPECT_TRUE(back.isCollapsed(PivotArea::Row, {"2024-04", "Ali;Veli"}));
  EXPECT_TRUE(back.isCollapsed(PivotArea::Row, {""}));
  // A collapsed path means exactly that group; its parent stays open.
  EXPECT_FALSE(back.isCollapsed(PivotArea::Row, {"2024-04"}));
  EXPECT_EQ(back.field("BORC")->caption, "Tutar = Borç; [TL]");

  QTemporaryDir dir;
  const QString path = dir.filePath("Tasarim.ini");
  ASSERT_TRUE(l.save(path, &error)) << error.toStdString();
  PivotLayout fromFile;
  ASSERT_TRUE(fromFile.load(path, &error)) << error.toStdString();
  EXPECT_TRUE(fromFile == l);
}

TEST(PivotLayout, ForeignTextLeavesTheLayoutAsItWas) {
  PivotLayout l = designed();
  const PivotLayout before = l;
  QString error;
  // In turn: nothing at all, another kind of section, a version that is not accepted, and plain
  // noise.
  for (const char* text : {"", "[Grid]\nColumns=3\n", "[Pivot]\nVersion=7\nRow=AD;\n", "\x01\x02garbage"}) {
    EXPECT_FALSE(l.fromText(QString::fromLatin1(text), &error)) << text;
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(l == before);
  }
  QTemporaryDir dir;
  EXPECT_FALSE(l.load(dir.filePath("yok.ini"), &error));
  EXPECT_TRUE(l == before);
}

TEST(PivotLayout, HandEditedTextIsReadTolerantly) {
  // Windows line ends, comments, keys in other case, a list without its last ';', area
  // lists that name unknown or doubled fields.
  const QString text = QStringLiteral(
      "; kayıt\r\n[pivot]\r\nversion=1\r\nROW=AD;YOK;AD\r\nData=BORC\r\nrowtotals=0\r\n"
      "[Field1]\r\nName=AD\r\n[Field2]\r\nName=BORC\r\nAggregate=max\r\nFilterValues=1;2\r\n");
  PivotLayout l;
  ASSERT_TRUE(l.fromText(text));
  // YOK has no section of its own and is skipped, and the doubled AD counts once.
  EXPECT_EQ(l.fieldsIn(PivotArea::Row), QStringList({"AD"}));
  EXPECT_EQ(l.fieldsIn(PivotArea::Data), QStringList({"BORC"}));
  EXPECT_FALSE(l.rowTotals);
  // A key absent from the text leaves the switch at its default, on.
  EXPECT_TRUE(l.columnTotals);
  // Without a source entry, a field reads from the column of its own name.
  EXPECT_EQ(l.field("AD")->sourceField, "AD");
  EXPECT_EQ(l.field("BORC")->aggregate, PivotAggregate::Max);
  EXPECT_EQ(l.field("BORC")->filter.values, QSet<QString>({"1", "2"}));
}

TEST(PivotLayout, MovingAnAxisFieldForgetsThatAxisCollapsedGroups) {
  PivotLayout l = designed();
  // The field leaves one axis and enters the other, so the group paths of both lose their meaning.
  l.moveField("KTIPI", PivotArea::Row, 1);
  EXPECT_EQ(l.fieldsIn(PivotArea::Row), QStringList({"TARIH", "KTIPI", "AD", "SOYAD"}));
  EXPECT_TRUE(l.collapsedPaths(PivotArea::Row).isEmpty());
  EXPECT_TRUE(l.collapsedPaths(PivotArea::Column).isEmpty());
  l.setCollapsed(PivotArea::Row, {"2024-03"}, true);
  l.moveField("BORC", PivotArea::Filter);  // no axis field: groups stay
  EXPECT_TRUE(l.isCollapsed(PivotArea::Row, {"2024-03"}));
  // Grouped by year, the keys look like 2024, and the path 2024-03 no longer names a group.
  l.setDateGroup("TARIH", PivotDateGroup::Year);
  EXPECT_FALSE(l.isCollapsed(PivotArea::Row, {"2024-03"}));
}
