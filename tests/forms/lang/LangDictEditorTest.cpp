// The dictionary editor on the demo setup database: opened from a list form, its word
// collecting, machine translation against an in-test translation service, the ADO XML
// files both ways, the exchange with a remote dictionary and the merge of entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <cstring>
#include <functional>

#include "core/config/Config.h"
#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/dialogs/LoadingForm.h"
#include "core/dm/ConnectionSettings.h"
#include "core/dm/SDMState.h"
#include "core/lang/Cevir.h"
#include "core/lang/DelimitedText.h"
#include "core/lang/LangDict.h"
#include "core/security/GizliAyarlar.h"
#include "core/security/OperationPasswords.h"
#include "forms/lang/AdoXml.h"
#include "forms/lang/LangDictAktarim.h"
#include "forms/lang/LangDictEditor.h"
#include "forms/std/StdDev.h"
#include "platform/grid/DataGrid.h"
#include "platform/sql/SqliteExtensions.h"
#include "core/data/NorvaneDB.h"
#include "tests/forms/StdDevFixture.h"
#include "tests/support/DosyaSec.h"

namespace {

// The list form the editor is opened from. Its title is the text the word-collecting test later
// looks for as KASA HAREKETLERI, so changing it here breaks that test.
class TFKasaListe : public TFStdDev {
  Q_OBJECT
 public:
  TFKasaListe() {
    setWindowTitle(QString::fromUtf8("Kasa Hareketleri"));
    tDBG->eTableName = QStringLiteral("KART");
    tDBG->eOrder = QStringLiteral("KARTID");
  }
};

// A translation service on 127.0.0.1: records each request's raw target and answers with
// what the handler gives (status 0: never answers).
class FakeTranslator : public QObject {
 public:
  // A handler fills this in. The default status is 200, and a status of 0 leaves the request
  // without an answer.
  struct Reply {
    int status = 200;
    QByteArray body;
  };
  // When empty, the service echoes each text as its own translation, so BIR comes back as BIR.
  std::function<Reply(const QString& q)> handler;
  // Raw targets here and decoded texts in qs grow together, one entry per request. Both are filled
  // before the reply is chosen, so refused and unanswered requests count too.
  QList<QByteArray> targets;
  QStringList qs;

  FakeTranslator() {
    // No port is given, so the system picks a free one and url() asks the server which it was.
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied each time.
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        // A request may arrive in several pieces, so each socket gathers its own bytes. The buffer
        // is freed when that socket disconnects.
        auto* buf = new QByteArray;
        connect(s, &QTcpSocket::disconnected, s, [s, buf] {
          delete buf;
          s->deleteLater();
        });
        connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
          *buf += s->readAll();
          // The blank line ends the headers. Until it has arrived there is nothing to parse, and
          // no request body is awaited since the parameters are in the target.
          if (!buf->contains("\r\n\r\n")) return;
          const QByteArray line = buf->left(buf->indexOf("\r\n"));
          buf->clear();
          // The middle word of the request line: "GET /a?q=X HTTP/1.1" gives "/a?q=X". value()
          // yields an empty array for a malformed line instead of failing.
          const QByteArray target = line.split(' ').value(1);
          targets << target;
          const QString q = param(target, "q");
          qs << q;
          const Reply r = handler ? handler(q) : Reply{200, translation(q)};
          // The socket stays open and silent here, so the caller waits until its own time-out.
          // Closing it would test a broken connection instead.
          if (r.status == 0) return;
          QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) +
                           " X\r\nContent-Type: application/json; charset=UTF-8\r\nConnection: close\r\nContent-Length: " +
                           QByteArray::number(r.body.size()) + "\r\n\r\n" + r.body;
          s->write(out);
          s->flush();
          // Qt sends what is still waiting to be written before it closes the connection, so the
          // reply is not cut.
          s->disconnectFromHost();
        });
      }
    });
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }
  // A query parameter as the service decodes it.
  static QString param(const QByteArray& target, const char* name) {
    // Without a question mark indexOf gives -1 and the whole target is searched.
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    // The name is matched together with its equals sign, so "q" does not match "qs=...". Only
    // percent codes are decoded: "a%2Bb" becomes "a+b", while a bare plus stays a plus and is not
    // read as a space.
    for (const QByteArray& kv : query.split('&'))
      if (kv.startsWith(QByteArray(name) + '=')) return QString::fromUtf8(QByteArray::fromPercentEncoding(kv.mid(int(strlen(name)) + 1)));
    return {};
  }
  // Builds the nested reply the editor reads: data, then translations, then translatedText.
  // QJsonDocument does the escaping, so quotes in the text are fine.
  static QByteArray translation(const QString& text) {
    QJsonObject t{{"translatedText", text}};
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"translations", QJsonArray{t}}}}}).toJson(QJsonDocument::Compact);
  }

 private:
  QTcpServer server_;
};

