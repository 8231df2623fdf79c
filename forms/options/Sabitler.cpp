/*
 * Edits the rows of OPTIONS over the setup connection and completes each one just before it is
 * posted. The section travels in one static text: a SabitlerBolumuKoru sets it, the TFSabitler
 * constructor copies it into Bolum, and tDBGBeforePost later reads only that copy. The guard must
 * therefore be alive while the form is constructed, but may end before anything is saved.
 */
#include "forms/options/Sabitler.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/data/DDSet.h"
#include "core/data/Field.h"
#include "core/data/FieldBinder.h"
#include "core/dm/FSDM.h"
#include "core/msg/Messages.h"
#include "platform/os/Clock.h"

namespace {

// One text for the whole process, created on first use and shared without a lock.
QString& acilisBolumu() {
  static QString s;
  return s;
}

QLineEdit* duzenleyici(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

QString SabitlerAcilisBolumu() { return acilisBolumu(); }

// The old section is saved before the new one replaces it, so guards can nest: with "A" set
// outside and "B" inside, the end of the inner one brings "A" back. They must end in reverse order
// of creation.
SabitlerBolumuKoru::SabitlerBolumuKoru(const QString& section) : previous_(acilisBolumu()) { acilisBolumu() = section; }

SabitlerBolumuKoru::~SabitlerBolumuKoru() { acilisBolumu() = previous_; }

TFSabitler::TFSabitler(QWidget* parent) : TFStdDev(parent), Bolum(SabitlerAcilisBolumu().toUpper()) {
  setObjectName(QStringLiteral("FSabitler"));
  setWindowTitle(QStringLiteral("Sabitler"));
  if (FSDM) tDBG->SetConnection(FSDM->DBSetup);
  tDBG->eTableName = QStringLiteral("OPTIONS");
  tDBG->eOrder = QStringLiteral("NAME");
  // NAME first: it is the key a choice hands back. The key ID goes last, for the writes.
  struct Alan {
    const char* name;
    TFieldType type;
    int size;
    const char* label;
  };
  const Alan alanlar[] = {{"NAME", ftWideString, 200, "Adı"},     {"VALUE", ftWideString, 50, "Değeri"},
                          {"ACTIVE", ftBoolean, 0, "Aktif"},      {"SECTION", ftWideString, 200, "Bölüm"},
                          {"MODIFIED", ftDateTime, 0, "MODIFIED"}, {"CREATED", ftDateTime, 0, "CREATED"},
                          {"DELETED", ftBoolean, 0, "DELETED"},   {"ID", ftAutoInc, 0, "ID"}};
  for (const Alan& a : alanlar) {
    TField* f = tDBG->AddField(QString::fromLatin1(a.name), a.type, a.size);
    f->DisplayLabel = QString::fromUtf8(a.label);
    // The other columns are hidden, yet tDBGBeforePost fetches several of them by name, so they
    // have to stay in the list.
    f->Visible = qstrcmp(a.name, "NAME") == 0 || qstrcmp(a.name, "VALUE") == 0;
  }

  auto* lay = new QFormLayout(Panel3);
  edNAME = duzenleyici(Panel3, "edNAME");
  edVALUE = duzenleyici(Panel3, "edVALUE");
  edSECTION = duzenleyici(Panel3, "edSECTION");
  cbACTIVE = new QCheckBox(QStringLiteral("Aktif"), Panel3);
  cbACTIVE->setObjectName(QStringLiteral("cbACTIVE"));
  lay->addRow(QString::fromUtf8("Adı"), edNAME);
  lay->addRow(QString::fromUtf8("Değeri"), edVALUE);
  lay->addRow(QString::fromUtf8("Bölüm"), edSECTION);
  lay->addRow(QString(), cbACTIVE);
  binder_ = new FieldBinder(tDBG, this);
  binder_->bind(edNAME, QStringLiteral("NAME"));
  binder_->bind(edVALUE, QStringLiteral("VALUE"));
  binder_->bind(edSECTION, QStringLiteral("SECTION"));
  binder_->bind(cbACTIVE, QStringLiteral("ACTIVE"));
  // A form opened for one list saves into that list only.
  edSECTION->setEnabled(Bolum.isEmpty());
}

// Works on tGrid when it is set, otherwise on tDBG, and fills in the fields the user does not have
// to supply.
void TFSabitler::tDBGBeforePost() {
  TFStdDev::tDBGBeforePost();
  TDDSet& d = tGrid ? *tGrid : *tDBG;
  // Bolum wins over whatever the row holds. Sections are stored trimmed and in capitals, "
  // tkisi.uyruk " as "TKISI.UYRUK"; toUpper ignores the locale, so "i" becomes "I" even on a
  // Turkish system.
  const QString section = (Bolum.isEmpty() ? d.FieldByName(QStringLiteral("SECTION"))->AsString() : Bolum).trimmed().toUpper();
  if (section.isEmpty())
    HataGoster(QString::fromUtf8("Seçeneğin ait olduğu listeyi \"Bölüm\" alanına yazınız (örnek: TKISI.UYRUK)."));
  d.FieldByName(QStringLiteral("SECTION"))->SetValue(section);
  d.FieldByName(QStringLiteral("ACTIVE"))->SetValue(true);
  d.FieldByName(QStringLiteral("DELETED"))->SetValue(false);
  const QDateTime now = Clock::now();
  // The creation time is kept; a change is the modification time.
  if (d.state() == TDDSet::dsInsert) d.FieldByName(QStringLiteral("CREATED"))->SetValue(now);
  TField* value = d.FieldByName(QStringLiteral("VALUE"));
  // An option named "Evet" with no value is saved with the value "Evet". A value of blanks counts
  // as filled and stays.
  if (value->IsNull() || value->AsString().isEmpty()) value->SetValue(d.FieldByName(QStringLiteral("NAME"))->AsString());
  // A new row gets only CREATED; MODIFIED is not set here until the row is first edited.
  if (d.state() == TDDSet::dsEdit) d.FieldByName(QStringLiteral("MODIFIED"))->SetValue(now);
}
