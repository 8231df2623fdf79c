// The filter frame of a report on a real SQLite report: its rows from the grid design,
// the condition text its rows make, the value editors and their keys.
#include <QComboBox>
#include <QLabel>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/DDSet.h"
#include "platform/os/Clock.h"
#include "platform/sql/SqlDialect.h"
#include "reporttool/filter/FrameFilter.h"
#include "reporttool/viewer/ReportGridView.h"
#include "reporttool/definition/ReportSqlHelper.h"
#include "tests/reporttool/ReportToolFixture.h"
#include "tests/support/YazilanMetinler.h"

namespace {

// Builds one section of a grid design as text: KODU with "Caption=Kod" and "Tag=1" becomes
// "[KODU]", the two keys on lines of their own and an empty line, all ended with CRLF.
QByteArray sectionOf(const QString& field, const QStringList& keys) {
  QString s = "[" + field + "]\r\n";
  for (const QString& k : keys) s += k + "\r\n";
  return (s + "\r\n").toUtf8();
}

// Gives each test a small sales table, a report with a grid design over it and a frame that is not
// prepared yet. A test may change the report first, then calls prepare, fills rows through setRow
// and compares the condition text or the records it selects.
class FrameFilter : public ReportToolFixture {
 protected:
  void SetUp() override {
    ReportToolFixture::SetUp();
    const QString db = home.companyDb();
    SqlExec(db, "CREATE TABLE SATIS (KODU NVARCHAR(10), ADI NVARCHAR(50), TARIH DATETIME, TUTAR NUMERIC(18,2), "
                "ADET INT, OTEL NVARCHAR(10))");
    SqlExec(db, "INSERT INTO SATIS VALUES ('A1','Ayşe','2021-03-05 00:00:00',12.5,1,'A'),"
                "('A2','Ali','2021-03-05 00:00:00',1234.5,2,'B'),('B1','Can','2021-03-06 00:00:00',3,3,'C')");
    def = newReport("Satışlar");
    def->SetReportSql("SELECT * FROM SATIS ORDER BY KODU");
    // The design starts with a UTF-8 byte order mark, which must not spoil the first section.
    // Columns with Tag=1 get a filter row of their own. ADET is in the design without the tag, and
    // OTEL is only in the table.
    def->GridDesign = QByteArray("\xEF\xBB\xBF") + sectionOf("KODU", {"Caption=Kod", "Tag=1"}) +
                      sectionOf("ADI", {"Caption=Adı", "Tag=1"}) +
                      sectionOf("TARIH", {"Caption=Tarih", "Tag=1", "Properties=TcxDateEditProperties"}) +
                      sectionOf("TUTAR", {"Caption=Tutar", "Tag=1", "Properties=TcxCurrencyEditProperties"}) +
                      sectionOf("ADET", {"Caption=Adet"});
  }
  void prepare() { frame.PrepareFilter(def.get()); }
  // Choosing the caption comes first, since the kind of editor depends on the column and a row
  // without a column has none. Leaving out v2 empties the last value, so nothing stays from an
  // earlier call. The assertion leaves only this helper; the calling test goes on.
  void setRow(int row, const QString& caption, const QString& v1, const QString& v2 = {}) {
    frame.TableCB[row]->setCurrentText(caption);
    ASSERT_TRUE(frame.RowEditor(row, false)) << caption.toStdString();
    TfrmFilter::SetEditorText(frame.RowEditor(row, false), v1);
    TfrmFilter::SetEditorText(frame.RowEditor(row, true), v2);
  }
  void clearRows() {
    for (int i = 0; i < TfrmFilter::kRows; ++i) frame.TableCB[i]->setCurrentText(QString());
  }
  // Checks the condition text and also runs the report's SQL wrapped with it, so a text that looks
  // right but selects the wrong records fails too. Returns the KODU values in result order.
  QStringList rowsOf(const QString& where) {
    QString sql;
    WrapSqlWithFilter(def->GetSql(), &frame, sql);
    EXPECT_EQ(frame.GetWhere(), where);
    TDDSet q;
    q.SetConnection(sdm->DB);
    q.CommandText = sql;
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName("KODU")->AsString();
    return out;
  }