// Fixture for the editor. Rows are written and checked by SQL on the setup database, while the
// form under test works through its own dataset, so a row added after the editor is opened is seen
// only once that dataset is reopened. Messages shown by the program gather in host and are read
// through shown().
class LangDictEditor : public StdDevFixture {
 protected:
  void SetUp() override {
    StdDevFixture::SetUp();
    BaglantiAyarlariOku();
    setup = SetupVeritabaniDosyasi();
    // Starting from an empty table lets the tests compare absolute row counts.
    SqlExec(setup, "DELETE FROM LANGDICT");
    // The user's language is English; translation of the shown texts stays off, so the
    // forms and messages register none of their texts in the table under test.
    ProgramDili = QStringLiteral("EN");
    CeviriAktif = false;
    FormKaydet<TFKasaListe>();
    FormKaydet<TFLangDict>();
  }
  // The language and the translation switch are globals, so they are put back here; otherwise one
  // test's language would reach the next.
  void TearDown() override {
    StdDevFixture::TearDown();
    ClearDictionaries();
    CeviriAktif = false;
    ProgramDili.clear();
  }
  // A null QString becomes SQL NULL and an empty one becomes '', a difference that matters in
  // APPNAME: row(QString(), 1, "X", QString()) inserts (NULL,1,'X',NULL). Texts are pasted in
  // without escaping, so a caller must not pass a single quote. TR and EN go into one arg() call,
  // so a percent sign with a digit in one is not filled by the other.
  void row(const QString& app, int type, const QString& tr, const QString& en) {
    SqlExec(setup, QStringLiteral("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES (%1,%2,'%3',%4)")
                       .arg(app.isNull() ? QStringLiteral("NULL") : "'" + app + "'")
                       .arg(type)
                       .arg(tr, en.isNull() ? QStringLiteral("NULL") : "'" + en + "'"));
  }
  int count(const QString& where) {
    return SqlCount(setup, QStringLiteral("SELECT COUNT(*) FROM LANGDICT WHERE ") + where);
  }
  QString value(const QString& sql) { return SqlValue(setup, sql).toString(); }
  // The editor as ShowLangDict opens it from a list form.
  TFLangDict* editor(bool keys = false) {
    TFKasaListe* liste = ac<TFKasaListe>();
    if (!liste) return nullptr;
    if (keys)
      tus(liste, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    else
      ShowLangDict(liste);
    TFLangDict* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TFLangDict*>(w)) f = d;
    // On failure the collected messages are printed, as they usually tell why the form did not
    // open.
    EXPECT_TRUE(f) << host.texts().join(" | ").toStdString();
    if (f) {
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    }
    return f;
  }
  // Points the program at the in-test service. The address is written as a plain setting, but the
  // key goes through the credential writer, which stores it scrambled.
  void service(const FakeTranslator& t, const QString& key = QStringLiteral("KEY-s3cr3t-0123456789")) {
    ConfigYaz(CeviriAyarBolumu, CeviriAdresAyari, t.url());
    KimlikAyariYaz(CeviriAyarBolumu, CeviriAnahtarAyari, key);
  }
  // Reopening makes the dataset read rows inserted by SQL since it was opened, and the selection
  // is needed because the action works on selected rows. Messages are cleared last, so shown()
  // afterwards holds only those of the translation.
  void translateAll(TFLangDict* f) {
    f->tDBG->Close();
    f->tDBG->Open();
    f->cxStdGrid->selectAll();
    host.clear();
    f->SeiliOlanlarGoogledanevir1->trigger();
  }
  void fileAnswer(const QString& path) { DosyaSec(host, path); }
  // Queues the answer to the counter code question, so it must be called before the action that
  // asks. The number shown is read from the dialog's title after its first 14 characters: for 120
  // the right reply is KarsiKodVarsayilan - 120, and the wrong one is one higher.
  void counterCode(bool right) {
    host.answer([right](QDialog* d) {
      auto* in = qobject_cast<QInputDialog*>(d);
      EXPECT_NE(in, nullptr);
      // EXPECT_NE records the failure but does not stop, so an unexpected dialog is rejected here
      // instead of being used through a null pointer.
      if (!in) return int(QDialog::Rejected);
      const int n = d->windowTitle().mid(14).toInt();
      in->setTextValue(QString::number(KarsiKodVarsayilan - n + (right ? 0 : 1)));
      return int(QDialog::Accepted);
    });
  }
  QString shown() const { return host.texts().join(" | "); }

  QString setup;
};

// ---------------------------------------------------------------- opening and word collecting

TEST_F(LangDictEditor, OpensFromAListFormWithEveryLanguageColumnAndCollectsItsWords) {
  // A language column the program has no name for. It must still appear in the editor, labelled
  // with its bare column name, unlike EN and FA, which get theirs.
  SqlExec(setup, "ALTER TABLE LANGDICT ADD COLUMN TH TEXT");
  TFLangDict* f = editor(true);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), "Langauge Dictionary");
  ASSERT_TRUE(f->tDBG->Active());
  EXPECT_EQ(f->tDBG->FieldByName("EN")->DisplayLabel, "English");
  EXPECT_EQ(f->tDBG->FieldByName("FA")->DisplayLabel, "Persian");
  ASSERT_TRUE(f->tDBG->FindField("TH"));
  EXPECT_EQ(f->tDBG->FindField("TH")->DisplayLabel, "TH");
  // The menu in its order; "Diğer" holds the last seven.
  QStringList top;
  for (QAction* a : f->StdMenu->actions()) top << a->objectName();
  // indexOf gives -1 for a missing action, so this also fails when SunucudanBul1 is not in the
  // menu at all.
  EXPECT_GE(top.indexOf("SunucudanBul1"), top.indexOf("FormdakiKelimeleriEkle1") + 1);
  QStringList other;
  for (QAction* a : f->Dier1->actions()) other << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
  EXPECT_EQ(other, QStringList({"AnaFormdakiKelimeleriEkle1", "DataModldekiKelimeleriEkle1", "-", "XMLOlarakSakla1",
                                "XMLdenGncelle1", "FixDictonary1", "SeiliOlanlarGoogledanevir1",
                                "Seillikelimelerisunucudagncelle1"}));

  // Switched on only now, after the forms were opened with it off, so the new entry comes from the
  // action itself.
  CeviriAktif = true;
  f->FormdakiKelimeleriEkle1->trigger();
  // The form's title is stored folded to capitals with a plain I, as type 0 and with EN still
  // empty, ready to be translated.
  EXPECT_EQ(count("TYPE=0 AND TR='KASA HAREKETLERI' AND COALESCE(EN,'')=''"), 1) << shown().toStdString();
  EXPECT_TRUE(f->tDBG->Locate("TR", "KASA HAREKETLERI")) << "the list shows the new entries";
}

TEST_F(LangDictEditor, TurkishSessionRefusesCollectingAndTranslating) {
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  // The language is changed after the editor is open, so the refusal must come from the actions
  // and not from the opening.
  ProgramDili = QStringLiteral("TR");
  CeviriAktif = false;
  for (QAction* a : {f->FormdakiKelimeleriEkle1, f->AnaFormdakiKelimeleriEkle1, f->DataModldekiKelimeleriEkle1}) {
    // Cleared for each action because the comparison is exact: one message and nothing else.
    host.clear();
    a->trigger();
    EXPECT_EQ(shown(), QString::fromUtf8("Türkçe olduğu için çevrilmez.")) << a->objectName().toStdString();
  }
  host.clear();
  f->SeiliOlanlarGoogledanevir1->trigger();
  EXPECT_EQ(shown(), QString::fromUtf8("Login olurken lütfen yabancı bir dil seçiniz"));
  EXPECT_EQ(count("1=1"), 0);
}

