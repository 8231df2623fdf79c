// The money side of the main form: loads with the one-time card fee and their receipt,
// refunds that close a card.
#include <QComboBox>
#include <QStringList>
#include <functional>
#include <cstring>
#include <limits>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/NorvaneDB.h"
#include "core/data/WriteScope.h"
#include "core/counters/Counters.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "core/rights/Rights.h"
#include "core/security/OperationPasswords.h"
#include "core/sql/BusinessDate.h"
#include "core/sql/SqlLiterals.h"
#include "core/sql/SqlRoutines.h"
#include "platform/decimal/Para.h"
#include "desk/GisemoAyarlari.h"
#include "desk/GisemoKart.h"
#include "desk/GisemoTablolari.h"
#include "desk/KartNo.h"
#include "desk/MasaOkuma.h"
#include "desk/ParaYukleme.h"
#include "platform/os/Clock.h"
#include "platform/ui/Errors.h"
#include "reports/container/FileReports.h"

namespace {

// Amounts are decided at the currency's two decimals.
constexpr int kKurus = 2;

// The bare text goes to values placed through MasaOkuma; saat() adds the quotes for statements put
// together as plain SQL text. Five past nine gives 09:05:00.
QString saatMetni() { return Clock::time().toString(QStringLiteral("HH:mm:ss")); }
QString saat() { return SQLTirnak(saatMetni()); }

// Without the data module the name is a quoted empty text, so the column list and the value list
// still match.
QString kullanici() { return SQLTirnak(FSDM ? FSDM->User : QString()); }

// The card's sum of BORC on the fee department; a failing query raises.
Para kartUcretiToplami(qint64 id) {
  // Both values are placed in statements of their own, in the order they appear in the SQL. Inside
  // one + expression C++ does not fix which call runs first, and a swapped order would mix up the
  // bound values.
  MasaOkuma m;
  const QString recid = m.deger(id);
  const QString dept = m.deger(KartUcretiDepartmanKodu);
  Para toplam;
  m.ilkSatir(QStringLiteral("SELECT ISNULL(SUM(BORC),0) FROM FOLYOISL WHERE RECID=") + recid +
                 QStringLiteral(" AND DEPT=") + dept,
             [&](const TSqlCursor& q) { toplam = TField::ToPara(q.value(0)); });
  return toplam;
}

// The card's balance: minus the sum of its BORC.
Para kartBakiyesi(qint64 id) {
  // A load lowers BORC and the fee raises it: a load of 100 and a fee of 30 sum to -70, which is a
  // balance of 70. A card without rows gets 0 from ISNULL.
  const auto q = SQLSorguAc(QStringLiteral("SELECT ISNULL(SUM(BORC),0) FROM FOLYOISL WHERE RECID=0") +
                            QString::number(id));
  return q->IsEmpty() ? Para() : -q->Fields(0)->AsPara();
}

// The stay number that money rows carry in FOLYONO and ILKKNO. It raises when there is no stay, so
// no money row is written without one.
int konaklamaNo() {
  MasaOkuma m;
  qint64 kno = 0;
  if (!m.ilkSatir(m.konaklama(), [&](const TSqlCursor& q) { kno = TField::ToLargeInt(q.value(0)); }))
    throw EError(QString::fromUtf8("Gisemo konaklaması bulunamadı (oda ") + OdaNo + QLatin1Char(')'));
  // The number is read as 64 bits and checked before it is narrowed, because the cast alone would
  // quietly turn a larger one into a different stay.
  if (kno > std::numeric_limits<int>::max() || kno < std::numeric_limits<int>::min())
    throw EError(QStringLiteral("KNO %1 is out of the integer range").arg(kno));
  return int(kno);
}

// One money row of a load with its values placed by values() in the order of the columns
// (bound on SQLite, so the statement stays prepared); its key drawn where the engine does
// not make it.
void yuklemeSatiriYaz(const QString& columns, const std::function<QStringList(MasaOkuma&)>& values) {
  // The same MasaOkuma places the values and runs the statement. Where values are bound, the key
  // is drawn and placed first because its column leads the list; only then does values(m) add the
  // others. Placing the key later would shift the bound values against their columns.
  MasaOkuma m;
  QString anahtarSutunu, anahtar;
  if (m.bagli()) {
    anahtarSutunu = QStringLiteral("FOLYOISLID,");
    anahtar = m.deger(qint64(SPREADID2Calistir(*FSDM->DB, QStringLiteral("FOLYOISL"), QStringLiteral("FOLYOISLID")))) +
              QLatin1Char(',');
  }
  const QStringList v = values(m);
  m.calistir(QStringLiteral("INSERT INTO FOLYOISL (") + anahtarSutunu + columns + QStringLiteral(") VALUES(") + anahtar +
             v.join(QLatin1Char(',')) + QLatin1Char(')'));
}

// One money row; its key drawn where the engine does not make it.
void hareketEkle(const QString& columns, const QString& values) {
  // Unlike yuklemeSatiriYaz, this takes values already written as SQL literals, so the caller must
  // quote texts and format numbers beforehand.
  SQLSorguCalistir(AnahtarliEkleSQL(QStringLiteral("FOLYOISL"), QStringLiteral("FOLYOISLID"), columns, values));
}

// The dot added to the number releases it: a card "12345" becomes "12345.", and a lookup for
// exactly "12345" no longer finds the closed row. The row and its money history stay under the
// same REZKISIID.
QString kartKapatSQL(qint64 id) {
  return QStringLiteral("UPDATE REZKISI SET CO=1,MKARTNO=MKARTNO+'.' FROM REZKISI WHERE REZKISIID=") +
         QString::number(id);
}

}  // namespace

