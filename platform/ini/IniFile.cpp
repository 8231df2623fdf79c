#include "platform/ini/IniFile.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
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
  QByteArray bytes;  // as read, its own CR included; empty once the line was edited (or for a new one)
  bool edited = true;
  bool lastRow = false;  // the file's last row, which had no line break after it
};

struct Section {
  QString name;
  bool headed = true;  // false only for the lines before the first header
  QString headerRaw;
  QByteArray headerBytes;
  bool headerEdited = true;
  bool headerLastRow = false;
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

Line parseLine(const QString& raw, bool asWritten) {
  Line l;
  l.raw = raw;
  const QString t = raw.trimmed();
  if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return l;
  const qsizetype eq = raw.indexOf(u'=');
  if (eq < 0) return l;
  l.isKey = true;
  l.key = raw.left(eq).trimmed();
  l.value = asWritten ? raw.mid(eq + 1) : unquoted(raw.mid(eq + 1).trimmed());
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
  bool finalBreak = true;
  bool asWritten = false;  // values as they stand after "="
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
  bool asWritten = false;
  std::vector<Section> sections;
  bool bom = false, crlf = false, finalBreak = true;
  QByteArray fileEncoding;
};
QMutex g_parsedLock;
QHash<QString, Parsed> g_parsed;

}  // namespace

bool IniFile::takeParsed(const FileStamp& stamp) {
  QMutexLocker lock(&g_parsedLock);
  const auto it = g_parsed.constFind(d->path);
  if (it == g_parsed.constEnd() || it->stamp != stamp || it->legacy != d->legacy || it->legacyNamed != d->legacyNamed ||
      it->asWritten != d->asWritten)
    return false;
  d->sections = it->sections;
  d->bom = it->bom;
  d->crlf = it->crlf;
  d->finalBreak = it->finalBreak;
  d->fileEncoding = it->fileEncoding;
  return true;
}

void IniFile::keepParsed(const Impl& impl, const FileStamp& stamp) {
  if (!stamp.Settled()) return;
  Parsed p{stamp, impl.legacy, impl.legacyNamed, impl.asWritten, impl.sections, impl.bom, impl.crlf, impl.finalBreak,
           impl.fileEncoding};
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
      d->finalBreak = true;
      d->fileEncoding = d->legacyNamed ? d->legacy : QByteArray("UTF-8");
      return true;
    case SafeFile::Read::Failed: d->error = why; return false;
    case SafeFile::Read::Ok: break;
  }
  parse(std::move(bytes));
  if (stamp) keepParsed(*d, *stamp);
  return true;
}

void IniFile::setText(const QByteArray& bytes) {
  d->error.clear();
  parse(bytes);
}

QByteArray IniFile::text() const {
  QByteArray bytes;
  serialize(bytes);
  return bytes;
}

void IniFile::setValues(Values values) { d->asWritten = values == Values::AsWritten; }