  // Declared before the frame, so it is destroyed after it; the frame is prepared with a plain
  // pointer to this report.
  std::unique_ptr<TNrvReportDesigner> def;
  TfrmFilter frame;
};

TEST_F(FrameFilter, TaggedColumnsFillTheRowsInResultOrder) {
  prepare();
  EXPECT_EQ(frame.lblReportTitle->text(), "Satışlar");
  EXPECT_EQ(frame.TableCB[0]->currentText(), "Kod");
  EXPECT_EQ(frame.TableCB[1]->currentText(), "Adı");
  EXPECT_EQ(frame.TableCB[2]->currentText(), "Tarih");
  EXPECT_EQ(frame.TableCB[3]->currentText(), "Tutar");
  EXPECT_EQ(frame.TableCB[4]->currentText(), "");
  EXPECT_TRUE(qobject_cast<QDateTimeEdit*>(frame.RowEditor(2, false)));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(frame.RowEditor(0, true)));
  EXPECT_FALSE(frame.RowEditor(4, false));
  // Six are the columns of the SQL result; the design names only five, without OTEL.
  EXPECT_EQ(frame.FFields.size(), 6);
  EXPECT_EQ(frame.ValuePanel(3, true)->objectName(), "EDeger3s");
  EXPECT_EQ(frame.ValuePanel(1, true)->objectName(), "Edeger1s");
  EXPECT_EQ(frame.ValuePanel(0, false)->objectName(), "Edeger0");
}

// A number typed into a row reads the table of typed texts as every other place does.
TEST_F(FrameFilter, TypedNumbersReadAsEverywhere) {
  prepare();
  clearRows();
  for (const YazilanMetinler::Sayi& c : YazilanMetinler::kSayilar) {
    SCOPED_TRACE(c.yazilan);
    setRow(0, "Tutar", QString::fromUtf8(c.yazilan));
    // An empty text makes no condition, so there is nothing to compare.
    if (QString::fromUtf8(c.yazilan).isEmpty()) continue;
    // An entry without SQL text is one that must be refused: GetWhere has to throw instead of
    // returning a condition.
    if (c.sql) {
      EXPECT_EQ(frame.GetWhere(), QStringLiteral("  ( 1=1  and (TUTAR = ") + QString::fromLatin1(c.sql) + ") )");
    } else {
      try {
        frame.GetWhere();
        ADD_FAILURE() << "accepted";
      } catch (const EError& e) {
        EXPECT_TRUE(e.message().endsWith(QString::fromUtf8("bir sayı değil."))) << e.message().toStdString();
      }
    }
  }
}