// Finds the card by its exact number within the current stay; nullopt means there is no such card.
// The number is expected already normalized, as ParaYukle passes it. The stay is placed before the
// number because the SQL uses them in that order.
std::optional<YuklenecekKart> YuklenecekKartiBul(const QString& no) {
  MasaOkuma m;
  const QString konaklama = m.konaklama();
  const QString kartNo = m.deger(no);
  YuklenecekKart k;
  const bool var = m.ilkSatir(
      QStringLiteral("SELECT REZKISIID,AD,SOYAD,ISNULL(GIZLI,0) AS ANLIKKART, ISNULL(CO,0) AS CIKMIS  FROM REZKISI "
                     " WHERE KNO IN(") +
          konaklama + QStringLiteral(") AND MKARTNO=") + kartNo + QStringLiteral(" ORDER BY REZKISIID"),
      [&](const TSqlCursor& q) {
        // The positions follow the SELECT list: 0 is REZKISIID and 3 is ANLIKKART. Changing the
        // columns means changing these indexes too.
        k.id = TField::ToLargeInt(q.value(0));
        k.anlik = TField::ToLargeInt(q.value(3)) == 1;
      });
  if (!var) return std::nullopt;
  return k;
}

// Books the load and, where due, the card fee in one WriteScope, with Commit as the last step
// after both rows. A load of 100 with a fee of 30 writes BORC -100 and +30, so the balance rises
// by 70. The result tells whether the fee was charged.
bool ParaYuklemesiYaz(qint64 id, const QString& no, const QString& dept, const Para& tutar, const Para& ucret) {
  WriteScope w(*FSDM->DB);
  // Stay, date and user are read once, so the load row and the fee row agree on them.
  const qint64 kno = konaklamaNo();
  const QDate tarih = ProgramTarihi();
  const QString yetkili = FSDM ? FSDM->User : QString();
  yuklemeSatiriYaz(QStringLiteral("FOLYONO,ILKKNO,DEPT,TARIH,SAAT,BORC,DOVIZTUTAR,DOVIZKODU,RECID,ENO,NOTE, YETKILI"),
                   [&](MasaOkuma& m) {
                     // The order must match the column list above. A braced list is evaluated from
                     // left to right, so the values are also placed in that order.
                     return QStringList{m.deger(kno),
                                        m.deger(kno),
                                        m.deger(dept),
                                        m.tarih(tarih),
                                        m.deger(saatMetni()),
                                        m.deger(-tutar),
                                        m.deger(-tutar),
                                        m.deger(DovizKodu),
                                        m.deger(id),
                                        m.deger(no),
                                        QStringLiteral("'Para Yukleme'"),
                                        m.deger(yetkili)};
                   });
  // The fee is due only while the card's fee rows sum to zero at two decimals: the first load
  // charges 30, the next one finds 30 and charges nothing. A fee of zero skips the query. The sum
  // is read inside the WriteScope, together with the insert that depends on it.
  const bool ucretli = ucret > Para() && kartUcretiToplami(id).rounded(kKurus).isZero();
  if (ucretli)
    yuklemeSatiriYaz(QStringLiteral("FOLYONO,ILKKNO,DEPT,GELIRGRUBU,TARIH,SAAT,BORC,DOVIZTUTAR,DOVIZKODU,RECID,ENO,NOTE,"
                                    "YETKILI"),
                     [&](MasaOkuma& m) {
                       return QStringList{m.deger(kno),
                                          m.deger(kno),
                                          m.deger(KartUcretiDepartmanKodu),
                                          m.deger(KartUcretiGelirGrupKodu),
                                          m.tarih(tarih),
                                          m.deger(saatMetni()),
                                          m.deger(ucret),
                                          m.deger(ucret),
                                          m.deger(DovizKodu),
                                          m.deger(id),
                                          m.deger(no),
                                          QStringLiteral("'Kart Ucreti'"),
                                          m.deger(yetkili)};
                     });
  w.Commit();
  return ucretli;
}