// ---------------------------------------------------------------- machine translation

TEST(Cevir, ReplyParsingAndQueryEncoding) {
  // A reply and the text expected from it. Refusals, empty lists and broken replies give an empty
  // text. The fourth case contains the right field name without being JSON, so a plain search for
  // the name would be fooled by it.
  struct Case {
    const char* reply;
    const char* want;
  } cases[] = {
      {R"({"data":{"translations":[{"translatedText":"He said \"hi\"\nit\u0027s \u00e9"}]}})", "He said \"hi\"\nit's é"},
      {R"({"data":{"translations":[]}})", ""},
      {R"({"error":{"code":403,"message":"no"}})", ""},
      {"not json \"translatedText\": \"x\"", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractTranslatedText(QString::fromUtf8(c.reply)), QString::fromUtf8(c.want)) << c.reply;
  const QString text = QString::fromUtf8("ğüş İÖÇ %+&#=?");
  const QString enc = PercentEncodeTurkish(text);
  // Each of these would change the meaning of a query string if it were sent raw: an ampersand
  // ends the parameter and a hash ends the query.
  for (const char* raw : {" ", "+", "&", "#", "=", "?"}) EXPECT_FALSE(enc.contains(QLatin1String(raw))) << raw;
  // A percent sign must itself be encoded, and İ (U+0130) is the two UTF-8 bytes C4 B0.
  EXPECT_TRUE(enc.contains("%25") && enc.contains("%2B") && enc.contains("%C4%B0"));
  EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(enc.toLatin1())), text);
}

TEST_F(LangDictEditor, TranslationSendsTextsWholeAndStoresRepliesDecoded) {
  FakeTranslator t;
  // Turkish letters together with the characters a query string treats specially. The service must
  // receive this text unchanged.
  const QString odd = QString::fromUtf8("ğüşıöçĞÜŞİÖÇ 100% a+b & c#d e=f");
  row(QString(), 1, odd, QString());
  row("", 0, "KAYDET", "Save");                 // has EN: no request
  // Each item of a list is sent alone, so this row makes two requests and, with the single text
  // above, three in all.
  row("", 0, "Nakit,\"Kredi Karti\"", QString());  // an item list
  t.handler = [](const QString& q) -> FakeTranslator::Reply {
    if (q.contains(QString::fromUtf8("ğüş"))) return {200, R"({"data":{"translations":[{"translatedText":"say \"x\" it\u0027s \u00fc"}]}})"};
    return {200, FakeTranslator::translation("T " + q)};
  };
  service(t);
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  translateAll(f);
  // Three requests but only two records reported as translated below, since the count is by row
  // and not by text.
  EXPECT_EQ(t.qs.size(), 3) << t.qs.join(" | ").toStdString();
  EXPECT_TRUE(t.qs.contains(odd)) << t.qs.join(" | ").toStdString();
  EXPECT_FALSE(t.qs.contains("KAYDET"));
  for (const QByteArray& target : t.targets) {
    EXPECT_TRUE(target.startsWith("/language/translate/v2?")) << target.constData();
    EXPECT_EQ(FakeTranslator::param(target, "source"), "TR");
    EXPECT_EQ(FakeTranslator::param(target, "target"), "EN");
    EXPECT_EQ(FakeTranslator::param(target, "key"), "KEY-s3cr3t-0123456789");
  }
  EXPECT_EQ(value("SELECT EN FROM LANGDICT WHERE TYPE=1 AND APPNAME IS NULL"), QString::fromUtf8("say \"x\" it's ü"));
  // The translated items are joined again as delimited text. It is split here before comparing, so
  // the quoting used for "T Kredi Karti" does not matter.
  const QString list = value("SELECT EN FROM LANGDICT WHERE TR LIKE 'Nakit%'");
  EXPECT_EQ(DelimitedText::Split(list, true), QStringList({"T Nakit", "T Kredi Karti"})) << list.toStdString();
  EXPECT_EQ(value("SELECT EN FROM LANGDICT WHERE TR='KAYDET'"), "Save");
  EXPECT_TRUE(shown().contains(QString::fromUtf8("2 kayıt çevrildi."))) << shown().toStdString();
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(LangDictEditor, RefusalStopsTheLoopWithTheStatusButNeverTheKey) {
  FakeTranslator t;
  row("", 0, "BIR", QString());
  row("", 0, "IKI", QString());
  t.handler = [](const QString&) -> FakeTranslator::Reply {
    // The service's own message repeats the key. The text around it must reach the user, but the
    // key must not.
    return {403, R"({"error":{"code":403,"message":"API key not valid: KEY-s3cr3t-0123456789"}})"};
  };
  service(t);
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  translateAll(f);
  // Two rows were waiting, but after the first refusal the second is not sent.
  EXPECT_EQ(t.targets.size(), 1);
  EXPECT_TRUE(shown().contains("403")) << shown().toStdString();
  EXPECT_TRUE(shown().contains("API key not valid")) << shown().toStdString();
  EXPECT_TRUE(shown().contains(QString::fromUtf8("0 kayıt çevrildi."))) << shown().toStdString();
  EXPECT_FALSE(shown().contains("s3cr3t")) << shown().toStdString();
  EXPECT_FALSE(shown().contains("127.0.0.1")) << shown().toStdString();
  EXPECT_EQ(count("COALESCE(EN,'')<>''"), 0);
}

