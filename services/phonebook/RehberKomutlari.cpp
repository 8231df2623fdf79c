// The phone book's commands: labels and envelopes, SMS to the selected rows, the import
// of account cards, mail and web addresses.
#include <QPointer>

#include "core/data/DDSet.h"
#include "core/dm/DMServices.h"
#include "core/dm/FSDM.h"
#include "core/dm/LaterServices.h"
#include "core/util/Utils.h"
#include "core/msg/KuruluDegil.h"
#include "core/msg/Messages.h"
#include "core/schema/SchemaRoutines.h"
#include "core/sql/SqlRoutines.h"
#include "core/sql/TextRoutines.h"
#include "platform/grid/DataGrid.h"
#include "platform/os/FileOpener.h"
#include "platform/ui/DialogHost.h"
#include "services/phonebook/Rehber.h"
#include "services/phonebook/RehberBaglantilari.h"
#include "services/sms/SendSMS.h"

namespace {

// An address built and checked from the row's data, or the reason it was refused.
void adresiAc(const QUrl& url, const QString& why, const char* failText) {
  if (!url.isValid()) HataGoster(why);
  if (!FileOpener::instance().openUrl(url)) HataGoster(QString::fromUtf8(failText));
}

}  // namespace

void TFRehber::adresYazdir(const QString& question, const QString& report) {
  if (!Onayla(question)) return;
  if (!Later().FR3RaporAlDetay) {
    KuruluDegil(QStringLiteral("Rapor"));
    return;
  }
  Later().FR3RaporAlDetay(report, {tGrid ? tGrid : tDBG}, false, false);
}

void TFRehber::EtiketBas1Click() {
  adresYazdir(QString::fromUtf8("Listedeki Kayıtlara Etiket Basılacaktır ; Onaylar mısınız ?"), QStringLiteral("Etiket"));
}

void TFRehber::KucukZarfBas1Click() {
  adresYazdir(QString::fromUtf8("Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?"),
              QStringLiteral("KZarf"));
}

void TFRehber::BuyukZarfBas1Click() {
  adresYazdir(QString::fromUtf8("Listedeki Kayıtlara Büyük Zarf Basılacaktır ; Onaylar mısınız ?"),
              QStringLiteral("BZarf"));
}

void TFRehber::ASMSGonderExecute() {
  const int n = cxStdGrid->selectedCount();
  if (!EvetHayirSor(QString::number(n) +
                    DilCevir(QString::fromUtf8(" Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "))))
    return;
  TFSendSMS dlg(this);
  dlg.SetRehber(this);
  DialogHost::instance().exec(&dlg);
}

QString TFRehber::CariEkleSQL() {
  // NOT EXISTS, not NOT IN: one phone-book row without a name would make NOT IN add
  // nothing at all. The book's name is compared on its side, under its collation; an
  // account without a title is no entry.
  return QStringLiteral(
      "INSERT INTO REHBER ( ADISOYADI, ISADRES, ISADRES2, EMAIL, CEPTEL, ISFAXNO, ISTEL, ISTEL2,GRUBU,ISADRES3 )  "
      "SELECT CARI.UNVANI, CARI.ADRES1, CARI.ADRES2, CARI.EMAIL, CARI.GSM, CARI.FAX, CARI.TEL1, "
      "CARI.TEL2,CARI.GRUBU,CARI.STATUSU FROM QMUH_HESAP CARI WHERE CARI.UNVANI IS NOT NULL AND NOT EXISTS "
      "(SELECT 1 FROM REHBER R WHERE R.ADISOYADI = CARI.UNVANI )");
}

void TFRehber::ACariEkleExecute() {
  if (AktifModulKodu == 1) return;
  if (!Onayla(QString::fromUtf8("Rehberde Olmayan Cari Kartlar Eklenecektir; Emin misiniz ?"))) return;
  if (!ViewMi(QStringLiteral("QMUH_HESAP")) && !TabloVar(QStringLiteral("QMUH_HESAP")))
    HataGoster(DilCevir(QString::fromUtf8(
        "Muhasebe cari kartları (QMUH_HESAP) bu veri tabanında yok; rehbere eklenecek kart bulunamadı.")));
  TDDSet* ds = tGrid ? tGrid : tDBG;
  ds->Close();
  struct Yeniden {
    TFRehber* f;
    ~Yeniden() { f->ListeyiAc(); }
  } yeniden{this};
  SQLCalistir(CariEkleSQL());
}

void TFRehber::AEMailAtExecute() {
  QStringList addresses;
  for (int row : SeciliSatirlar()) {
    const QString a = SatirDegeri(row, QStringLiteral("EMAIL"));
    if (!a.isEmpty()) addresses << a;
  }
  QString why;
  const QUrl url = RehberMailAdresi(addresses, {}, &why);
  adresiAc(url, why, "E-posta programı açılamadı.");
}

void TFRehber::btnEmailClick() {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  if (!ds->Active() || ds->IsEmpty()) return;
  const QString a = ds->FieldByName(QStringLiteral("EMAIL"))->AsString().trimmed();
  QString why;
  const QUrl url = RehberMailAdresi({a}, FSDM ? FSDM->UserName : QString(), &why);
  adresiAc(url, why, "E-posta programı açılamadı.");
}

void TFRehber::btnWebClick() {
  TDDSet* ds = tGrid ? tGrid : tDBG;
  if (!ds->Active() || ds->IsEmpty()) return;
  QString why;
  const QUrl url = RehberWebAdresi(ds->FieldByName(QStringLiteral("WEB"))->AsString(), &why);
  adresiAc(url, why, "Web adresi açılamadı.");
}

void TFRehber::btnGrupClick() {
  // Makes the file from the list when it is missing, so the editor opens it.
  GrupListesiniYenile(true);
  if (!NotePadAc(OPTKlasoru() + QStringLiteral("TelGrup.txt")))
    HataGoster(QString::fromUtf8("Metin editörü başlatılamadı: ") + MetinEditoruKomutu());
}
