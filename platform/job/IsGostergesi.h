#pragma once
#include <QString>

class ArkaIs;

// Shows a running job to the user; core installs the loading form.
class IsGostergesi {
 public:
  virtual ~IsGostergesi() = default;
  // Shows metin and the job's progress, with "Durdur" and Escape calling is->Durdur(),
  // and keeps other windows from input until kapat.
  virtual void goster(ArkaIs* is, const QString& metin) = 0;
  virtual void kapat() = 0;

  static IsGostergesi* instance();
  // nullptr: none (the wait takes no input). The caller keeps ownership.
  static void install(IsGostergesi* g);
};