// A refusal that quotes the request: the key is shown in no form, whole or cut.
TEST_F(LangDictEditor, AServiceQuotingTheKeyInAnyFormNeverShowsIt) {
  // The plus, slash and equals sign make the percent-encoded form differ from the plain one:
  // KEY%2Bs3cr3t%2F0123%3D789. Hiding only the plain spelling would therefore not be enough.
  const QString key = QStringLiteral("KEY+s3cr3t/0123=789");
  const QByteArray encoded = QUrl::toPercentEncoding(key);
  const QByteArray base64 = key.toUtf8().toBase64();
  // The key in three guises: percent-encoded inside a quoted address, plain in a long page, and in
  // base64. In the second, 285 dots and " key " put the 19 characters of the key at offsets 290 to
  // 308.
  const QByteArray replies[] = {
      "<html>400 Bad Request: /language/translate/v2?format=text&key=" + encoded + "&q=BIR</html>",
      // A long page: the cut of the shown text falls inside the key.
      QByteArray(285, '.') + " key " + key.toUtf8() + " rejected",
      R"({"error":{"code":400,"message":"bad credential )" + base64 + R"("}})",
  };
  QByteArray body;
  FakeTranslator t;
  // body is captured by reference, so the loop below changes the answer without setting a new
  // handler.
  t.handler = [&](const QString&) -> FakeTranslator::Reply { return {400, body}; };
  row("", 0, "BIR", QString());
  service(t, key);
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  for (const QByteArray& reply : replies) {
    SCOPED_TRACE(reply.toStdString());
    body = reply;
    translateAll(f);
    EXPECT_TRUE(shown().contains("HTTP 400")) << shown().toStdString();
    // The fragment s3cr3t is searched as well, which catches a key that was cut short and so
    // matches none of the whole forms.
    for (const QString& form : {key, QString::fromLatin1(encoded), QString::fromLatin1(base64), QStringLiteral("s3cr3t")})
      EXPECT_FALSE(shown().contains(form)) << shown().toStdString();
  }
  // One request per pass: the row is still untranslated after each refusal, so the next pass asks
  // for it again.
  EXPECT_EQ(t.targets.size(), 3);
}

TEST_F(LangDictEditor, SilentServiceEndsAtTheTimeOutAndTheEditorStaysUsable) {
  FakeTranslator t;
  row("", 0, "BIR", QString());
  t.handler = [](const QString&) { return FakeTranslator::Reply{0, {}}; };
  service(t);
  // A short limit in milliseconds keeps the test quick, and the message must quote the same
  // number.
  ConfigYaz(CeviriAyarBolumu, CeviriZamanAsimiAyari, "300");
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  translateAll(f);
  EXPECT_TRUE(shown().contains(QString::fromUtf8("300 ms içinde yanıt vermedi"))) << shown().toStdString();
  EXPECT_FALSE(TFLoadingForm::isShowing());
  // The same form works afterwards, from the keyboard too.
  t.handler = nullptr;
  // With the handler removed the service echoes the text, so EN becomes BIR. This shows that the
  // time-out left no state behind that blocks a second run.
  translateAll(f);
  EXPECT_EQ(value("SELECT EN FROM LANGDICT WHERE TR='BIR'"), "BIR");
  EXPECT_TRUE(f->isEnabled());
}

