/*
 * Turns a source's option descriptors into editors and the editors back into a map of changes. The
 * constructor makes one widget per option that can hold a value and files it in editors_ under the
 * option's ad; Degerler walks the same options_ and finds each widget by that key. What it returns
 * can be passed in again as values the next time the dialog opens.
 */
#include "forms/belge/TaramaAyarlari.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/sql/TextRoutines.h"

namespace {

// Ten significant digits hide the tail of a value that began as a short fraction:
// 215.89999389648438 is shown as 215.8999939.
QString metin(const QVariant& v, const TaramaSecenegi& o) {
  if (o.tur == TaramaSecenegi::Ondalik) return QString::number(v.toDouble(), 'g', 10);
  return v.toString();
}

}  // namespace

TTaramaAyarlari::TTaramaAyarlari(const QList<TaramaSecenegi>& options, const QVariantMap& values, QWidget* parent)
    : QDialog(parent), options_(options) {
  setObjectName(QStringLiteral("TaramaAyarlari"));
  setWindowTitle(DilCevir(QStringLiteral("Tarayıcı Ayarları")));
  auto* root = new QVBoxLayout(this);
  auto* area = new QScrollArea(this);
  area->setWidgetResizable(true);
  auto* inner = new QWidget(area);
  auto* form = new QFormLayout(inner);
  for (const TaramaSecenegi& o : options_) {
    // A button option holds no value; it gets no editor, and Degerler passes over it because the
    // lookup gives null.
    if (o.tur == TaramaSecenegi::Dugme) continue;
    // Tests for the key rather than the value, so an earlier choice of 0 or false still wins over
    // the default.
    const QVariant v = values.contains(o.ad) ? values.value(o.ad) : o.deger;
    QWidget* e = nullptr;
    if (o.tur == TaramaSecenegi::Anahtar) {
      auto* c = new QCheckBox(inner);
      c->setChecked(v.toBool());
      e = c;
    } else if (!o.liste.isEmpty()) {
      auto* c = new QComboBox(inner);
      // The label carries the unit, the item data the bare value: 300 with unit "dpi" reads "300
      // dpi" but comes back as 300. As lists are tested before number types, a numeric option with
      // fixed choices lands here.
      for (const QVariant& item : o.liste) c->addItem(metin(item, o) + (o.birim.isEmpty() ? QString() : QLatin1Char(' ') + o.birim), item);
      const int i = c->findData(v);
      c->setCurrentIndex(i < 0 ? 0 : i);
      e = c;
    } else if (o.tur == TaramaSecenegi::Tamsayi) {
      auto* s = new QSpinBox(inner);
      // Must precede setValue, which clamps to the range; a spin box left at its own 0 to 99 would
      // cut larger values.
      s->setRange(o.aralik ? int(o.min) : -1000000, o.aralik ? int(o.max) : 1000000);
      if (o.aralik && o.adim > 0) s->setSingleStep(int(o.adim));
      s->setValue(v.toInt());
      if (!o.birim.isEmpty()) s->setSuffix(QLatin1Char(' ') + o.birim);
      e = s;
    } else if (o.tur == TaramaSecenegi::Ondalik) {
      auto* s = new QDoubleSpinBox(inner);
      s->setDecimals(2);
      s->setRange(o.aralik ? o.min : -1e6, o.aralik ? o.max : 1e6);
      if (o.aralik && o.adim > 0) s->setSingleStep(o.adim);
      s->setValue(v.toDouble());
      if (!o.birim.isEmpty()) s->setSuffix(QLatin1Char(' ') + o.birim);
      e = s;
    } else {
      auto* l = new QLineEdit(v.toString(), inner);
      e = l;
    }
    e->setObjectName(o.ad);
    e->setToolTip(o.aciklama);
    // Disabling also keeps the option out of the result, since Degerler skips disabled editors.
    e->setEnabled(o.ayarlanabilir);
    editors_.insert(o.ad, e);
    form->addRow(o.baslik, e);
  }
  area->setWidget(inner);
  root->addWidget(area, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(DilCevir(QStringLiteral("&Tamam")));
  buttons->button(QDialogButtonBox::Cancel)->setText(DilCevir(QString::fromUtf8("&Vazgeç")));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);
  resize(520, 480);
}

QVariantMap TTaramaAyarlari::Degerler() const {
  QVariantMap out;
  for (const TaramaSecenegi& o : options_) {
    QWidget* e = editors_.value(o.ad);
    if (!e || !e->isEnabled()) continue;
    QVariant v;
    if (auto* c = qobject_cast<QCheckBox*>(e)) v = c->isChecked();
    else if (auto* c = qobject_cast<QComboBox*>(e)) v = c->currentData();
    else if (auto* s = qobject_cast<QSpinBox*>(e)) v = s->value();
    else if (auto* s = qobject_cast<QDoubleSpinBox*>(e)) v = s->value();
    else if (auto* l = qobject_cast<QLineEdit*>(e)) v = l->text();
    // qFuzzyCompare is relative and unfit for comparing with zero, so both sides are moved by 1.
    // Other types compare as text, which makes the number 300 equal to the string "300".
    const bool same = o.tur == TaramaSecenegi::Ondalik ? qFuzzyCompare(1 + v.toDouble(), 1 + o.deger.toDouble())
                                                       : v.toString() == o.deger.toString();
    // Only differences are stored; an empty map means that nothing departs from the defaults.
    if (!same) out.insert(o.ad, v);
  }
  return out;
}