void IniFile::parse(QByteArray bytes) {
  const bool bom = bytes.startsWith(kUtf8Bom);
  if (bom) bytes.remove(0, kUtf8Bom.size());
  const qsizetype firstLf = bytes.indexOf('\n');
  const bool crlf = firstLf > 0 && bytes.at(firstLf - 1) == '\r';
  const bool finalBreak = bytes.isEmpty() || bytes.endsWith('\n');
  // Each row keeps its own CR: what is not changed goes back byte for byte.
  QList<QByteArray> rows = bytes.split('\n');
  if (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
  const auto body = [](const QByteArray& row) { return row.endsWith('\r') ? row.left(row.size() - 1) : row; };

  // Windows-made files are in the code page, ours in UTF-8. A row of real UTF-8 (a
  // multi-byte sequence that decodes) does not happen in code-page text, while a stray
  // byte or a line of garbage happens in either: one such row makes the file UTF-8.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The code page's decoder is costly to make (ICU); most files never need it.
  std::optional<QStringDecoder> legacy;
  const auto legacyDecoder = [&]() -> QStringDecoder& {
    if (!legacy) legacy.emplace(d->legacy.constData(), QStringDecoder::Flag::Stateless);
    return *legacy;
  };
  QByteArray enc = d->legacyNamed ? d->legacy : QByteArray("UTF-8");
  if (bom) {
    enc = "UTF-8";
  } else {
    bool anyUtf8 = false, anyLegacy = false;
    QString text;
    for (const QByteArray& row : rows) {
      const QByteArray b = body(row);
      if (ascii(b)) continue;
      if (decodeRow(utf8, b, text)) {
        anyUtf8 = true;
        break;
      }
      if (!anyLegacy && legacyDecoder().isValid() && decodeRow(legacyDecoder(), b, text)) anyLegacy = true;
    }
    if (anyUtf8) enc = "UTF-8";
    else if (anyLegacy) enc = d->legacy;
  }
  QStringDecoder dec(enc.constData(), QStringDecoder::Flag::Stateless);
  const bool fileIsUtf8 = enc == "UTF-8";

  std::vector<Section> sections;
  sections.push_back(Impl::preamble());
  size_t cur = 0;  // the section the rows go to
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QByteArray& row = rows.at(i);
    const bool lastRow = !finalBreak && i == rows.size() - 1;
    const QByteArray b = body(row);
    QString text;
    if (!decodeRow(dec, b, text)) {
      // A key another program wrote in the code page into a UTF-8 file is still that key,
      // so it is never written a second time; its bytes stay as they are.
      Line l;
      QString other;
      if (fileIsUtf8 && legacyDecoder().isValid() && decodeRow(legacyDecoder(), b, other) &&
          !other.trimmed().startsWith(u'[')) {
        l = parseLine(other, d->asWritten);
        if (!l.isKey) l = Line{};
      }
      if (!l.isKey) l.raw = text;
      l.bytes = row;
      l.edited = false;
      l.lastRow = lastRow;
      sections[cur].lines.push_back(std::move(l));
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
      s.headerLastRow = lastRow;
      // A text of ours names a section once: given twice, it is one.
      if (d->asWritten) {
        const auto same = std::find_if(sections.begin() + 1, sections.end(),
                                       [&](const Section& o) { return sameName(o.name, s.name); });
        if (same != sections.end()) {
          cur = size_t(same - sections.begin());
          continue;
        }
      }
      sections.push_back(std::move(s));
      cur = sections.size() - 1;
      continue;
    }
    Line l = parseLine(text, d->asWritten);
    l.bytes = row;
    l.edited = false;
    l.lastRow = lastRow;
    // ... and a key given twice in it takes the later value.
    if (d->asWritten && l.isKey)
      if (Line* earlier = Impl::findKey(sections[cur], l.key)) {
        earlier->value = l.value;
        earlier->raw = earlier->key + u'=' + l.value;
        earlier->bytes.clear();
        earlier->edited = true;
        continue;
      }
    sections[cur].lines.push_back(std::move(l));
  }

  d->sections = std::move(sections);
  d->bom = bom;
  d->crlf = crlf;
  d->finalBreak = finalBreak;
  d->fileEncoding = enc;
}

bool IniFile::save() {
  d->error.clear();
  QByteArray bytes;
  if (!serialize(bytes)) {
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

// The text as it is written: rows read back byte for byte, edited ones in the file's
// encoding. False when a character cannot be written in that encoding.
bool IniFile::serialize(QByteArray& bytes) const {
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
  bytes.clear();
  if (d->bom) bytes += kUtf8Bom;
  // A row read keeps its own ending; the file's last row stays without a break while it
  // is still last.
  bool lastWithoutBreak = false;
  const auto put = [&](bool edited, const QString& raw, const QByteArray& read, bool lastRow) {
    if (lastWithoutBreak) bytes += bytes.endsWith('\r') ? QByteArray("\n") : eol;
    lastWithoutBreak = false;
    if (edited) {
      bytes += encode(raw) + eol;
    } else if (lastRow) {
      bytes += read;
      lastWithoutBreak = true;
    } else {
      bytes += read + '\n';
    }
  };
  for (const Section& s : d->sections) {
    if (s.headed) put(s.headerEdited, s.headerRaw, s.headerBytes, s.headerLastRow);
    for (const Line& l : s.lines) put(l.edited, l.raw, l.bytes, l.lastRow);
  }
  return !unencodable;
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
  const QString stored = !d->asWritten && quotedValue(v.trimmed()) ? u'"' + v + u'"' : v;

  Section* s = d->find(sec);
  if (!s) {
    Section fresh;
    fresh.name = sec;
    fresh.headerRaw = u'[' + sec + u']';
    d->sections.push_back(std::move(fresh));
    s = &d->sections.back();
  }

  const QString read = d->asWritten ? v : v.trimmed();
  if (Line* l = Impl::findKey(*s, k)) {
    l->value = read;
    l->raw = l->key + u'=' + stored;
    l->bytes.clear();
    l->edited = true;
    return;
  }

  Line l;
  l.isKey = true;
  l.key = k;
  l.value = read;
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