TEST_F(LangDictEditor, EscapeStopsTheTranslationBetweenRowsKeepingTheRowsDone) {
  FakeTranslator t;
  row("", 0, "BIR", QString());
  row("", 0, "IKI", QString());
  row("", 0, "UC", QString());
  service(t);
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  // Set only after the editor exists, because the handler sends its key to that form. It runs
  // while the editor is waiting for the reply, so Escape arrives in the middle of the first row.
  t.handler = [f](const QString& q) {
    QTest::keyClick(f, Qt::Key_Escape);
    return FakeTranslator::Reply{200, FakeTranslator::translation("T " + q)};
  };
  translateAll(f);
  // The row in progress is finished and stored, and the stop takes effect before IKI is sent. That
  // leaves two rows empty.
  EXPECT_EQ(t.qs, QStringList({"BIR"}));
  EXPECT_EQ(value("SELECT EN FROM LANGDICT WHERE TR='BIR'"), "T BIR");
  EXPECT_EQ(count("COALESCE(EN,'')=''"), 2);
  EXPECT_TRUE(shown().contains(QString::fromUtf8("1 kayıt çevrildi."))) << shown().toStdString();
  EXPECT_TRUE(shown().contains(QString::fromUtf8("durduruldu"))) << shown().toStdString();
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(LangDictEditor, MissingSettingsOrLanguageColumnSayWhyBeforeAnyRequest) {
  FakeTranslator t;
  row("", 0, "BIR", QString());
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  // Nothing is configured yet, so the address is named first. With the address written the key is
  // named, and with both present the language without a column.
  translateAll(f);
  EXPECT_TRUE(shown().contains("Ceviri Servis Adresi")) << shown().toStdString();
  ConfigYaz(CeviriAyarBolumu, CeviriAdresAyari, t.url());
  translateAll(f);
  EXPECT_TRUE(shown().contains("Ceviri Servis Anahtari")) << shown().toStdString();
  service(t);
  ProgramDili = QStringLiteral("XQ");
  translateAll(f);
  EXPECT_TRUE(shown().contains("\"XQ\"")) << shown().toStdString();
  // The service was reachable for the later attempts, yet no request came: all three faults are
  // found before sending.
  EXPECT_TRUE(t.targets.isEmpty());
  // The key is a credential: scrambled in CONFIG, masked wherever settings are shown.
  EXPECT_EQ(GizliAyarTuruBul(CeviriAyarBolumu, CeviriAnahtarAyari), GizliAyarTuru::Kimlik);
  // The stored text does not contain the key, while reading it through the credential reader gives
  // it back whole.
  EXPECT_EQ(SqlCount(db(), "SELECT COUNT(*) FROM CONFIG WHERE VALUESTR LIKE '%s3cr3t%'"), 0);
  EXPECT_EQ(KimlikAyariOku(CeviriAyarBolumu, CeviriAnahtarAyari), "KEY-s3cr3t-0123456789");
}

// ---------------------------------------------------------------- XML files

// Every column of every row but ID, in TR order, NULL and '' told apart.
QStringList dump(const QString& file) {
  QStringList out;
  QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
  {
    c.setDatabaseName(file);
    EXPECT_TRUE(c.open());
    QSqlQuery q(c);
    // ID is left out because an import gives new ones. The binary collation is named for the
    // sorting because this connection does not install the Turkish one.
    EXPECT_TRUE(q.exec("SELECT APPNAME,TYPE,TR,EN,NOTE,DE,NL,FR,RU,IT,AR,FA FROM LANGDICT "
                       "ORDER BY TYPE,TR COLLATE BINARY,APPNAME COLLATE BINARY"));
    while (q.next()) {
      QStringList r;
      // Empty and NULL are one to the dictionary, except in the key's APPNAME.
      for (int i = 0; i < 12; ++i)
        r << (q.value(i).isNull() || (i > 0 && q.value(i).toString().isEmpty()) ? QStringLiteral("<null>")
                                                                                : q.value(i).toString());
      out << r.join('|');
    }
    c.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("dump"));
  return out;
}

TEST_F(LangDictEditor, XmlRoundTripOfAThousandRowsUpdatesByKeyAndNeverDoublesPhrases) {
  {
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    c.setDatabaseName(setup);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(SqliteExtensions::install(c));  // the key's index is in the Turkish collation
    QSqlQuery q(c);
    // One transaction around the thousand inserts spares a write to disk for each row.
    c.transaction();
    q.prepare("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,RU,AR,NOTE) VALUES (?,?,?,?,?,?,?)");
    for (int i = 0; i < 1000; ++i) {
      // Every third row is a phrase, type 1 with a NULL APPNAME; the others are type 0 with an
      // empty one. Both kinds of key must survive the round trip.
      const bool phrase = i % 3 == 0;
      q.addBindValue(phrase ? QVariant() : QVariant(QStringLiteral("")));
      q.addBindValue(phrase ? 1 : 0);
      // The quotes, the ampersand and the angle brackets must be escaped in the file to come back
      // as they were.
      q.addBindValue(QString::fromUtf8("ÇAĞRI ŞÜKÜR %1 'x' <&>").arg(i));
      // The line break is a trap too: an XML reader turns a raw one inside an attribute into
      // spaces, so it must be written as character codes. The different divisors spread the NULLs,
      // and row 0 has EN, RU and AR all NULL.
      q.addBindValue(i % 5 == 0 ? QVariant() : QVariant(QStringLiteral("Call \"%1\"\r\nline").arg(i)));
      q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(QString::fromUtf8("Звонок %1").arg(i)));
      q.addBindValue(i % 2 == 0 ? QVariant() : QVariant(QString::fromUtf8("مكالمة %1").arg(i)));
      q.addBindValue(i % 11 == 0 ? QVariant(QStringLiteral("")) : QVariant());
      ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    c.commit();
    c.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("fill"));
  const QStringList before = dump(setup);
  ASSERT_EQ(before.size(), 1000);
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  const QString file = home.file("sozluk.xml");
  // The answer to the file dialog is queued first, since the dialog opens inside the trigger call.
  fileAnswer(file);
  f->XMLOlarakSakla1->trigger();
  ASSERT_TRUE(QFile::exists(file)) << shown().toStdString();
  // The file other installations read: ADO's schema and rows, a NULL left out.
  TAdoXml x = TAdoXml::Oku(file);
  ASSERT_EQ(x.satirlar.size(), 1000);
  EXPECT_GE(x.kolon("FA"), 0);
  // Row 0 has no EN (0 is divisible by 5), so its attribute is absent and reads back as an invalid
  // value, not as an empty text.
  EXPECT_FALSE(x.satirlar[0][x.kolon("EN")].isValid());

  SqlExec(setup, "DELETE FROM LANGDICT");
  fileAnswer(file);
  f->XMLdenGncelle1->trigger();
  // The table was emptied, so everything compared here came from the file alone.
  EXPECT_EQ(dump(setup), before) << shown().toStdString();
  EXPECT_TRUE(shown().contains(QString::fromUtf8("1000 kayıt eklendi"))) << shown().toStdString();

  // Again over the full table: rows with the same key are updated, none added; a local
  // value the file has no value for stays, an ID of the file is never written.
  const QString r0 = QString::fromUtf8("TR='ÇAĞRI ŞÜKÜR 0 ''x'' <&>'");
  // Remembered so that the check after the second import shows that the row was updated in place
  // and not deleted and made anew.
  const QString id0 = value("SELECT ID FROM LANGDICT WHERE " + r0);
  // Three local changes, each with its own outcome. EN of row 0 is missing from the file and NOTE
  // of row 11 is empty there, so both local values stay. RU of row 1 has a value in the file, so
  // 'eski' is replaced.
  SqlExec(setup, "UPDATE LANGDICT SET EN='yerel' WHERE " + r0);
  SqlExec(setup, QString::fromUtf8("UPDATE LANGDICT SET NOTE='kalsin' WHERE TR='ÇAĞRI ŞÜKÜR 11 ''x'' <&>'"));
  SqlExec(setup, QString::fromUtf8("UPDATE LANGDICT SET RU='eski' WHERE TR='ÇAĞRI ŞÜKÜR 1 ''x'' <&>'"));
  host.clear();
  fileAnswer(file);
  f->XMLdenGncelle1->trigger();
  EXPECT_EQ(count("1=1"), 1000) << shown().toStdString();
  EXPECT_EQ(value("SELECT EN||'/'||ID FROM LANGDICT WHERE " + r0), "yerel/" + id0);
  EXPECT_EQ(value(QString::fromUtf8("SELECT NOTE FROM LANGDICT WHERE TR='ÇAĞRI ŞÜKÜR 11 ''x'' <&>'")), "kalsin");
  EXPECT_EQ(value(QString::fromUtf8("SELECT RU FROM LANGDICT WHERE TR='ÇAĞRI ŞÜKÜR 1 ''x'' <&>'")),
            QString::fromUtf8("Звонок 1"));
  EXPECT_TRUE(shown().contains(QString::fromUtf8("1000 kayıt güncellendi, 0 kayıt eklendi"))) << shown().toStdString();
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(LangDictEditor, XmlWrittenByWindowsIsReadAndOtherFilesAreRefusedByName) {
  // What an ADO writer on Windows produces: a byte order mark, attributes in single quotes and
  // control characters as codes. The column EN is stored under the attribute name c4 and must be
  // found through rs:name. The second row has no APPNAME, which means NULL.
  const QByteArray windows =
      "\xEF\xBB\xBF<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\r\n"
      "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\r\n"
      "\txmlns:rs='urn:schemas-microsoft-com:rowset'\r\n\txmlns:z='#RowsetSchema'>\r\n"
      "<s:Schema id='RowsetSchema'>\r\n"
      "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\r\n"
      "\t\t<s:AttributeType name='ID' rs:number='1' rs:maydefer='true' rs:writeunknown='true' rs:autoincrement='true'>\r\n"
      "\t\t\t<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true' rs:maybenull='false'/>\r\n"
      "\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='APPNAME' rs:number='2' rs:nullable='true'>\r\n"
      "\t\t\t<s:datatype dt:type='string' dt:maxLength='20'/>\r\n\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='TYPE' rs:number='3' rs:nullable='true'>\r\n"
      "\t\t\t<s:datatype dt:type='i2' dt:maxLength='2' rs:precision='5' rs:fixedlength='true'/>\r\n\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='TR' rs:number='4' rs:nullable='true'>\r\n"
      "\t\t\t<s:datatype dt:type='string' dt:maxLength='500'/>\r\n\t\t</s:AttributeType>\r\n"
      "\t\t<s:AttributeType name='c4' rs:name='EN' rs:number='5' rs:nullable='true'>\r\n"
      "\t\t\t<s:datatype dt:type='string' dt:maxLength='500'/>\r\n\t\t</s:AttributeType>\r\n"
      "\t\t<s:extends type='rs:rowbase'/>\r\n\t</s:ElementType>\r\n</s:Schema>\r\n"
      "<rs:data>\r\n"
      "\t<z:row ID='7' APPNAME='' TYPE='0' TR='KAYDET' c4='Save'/>\r\n"
      "\t<z:row ID='8' TYPE='1' TR='KAYIT BULUNAMADI' c4='No record &#x27;found&#x27;&#x0d;&#x0a;'/>\r\n"
      "</rs:data>\r\n</xml>\r\n";
  const QString win = home.file("windows.xml");
  {
    QFile out(win);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(windows);
  }
  // Has the same key as the file's second row, so that row is an update and only KAYDET is new:
  // two rows in all.
  row(QString(), 1, "KAYIT BULUNAMADI", QString());
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  // The filter would hide the KAYDET row, which has type 0. The import must still add that row and
  // must leave the filter as it was.
  f->tDBG->eFilter = "TYPE=1";
  fileAnswer(win);
  f->XMLdenGncelle1->trigger();
  EXPECT_EQ(count("1=1"), 2) << shown().toStdString();
  EXPECT_EQ(value("SELECT EN FROM LANGDICT WHERE TR='KAYDET' AND APPNAME='' AND TYPE=0"), "Save");
  EXPECT_EQ(value("SELECT EN FROM LANGDICT WHERE TR='KAYIT BULUNAMADI' AND APPNAME IS NULL"), "No record 'found'\r\n");
  // The file gives KAYDET the ID 7, which must not be carried over into this table.
  EXPECT_EQ(value("SELECT ID FROM LANGDICT WHERE TR='KAYDET'").toInt() == 7, false);
  EXPECT_EQ(f->tDBG->eFilter, "TYPE=1");

  // Other XML, and a file broken half way, stop naming the file; the loading form is closed.
  const QString other = home.file("other.xml");
  {
    QFile out(other);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Well-formed XML, but without the rowset schema, so it must be refused for what it contains
    // and not for its syntax.
    out.write("<?xml version='1.0'?><rows><row TR='X'/></rows>");
  }
  const QString broken = home.file("broken.xml");
  {
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Twenty bytes before the closing tag is inside the second row, so one complete row has been
    // read when the file breaks off. The message checked below says so: after record 1.
    out.write(windows.left(windows.indexOf("</rs:data>") - 20));
  }
  for (const QString& bad : {other, broken}) {
    host.clear();
    fileAnswer(bad);
    f->XMLdenGncelle1->trigger();
    EXPECT_TRUE(shown().contains(bad)) << shown().toStdString();
    EXPECT_FALSE(TFLoadingForm::isShowing());
  }
  EXPECT_TRUE(shown().contains(QString::fromUtf8("1. kayıttan sonra"))) << shown().toStdString();
  EXPECT_EQ(count("1=1"), 2);
}

TEST_F(LangDictEditor, ImportFailingOnARowNamesItKeepsTheRowsBeforeAndRestoresTheList) {
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  for (int i = 1; i <= 5; ++i) row("", 0, QStringLiteral("K%1").arg(i), QStringLiteral("E%1").arg(i));
  const QString file = home.file("k.xml");
  // The five rows were added after the editor was opened, so the dataset is reopened before the
  // export.
  f->tDBG->Close();
  f->tDBG->Open();
  fileAnswer(file);
  f->XMLOlarakSakla1->trigger();
  SqlExec(setup, "DELETE FROM LANGDICT");
  // Makes the insert of K4 fail inside the database, in the middle of the import.
  SqlExec(setup, "CREATE TRIGGER LD_FAIL BEFORE INSERT ON LANGDICT WHEN NEW.TR='K4' BEGIN SELECT RAISE(ABORT,'kirik'); END");
  f->tDBG->eFilter = "TYPE=0";
  host.clear();
  fileAnswer(file);
  f->XMLdenGncelle1->trigger();
  EXPECT_TRUE(shown().contains(QString::fromUtf8("4. satırda durdu"))) << shown().toStdString();
  // K1 to K3 stay stored and K5 is never reached, so the import does not run as a single
  // all-or-nothing transaction.
  EXPECT_EQ(count("1=1"), 3);
  EXPECT_EQ(f->tDBG->eFilter, "TYPE=0");
  // The list is open again and shows the three stored rows, although the import ended in an error.
  EXPECT_TRUE(f->tDBG->Active());
  EXPECT_EQ(f->tDBG->RecordCount(), 3);
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

// ---------------------------------------------------------------- remote dictionary

class RemoteDict : public LangDictEditor {
 protected:
  // Builds the remote database beside the local one and points the program's settings at it. ORTAK
  // is on both sides with different gaps, and each side has one row the other lacks.
  void SetUp() override {
    LangDictEditor::SetUp();
    remote = home.file("uzak.sqlite");
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("uzak"));
    {
      c.setDatabaseName(remote);
      ASSERT_TRUE(c.open());
      QSqlQuery q(c);
      // This table has no FA column, so the two sides do not share the same set of languages, and
      // its TR is declared with 300 characters.
      ASSERT_TRUE(q.exec("CREATE TABLE LANGDICT (ID INTEGER PRIMARY KEY AUTOINCREMENT, APPNAME VARCHAR(20), TYPE SMALLINT, "
                         "TR VARCHAR(300), EN VARCHAR(500), NOTE VARCHAR(50), DE VARCHAR(500), NL VARCHAR(500), "
                         "FR VARCHAR(500), RU VARCHAR(500), IT VARCHAR(500), AR VARCHAR(500))"));
      ASSERT_TRUE(q.exec("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,DE,FR) VALUES ('',0,'ORTAK','remote-en','','remote-fr')"));
      ASSERT_TRUE(q.exec("INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'YALNIZ UZAKTA','only-remote')"));
      c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("uzak"));
    home.setIni("NORVANE Rapor Sunucusu", QString::fromUtf8("Veri Tabanı Dosyası"), remote);
    row("", 0, "ORTAK", "local-en");
    SqlExec(setup, "UPDATE LANGDICT SET DE='local-de' WHERE TR='ORTAK'");
    row("", 0, "YALNIZ YERELDE", "local-only");
    // Longer than the remote TR allows. SQLite does not enforce declared lengths, so it is the
    // program that must notice and skip the row.
    row("", 0, QString(400, QLatin1Char('U')), "long");
  }
  QString remoteValue(const QString& sql) { return SqlValue(remote, sql).toString(); }
  // Sending and taking work on the selected rows, so all are selected. Messages from the opening
  // are dropped, leaving only those of the action.
  TFLangDict* selectAll() {
    TFLangDict* f = editor();
    if (!f) return nullptr;
    f->cxStdGrid->selectAll();
    host.clear();
    return f;
  }
  QString remote;
};

TEST_F(RemoteDict, SendingFillsOnlyEmptyRemoteValuesCreatesMissingRowsAndSkipsLongKeys) {
  TFLangDict* f = selectAll();
  ASSERT_TRUE(f);
  counterCode(true);
  f->Seillikelimelerisunucudagncelle1->trigger();
  // EN and FR already had remote values and keep them. Only DE was empty, so only DE takes the
  // local one.
  EXPECT_EQ(remoteValue("SELECT EN||'/'||DE||'/'||FR FROM LANGDICT WHERE TR='ORTAK'"), "remote-en/local-de/remote-fr")
      << shown().toStdString();
  EXPECT_EQ(remoteValue("SELECT EN FROM LANGDICT WHERE TR='YALNIZ YERELDE'"), "local-only");
  // Two rows were there and one was created; the row with the long key was not.
  EXPECT_EQ(SqlCount(remote, "SELECT COUNT(*) FROM LANGDICT"), 3);
  EXPECT_TRUE(shown().contains(QString(400, QLatin1Char('U')))) << "the skipped key is named";
  EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(RemoteDict, WrongCounterCodeSendsNothing) {
  TFLangDict* f = selectAll();
  ASSERT_TRUE(f);
  counterCode(false);
  f->Seillikelimelerisunucudagncelle1->trigger();
  EXPECT_EQ(SqlCount(remote, "SELECT COUNT(*) FROM LANGDICT"), 2);
  // The DE that a right code would have filled is still empty, so existing rows were left alone as
  // well.
  EXPECT_EQ(remoteValue("SELECT COALESCE(DE,'') FROM LANGDICT WHERE TR='ORTAK'"), "");
}

TEST_F(RemoteDict, TakingFillsOnlyEmptyLocalValuesAndCreatesNothing) {
  TFLangDict* f = selectAll();
  ASSERT_TRUE(f);
  f->SunucudanBul1->trigger();
  // The mirror image of sending: the local EN wins over the remote one, and only the missing FR is
  // taken.
  EXPECT_EQ(value("SELECT EN||'/'||FR FROM LANGDICT WHERE TR='ORTAK'"), "local-en/remote-fr") << shown().toStdString();
  EXPECT_EQ(count("TR='YALNIZ UZAKTA'"), 0);
  // Still the three local rows, the long one included. A word known only to the remote side is not
  // brought over.
  EXPECT_EQ(count("1=1"), 3);
}

// The import finds each key through the key's index, never by a scan of the whole dictionary
// (a file of many rows took minutes); an empty APPNAME or a TYPE of 0 in the file still meets
// the row stored with NULL there, and nothing is doubled.
TEST_F(LangDictEditor, ImportSeeksEveryKeyThroughItsIndexAndMeetsNullKeyParts) {
  // The first four rows are all the combinations of NULL and empty or zero in APPNAME and TYPE. E
  // and F have a real type, with and without an application name.
  SqlExec(setup, "INSERT INTO LANGDICT (APPNAME,TYPE,TR) VALUES (NULL,NULL,'A'),('',NULL,'B'),(NULL,0,'C'),('',0,'D'),"
                 "('UYG',2,'E'),(NULL,2,'F')");
  TAdoXml x;
  for (const char* c : {"APPNAME", "TYPE", "TR", "EN"}) {
    TAdoXml::Kolon k;
    k.ad = QString::fromLatin1(c);
    k.tur = k.ad == QLatin1String("TYPE") ? QStringLiteral("i2") : QStringLiteral("string");
    x.kolonlar << k;
  }
  const QVariant none;
  // For A to D the file gives the opposite of what is stored: A is NULL, NULL in the table but ''
  // and 0 here. Only YENI has no partner.
  x.satirlar = {{QStringLiteral(""), 0, "A", "a"}, {none, 0, "B", "b"},  {QStringLiteral(""), none, "C", "c"},
                {none, none, "D", "d"},            {"UYG", 2, "E", "e"}, {none, 2, "F", "f"},
                {QStringLiteral(""), 0, "YENI", "n"}};
  TNorvaneDB& db = *FSDM->DBSetup;
  QStringList lookups;
  const auto before = db.WillExecute;
  // Listens to each statement before it runs and keeps the lookups by TR. The earlier hook is
  // still called, so whatever relied on it goes on working.
  db.WillExecute = [&](TNorvaneDB& d, const QString& sql) {
    if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && sql.contains(QLatin1String("TR=")))
      lookups << sql;
    if (before) before(d, sql);
  };
  const TLangDictAktarim::Sonuc r = TLangDictAktarim::XmlIceAl(db, x, {});
  // Put back at once, because the replacement refers to local variables of this test and must not
  // outlive them.
  db.WillExecute = before;
  EXPECT_EQ(r.guncellenen, 6);
  EXPECT_EQ(r.eklenen, 1);
  EXPECT_EQ(value("SELECT group_concat(TR||'='||EN, ',') FROM (SELECT TR,EN FROM LANGDICT ORDER BY TR COLLATE BINARY)"),
            "A=a,B=b,C=c,D=d,E=e,F=f,YENI=n");

  // Without this the loop below would pass with nothing to check, for example if the lookups were
  // worded differently.
  ASSERT_FALSE(lookups.isEmpty());
  // The same statement is repeated for many rows, and one plan for each wording is enough.
  lookups.removeDuplicates();
  QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
  {
    c.setDatabaseName(setup);
    ASSERT_TRUE(c.open());
    ASSERT_TRUE(SqliteExtensions::install(c));  // the index is in the Turkish collation
    for (const QString& sql : lookups) {
      SCOPED_TRACE(sql.toStdString());
      QSqlQuery q(c);
      ASSERT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) << q.lastError().text().toStdString();
      // The values do not matter because the statement is only explained, but each placeholder
      // needs one to be bound.
      for (qsizetype i = sql.count(QLatin1Char('?')); i > 0; --i) q.addBindValue(QStringLiteral("X"));
      ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
      // The fourth column of the result, index 3, is the readable description of a step. It must
      // name the key's index and must not show a full scan.
      QStringList plan;
      while (q.next()) plan << q.value(3).toString();
      EXPECT_TRUE(plan.join('|').contains(QLatin1String("LANGDICT_IDX"))) << plan.join(" | ").toStdString();
      EXPECT_FALSE(plan.join('|').contains(QLatin1String("SCAN LANGDICT"))) << plan.join(" | ").toStdString();
    }
    c.close();
  }
  // Qt warns when a connection is removed while a handle to it is still held, so the handle is let
  // go first.
  c = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("plan"));
}

