// The output engines against the libraries they stand on: the list export of 100,000 rows
// of 10 columns into a workbook beside a plain libxlsxwriter loop writing the same cells;
// the CSV file of the 1,000,000 money rows beside sqlite3 stepping the same SELECT into
// fprintf; the raw printer output of 100,000 lines beside encoding and writing them.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/BenchEnv.h"
#include "bench/support/Compare.h"
#include "bench/support/RawSqlite.h"
#include "bench/support/ScaledDatabase.h"
#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/export/CSVKaydet.h"
#include "core/export/ExcelAktarim.h"
#include "core/print/DosCiktisi.h"
#include "core/util/Utils.h"
#include "platform/os/FileOpener.h"
#include "platform/print/RawPrinter.h"
#include "platform/ui/Errors.h"

namespace {

// Times three output engines, each beside a closure that does the same output with the bare
// library. Tables, rows and lines are prepared before the timing, so the closures pay mainly for
// producing output. The CSV and printer cases first run both sides once untimed and compare the
// files byte for byte, so a change in an engine's format raises until the raw closure follows it.
// Cleanup hooks empty the output folders between runs.
constexpr int kListRows = 100000;
constexpr int kLines = 100000;

// Deletes hidden files too but leaves subfolders, so the folder must hold nothing worth keeping.
void emptyFolder(const QString& folder) {
  QDir d(folder);
  for (const QString& f : d.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) d.remove(f);
}

// ---------------------------------------------------------------- workbook

void makeList(BenchEnv& env) {
  // The table is built once per process. The flag is set only after exec returns, and the DROP
  // clears a table left by an earlier process.
  static bool made = false;
  if (made) return;
  env.raw().exec(
      "DROP TABLE IF EXISTS BENCH_LISTE;"
      "CREATE TABLE BENCH_LISTE (ID INTEGER PRIMARY KEY, KODU TEXT, ADI TEXT, GRUP INTEGER, TUTAR NUMERIC(18,2), "
      "ORAN REAL, TARIH DATETIME, ACIKLAMA TEXT, ADET INTEGER, BAKIYE NUMERIC(18,2));"
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 100000) "
      "INSERT INTO BENCH_LISTE SELECT I, 'K' || I, 'Müşteri Işık ' || I, I % 17, I * 1.25, I / 7.0, "
      "printf('2026-03-%02d 10:00:00', 1 + I % 28), 'Açıklama satırı ' || (I % 100), I % 5, I * 0.5 - 1000 FROM N;");
  made = true;
}

void ListeExcel100k(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  makeList(env);
  RecordingFileOpener opener;
  PCConfigYaz(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
  TDDSet ds;
  ds.CommandText = QStringLiteral("SELECT * FROM BENCH_LISTE ORDER BY ID");
  ds.Open();
  if (ds.RecordCount() != kListRows) throw EError(QStringLiteral("%1 rows").arg(ds.RecordCount()));
  // The raw side writes the same cells from rows read once by sqlite3.
  RawStatement stmt(env.raw().handle(), ds.CommandText);
  std::vector<std::vector<RawCell>> rows;
  while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
    std::vector<RawCell> r(10);
    for (int c = 0; c < 10; ++c) {
      // The type is asked before the value is read, because sqlite3 leaves it undefined once a
      // read has converted the column.
      r[c].type = sqlite3_column_type(stmt.get(), c);
      r[c].d = sqlite3_column_double(stmt.get(), c);
      // For NULL sqlite3 returns a null pointer, and the cell's text stays empty.
      if (const unsigned char* t = sqlite3_column_text(stmt.get(), c)) r[c].s = reinterpret_cast<const char*>(t);
    }
    rows.push_back(std::move(r));
  }
  const QString folder = ExportKlasoru();
  const QByteArray rawPath = (folder + QStringLiteral("raw.xlsx")).toUtf8();
  const QByteArray tmp = QDir::tempPath().toUtf8();
  auto raw = [&] {
    lxw_workbook_options opt{};
    // In this mode libxlsxwriter keeps only the current row in memory, so cells must be written in
    // ascending row order, as the loop does.
    opt.constant_memory = LXW_TRUE;
    opt.tmpdir = const_cast<char*>(tmp.constData());
    lxw_workbook* book = workbook_new_opt(rawPath.constData(), &opt);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Bench");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy hh:mm");
    for (int c = 0; c < 10; ++c) worksheet_write_string(sheet, 4, lxw_col_t(c), "ALAN", nullptr);
    lxw_row_t r = 5;
    for (const auto& row : rows) {
      for (int c = 0; c < 10; ++c) {
        const RawCell& v = row[c];
        // Column 6 is the TARIH text. Its double is the leading number, 2026, so the cell gets
        // 48026 with the date format. The test comes before the text branch, which would otherwise
        // write a string.
        if (c == 6) worksheet_write_number(sheet, r, lxw_col_t(c), 46000.0 + v.d, date);
        else if (v.type == SQLITE_TEXT) worksheet_write_string(sheet, r, lxw_col_t(c), v.s.c_str(), nullptr);
        else worksheet_write_number(sheet, r, lxw_col_t(c), v.d, c == 4 || c == 9 ? money : nullptr);
      }
      ++r;
    }
    // Closing assembles the file and frees the book with its sheet and formats, so this cost
    // belongs inside the timed closure.
    workbook_close(book);
  };
  Bench::CompareOptions o = Bench::Batch(1, true);
  o.afterOurs = [&] { emptyFolder(folder); };
  o.afterRaw = [&] { emptyFolder(folder); };
  Bench::Compare(st, [&] { ListeExceleAktar(&ds, QStringLiteral("Bench")); }, raw, o);
  st.SetLabel("libxlsxwriter loop over the same cells (target 1.3x)");
}

