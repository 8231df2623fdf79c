/*
 * Shows the report designer modally with the given text appended to its editor, and frees the form
 * afterwards.
 */
#include "forms/std/RaporTasarimAc.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include "core/forms/FormML.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/KuruluDegil.h"

void RaporTasarimaAc(const QString& text) {
  if (!FormKayitli(QStringLiteral("TFRaporTas"))) return KuruluDegil(QString::fromUtf8("Rapor Tasarım"));
  QPointer<QWidget> tas(FormYarat(QStringLiteral("TFRaporTas")));
  // Deletes the form on every way out, an exception included; the QPointer is null if the form has
  // already gone.
  struct Birak {
    QPointer<QWidget>& w;
    ~Birak() { delete w.data(); }
  } birak{tas};
  tas->setObjectName(QStringLiteral("FRaporTas"));
  if (auto* mm = tas->findChild<QPlainTextEdit*>(QStringLiteral("MM"))) mm->appendPlainText(text);
  if (TFormML* ml = TFormML::of(tas.data())) ml->CagiranSerbestBirakir = true;
  FormuModalGoster(tas.data());
}
