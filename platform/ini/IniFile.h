#pragma once
// Windows-style INI file: sections and keys compare case-insensitively, a section may
// have an empty name, keys may hold blanks, colons and Turkish letters, and the file's
// order of sections and keys is kept on save. QSettings cannot do this.
//
// Files made on Windows are in the ANSI code page: a file with no row of real UTF-8 (a
// multi-byte sequence that decodes) is read as windows-1254 (or the code page given), one
// with such a row is UTF-8 whatever stray bytes other rows hold; it is written back in the
// encoding it was read in. In a UTF-8 file a key row in the code page is still read as that
// key. Rows the file did not change are written back byte for byte, their own line endings
// included; a row that cannot be decoded (binary bytes) is no key and is kept as it was. A value in double or single
// quotes is read without them, as Windows does. Saving goes through SafeFile: a failed
// write (a full disk) leaves the old file whole.
#include <QString>
#include <QStringList>
#include <memory>

struct FileStamp;

class IniFile {
 public:
  // encoding: the code page of text that is not UTF-8, a name QStringDecoder knows
  // ("windows-1254", "ISO-8859-9", "IBM857" ...); empty or unknown: windows-1254. A code
  // page named here is also the encoding of new and pure-ASCII files; without one they are
  // UTF-8. A UTF-8 byte-order mark in the file wins.
  explicit IniFile(const QString& path, const QString& encoding = {});
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const QString& path() const;

  // Reads the file; a missing file is an empty INI and returns true. False when the
  // file exists but cannot be read (errorString: "Erişim izni yok" ...).
  bool load();
  // Writes the whole file (through a temporary file, so a failed write keeps the old one).
  // False on failure; errorString() tells why ("Disk dolu" ...).
  bool save();
  QString errorString() const;
  // The encoding the file was read in and is written in.
  QString encoding() const;

  // An INI text held in memory (a grid design, a pivot layout) instead of a file: setText
  // reads bytes by the same rules as load() (encoding, sections, keys, comments) and
  // text() gives what save() would write. The path is not used.
  void setText(const QByteArray& bytes);
  QByteArray text() const;
  // How a value is read. Windows: trimmed, outer quotes removed (the profile API, for the
  // program's INI files). AsWritten: exactly what follows "=", quotes and blanks included,
  // and a section or key given twice is one, the later value winning (texts our own code
  // writes and reads back, and the report designs kept as text). Set before reading.
  enum class Values { Windows, AsWritten };
  void setValues(Values values);

  QString readString(const QString& section, const QString& key, const QString& def = {}) const;
  void writeString(const QString& section, const QString& key, const QString& value);
  bool sectionExists(const QString& section) const;
  bool valueExists(const QString& section, const QString& key) const;
  void deleteKey(const QString& section, const QString& key);
  void eraseSection(const QString& section);
  QStringList sections() const;
  QStringList keys(const QString& section) const;

 private:
  struct Impl;
  bool takeParsed(const FileStamp& stamp);
  static void keepParsed(const Impl& impl, const FileStamp& stamp);
  void parse(QByteArray bytes);
  bool serialize(QByteArray& bytes) const;
  std::unique_ptr<Impl> d;
};
