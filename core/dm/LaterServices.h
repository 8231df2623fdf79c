#pragma once
// Calls from this library into the libraries above it (forms, reports, desk, services,
// reporttool). Each does nothing until its library fills it in that library's install
// function (FormsKur(), RaporlarKur(), ...), which the program block and the test
// support call; never from a static initialiser, which the linker may drop with its
// object file. A service of this library itself is called directly, never from here.
// A new hook gets a line in the owners table of LaterServices.cpp.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

#include "core/dm/ModulRaporListesi.h"
#include "core/textreport/ListeKolonlari.h"

class QAbstractItemView;
class QWidget;
class TDDSet;

// What the file report chooser of a standard list is handed when it prints.
struct RaporSecimi {
  QWidget* form = nullptr;
  QString folder;  // the form's designs (RaporDizin), made when missing
  // The report container's data links frDB, frDB2, frDB3 and frDB4 (nullptr when absent).
  TDDSet* frDB = nullptr;
  TDDSet* frDB2 = nullptr;
  TDDSet* frDB3 = nullptr;
  TDDSet* frDB4 = nullptr;
  QAbstractItemView* listView = nullptr;    // DBG
  QAbstractItemView* recordView = nullptr;  // RDBD, when the form has a record dataset
  // The list loads its rows page by page (exactly while its footer is off): the screen
  // then shows one preview per selected row instead of one over the list.
  bool gridMode = false;
};

// The FTP download hook: its second argument may be left out, and a handler may take
// only the first.
class LaterFtpIndir {
 public:
  using Fn = std::function<bool(const QString& files, const QString& defaultFolder)>;
  LaterFtpIndir() = default;
  LaterFtpIndir(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, LaterFtpIndir>)
  LaterFtpIndir& operator=(F fn) {
    if constexpr (std::is_same_v<std::decay_t<F>, std::nullptr_t>)
      fn_ = nullptr;
    else if constexpr (std::is_invocable_r_v<bool, F&, const QString&, const QString&>)
      fn_ = std::move(fn);
    else
      fn_ = [fn = std::move(fn)](const QString& files, const QString&) mutable { return fn(files); };
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator()(const QString& files, const QString& defaultFolder = QString()) const {
    return fn_(files, defaultFolder);
  }

 private:
  Fn fn_;
};

struct LaterServices {
  // File reports (RaporlarKur): the data module's report routines. The datasets are given
  // in order (first = frDB); a missing one is nullptr or left out.
  std::function<void(const QString& file, TDDSet* ds)> FR3RaporAl;
  std::function<void(const QString& file, const QList<TDDSet*>& ds, bool printDirectly, bool email)> FR3RaporAlDetay;
  std::function<void(const QString& file, const QList<TDDSet*>& ds, bool pageByPage, const QString& printer)>
      FR3RaporYazdir;
  std::function<void(const QString& file, const QList<TDDSet*>& ds)> FR3RaporAlDonustur;
  std::function<bool(const QString& files, const QString& folder, const QString& version)> RaporFtpGuncelle;
  std::function<void(const QString& file, const QString& version)> MenuRaporuCalistir;
  std::function<void(const QString& file)> MenuRaporuAc;
  // FTP download of report files (services): paths under the home joined by ";", the
  // folder of an entry without one (may be left out); asks its own password and
  // confirmation; true when every file arrived (or the user said no).
  LaterFtpIndir FtpDosyaIndir;

  // Form rights editor, modal (caption, filter of its list).
  std::function<void(const QString& caption, const QString& filter)> YetkiEditoruAc;
  // Solar date picker standing in for a date editor.
  std::function<QWidget*(QWidget* dateEditor)> SemsiTarihSecici;
  // Help form on a form's file.
  std::function<void(const QString& formName)> YardimGoster;
  // Check-list chooser: ticks in and out; true on OK.
  std::function<bool(const QStringList& items, QList<bool>& ticked)> KodSecimFormu;
  // Printing from the standard lists: the stored-design chooser (form class, form, list,
  // detail and third dataset), the file report chooser shown modally, and freeing the
  // file chooser kept between prints.
  std::function<void(const QString& formClass, QWidget* form, TDDSet* ds1, TDDSet* ds2, TDDSet* ds3)> RaporSecDBGoster;
  std::function<void(const RaporSecimi& secim)> RaporSecGoster;
  std::function<void()> RaporSecBirak;

  // Text reports (core/textreport): the viewer shown modally with the finished lines; the
  // raw printer's chooser (a name or part of one: a printer it names is taken without
  // asking; empty or no match: ask; false on cancel); the layout as a band report preview;
  // the live runner's extra condition.
  std::function<void(const QString& caption, const QStringList& lines)> MetinRaporuGoster;
  std::function<bool(const QString& printer, QString& chosen)> DosCiktiYaziciSec;
  std::function<void(const QString& layout, TDDSet* d1)> EkranIICiktisi;
  // TFSDM::FRExport: a design of "FR3/" with three datasets straight into a PDF (or, for
  // "HTML", an HTML) file of the export folder; the file written.
  std::function<QString(const QString& frName, const QString& flName, const QString& exportType, TDDSet* tFR,
                        TDDSet* tFR2, TDDSet* tFR3)>
      FRExport;
  std::function<QString()> FiltreEkSQL;
  // The text report runner's tools: upload of report files (paths under the home joined
  // by ";", the default remote folder; true when it ran), and the report definition made
  // from a ".RPR" file (its full path).
  std::function<bool(const QString& files, const QString& defaultFolder)> FtpDosyaYukle;
  // Download of a remote folder tree into a folder under the home (services); true when
  // every file arrived.
  std::function<bool(const QString& remoteFolder, const QString& localFolder)> FtpDizinIndir;
  std::function<void(const QString& rprPath)> YeniRaporFormati;
  // Stored report designs and the family's web service (services): store one design
  // (true when the service took it) and fetch the designs of a module's form. Both raise
  // EError when the service cannot be reached.
  std::function<bool(const QString& uuid, const QString& modul, const QString& cls, const QString& name, const QString& xml)> KavroStdReportsSet;
  std::function<QList<ModulRaporListesi>(const QString& modulId, const QString& formClass)> KavroStdReportsGet;
};

LaterServices& Later();

// The install functions record that their library filled its hooks.
void LaterKuruldu(const QString& library);
bool LaterKurulduMu(const QString& library);
// Hooks of the table: name and the library that fills it (empty: no library fills it yet,
// the call does nothing).
struct LaterKancasi {
  const char* name;
  const char* library;
  bool (*isSet)(const LaterServices&);
};
const QList<LaterKancasi>& LaterKancalari();
// What is missing for the linked libraries (names as "forms", "reports"): a library
// whose install function did not run, a hook of a linked library that stays empty.
// Empty when everything is in place.
QStringList LaterEksikleri(const QStringList& linkedLibraries);
QStringList LaterEksikleri(const QStringList& linkedLibraries, const QList<LaterKancasi>& table);
// The start-up check of a debug build: ends the program naming what is missing.
void LaterDenetle(const QStringList& linkedLibraries);