TEST_F(FrameFilter, ConditionTexts) {
  prepare();
  clearRows();
  EXPECT_EQ(frame.GetWhere(), "");
  QString sql;
  WrapSqlWithFilter("SELECT 1", &frame, sql);
  // With no condition the SQL comes back unchanged, without a wrapping SELECT.
  EXPECT_EQ(sql, "SELECT 1");

  frame.txtEkKosul->setText("ADET > 1");
  EXPECT_EQ(rowsOf("  ( 1=1  AND  (ADET > 1) )"), QStringList({"A2", "B1"}));
  frame.txtEkKosul->clear();

  setRow(0, "Kod", "A%");
  EXPECT_EQ(rowsOf("  ( 1=1  and (KODU like 'A%') )"), QStringList({"A1", "A2"}));
  setRow(1, "Adı", "Ay%");
  EXPECT_EQ(rowsOf("  ( 1=1  and (KODU like 'A%')AND (ADI like 'Ay%') )"), QStringList({"A1"}));
  // The button of a row decides how that row is joined to the one before it, so butOp[1] stands
  // between rows 0 and 1. The first row follows the fixed 1=1 with "and". A second click returns
  // to AND, which the later checks rely on.
  frame.butOp[1]->click();
  EXPECT_EQ(frame.butOp[1]->text(), "OR");
  EXPECT_EQ(frame.GetWhere(), "  ( 1=1  and (KODU like 'A%')OR (ADI like 'Ay%') )");
  frame.butOp[1]->click();
  clearRows();

  setRow(0, "Adı", "O'Neil");
  EXPECT_EQ(frame.GetWhere(), "  ( 1=1  and (ADI like 'O''Neil') )");
  setRow(0, "Kod", "", "Z");
  EXPECT_EQ(frame.GetWhere(), "") << "a last value alone is ignored";
  setRow(0, "Kod", "A1", "A9");
  // A text column gives "like" for a first value alone and "between" when both values are filled.
  EXPECT_EQ(frame.GetWhere(), "  ( 1=1  and (KODU between 'A1' and 'A9') )");
  clearRows();

  setRow(0, "Tarih", "05.03.2021");
  // The date is typed day first and written year first for the SQLite run; both sales of 5 March
  // match.
  EXPECT_EQ(rowsOf("  ( 1=1  and (TARIH = '2021-03-05 00:00:00') )"), QStringList({"A1", "A2"}));
  const auto ss = SqlDialect::create(SqlEngine::SqlServer);
  frame.SetLiteralDialect(ss.get());
  EXPECT_EQ(frame.GetWhere(), "  ( 1=1  and (TARIH = '03.05.2021') )");
  // The frame was given a plain pointer to ss, so it is taken back before ss goes out of scope.
  frame.SetLiteralDialect(nullptr);
  clearRows();

  setRow(0, "Tutar", "12,5");
  EXPECT_EQ(rowsOf("  ( 1=1  and (TUTAR = 12.5) )"), QStringList({"A1"}));
  // The point groups thousands and the comma is the decimal sign: "1.234,50" becomes 1234.50, with
  // the last zero kept.
  setRow(0, "Tutar", "1.234,50");
  EXPECT_EQ(rowsOf("  ( 1=1  and (TUTAR = 1234.50) )"), QStringList({"A2"}));
  // Numbers go into the condition without quotes, so a text that is not a number as a whole has to
  // end in an error.
  setRow(0, "Tutar", "1 OR 1=1");
  try {
    frame.GetWhere();
    ADD_FAILURE() << "typed text became SQL";
  } catch (const EError& e) {
    EXPECT_EQ(e.message(), "Tutar alanı için girilen '1 OR 1=1' bir sayı değil.");
  }
  clearRows();

  // The three spellings must give the same list: blanks around a name are dropped, and so is the
  // empty piece after the last comma.
  for (const char* hotels : {"A,B,", "A,B", " A , B ,"}) {
    frame.txtOtelAdi->setText(hotels);
    EXPECT_EQ(frame.GetWhere(), "  ( 1=1  AND ( OTEL IN('A','B') ) )") << hotels;
  }
  frame.txtOtelAdi->setText("O'TEL");
  EXPECT_EQ(frame.GetWhere(), "  ( 1=1  AND ( OTEL IN('O''TEL') ) )");
}

TEST_F(FrameFilter, FixedCriteriaTakeTheFirstRowsAndRowsNeverRunOut) {
  QByteArray extra;
  // Together with KODU, ADI, TARIH and TUTAR this makes eight tagged columns. The fixed OTEL
  // criterion holds row 0, so rows 1 to 6 take Kod, Adı, Tarih, Tutar, F0 and F1, while F2 and F3
  // find no row.
  for (int i = 0; i < 4; ++i) extra += sectionOf(QStringLiteral("F%1").arg(i), {"Tag=1"});
  def->SetReportSql("SELECT *, 1 AS F0, 2 AS F1, 3 AS F2, 4 AS F3 FROM SATIS");
  def->GridDesign += extra;
  frame.FixedFilterCriteria << TFixFilterCriteria::CreateCriteria("OTEL", "A");
  // The section has no Tag: OTEL gets its row from the fixed criterion, and only the caption comes
  // from here.
  def->GridDesign += sectionOf("OTEL", {"Caption=Otel"});
  prepare();
  EXPECT_EQ(frame.TableCB[0]->currentText(), "Otel");
  EXPECT_FALSE(frame.TableCB[0]->isEnabled());
  EXPECT_FALSE(frame.RowEditor(0, false)->isEnabled());
  EXPECT_EQ(TfrmFilter::EditorText(frame.RowEditor(0, false)), "A");
  EXPECT_EQ(frame.TableCB[1]->currentText(), "Kod");
  EXPECT_EQ(frame.TableCB[6]->currentText(), "F1") << "eight tagged columns, six rows left";
}

