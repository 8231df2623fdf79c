#pragma once
// The design file format: XML of our own, versioned (root element "GisemoReport").
// Writing then reading gives the same design, and writing a design read from our own file
// gives the same bytes. A design in the Windows report library's format is recognised and
// refused with a message naming the file.
#include <QByteArray>
#include <QString>

namespace rpt {

class Report;

class ReportXml {
 public:
  enum class Format { Ours, WindowsDesign, OldWindowsDesign, Unknown };

  static QByteArray write(const Report& r);
  // Replaces *r with the design in data; false with *error (r is then left empty).
  static bool read(const QByteArray& data, Report* r, QString* error, const QString& fileName = {});
  static bool load(const QString& path, Report* r, QString* error);
  // Written through a temporary file, so a failed save leaves the old file whole.
  static bool save(const Report& r, const QString& path, QString* error);

  // What the first bytes of a design file look like.
  static Format detect(const QByteArray& head);
};

}  // namespace rpt
