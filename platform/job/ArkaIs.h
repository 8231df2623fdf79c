#pragma once
// Long work as a job on a worker thread: progress, stop and end by signal, and whatever
// the work raises carried back (never ending the program from the worker). The work sees
// its own job through the free functions below (progress, "was a stop asked"), so the
// clients deep under it (HTTP, SMTP, FTP, raw printing) report and stop without plumbing.
//
// IsiCalistir is the one way a caller that needs the answer runs long work: the job's
// indicator (the loading form, installed by core) shows the text and the progress with a
// "Durdur" button and Escape, and keeps the rest of the program from input; without an
// indicator the wait takes no input at all. A deadline is the work's own: each client
// keeps the one of its whole call.
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "platform/job/IsDurumu.h"
#include "platform/job/IsGostergesi.h"

// One running job. It ends with exactly one of bitti, durduruldu or hata and is then
// deleted later by itself.
class ArkaIs : public QObject {
  Q_OBJECT
 public:
  using Is = std::function<void(IsDurumu&)>;
  // A job that starts when the event loop runs next, so the caller connects to it first.
  static ArkaIs* Baslat(Is work);
  // A job that starts on Basla (the signals of a work already running reach only the
  // connections made before they were sent).
  static ArkaIs* Yeni(Is work);
  void Basla();

  void Durdur() { durum_->durdur(); }
  std::shared_ptr<IsDurumu> Durum() const { return durum_; }
  // The text of an error a worker raised (EError's message, what() of others).
  static QString HataMetniOf(const std::exception_ptr& e);

 signals:
  // yuzde -1: not known; metin empty: the text stays.
  void ilerleme(int yuzde, QString metin);
  void bitti();
  void durduruldu();
  void hata(QString metin);
  // After any of the three above.
  void sonlandi();

 private:
  explicit ArkaIs(std::shared_ptr<IsDurumu> d) : durum_(std::move(d)) {}
  std::shared_ptr<IsDurumu> durum_;
  class QThread* thread_ = nullptr;
};

// State a library keeps per thread (libcups' server) that a job's work must see as the
// thread that started the job sees it: al runs on that thread each time a job is made and
// answers what sets the state again; that runs on the worker before the work.
void IsBaglamiTasi(std::function<std::function<void()>()> al);

// From inside a work: the running job's state (nullptr outside any job), a stop asked,
// and progress (ignored outside a job).
IsDurumu* GecerliIs();
bool IsDurduruldu();
void IsIlerleme(int yuzde, const QString& metin = {});

// Runs work as a job and waits for its end while the indicator shows it. Raises again on
// this thread whatever the work raised; false when a stop was asked (what the work did
// not finish it has undone or reports). Called from inside a job, or off the
// user-interface thread, work runs there and then.
bool IsiCalistir(const QString& metin, const std::function<void()>& work);
