// The container's mail export: the report as a PDF handed to the user's mail program.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/config/Config.h"
#include "core/security/GizliAyarlar.h"
#include "core/data/DDSet.h"
#include "core/dm/FSDM.h"
#include "core/dm/SDMState.h"
#include "core/util/Utils.h"
#include "platform/mail/MailClient.h"
#include "platform/report/Evaluator.h"
#include "platform/report/Exports.h"
#include "reports/container/FastReport3.h"

namespace {

QString given(const QString& v) { return v == QLatin1String(".") ? QString() : v; }

// Reads the current row; a missing, closed or empty dataset and an unknown column all give an
// empty text.
QString fieldText(TDDSet* ds, const char* name) {
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  TField* f = ds->FindField(QString::fromLatin1(name));
  return f ? f->AsString().trimmed() : QString();
}

// Tests for the column only, not for a value. In MailExportGonder a dataset that has EMAIL
// therefore ends the search even if the address is blank.
bool hasField(TDDSet* ds, const char* name) {
  return ds && ds->Active() && ds->FindField(QString::fromLatin1(name));
}

}  // namespace

// Takes address, subject and text from the design; the fourth argument is not used. The server
// values are only stored here, while MailExportGonder sends through the mail program without
// reading them.
void TFFastReport3::SetMailExportInfo(const QString& a, const QString& b, const QString& c, const QString&) {
  frxMailExport1.Address = a;
  frxMailExport1.Subject = b;
  const QString section = QStringLiteral("MailServer");
  frxMailExport1.SmtpHost = ConfigOku(section, QStringLiteral("Mail Server Host"), QString());
  const QString port = ConfigOku(section, QStringLiteral("Mail Server Port"), QStringLiteral("587"));
  bool ok = false;
  const int p = port.trimmed().toInt(&ok);
  // Text that is no number gives ok false, so just 1 to 65535 passes; the address, subject and
  // host are already set when this stops the evaluation.
  if (!ok || p <= 0 || p > 65535)
    throw rpt::EvalError(QStringLiteral("[MailServer] \"Mail Server Port\" ayarı geçerli bir port numarası değil: '%1'").arg(port));
  frxMailExport1.SmtpPort = p;
  frxMailExport1.Login = ConfigOku(section, QStringLiteral("Mail Server UserName"), QString());
  frxMailExport1.Password = KimlikAyariOku(section, QStringLiteral("Mail Server Password"));
  frxMailExport1.FromMail = ConfigOku(section, QStringLiteral("Standart GÖnderen Email Adresi"), QString());
  frxMailExport1.FromName = ConfigOku(section, QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Kavro Bilişim"));
  frxMailExport1.Text = c;
}

bool TFFastReport3::ExportMail(QString* error) {
  if (!prepared) {
    if (error) *error = QStringLiteral("Rapor hazırlanmadı");
    return false;
  }
  // The PDF takes the report's name without its last extension, so "FOLYO.FR3" gives "FOLYO.pdf";
  // the loaded design's name stands in when no active report is set.
  QString base = QFileInfo(AktifRaporDosyasi.isEmpty() ? FileName : AktifRaporDosyasi).completeBaseName();
  if (base.isEmpty()) base = QStringLiteral("Rapor");
  // The mail program reads the attachment after we return: it stays in the export folder.
  const QString pdf = QDir(ExportKlasoru()).filePath(base + QStringLiteral(".pdf"));
  QString err;
  if (!rpt::Export::pdf(*prepared, pdf, &err)) {
    if (error) *error = err;
    return false;
  }
  QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The entry has the form path=type; MailExportGonder takes the part before the first "=" as the
  // attachment.
  const QString failure = frxMailExport1SendMail({pdf + QStringLiteral("=PDF")});
  if (!failure.isEmpty()) {
    if (error) *error = failure;
    return false;
  }
  return true;
}

QString TFFastReport3::frxMailExport1SendMail(const QStringList& files) {
  return MailExportGonder(frxMailExport1, frDB.DataSet(), frDB2.DataSet(), files);
}

QString TFFastReport3::MailExportGonder(TfrxMailExport& mail, TDDSet* d1, TDDSet* d2, const QStringList& files) {
  const QString subjectOverride = ConfigOku(QStringLiteral("EMail Export"), QStringLiteral("Standart Konu Bilgisi"), QString());
  QStringList to;
  // At most one source gives the main address, in this order: the design's own, EMAIL of d1, EMAIL
  // of d2, the address kept in FSDM. Filled EMAIL2 and EMAIL3 fields of both datasets are added in
  // any case.
  if (!given(mail.Address).isEmpty()) to << mail.Address;
  else if (hasField(d1, "EMAIL")) to << fieldText(d1, "EMAIL");
  else if (hasField(d2, "EMAIL")) to << fieldText(d2, "EMAIL");
  else if (FSDM && !FSDM->RaporuMaileEmailAt.isEmpty()) to << FSDM->RaporuMaileEmailAt;
  for (TDDSet* d : {d1, d2})
    for (const char* f : {"EMAIL2", "EMAIL3"})
      if (const QString v = fieldText(d, f); !v.isEmpty()) to << v;
  QString subject = given(mail.Subject);
  if (subject.isEmpty()) subject = QStringLiteral("Norvane ") + AktifRaporDosyasi + QStringLiteral(" Çıktısı");
  // The configured subject wins over the one from the design.
  if (!subjectOverride.isEmpty()) subject = subjectOverride;
  const QString body = given(mail.Text);
  const QString attachment = files.isEmpty() ? QString() : files.first().section(QLatin1Char('='), 0, 0);
  QString err;
  const int code = SendMailMapi(subject, body, attachment, QString(), QStringLiteral(" "), QString(), to, &err);
  // Done before the result is looked at, so a failed send leaves no address behind for the next
  // report either.
  mail.Reset();
  if (code != 0) {
    QString msg = QStringLiteral("Error sending mail (%1).").arg(code);
    if (!err.isEmpty()) msg += QLatin1Char('\n') + err;
    return msg;
  }
  return {};
}

int TFFastReport3::SendMailMapi(const QString& subject, const QString& body, const QString& attachment,
                                const QString& senderName, const QString& senderAddress, const QString& recipientName,
                                QStringList recipients, QString* error) {
  Q_UNUSED(recipientName);
  // Runs backwards because removing an entry shifts those after it. Blank addresses, such as an
  // empty EMAIL field, are dropped here.
  for (int i = recipients.size() - 1; i >= 0; --i)
    if (recipients[i].trimmed().isEmpty()) recipients.removeAt(i);
  MailMessage m;
  m.subject = subject;
  m.body = body;
  if (!attachment.isEmpty()) m.attachments << attachment;
  m.senderAddress = senderAddress.trimmed();
  // MailExportGonder passes a blank address and no name, so both sender fields end up empty for
  // its messages.
  m.senderName = senderName.isEmpty() ? m.senderAddress : senderName;
  for (const QString& r : recipients) m.recipients << r.trimmed();
  return MailClient::instance().send(m, error);
}