TEST_F(FrameFilter, AFailingSqlStillBuildsTheFrame) {
  def->SetReportSql("SELECT * FROM YOK_BOYLE_TABLO");
  prepare();
  ASSERT_EQ(host.texts().size(), 1u);
  EXPECT_TRUE(host.texts()[0].contains("YOK_BOYLE_TABLO"));
  EXPECT_TRUE(frame.FGridView());
  // Without a result the five columns can come only from the sections of the design.
  EXPECT_EQ(frame.FGridView()->ColumnCount(), 5);
  EXPECT_EQ(frame.GetWhere(), "");
}

TEST_F(FrameFilter, KeysBrowseValuesStepDatesAndCopy) {
  prepare();
  QLineEdit* kod = qobject_cast<QLineEdit*>(frame.RowEditor(0, false));
  ASSERT_TRUE(kod);
  QTest::keyClick(kod, Qt::Key_Down);
  EXPECT_EQ(frame.Q->eTop, "50000");
  EXPECT_EQ(kod->text(), "A1");
  QTest::keyClick(kod, Qt::Key_Down);
  EXPECT_EQ(kod->text(), "A2");
  QTest::keyClick(kod, Qt::Key_Up);
  // After Down has given A1 and A2, the first Up gives B1 and not A1; the next one gives A2.
  EXPECT_EQ(kod->text(), "B1");
  QTest::keyClick(kod, Qt::Key_Up);
  EXPECT_EQ(kod->text(), "A2");

  auto* tarih = qobject_cast<QDateTimeEdit*>(frame.RowEditor(2, false));
  ASSERT_TRUE(tarih);
  QTest::keyClick(tarih, Qt::Key_Up);
  EXPECT_EQ(TfrmFilter::EditorText(tarih), "") << "an empty date stays empty";
  TfrmFilter::SetEditorText(tarih, "05.03.2021");
  QTest::keyClick(tarih, Qt::Key_Up);
  // Up adds a day and Down takes one off: 5 March goes to the 6th, and two Downs lead to the 4th.
  EXPECT_EQ(tarih->date(), QDate(2021, 3, 6));
  QTest::keyClick(tarih, Qt::Key_Down);
  QTest::keyClick(tarih, Qt::Key_Down);
  EXPECT_EQ(tarih->date(), QDate(2021, 3, 4));
  frame.BtnCopy[2]->click();
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(frame.RowEditor(2, true))->date(), QDate(2021, 3, 4));
}

TEST_F(FrameFilter, DefaultsAreExpressionsOnTheClock) {
  Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  // A second section of the same name adds to the first: KODU keeps its Tag and still fills row 0.
  def->GridDesign += sectionOf("KODU", {"DefaultValue1='A%'"});
  // Both ways of writing a default are covered, a statement that assigns Sonuc and a bare
  // expression. With the clock on 5 March 2024 they give 4 March and 31 March.
  def->GridDesign += sectionOf("TARIH", {"DefaultValue1=Sonuc := Date - 1;", "DefaultValue2=EndOfTheMonth(Date)"});
  def->GridDesign += sectionOf("TUTAR", {"DefaultValue1=Bozuk((("});
  prepare();
  // The defaults are worked out during prepare, so the clock can be released before the checks.
  Clock::set(QDateTime());
  EXPECT_EQ(TfrmFilter::EditorText(frame.RowEditor(0, false)), "A%");
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(frame.RowEditor(2, false))->date(), QDate(2024, 3, 4));
  EXPECT_EQ(qobject_cast<QDateTimeEdit*>(frame.RowEditor(2, true))->date(), QDate(2024, 3, 31));
  EXPECT_EQ(TfrmFilter::EditorText(frame.RowEditor(3, false)), "") << "a broken default leaves the editor";
  EXPECT_EQ(host.texts().size(), 1u);
}

TEST_F(FrameFilter, SettingsCarryToASecondFrame) {
  prepare();
  setRow(0, "Kod", "A%");
  setRow(1, "Tarih", "05.03.2021", "06.03.2021");
  frame.txtEkKosul->setText("ADET > 0");
  frame.txtOtelAdi->setText("A,");
  TfrmFilter second;
  second.PrepareFilter(def.get());
  // The second frame is prepared on its own first, which puts Adı into row 1; the copied settings
  // must replace that with Tarih.
  second.AssingSettings(&frame);
  EXPECT_EQ(second.GetWhere(), frame.GetWhere());
  EXPECT_EQ(second.TableCB[1]->currentText(), "Tarih");
}

}  // namespace