void TFGisemoKart::BakiyeYenile() {
  bool ok = false;
  // With no card loaded the label holds no number and the shown balance is left as it is.
  const qint64 id = LRezKisiId->text().toLongLong(&ok);
  if (ok) LBakiye->setText(kartBakiyesi(id).rounded(kKurus).format(2));
}

void TFGisemoKart::ParaIslemi(const std::function<void()>& islem) {
  try {
    islem();
  } catch (...) {
    // The operation's own error is the one to show.
    try {
      // A failure of this refresh is swallowed so that it cannot replace the operation's error;
      // the throw below then passes on the original one.
      BakiyeYenile();
    } catch (...) {
    }
    throw;
  }
  // Reached after an early return as well, such as a refund the operator declined. KartIade may by
  // then have put a balance including the fee on the form, and this brings back the booked one.
  BakiyeYenile();
}

void TFGisemoKart::btnParaYukleClick() {
  ParaIslemi([this] { ParaYukle(); });
}

// Every check and the operator's question come before ParaYuklemesiYaz opens its WriteScope, so a
// refusal leaves nothing written and no lock waits on a dialog. Errors leave through ParaIslemi,
// which refreshes the balance.
void TFGisemoKart::ParaYukle() {
  YetkiKontrol(this, QStringLiteral("2"));
  const Para tutar = Tutar(ETutar->text());
  // Tutar gives 0 for text that is no amount, so this one test stops an empty field, a mistyped
  // amount and a plain zero.
  if (tutar.isZero()) throw EError(QString::fromUtf8("Yüklenecek Rakamı Giriniz!"));
  if (cbOdemeSekli->currentText().isEmpty()) throw EError(QString::fromUtf8("Ödeme Türü Seçiniz!"));
  const QString no = KartNoNormallestir(EKartNo->text());
  const Para ucret = KartUcreti(txtDepozit->currentText());

  // The card is looked up by the number in the field, not by the id label, which may still belong
  // to a card loaded earlier.
  const std::optional<YuklenecekKart> kart = YuklenecekKartiBul(no);
  if (!kart) {
    UpdateButtons();
    throw EError(QString::fromUtf8("Kart Tanımlanmamış! Lütfen, Önce Kartı Tanımlayınız."));
  }
  if (kart->anlik) throw EError(QString::fromUtf8("Anlık Karta Para Yüklenemez!"));
  const qint64 id = kart->id;
  UpdateButtons();
  // Only the exact text "Kredi Karti" books on the credit card department; every other payment
  // type goes to cash. Renaming that list entry would move card payments to cash without an error.
  const QString dept =
      cbOdemeSekli->currentText() == QLatin1String("Kredi Karti") ? KrediKartiDepartmanKodu : NakitDepartmanKodu;
  // The amount as it will be booked, not as typed: "1.000" reads "1.000,00".
  if (!Onayla(no + QStringLiteral(" Nolu Karta #") + tutar.format(kKurus) +
              QString::fromUtf8("# Yüklenecek, Onaylıyor musunuz?")))
    throw EError(QString::fromUtf8("Yükeleme İptal Edildi."));

  ParaYuklemesiYaz(id, no, dept, tutar, ucret);
  // Booked: a second Enter must not book the same load again.
  ETutar->clear();

  // The money is booked; a receipt that fails must not look like a failed load.
  bool basildi = false;
  // Stays empty when the receipt ended in EAbort, whose box was already shown; the message below
  // then adds no second line.
  QString hata;
  try {
    // q holds the card and q2 its movements, and the receipt reads both. They are queried after
    // the booking, so the new load is among the rows.
    SQLCalistir(QStringLiteral("SELECT * FROM REZKISI WHERE REZKISIID=0") + QString::number(id));
    SQLCalistir2(QStringLiteral("SELECT * , BORC*-1 AS TUTAR FROM QFOLYOISL WHERE RECID=0") + QString::number(id));
    FR3RaporYazdir(QStringLiteral("GisemoDekont.fr3"), {FSDM->q, FSDM->q2}, false, QString());
    basildi = true;
  } catch (const EAbort&) {
    // its box has been shown
  } catch (const std::exception& e) {
    hata = HataMetni(e);
  }
  if (!basildi) {
    // This path shows its message before control returns to ParaIslemi, so the balance is
    // refreshed here to show the booked load behind the box.
    BakiyeYenile();
    MesajGoster(QString::fromUtf8("Para yüklemesi kaydedildi, yalnızca dekont yazdırılamadı. Yeniden yüklemeyiniz; "
                                  "dekontu \"Ayarlar / Dekont Dizayn\" ile yeniden yazdırabilirsiniz.") +
                (hata.isEmpty() ? QString() : QLatin1Char('\n') + hata));
    return;
  }
  MesajGoster(QString::fromUtf8("Para Yükleme Tamamlandı!"));
}

