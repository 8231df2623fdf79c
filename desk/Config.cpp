#include "desk/Config.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/DDSetModel.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/data/NorvaneDB.h"
#include "core/dm/FSDM.h"
#include "core/forms/FormOpeners.h"
#include "core/msg/Messages.h"
#include "core/security/GizliAyarlar.h"
#include "core/sql/SqlRoutines.h"
#include "platform/grid/DataGrid.h"

namespace {

const QString kProg = QStringLiteral("PROGNAME");
const QString kSection = QStringLiteral("SECTIONSTR");
const QString kKey = QStringLiteral("KEYNAME");
const QString kValue = QStringLiteral("VALUESTR");

TNorvaneDB& baglanti(TDDSet* ds) { return ds->Connection() ? *ds->Connection() : *FSDM->DB; }

QLineEdit* duzenleyici(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

TFConfig::TFConfig(QWidget* parent) : TFStdDev(parent) {
  setObjectName(QStringLiteral("FConfig"));
  setWindowTitle(QString::fromUtf8("Konfigürasyon Tablosu"));
  tDBG->eTableName = QStringLiteral("CONFIG");
  tDBG->eColumns = QStringLiteral("CONFIGID,PROGNAME,SECTIONSTR,KEYNAME,VALUESTR");
  tDBG->eOrder = QStringLiteral("SECTIONSTR,KEYNAME,CONFIGID");

  // The standard list masks secret values on screen and in every output.

  auto* alt = qobject_cast<QHBoxLayout*>(GBAlt->layout());
  LDB = new QLabel(GBAlt);
  LDB->setObjectName(QStringLiteral("LDB"));
  LCift = new QLabel(GBAlt);
  LCift->setObjectName(QStringLiteral("LCift"));
  LCift->setWordWrap(true);
  if (alt) {
    alt->addWidget(LCift, 1);
    alt->addWidget(LDB);
  }

  auto* lay = new QFormLayout(Panel3);
  edPROGNAME = duzenleyici(Panel3, "edPROGNAME");
  edSECTIONSTR = duzenleyici(Panel3, "edSECTIONSTR");
  edKEYNAME = duzenleyici(Panel3, "edKEYNAME");
  edVALUESTR = duzenleyici(Panel3, "edVALUESTR");
  lay->addRow(QStringLiteral("Program"), edPROGNAME);
  lay->addRow(QString::fromUtf8("Bölüm"), edSECTIONSTR);
  lay->addRow(QStringLiteral("Anahtar"), edKEYNAME);
  lay->addRow(QString::fromUtf8("Değer"), edVALUESTR);
  binder_ = new FieldBinder(tDBG, this);
  binder_->bind(edPROGNAME, kProg);
  binder_->bind(edSECTIONSTR, kSection);
  binder_->bind(edKEYNAME, kKey);
  // The value is not bound: a secret one is never put into the edit.
  connect(edVALUESTR, &QLineEdit::textEdited, this, [this](const QString& t) { degerYazildi(t); });
  // A key typed into a secret one hides what is being typed as its value.
  auto anahtarDegisti = [this] {
    if (GizliAyarMi(edSECTIONSTR->text(), edKEYNAME->text())) edVALUESTR->setEchoMode(QLineEdit::Password);
  };
  connect(edSECTIONSTR, &QLineEdit::textEdited, this, anahtarDegisti);
  connect(edKEYNAME, &QLineEdit::textEdited, this, anahtarDegisti);
  connect(tDBG, &TDDSet::currentChanged, this, [this] { degeriGoster(); });
  connect(tDBG, &TDDSet::reset, this, [this] { degeriGoster(); });
  connect(tDBG, &TDDSet::stateChanged, this, [this] {
    if (tDBG->state() == TDDSet::dsBrowse) degeriGoster();
  });
}

void TFConfig::FormShow() {
  TFStdDev::FormShow();
  LDB->setText(BaglantiVeritabaniAdi(baglanti(tDBG)));
  const QString cift = ciftleriGoster();
  if (!cift.isEmpty())
    MesajGoster(QString::fromUtf8("Aynı ayar birden çok satırda kayıtlı; okunan, CONFIGID'si en küçük olandır:\n") + cift);
}

void TFConfig::Filitrele() {
  TFStdDev::Filitrele();
  GBAlt->show();
}

void TFConfig::FormClose() {
  TFStdDev::FormClose();
  ConfigHafizaTemizle();
}

void TFConfig::hideEvent(QHideEvent* event) {
  TFStdDev::hideEvent(event);
  // A form kept in memory is hidden, not closed: for the operator it has closed all the same.
  if (!event->spontaneous()) ConfigHafizaTemizle();
}

void TFConfig::RecordShow() {
  TFStdDev::RecordShow();
  degeriGoster();
}

void TFConfig::degeriGoster() {
  degerYazildi_ = false;
  if (!edVALUESTR) return;
  TField* v = tDBG->Active() ? tDBG->FindField(kValue) : nullptr;
  const bool satir = v && (tDBG->state() == TDDSet::dsInsert || !tDBG->IsEmpty());
  const QString stored = satir ? v->AsString() : QString();
  const QString section = satir ? tDBG->FieldByName(kSection)->AsString() : QString();
  const QString key = satir ? tDBG->FieldByName(kKey)->AsString() : QString();
  if (GizliAyarMi(section, key)) {
    edVALUESTR->setEchoMode(QLineEdit::Password);
    edVALUESTR->clear();
    edVALUESTR->setPlaceholderText(stored.isEmpty() ? QString() : QString::fromUtf8(GizliAyarMaskesi));
  } else {
    edVALUESTR->setEchoMode(QLineEdit::Normal);
    edVALUESTR->setPlaceholderText(QString());
    edVALUESTR->setText(stored);
  }
}

void TFConfig::degerYazildi(const QString& text) {
  if (!tDBG->Active()) return;
  if (tDBG->state() == TDDSet::dsBrowse) {
    if (tDBG->IsEmpty()) return;
    tDBG->Edit();
  }
  tDBG->FieldByName(kValue)->SetValue(text);
  degerYazildi_ = true;
}

void TFConfig::tDBGBeforePost() {
  TField* p = tDBG->FieldByName(kProg);
  TField* s = tDBG->FieldByName(kSection);
  TField* k = tDBG->FieldByName(kKey);
  TField* v = tDBG->FieldByName(kValue);
  const QString prog = p->AsString(), section = s->AsString(), key = k->AsString();

  // One row per setting: the store reads only one of them.
  QString sql = QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?");
  QVariantList binds{prog, section, key};
  if (TField* id = tDBG->FindField(QStringLiteral("CONFIGID")); id && !id->IsNull() && tDBG->state() == TDDSet::dsEdit) {
    sql += QStringLiteral(" AND CONFIGID<>?");
    binds << id->OldValue();
  }
  QSqlQuery q = baglanti(tDBG).Exec(sql, binds);
  if (q.next() && q.value(0).toInt() > 0)
    HataGoster(QString::fromUtf8("Bu ayar zaten kayıtlı: [%1] %2 (%3). Aynı program, bölüm ve anahtar için ikinci "
                                 "bir satır kaydedilemez; var olan satırı değiştiriniz.")
                   .arg(section, key, prog));

  // A secret is saved in its kind's form, and only what was typed here is turned into it.
  const GizliAyarTuru tur = GizliAyarTuruBul(section, key);
  if (tur != GizliAyarTuru::IslemSifresi && tur != GizliAyarTuru::Kimlik) return;
  if (degerYazildi_) {
    v->SetValue(GizliAyarSaklanacakDeger(section, key, v->AsString()));
    degerYazildi_ = false;
    return;
  }
  const bool yeniAnahtar = tDBG->state() == TDDSet::dsInsert ||
                           GizliAyarTuruBul(s->OldValue().toString(), k->OldValue().toString()) != tur;
  if (yeniAnahtar && !v->AsString().isEmpty())
    HataGoster(QString::fromUtf8("Bu ayar bir şifre tutar: değerini Değer alanına yeniden yazınız."));
}

void TFConfig::tDBGAfterPost() {
  ConfigHafizayaEkle(tDBG->FieldByName(kSection)->AsString(), tDBG->FieldByName(kKey)->AsString(),
                     tDBG->FieldByName(kValue)->AsString());
}

QString TFConfig::CiftAyarlar() const {
  QString sql = QStringLiteral(
      "SELECT PROGNAME,SECTIONSTR,KEYNAME,COUNT(*),MIN(CONFIGID) FROM CONFIG");
  if (!FCSRFilitre.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + FCSRFilitre;
  sql += QStringLiteral(" GROUP BY PROGNAME,SECTIONSTR,KEYNAME HAVING COUNT(*)>1 ORDER BY 2,3,1");
  QStringList out;
  QSqlQuery q = baglanti(tDBG).Exec(sql);
  while (q.next())
    out << QString::fromUtf8("[%1] %2 (%3): %4 satır, okunan CONFIGID %5")
               .arg(q.value(1).toString(), q.value(2).toString(), q.value(0).toString(), q.value(3).toString(),
                    q.value(4).toString());
  return out.join(QLatin1Char('\n'));
}

QString TFConfig::ciftleriGoster() {
  const QString cift = CiftAyarlar();
  QString satir = cift;
  satir.replace(QLatin1Char('\n'), QStringLiteral("; "));
  LCift->setText(cift.isEmpty() ? QString() : QString::fromUtf8("Birden çok satırlı ayarlar: ") + satir);
  return cift;
}

void ConfigFormuKaydet() { FormKaydet<TFConfig>(); }