// ---------------------------------------------------------------- merge

TEST_F(LangDictEditor, MergeJoinsKeysThatFoldAlikeKeepingEveryTranslation) {
  // Three spellings that fold to the same key: the ampersand is dropped and İ becomes I, so all
  // give KAYIT. Each holds a different translation, and none of them may be lost. BASKA folds to
  // nothing else and must stay untouched.
  row("", 0, "KAYIT", "Record");
  row("", 0, "&KAYIT", QString());
  row("", 0, QString::fromUtf8("KAYİT"), QString());
  row("", 0, "BASKA", "Other");
  SqlExec(setup, "UPDATE LANGDICT SET FR='Fiche' WHERE TR='&KAYIT'");
  SqlExec(setup, QString::fromUtf8("UPDATE LANGDICT SET DE='Satz', NOTE='not' WHERE TR='KAYİT'"));
  TFLangDict* f = editor();
  ASSERT_TRUE(f);
  // A failure half way leaves the table as it was.
  const QStringList before = dump(setup);
  // Blocks the deletion of the doubled rows, a step that comes when translations may already have
  // been gathered into the row that stays.
  SqlExec(setup, "CREATE TRIGGER LD_NODEL BEFORE DELETE ON LANGDICT WHEN OLD.TR LIKE 'KAY%' BEGIN SELECT RAISE(ABORT,'kilitli'); END");
  f->FixDictonary1->trigger();
  EXPECT_TRUE(shown().contains("kilitli")) << shown().toStdString();
  // The table is exactly as before, so the gathering and the deleting are undone together.
  EXPECT_EQ(dump(setup), before);
  SqlExec(setup, "DROP TRIGGER LD_NODEL");
  host.clear();
  f->FixDictonary1->trigger();
  EXPECT_TRUE(shown().contains("Dictonary is fixed !")) << shown().toStdString();
  EXPECT_EQ(count("TR LIKE '%KAY%'"), 1);
  // The surviving row has the plain spelling and the values of all three: EN from itself, FR from
  // &KAYIT, DE and NOTE from KAYİT.
  EXPECT_EQ(value("SELECT TR||'/'||EN||'/'||FR||'/'||DE||'/'||NOTE FROM LANGDICT WHERE TR LIKE '%KAY%'"),
            "KAYIT/Record/Fiche/Satz/not");
  EXPECT_EQ(value("SELECT EN FROM LANGDICT WHERE TR='BASKA'"), "Other");
  // The same folding as a database function. Two spaces remain in the middle because the ampersand
  // is removed but the spaces on both sides of it are not.
  EXPECT_EQ(SqlValue(setup, "SELECT ENGCAPITAL('çağrı & şükür İi')").toString(), "CAGRI  SUKUR II");
}