void TFGisemoKart::btnIadeClick() {
  ParaIslemi([this] { KartIade(); });
}

// Works in two halves: it reads the card and asks the questions without writing, then opens one
// WriteScope, repeats the reads and writes only if they still match what was confirmed. On success
// the fee reversal, the cash refund and the closing are committed together.
void TFGisemoKart::KartIade() {
  YetkiKontrol(this, QStringLiteral("3"));
  const QString no = KartNoNormallestir(EKartNo->text());
  qint64 id = 0;
  QString ad, soyad;
  bool cikmis = false;
  {
    // The query lives in its own block, so it is gone before the first question waits for the
    // operator; only the copied values go on.
    const auto q = SQLSorguAc(QStringLiteral("SELECT REZKISIID,AD,SOYAD,ISNULL(CO,0) AS CO FROM REZKISI WHERE KNO IN(") +
                              GisemoKonaklamaSorgusu() + QStringLiteral(") AND MKARTNO=") + SQLTirnak(no) +
                              QStringLiteral(" ORDER BY REZKISIID"));
    if (q->IsEmpty()) {
      UpdateButtons();
      throw EError(QString::fromUtf8("Bu Kart Sistemde Tanımlı Değil!"));
    }
    id = q->FieldByName(QStringLiteral("REZKISIID"))->AsVariant().toLongLong();
    ad = q->FieldByName(QStringLiteral("AD"))->AsString();
    soyad = q->FieldByName(QStringLiteral("SOYAD"))->AsString();
    cikmis = q->FieldByName(QStringLiteral("CO"))->AsInteger() != 0;
  }
  // A card not yet checked out can still be returned, but only after an extra yes. A no ends
  // quietly with nothing written.
  if (!cikmis && !Onayla(QString::fromUtf8("Bu Kart CIKIS Yapmamış Yinede Devam Edilsin mi?"))) return;

  // Questions first, writing last: nothing is written before the operator's last "yes",
  // and no lock is held while a question waits.
  const Para ucret = kartUcretiToplami(id).rounded(kKurus);
  bool ucretIade = false;
  // The fee comes into question only when fee rows still sum to more than zero. A yes adds it to
  // the amount paid back; a no asks for the cancellation password, and the fee stays out of the
  // refund.
  if (ucret > Para()) {
    if (Onayla(QString::fromUtf8("Kart Ücreti İade Alınacak Emin misiniz?"))) {
      ucretIade = true;
    } else if (!SifreSor(QString::fromLatin1(GisemoAyar::KartUcretiIptalSifresi))) {
      HataGoster(QString::fromUtf8("<Kart Ücreti İptal> Yetkiniz Yok!"));
    }
  }
  // With a load of 100 and a fee of 30 the booked balance is 70: refunding the fee makes it 100,
  // keeping the fee leaves 70. This is the figure the operator confirms.
  const Para bakiye = (kartBakiyesi(id) + (ucretIade ? ucret : Para())).rounded(kKurus);
  // The number field may name another card than the one loaded. The form is moved to the card
  // found, so the operator sees whose money is refunded and BakiyeYenile later reads the same
  // card.
  if (LRezKisiId->text() != QString::number(id)) {
    LRezKisiId->setText(QString::number(id));
    EAd->setText(ad);
    ESoyad->setText(soyad);
  }
  LBakiye->setText(bakiye.format(2));

  const bool onay =
      !bakiye.isZero()
          ? Onayla(QString::fromUtf8("Kartın #") + bakiye.format(2) +
                   QString::fromUtf8("# Bakiyesi İade Edilip Kart Kullanıma Kapatılacak Emin misiniz?"))
          : Onayla(QString::fromUtf8("Kart Hesabında Para Yok.\rKart İade Ediliyor Emin misiniz?"));
  if (!onay) {
    UpdateButtons();
    return;
  }

  {
    // The reversal, the refund and the closing in one unit; what the operator confirmed is
    // checked again under the lock, so a load from another desk meanwhile is never lost.
    WriteScope w(*FSDM->DB);
    // Asks for id and number together: if another desk closed the card meanwhile, its number now
    // ends in a dot and no row comes back.
    const auto kart = SQLSorguAc(QStringLiteral("SELECT REZKISIID FROM REZKISI WHERE REZKISIID=0") +
                                 QString::number(id) + QStringLiteral(" AND MKARTNO=") + SQLTirnak(no));
    if (kart->IsEmpty()) throw EError(QString::fromUtf8("Bu Kart Sistemde Tanımlı Değil!"));
    kart->Close();
    const Para ucretSimdi = kartUcretiToplami(id).rounded(kKurus);
    const Para bakiyeSimdi = (kartBakiyesi(id) + (ucretIade ? ucretSimdi : Para())).rounded(kKurus);
    // If another desk loaded 50 after the operator confirmed 100, the balance is now 150 and the
    // refund stops here, before a row is written. Both sides are rounded to two decimals, so
    // smaller remainders do not count as a change.
    if (ucretSimdi != ucret || bakiyeSimdi != bakiye)
      throw EError(QString::fromUtf8("Kartın hesabı bu arada başka bir kasada değişti; iade yapılmadı. Lütfen kartı "
                                     "yeniden kontrol ediniz."));
    const QString tarih = SQLPTarih();
    // Date, time and cashier are not part of the grouping, so a fee of 30 and an earlier reversal
    // of -30 by someone else fall into one group, sum to zero and are skipped below.
    if (ucretIade) {
      // One reversal row per group of equal copied values that is still charged, in the
      // name of the cashier who reverses.
      const auto g = SQLSorguAc(QStringLiteral("SELECT FOLYONO,ILKKNO,DEPT,GELIRGRUBU,SUM(BORC) AS BORC,SUM(DOVIZTUTAR) "
                                               "AS DOVIZTUTAR,DOVIZKODU,RECID,ENO,NOTE FROM FOLYOISL WHERE RECID=") +
                                QString::number(id) + QStringLiteral(" AND DEPT=") + SQLTirnak(KartUcretiDepartmanKodu) +
                                QStringLiteral(" GROUP BY FOLYONO,ILKKNO,DEPT,GELIRGRUBU,DOVIZKODU,RECID,ENO,NOTE"));
      // Copied as read: a NULL stays NULL, a text is quoted, a number written as a number.
      auto deger = [&](const char* f) {
        const TField* fl = g->FieldByName(QString::fromLatin1(f));
        if (fl->IsNull()) return QStringLiteral("NULL");
        bool ok = false;
        const qint64 n = fl->AsVariant().toLongLong(&ok);
        // Only these three columns are written as bare numbers. Codes and card numbers stay quoted
        // even when they consist of digits, so "0012" keeps its leading zeros.
        const bool sayi = std::strcmp(f, "FOLYONO") == 0 || std::strcmp(f, "ILKKNO") == 0 || std::strcmp(f, "RECID") == 0;
        return sayi && ok ? QString::number(n) : SQLTirnak(fl->AsString());
      };
      struct Grup {
        QString folyo, ilk, dept, gelir, doviz, recid, eno, note;
        Para borc, dovizTutar;
      };
      // The groups are collected and the query closed before the first insert, because the
      // reversals go into the table being read.
      QList<Grup> gruplar;
      for (g->First(); !g->Eof(); g->Next()) {
        // Rounding decides only whether the group is still charged; the reversal uses the
        // unrounded sum, so it cancels the group exactly.
        const Para borc = g->FieldByName(QStringLiteral("BORC"))->AsPara();
        if (borc.rounded(kKurus).isZero()) continue;  // already reversed
        gruplar << Grup{deger("FOLYONO"), deger("ILKKNO"), deger("DEPT"), deger("GELIRGRUBU"), deger("DOVIZKODU"),
                        deger("RECID"), deger("ENO"), deger("NOTE"), borc,
                        g->FieldByName(QStringLiteral("DOVIZTUTAR"))->AsPara()};
      }
      g->Close();
      // Each group gets its copied values back with both amounts negated: a fee of 30 is reversed
      // with -30. IADE 'E' is set on these rows and on the refund row below.
      for (const Grup& r : gruplar)
        hareketEkle(QStringLiteral("FOLYONO,ILKKNO,DEPT,GELIRGRUBU,TARIH,SAAT,IADE,BORC,DOVIZTUTAR,DOVIZKODU,RECID,ENO,"
                                   "NOTE,YETKILI"),
                    r.folyo + QLatin1Char(',') + r.ilk + QLatin1Char(',') + r.dept + QLatin1Char(',') + r.gelir +
                        QLatin1Char(',') + tarih + QLatin1Char(',') + saat() + QStringLiteral(",'E',") +
                        SQLSayi(-r.borc) + QLatin1Char(',') + SQLSayi(-r.dovizTutar) + QLatin1Char(',') + r.doviz +
                        QLatin1Char(',') + r.recid + QLatin1Char(',') + r.eno + QLatin1Char(',') + r.note +
                        QLatin1Char(',') + kullanici());
    }
    // The refund books BORC equal to the confirmed balance, which brings the card to zero. In the
    // example the rows sum to -70, the fee reversal makes it -100 and the refund of 100 ends at 0.
    // A zero balance needs no row.
    if (!bakiye.isZero()) {
      const QString kno = QString::number(konaklamaNo());
      hareketEkle(QStringLiteral("FOLYONO,ILKKNO,DEPT,TARIH,SAAT,IADE,BORC,DOVIZTUTAR,DOVIZKODU,RECID,ENO,NOTE,YETKILI"),
                  kno + QLatin1Char(',') + kno + QLatin1Char(',') + SQLTirnak(NakitDepartmanKodu) + QLatin1Char(',') +
                      tarih + QLatin1Char(',') + saat() + QStringLiteral(",'E',") + SQLSayi(bakiye) +
                      QLatin1Char(',') + SQLSayi(bakiye) + QLatin1Char(',') + SQLTirnak(DovizKodu) +
                      QLatin1Char(',') + QString::number(id) + QLatin1Char(',') + SQLTirnak(no) +
                      QStringLiteral(",'Para Iade Edildi', ") + kullanici());
    }
    // Runs even when there was no money to refund, and before Commit, so the card cannot be paid
    // out and stay open.
    SQLSorguCalistir(kartKapatSQL(id));
    w.Commit();
  }
  // The card is closed: the form lets it go as after a lookup of an unknown number.
  BilgiTemizle();
  // Reached only after the commit; an error or a declined question leaves the card on the form.
  UpdateButtons();
  KartNoSec();
  MesajGoster(QString::fromUtf8("Kart İade Edildi!"));
}