// ---------------------------------------------------------------- CSV

void Csv1m(benchmark::State& st) {
  BenchEnv& env = BenchEnv::get();
  const QString columns = QStringLiteral("FOLYOISLID,RECID,DEPT,TARIH,SAAT,BORC,NOTE");
  // Never opened: the probe only composes the SELECT, so the raw side steps the text a dataset
  // with this table and these columns composes.
  TDDSet probe;
  probe.eTableName = QStringLiteral("FOLYOISL");
  probe.eColumns = columns;
  RawStatement stmt(env.raw().handle(), probe.ComposeSelect());
  const QString folder = ExportKlasoru();
  const QByteArray rawPath = (folder + QStringLiteral("raw.csv")).toUtf8();
  auto ours = [&] {
    TDDSet ds;
    ds.eTableName = QStringLiteral("FOLYOISL");
    ds.eColumns = columns;
    ds.eWindowRows = 2000;
    ds.Open();
    CSVKaydet(folder + QStringLiteral("bench"), &ds);
  };
  // The raw side writes the bytes the user gets: the byte-order mark, the names line, each
  // value quoted with its quotes doubled and ';' after it, an amount with the decimal comma.
  auto raw = [&] {
    FILE* f = std::fopen(rawPath.constData(), "wb");
    sqlite3_stmt* s = stmt.get();
    sqlite3_reset(s);
    const int n = sqlite3_column_count(s);
    std::string line;
    // A null pointer skips the loop and gives an empty quoted value. With comma set, 12.5 becomes
    // "12,5"; and a quote inside a text is written twice.
    auto quoted = [&](const char* t, bool comma) {
      line += '"';
      for (; t && *t; ++t) {
        if (*t == '"') line += '"';
        line += comma && *t == '.' ? ',' : *t;
      }
      line += "\";";
    };
    // Goes straight to the file, ahead of the names line that waits in the buffer.
    std::fputs("\xEF\xBB\xBF", f);
    for (int c = 0; c < n; ++c) quoted(sqlite3_column_name(s, c), false);
    line += '\n';
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int c = 0; c < n; ++c)
        quoted(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_type(s, c) == SQLITE_FLOAT);
      line += '\n';
      // Checked between rows only, so the buffer may pass 1 MiB by part of a row; what remains
      // after the last row is written behind the loop.
      if (line.size() >= (1u << 20)) {
        std::fwrite(line.data(), 1, line.size(), f);
        line.clear();
      }
      ++rows;
    }
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
    if (rows != ScaledDatabase::kMoneyRows) throw EError(QStringLiteral("%1 rows").arg(rows));
  };
  // Both sides write the same file.
  ours();
  raw();
  {
    // The export was given the name bench, but the file is opened as BENCH.csv; the spelling
    // matters where file names are case-sensitive.
    QFile a(folder + QStringLiteral("BENCH.csv")), b(QString::fromUtf8(rawPath));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
      throw EError(QStringLiteral("a CSV file is missing"));
    // Runs until both files end, so a shorter file yields an empty line against a real one and
    // raises.
    for (qint64 line = 1; !a.atEnd() || !b.atEnd(); ++line) {
      const QByteArray x = a.readLine(), y = b.readLine();
      if (x != y)
        throw EError(QStringLiteral("the raw side writes other bytes, line %1: %2 / %3")
                         .arg(line)
                         .arg(QString::fromUtf8(x), QString::fromUtf8(y)));
    }
  }
  emptyFolder(folder);
  Bench::CompareOptions o = Bench::Batch(1, true);
  o.afterOurs = [&] { emptyFolder(folder); };
  o.afterRaw = [&] { emptyFolder(folder); };
  Bench::Compare(st, ours, raw, o);
  st.SetLabel("sqlite3 step of the same SELECT into the same bytes (target 1.5x)");
}

