/*
 * Passes file naming for analysis exports to BenzersizDosya, cleaning the base name first, so both
 * naming functions apply the same rules and fall back to "Analiz".
 */
#include "forms/analysis/AnalizDosyaAdi.h"

#include "platform/os/BenzersizDosya.h"

namespace AnalizDosyaAdi {

QString Temizle(const QString& name) { return BenzersizDosya::Temizle(name, QStringLiteral("Analiz")); }

QString Benzersiz(const QString& folder, const QString& base, const QString& extension) {
  return BenzersizDosya::Ad(folder, Temizle(base), extension);
}

QString BenzersizAyir(const QString& folder, const QString& base, const QString& extension) {
  return BenzersizDosya::Ayir(folder, Temizle(base), extension);
}

}  // namespace AnalizDosyaAdi
