#pragma once
// The scanner layer on SANE: sane_init once per run (sane_exit at the end), local
// devices only, each acquisition on a thread of its own. One device session at a time:
// while a scan runs, the source list is the last one read and options cannot be read.
#include "platform/scan/Tarayici.h"

class SaneTarayici : public Tarayici {
 public:
  QList<TaramaKaynagi> Kaynaklar() override;
  QList<TaramaSecenegi> Secenekler(const QString& kaynak) override;
  TaramaIsi* Tara(const QString& kaynak, int dpi, const QVariantMap& ayarlar) override;

 private:
  QList<TaramaKaynagi> son_;
};