// ---------------------------------------------------------------- raw printer

void DosCikti100k(benchmark::State& st) {
  BenchEnv::get();
  QTemporaryDir jobs;
  FileRawPrinterBackend printer(jobs.path(), {QStringLiteral("Bench")}, QStringLiteral("Bench"));
  QStringList lines;
  lines.reserve(kLines);
  for (int k = 0; k < kLines; ++k)
    lines << QString::fromUtf8("%1 Işık Çağrı Şölen      Kasa yükleme        %2,50 TL").arg(k, 6).arg(k % 997, 8);
  const QString rawPath = jobs.filePath(QStringLiteral("raw.txt"));
  // The raw side writes the same bytes: the condensed code on the first line, a form feed
  // and both headings after every 54th printed line, the closing form feed (the defaults
  // of 55 lines a page).
  const QString h1 = QStringLiteral("NO     ADI"), h2 = QStringLiteral("------ ----");
  auto raw = [&] {
    QStringEncoder enc("IBM857");
    QFile f(rawPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EError(rawPath);
    const QByteArray e1 = enc.encode(h1), e2 = enc.encode(h2);
    QByteArray out;
    // Counts the headings as well as the list's lines, so it runs ahead of k after the first page
    // break.
    qsizetype printed = 0;
    for (qsizetype k = 0; k < lines.size(); ++k, ++printed) {
      out += enc.encode(lines[k]);
      // The code follows the text of the first line and precedes its line end.
      if (k == 0) out += '\x0f';
      // The first break falls at k = 54. The two headings raise printed to 56, so the next
      // multiple, 108, is reached at k = 106: later pages take 52 list lines. The last line gets
      // no break, since the closing form feed follows it.
      if (printed > 0 && printed % 54 == 0 && k < lines.size() - 1) {
        out += "\f\r\n" + e1 + "\r\n" + e2;
        printed += 2;
      }
      out += "\r\n";
    }
    out += "\f\r\n";
    f.write(out);
  };
  auto ours = [&] {
    // The engine gets its own list, so lines stays unchanged for the raw side and the next run.
    QStringList copy = lines;
    DosCiktisiYazdir(copy, h1, h2, QStringLiteral("Bench"));
  };
  // Both sides give the printer the same bytes.
  ours();
  raw();
  {
    // With no job file, value(0) gives an empty name, the open fails and the case raises.
    QFile a(printer.files().value(0)), b(rawPath);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
      throw EError(QStringLiteral("the raw side writes other bytes than the printer gets"));
  }
  emptyFolder(jobs.path());
  Bench::CompareOptions o = Bench::Batch(3, true);
  // Only our side has a hook: the raw side truncates its single file on each run.
  o.afterOurs = [&] { emptyFolder(jobs.path()); };
  Bench::Compare(st, ours, raw, o);
  st.SetLabel("QStringEncoder and one write of the same lines (target 1.3x)");
}

// These initialisers register the cases at program start; the pointers themselves are not read.
[[maybe_unused]] static const auto* r1 = Bench::Case("ListeExceleAktar of 100,000 rows x 10", ListeExcel100k, 3);
[[maybe_unused]] static const auto* r2 = Bench::Case("CSVKaydet of 1,000,000 money rows", Csv1m, 1);
[[maybe_unused]] static const auto* r3 = Bench::Case("DosCiktisiYazdir of 100,000 lines", DosCikti100k, 3);

}  // namespace
