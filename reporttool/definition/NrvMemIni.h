#pragma once
// An INI text held in memory, as the grid designs are kept: sections and keys compare
// case-insensitively and keep their order; the text is written as UTF-8 with a byte-order
// mark, CRLF line ends and an empty line after each section.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TNrvMemIni {
 public:
  // Reads a UTF-8 text (a byte-order mark is skipped); lines are trimmed, empty lines and
  // ';' comments skipped; a key line before any section is dropped.
  void SetText(const QByteArray& text);
  QByteArray Text() const;
  void Clear() { sections_.clear(); }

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
  struct Section {
    QString name;
    QList<QPair<QString, QString>> keys;
  };
  const Section* find(const QString& section) const;
  QList<Section> sections_;
};
