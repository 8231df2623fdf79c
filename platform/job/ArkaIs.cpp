/*
 * Runs a piece of work on its own QThread and turns its outcome into signals. Yeni prepares the
 * job, Basla starts the thread, and the worker records the end in the shared IsDurumu before it
 * emits. IsiCalistir builds a blocking call on this: it turns an event loop, then waits on the
 * condition variable and rethrows the stored exception. Code deep inside the work finds its job
 * through a thread-local pointer.
 */
#include "platform/job/ArkaIs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include "platform/ui/Errors.h"

namespace {
thread_local IsDurumu* t_gecerli = nullptr;
IsGostergesi* g_gosterge = nullptr;

std::mutex g_baglamM;
std::vector<std::function<std::function<void()>()>> g_baglamlar;

// The per-thread state of the calling thread, as what sets it on another.
std::vector<std::function<void()>> baglamlariAl() {
  // The lock is held while each al runs, so an al that called IsBaglamiTasi would deadlock.
  std::lock_guard<std::mutex> l(g_baglamM);
  std::vector<std::function<void()>> out;
  out.reserve(g_baglamlar.size());
  for (const auto& al : g_baglamlar) out.push_back(al());
  return out;
}
}  // namespace

void IsBaglamiTasi(std::function<std::function<void()>()> al) {
  std::lock_guard<std::mutex> l(g_baglamM);
  g_baglamlar.push_back(std::move(al));
}

void IsDurumu::durdur() {
  std::vector<std::function<void()>> kes;
  {
    // The flag and the copy share one lock with durdurunca: a stopper is either in the copy or
    // sees the flag and runs at once. Stoppers run after the lock is released, so they may call
    // back into this object. The list is kept, so a second durdur runs them again.
    std::lock_guard<std::mutex> l(m_);
    durdur_.store(true, std::memory_order_release);
    kes = kesiciler_;
  }
  for (auto& k : kes) k();
}

void IsDurumu::durdurunca(std::function<void()> kes) {
  {
    std::lock_guard<std::mutex> l(m_);
    if (!durdur_.load(std::memory_order_acquire)) {
      kesiciler_.push_back(std::move(kes));
      return;
    }
  }
  kes();
}

QString ArkaIs::HataMetniOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const EAbort&) {
    // An aborted work still emits hata, but with an empty text.
    return {};
  } catch (const std::exception& x) {
    return HataMetni(x);
  } catch (...) {
    return QString::fromUtf8("İş beklenmeyen bir hatayla bitti.");
  }
}

ArkaIs* ArkaIs::Baslat(Is work) {
  ArkaIs* is = Yeni(std::move(work));
  QMetaObject::invokeMethod(is, [is] { is->Basla(); }, Qt::QueuedConnection);
  return is;
}

void ArkaIs::Basla() {
  if (thread_ && !thread_->isRunning() && !thread_->isFinished()) thread_->start();
}

ArkaIs* ArkaIs::Yeni(Is work) {
  auto d = std::make_shared<IsDurumu>();
  auto* is = new ArkaIs(d);
  d->is_ = is;
  // baglamlariAl runs here, on the calling thread; its setters run on the worker, where a throw
  // counts as the work's own error. The captured d keeps the state alive after the job object is
  // gone.
  QThread* t = QThread::create([is, d, work = std::move(work), baglam = baglamlariAl()] {
    t_gecerli = d.get();
    try {
      for (const auto& kur : baglam) kur();
      work(*d);
    } catch (...) {
      d->hata_ = std::current_exception();
    }
    t_gecerli = nullptr;
    {
      // Set under the lock so a waiter cannot miss the wake-up between its test and its sleep;
      // hata_ is already written by then.
      std::lock_guard<std::mutex> l(d->m_);
      d->bitti_ = true;
    }
    d->bittiCv_.notify_all();
    // An error outranks a stop: work that throws after durdur ends with hata.
    if (d->hata_)
      emit is->hata(HataMetniOf(d->hata_));
    else if (d->durdurulduMu())
      emit is->durduruldu();
    else
      emit is->bitti();
    emit is->sonlandi();
  });
  QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
  QObject::connect(t, &QThread::finished, is, &QObject::deleteLater);
  is->thread_ = t;
  return is;
}

IsDurumu* GecerliIs() { return t_gecerli; }

bool IsDurduruldu() { return t_gecerli && t_gecerli->durdurulduMu(); }

void IsIlerleme(int yuzde, const QString& metin) {
  if (t_gecerli && t_gecerli->is_) emit t_gecerli->is_->ilerleme(yuzde, metin);
}

IsGostergesi* IsGostergesi::instance() { return g_gosterge; }

void IsGostergesi::install(IsGostergesi* g) { g_gosterge = g; }

bool IsiCalistir(const QString& metin, const std::function<void()>& work) {
  // A nested call makes no second job: exceptions go straight to the caller, and the result is the
  // outer job's stop state.
  if (IsDurumu* d = GecerliIs()) {
    work();
    return !d->durdurulduMu();
  }
  // Off the user-interface thread already (a thread of a library's own): no form to show.
  if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
    work();
    return true;
  }
  ArkaIs* is = ArkaIs::Yeni([&work](IsDurumu&) { work(); });
  // Taken before the start, because the job may delete itself while the loop runs.
  const std::shared_ptr<IsDurumu> d = is->Durum();
  // The one wait of the program for long work: the job ends it; only the indicator (a
  // modal window) takes input meanwhile.
  QEventLoop loop;
  // Connected before Basla, and queued, so even work that ends before exec still ends the loop.
  QObject::connect(is, &ArkaIs::sonlandi, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  IsGostergesi* g = IsGostergesi::instance();
  if (g) g->goster(is, metin);
  is->Basla();
  loop.exec(g ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  if (g) g->kapat();
  {
    // A loop ends at once while a program end is pending: the work is waited for here.
    std::unique_lock<std::mutex> l(d->m_);
    // The work refers to this caller's objects, so returning before bitti_ would leave it with
    // dangling references.
    d->bittiCv_.wait(l, [&] { return d->bitti_; });
  }
  if (d->hata_) std::rethrow_exception(d->hata_);
  return !d->durdurulduMu();
}
