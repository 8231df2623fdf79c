#pragma once
// An INI text held in memory, as the grid designs are kept: read by the program's one INI
// reader (IniFile on text: sections and keys compare case-insensitively, comments skipped,
// a text in the code page read as such), values as written; the text is written as UTF-8
// with a byte-order mark, CRLF line ends and an empty line after each section.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class IniFile;

class MemIni {
 public:
  MemIni();
  ~MemIni();
  MemIni(const MemIni&) = delete;
  MemIni& operator=(const MemIni&) = delete;

  void SetText(const QByteArray& text);
  QByteArray Text() const;
  void Clear();

  QStringList Sections() const;
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
  // A value that is no integer gives def.
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

 private:
  std::unique_ptr<IniFile> ini_;
};
