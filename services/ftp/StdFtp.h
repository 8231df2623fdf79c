#pragma once
// TFStdFtp ("ftp bağlantısı"): the transfer window of the report files. The top memo
// lists what arrived or went, the middle one what failed; the status panel shows the file
// under way and its bytes. Each transfer runs on a worker thread while the window stays
// responsive; the methods return when it ends. Closing during a transfer asks, then
// cancels it. One connection (and one login) serves every transfer of the window, and one
// routine at a time uses the window: a second one is refused (Mesgul).
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "services/ftp/FtpIstemcisi.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TFormML;

class TFStdFtp : public QWidget {
  Q_OBJECT
 public:
  explicit TFStdFtp(QWidget* parent = nullptr);
  ~TFStdFtp() override;

  // The open window of that object name, nullptr when none.
  static TFStdFtp* Acik();

  TFormML* ML;
  QPlainTextEdit* mmGeldi;
  QPlainTextEdit* mmGelmedi;
  QWidget* pnlStatus;
  QLabel* lblStatus;
  QPushButton* btnKapat;  // "&Kapat"
  QProgressBar* Image1;   // busy while a transfer runs

  // Each empty argument means its setting of [ftp params].
  bool ftpConnect(const QString& host = {}, const QString& user = {}, const QString& password = {});
  bool DosyaIndir(const QString& remote, const QString& local);
  bool DosyaYukle(const QString& remote, const QString& local);
  bool DizinIndir(const QString& remote, const QString& local);
  // remote base + folder + name and local base + folder + name ("\" folders).
  bool DosyaIndir_ftpSetup(const QString& remote, const QString& local, const QString& folder);
  bool DosyaYukle_ftpSetup(const QString& remote, const QString& local, const QString& folder);
  // Makes the remote folder, each level, ignoring refusals (it may be there).
  void ftpMakeDir(const QString& path);

  void Temizle();
  void Durum(const QString& text);
  QString DurumMetni() const;
  void Geldi(const QString& line);
  void Gelmedi(const QString& line);
  // Transfers running (one at a time), and whether the user asked to stop.
  bool Calisiyor() const { return running_; }
  // A routine or a transfer uses the window: nothing else may touch it or its connection.
  bool Mesgul() const { return oturum_ || running_ || ftp_->mesgul(); }
  static QString MesgulMetni();
  // Marks the window as used by one routine for the scope; raises EError(MesgulMetni)
  // when another one uses it. The window may go before the scope ends.
  class Oturum {
   public:
    explicit Oturum(TFStdFtp* w);
    ~Oturum();
    Oturum(const Oturum&) = delete;
    Oturum& operator=(const Oturum&) = delete;

   private:
    QPointer<TFStdFtp> w_;
  };
  bool IptalIstendi() const { return stopAsked_; }
  void Bitti();  // "&Kapat" shown, busy indicator off

  QString LocalBase;   // the home, with its trailing "/"
  QString RemoteBase;  // by the program's module
  FtpIstemcisi& Istemci() { return *ftp_; }

 public slots:
  void btnKapatClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Runs work on a worker thread; a call while one runs is refused (*error).
  bool arkaPlanda(const std::function<bool()>& work, QString* error);
  void durumuYenile();
  std::unique_ptr<FtpIstemcisi> ftp_;
  QString status_;
  bool running_ = false;
  bool stopAsked_ = false;
  bool closeAfterRun_ = false;
  bool oturum_ = false;
};
