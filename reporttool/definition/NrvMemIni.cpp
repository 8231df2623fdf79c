/*
 * Parses INI text into an ordered list of sections, each with an ordered list of key and value
 * pairs, and writes it back in that order. Lookups walk the lists and compare names through one
 * case-insensitive helper. SetText and WriteString keep section names and keys unique, and the
 * readers, which stop at the first match, rely on that.
 */
#include "reporttool/definition/NrvMemIni.h"

namespace {
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
}  // namespace

void TNrvMemIni::SetText(const QByteArray& text) {
  sections_.clear();
  QByteArray bytes = text;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  const QString all = QString::fromUtf8(bytes);
  Section* cur = nullptr;
  for (QString line : all.split(QLatin1Char('\n'))) {
    // Trimming also removes the carriage return left by splitting CRLF text at the line feed,
    // along with spaces at the end of a value.
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString name = line.mid(1, line.size() - 2).trimmed();
      cur = nullptr;
      // A section name that comes again continues the earlier section, so its keys are merged
      // there.
      for (Section& s : sections_)
        if (same(s.name, name)) cur = &s;
      if (!cur) {
        sections_.append({name, {}});
        // The pointer is taken after the append because growing the list can move its elements.
        cur = &sections_.last();
      }
      continue;
    }
    if (!cur) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line without an equals sign becomes a key with an empty value. For "A = 5" the key is "A"
    // and the value " 5": the space after the sign is kept.
    const QString key = eq < 0 ? line : line.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : line.mid(eq + 1);
    bool replaced = false;
    for (auto& kv : cur->keys)
      if (same(kv.first, key)) {
        // The last value of a repeated key wins but stays at the first one's place and spelling:
        // A=1, B=2, a=3 is held as A=3, B=2.
        kv.second = value;
        replaced = true;
      }
    if (!replaced) cur->keys.append({key, value});
  }
}

QByteArray TNrvMemIni::Text() const {
  QString out;
  for (const Section& s : sections_) {
    out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
    for (const auto& kv : s.keys) out += kv.first + QLatin1Char('=') + kv.second + QStringLiteral("\r\n");
    out += QStringLiteral("\r\n");
  }
  return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QStringList TNrvMemIni::Sections() const {
  QStringList l;
  for (const Section& s : sections_) l << s.name;
  return l;
}

// The pointer leads into sections_ and is good only until the list is changed.
const TNrvMemIni::Section* TNrvMemIni::find(const QString& section) const {
  for (const Section& s : sections_)
    if (same(s.name, section)) return &s;
  return nullptr;
}

bool TNrvMemIni::SectionExists(const QString& section) const { return find(section) != nullptr; }

bool TNrvMemIni::ValueExists(const QString& section, const QString& key) const {
  const Section* s = find(section);
  if (!s) return false;
  // Tells a key with an empty value from a missing one, which ReadString with its standard default
  // cannot.
  for (const auto& kv : s->keys)
    if (same(kv.first, key)) return true;
  return false;
}

QString TNrvMemIni::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Section* s = find(section);
  if (!s) return def;
  for (const auto& kv : s->keys)
    if (same(kv.first, key)) return kv.second;
  return def;
}

int TNrvMemIni::ReadInteger(const QString& section, const QString& key, int def) const {
  bool ok = false;
  // Missing, empty and non-numeric values all fail the conversion and give def.
  const int v = ReadString(section, key).trimmed().toInt(&ok);
  return ok ? v : def;
}

bool TNrvMemIni::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// Creates the section and the key when they are missing, each at the end of its list. An existing
// key keeps its place and spelling, so rewriting a value does not reorder the text.
void TNrvMemIni::WriteString(const QString& section, const QString& key, const QString& value) {
  Section* cur = nullptr;
  for (Section& s : sections_)
    if (same(s.name, section)) cur = &s;
  if (!cur) {
    sections_.append({section, {}});
    cur = &sections_.last();
  }
  for (auto& kv : cur->keys)
    if (same(kv.first, key)) {
      kv.second = value;
      return;
    }
  cur->keys.append({key, value});
}

void TNrvMemIni::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TNrvMemIni::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
