#pragma once
// The program's exceptions. EAbort is the silent abort: a refusal that has already told
// the user (or needs no word) ends the current operation with it, and only the event
// boundary catches it. EError carries a user-visible message.
#include <QString>
#include <exception>
#include <string>

class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

class EError : public std::exception {
 public:
  explicit EError(QString message) : msg_(std::move(message)), utf8_(msg_.toStdString()) {}
  const QString& message() const { return msg_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString msg_;
  std::string utf8_;
};

// The user-visible text of an exception: an EError's message, another exception's what().
inline QString HataMetni(const std::exception& e) {
  if (const auto* ee = dynamic_cast<const EError*>(&e)) return ee->message();
  return QString::fromUtf8(e.what());
}

// Raises the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }
