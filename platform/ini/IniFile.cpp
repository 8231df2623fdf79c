#include "platform/ini/IniFile.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

#include <vector>

#include "platform/os/FileStamp.h"
#include "platform/os/SafeFile.h"

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// One physical line. Untouched lines are written back exactly as read, byte for byte; a
// line that could not be decoded (binary bytes) is never read as a key and stays as it is.
struct Line {
  bool isKey = false;
  QString key;    // trimmed, as first spelled
  QString value;  // trimmed, outer quotes removed
  QString raw;
  QByteArray bytes;  // as read; empty once the line was edited (or for a new one)
  bool edited = true;
};

struct Section {
  QString name;
  bool headed = true;  // false only for the lines before the first header
  QString headerRaw;
  QByteArray headerBytes;
  bool headerEdited = true;
  std::vector<Line> lines;

  bool hasKeys() const {
    for (const Line& l : lines)
      if (l.isKey) return true;
    return false;
  }
};

// Case folding alone keeps 'ı' apart from 'I'; comparing upper cases too makes
// "KAPI PORTU" find "Kapı Portu", as Windows' own uppercase table does.
bool sameName(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) == 0 || a.toUpper() == b.toUpper();
}

bool containsName(const QStringList& names, const QString& name) {
  for (const QString& n : names)
    if (sameName(n, name)) return true;
  return false;
}

bool quotedValue(const QString& v) {
  return v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front();
}

// As Windows reads a profile string: a value in double or single quotes without them.
QString unquoted(const QString& v) { return quotedValue(v) ? v.mid(1, v.size() - 2) : v; }

Line parseLine(const QString& raw) {
  Line l;
  l.raw = raw;
  const QString t = raw.trimmed();
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return l;
  const qsizetype eq = raw.indexOf(u'=');
  if (eq < 0) return l;
  l.isKey = true;
  l.key = raw.left(eq).trimmed();
  l.value = unquoted(raw.mid(eq + 1).trimmed());
  return l;
}

// A line break cannot live inside an INI line: in values it becomes the two characters
// "\n" (not undone on read, callers that need real breaks escape themselves), in names
// a blank.
QString flattenValue(const QString& v) {
  QString s = v;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
  s.replace(u'\r', QStringLiteral("\\n"));
  s.replace(u'\n', QStringLiteral("\\n"));
  return s;
}

QString flattenName(const QString& n) {
  QString s = n;
  s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  s.replace(u'\r', u' ');
  s.replace(u'\n', u' ');
  return s.trimmed();
}

}  // namespace

struct IniFile::Impl {
  QString path;
  QByteArray legacy = "windows-1254";  // for text that is not UTF-8
  bool legacyNamed = false;             // a named code page also writes new files
  QByteArray fileEncoding = "UTF-8";    // what the file was read in, and is written in
  bool bom = false;
  bool crlf = false;
  QString error;
  std::vector<Section> sections;  // [0] is always the headerless preamble

  Impl() { sections.push_back(preamble()); }

  static Section preamble() {
    Section s;
    s.headed = false;
    return s;
  }

  // The preamble counts as the empty-name section only once it holds a key; otherwise
  // a file that starts with comments would hide a later "[]".
  bool matches(const Section& s, const QString& name) const {
    if (!s.headed) return name.isEmpty() && s.hasKeys();
    return sameName(s.name, name);
  }

  // The first section of that name wins, as with the Windows profile API.
  Section* find(const QString& name) {
    for (Section& s : sections)
      if (matches(s, name)) return &s;
    return nullptr;
  }
  const Section* find(const QString& name) const {
    return const_cast<Impl*>(this)->find(name);
  }

  template <typename S>
  static auto findKey(S& s, const QString& key) -> decltype(&s.lines.front()) {
    for (auto& l : s.lines)
      if (l.isKey && sameName(l.key, key)) return &l;
    return nullptr;
  }
};

IniFile::IniFile(const QString& path, const QString& encoding) : d(std::make_unique<Impl>()) {
  d->path = path;
  const QByteArray name = encoding.toLatin1();
  if (!name.isEmpty() && QStringDecoder(name.constData()).isValid()) {
    d->legacy = name;
    d->legacyNamed = true;
  }
  d->fileEncoding = d->legacyNamed ? d->legacy : QByteArray("UTF-8");
}

IniFile::~IniFile() = default;

const QString& IniFile::path() const { return d->path; }

QString IniFile::errorString() const { return d->error; }

QString IniFile::encoding() const { return QString::fromLatin1(d->fileEncoding); }

namespace {

bool ascii(const QByteArray& row) {
  for (const char c : row)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Text a line of an INI file may hold: no control characters but the tab, nothing the
// decoder had to replace.
bool readable(const QString& text) {
  for (const QChar c : text)
    if ((c.category() == QChar::Other_Control && c != u'\t') || c == QChar::ReplacementCharacter) return false;
  return true;
}

// Decodes one line; false when it is not readable text in that encoding.
bool decodeRow(QStringDecoder& dec, const QByteArray& row, QString& text) {
  dec.resetState();
  text = dec.decode(row);
  return !dec.hasError() && readable(text);
}

}  // namespace

namespace {

// What a file was read as, kept while the file keeps its stamp: the same INI is read for
// every key the start asks of it.
struct Parsed {
  FileStamp stamp;
  QByteArray legacy;
  bool legacyNamed = false;
  std::vector<Section> sections;
  bool bom = false, crlf = false;
  QByteArray fileEncoding;
};
QMutex g_parsedLock;
QHash<QString, Parsed> g_parsed;

}  // namespace

bool IniFile::takeParsed(const FileStamp& stamp) {
  QMutexLocker lock(&g_parsedLock);
  const auto it = g_parsed.constFind(d->path);
  if (it == g_parsed.constEnd() || it->stamp != stamp || it->legacy != d->legacy || it->legacyNamed != d->legacyNamed)
    return false;
  d->sections = it->sections;
  d->bom = it->bom;
  d->crlf = it->crlf;
  d->fileEncoding = it->fileEncoding;
  return true;
}

void IniFile::keepParsed(const Impl& impl, const FileStamp& stamp) {
  if (!stamp.Settled()) return;
  Parsed p{stamp, impl.legacy, impl.legacyNamed, impl.sections, impl.bom, impl.crlf, impl.fileEncoding};
  QMutexLocker lock(&g_parsedLock);
  g_parsed.insert(impl.path, std::move(p));
}

bool IniFile::load() {
  d->error.clear();
  // Stamped before it is read: a change after this shows as another file next time.
  std::optional<FileStamp> stamp = FileStamp::Of(d->path);
  if (stamp && !stamp->regular) stamp.reset();
  if (stamp && takeParsed(*stamp)) return true;
  QByteArray bytes;
  QString why;
  switch (SafeFile::read(d->path, bytes, &why)) {
    case SafeFile::Read::Missing:
      d->sections.clear();
      d->sections.push_back(Impl::preamble());
      d->bom = false;
      d->crlf = false;
      d->fileEncoding = d->legacyNamed ? d->legacy : QByteArray("UTF-8");
      return true;
    case SafeFile::Read::Failed: d->error = why; return false;
    case SafeFile::Read::Ok: break;
  }

  const bool bom = bytes.startsWith(kUtf8Bom);
  if (bom) bytes.remove(0, kUtf8Bom.size());
  const qsizetype firstLf = bytes.indexOf('\n');
  const bool crlf = firstLf > 0 && bytes.at(firstLf - 1) == '\r';
  QList<QByteArray> rows = bytes.split('\n');
  if (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
  for (QByteArray& row : rows)
    if (row.endsWith('\r')) row.chop(1);

  // Windows-made files are in the code page, ours in UTF-8: the lines decide, a line or
  // two of binary bytes in either kind of file do not.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The code page's decoder is costly to make (ICU); most files never need it.
  std::optional<QStringDecoder> legacy;
  QByteArray enc = d->legacyNamed ? d->legacy : QByteArray("UTF-8");
  if (bom) {
    enc = "UTF-8";
  } else {
    int asUtf8 = 0, asLegacy = 0;
    QString text;
    for (const QByteArray& row : rows) {
      if (ascii(row)) continue;
      if (decodeRow(utf8, row, text)) ++asUtf8;
      else {
        if (!legacy) legacy.emplace(d->legacy.constData(), QStringDecoder::Flag::Stateless);
        if (legacy->isValid() && decodeRow(*legacy, row, text)) ++asLegacy;
      }
    }
    if (asUtf8 > asLegacy) enc = "UTF-8";
    else if (asLegacy > 0) enc = d->legacy;
  }
  QStringDecoder dec(enc.constData(), QStringDecoder::Flag::Stateless);

  std::vector<Section> sections;
  sections.push_back(Impl::preamble());
  for (const QByteArray& row : rows) {
    QString text;
    if (!decodeRow(dec, row, text)) {
      Line l;
      l.raw = text;
      l.bytes = row;
      l.edited = false;
      sections.back().lines.push_back(std::move(l));
      continue;
    }
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
      const qsizetype close = t.lastIndexOf(u']');
      Section s;
      s.name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
      s.headerRaw = text;
      s.headerBytes = row;
      s.headerEdited = false;
      sections.push_back(std::move(s));
      continue;
    }
    Line l = parseLine(text);
    l.bytes = row;
    l.edited = false;
    sections.back().lines.push_back(std::move(l));
  }

  d->sections = std::move(sections);
  d->bom = bom;
  d->crlf = crlf;
  d->fileEncoding = enc;
  if (stamp) keepParsed(*d, *stamp);
  return true;
}

bool IniFile::save() {
  d->error.clear();
  const QByteArray eol = d->crlf ? QByteArray("\r\n") : QByteArray("\n");
  QStringEncoder encoder(d->fileEncoding.constData(), QStringEncoder::Flag::Stateless);
  bool unencodable = false;
  auto encode = [&](const QString& text) {
    encoder.resetState();
    QByteArray b = encoder.encode(text);
    // Refuse rather than write '?' for characters the file's encoding cannot hold.
    if (encoder.hasError()) unencodable = true;
    return b;
  };
  QByteArray bytes;
  if (d->bom) bytes += kUtf8Bom;
  for (const Section& s : d->sections) {
    if (s.headed) bytes += (s.headerEdited ? encode(s.headerRaw) : s.headerBytes) + eol;
    for (const Line& l : s.lines) bytes += (l.edited ? encode(l.raw) : l.bytes) + eol;
  }
  if (unencodable) {
    d->error = QStringLiteral("Metin %1 kodlamasında yazılamıyor").arg(QString::fromLatin1(d->fileEncoding));
    return false;
  }
  QString why;
  if (!SafeFile::replace(d->path, bytes, &why)) {
    d->error = why;
    return false;
  }
  return true;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& def) const {
  const Section* s = d->find(section.trimmed());
  if (!s) return def;
  const Line* l = Impl::findKey(*s, key.trimmed());
  if (!l) return def;
  return l->value.isNull() ? QStringLiteral("") : l->value;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  const QString sec = flattenName(section);
  const QString k = flattenName(key);
  const QString v = flattenValue(value);

  // A value that itself starts and ends with a quote keeps them through a read.
  const QString stored = quotedValue(v.trimmed()) ? u'"' + v + u'"' : v;

  Section* s = d->find(sec);
  if (!s) {
    Section fresh;
    fresh.name = sec;
    fresh.headerRaw = u'[' + sec + u']';
    d->sections.push_back(std::move(fresh));
    s = &d->sections.back();
  }

  if (Line* l = Impl::findKey(*s, k)) {
    l->value = v.trimmed();
    l->raw = l->key + u'=' + stored;
    l->bytes.clear();
    l->edited = true;
    return;
  }

  Line l;
  l.isKey = true;
  l.key = k;
  l.value = v.trimmed();
  l.raw = k + u'=' + stored;

  // After the last key, so blank lines and comments leading into the next section stay
  // where they are; a section without keys takes it after its last non-blank line.
  auto& lines = s->lines;
  qsizetype pos = -1;
  for (qsizetype i = qsizetype(lines.size()) - 1; i >= 0; --i) {
    if (lines[i].isKey) {
      pos = i + 1;
      break;
    }
  }
  if (pos < 0) {
    pos = 0;
    for (qsizetype i = qsizetype(lines.size()) - 1; i >= 0; --i) {
      if (!lines[i].raw.trimmed().isEmpty()) {
        pos = i + 1;
        break;
      }
    }
  }
  lines.insert(lines.begin() + pos, std::move(l));
}

bool IniFile::sectionExists(const QString& section) const {
  return d->find(section.trimmed()) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
  const Section* s = d->find(section.trimmed());
  return s && Impl::findKey(*s, key.trimmed());
}

void IniFile::deleteKey(const QString& section, const QString& key) {
  Section* s = d->find(section.trimmed());
  if (!s) return;
  const QString k = key.trimmed();
  std::erase_if(s->lines, [&](const Line& l) { return l.isKey && sameName(l.key, k); });
}

void IniFile::eraseSection(const QString& section) {
  const QString name = section.trimmed();
  // Every copy goes, so sectionExists() is false afterwards. The preamble only loses its
  // keys; its comments describe the whole file.
  Section& pre = d->sections.front();
  if (name.isEmpty()) std::erase_if(pre.lines, [](const Line& l) { return l.isKey; });
  std::erase_if(d->sections,
                [&](const Section& s) { return s.headed && sameName(s.name, name); });
}

QStringList IniFile::sections() const {
  QStringList out;
  for (const Section& s : d->sections) {
    if (!s.headed && !s.hasKeys()) continue;
    if (!containsName(out, s.name)) out << s.name;
  }
  return out;
}

QStringList IniFile::keys(const QString& section) const {
  QStringList out;
  const Section* s = d->find(section.trimmed());
  if (!s) return out;
  for (const Line& l : s->lines)
    if (l.isKey && !containsName(out, l.key)) out << l.key;
  return out;
}