TEST(LangDictMerge, SqlServerFunctionText) {
  // Pins the text exactly, line ends included. Both ı and i are replaced before UPPER is called,
  // since under a Turkish collation UPPER would turn i into İ and the key would no longer match.
  EXPECT_EQ(TLangDictAktarim::EngCapitalGovdesi(),
            QString::fromUtf8("(@VERI NVARCHAR(1000))\r\nRETURNS NVARCHAR(1000)\r\nAS\r\nBEGIN\r\n"
                              "  DECLARE @S VARCHAR(1000)\r\n  SET @S = @VERI\r\n"
                              "  SET @S = REPLACE(@S, N'Ç', 'C')\r\n  SET @S = REPLACE(@S, N'Ş', 'S')\r\n"
                              "  SET @S = REPLACE(@S, N'Ğ', 'G')\r\n  SET @S = REPLACE(@S, N'Ö', 'O')\r\n"
                              "  SET @S = REPLACE(@S, N'Ü', 'U')\r\n  SET @S = REPLACE(@S, N'İ', 'I')\r\n"
                              "  SET @S = REPLACE(@S, N'ç', 'C')\r\n  SET @S = REPLACE(@S, N'ş', 'S')\r\n"
                              "  SET @S = REPLACE(@S, N'ğ', 'G')\r\n  SET @S = REPLACE(@S, N'ö', 'O')\r\n"
                              "  SET @S = REPLACE(@S, N'ü', 'U')\r\n  SET @S = REPLACE(@S, N'ı', 'I')\r\n"
                              "  SET @S = REPLACE(@S, N'i', 'I')\r\n  SET @S = REPLACE(@S, '&', '')\r\n"
                              "  RETURN UPPER(@S)\r\nEND\r\n"));
}

}  // namespace

#include "LangDictEditorTest.moc"
