/*
 * Keeps an INI text in memory by handing storage and lookup to an IniFile, and adds typed reading
 * and writing on top. Integers and switches are stored as strings and go through ReadString and
 * WriteString, so IniFile handles only text. Text rebuilds the output from the sections and keys
 * held, not from the text that was read.
 */
#include "reporttool/definition/MemIni.h"

#include "platform/ini/IniFile.h"

namespace {
// SetText and Clear both start from an object made here, so the setting that keeps values as
// written holds after each of them.
std::unique_ptr<IniFile> bosIni() {
  auto ini = std::make_unique<IniFile>(QString());
  ini->setValues(IniFile::Values::AsWritten);
  return ini;
}
}  // namespace

MemIni::MemIni() : ini_(bosIni()) {}
// Defined here because the header only declares IniFile, and unique_ptr needs the full type to
// delete it.
MemIni::~MemIni() = default;

void MemIni::Clear() { ini_ = bosIni(); }

void MemIni::SetText(const QByteArray& text) {
  Clear();
  ini_->setText(text);
}

QByteArray MemIni::Text() const {
  QString out;
  for (const QString& s : ini_->sections()) {
    out += QLatin1Char('[') + s + QStringLiteral("]\r\n");
    for (const QString& k : ini_->keys(s)) out += k + QLatin1Char('=') + ini_->readString(s, k) + QStringLiteral("\r\n");
    out += QStringLiteral("\r\n");
  }
  return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QStringList MemIni::Sections() const { return ini_->sections(); }

bool MemIni::SectionExists(const QString& section) const { return ini_->sectionExists(section); }

bool MemIni::ValueExists(const QString& section, const QString& key) const { return ini_->valueExists(section, key); }

QString MemIni::ReadString(const QString& section, const QString& key, const QString& def) const {
  return ini_->readString(section, key, def);
}

int MemIni::ReadInteger(const QString& section, const QString& key, int def) const {
  bool ok = false;
  // A missing key reads as empty text, which fails the conversion just as "12a" does, so both give
  // def; " 12 " is trimmed and gives 12.
  const int v = ReadString(section, key).trimmed().toInt(&ok);
  return ok ? v : def;
}

bool MemIni::ReadBool(const QString& section, const QString& key, bool def) const {
  // Any non-zero integer counts as true. A word such as "true" is no integer and gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void MemIni::WriteString(const QString& section, const QString& key, const QString& value) {
  ini_->writeString(section, key, value);
}

void MemIni::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void MemIni::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
