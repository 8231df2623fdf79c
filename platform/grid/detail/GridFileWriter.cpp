/*
 * Encodes text and writes it to a QSaveFile, which replaces the target only on commit(). open()
 * must succeed before put(), since it creates the encoder put() uses. File errors end in
 * ioError(), which fills the message and returns false for the caller to pass on.
 */
#include "platform/grid/detail/GridFileWriter.h"

GridFileWriter::GridFileWriter(const QString& path) : file_(path) {}

bool GridFileWriter::open(const QString& encoding, bool bom, QString* error) {
  const QString name = encoding.isEmpty() ? QStringLiteral("UTF-8") : encoding;
  encoder_ = std::make_unique<QStringEncoder>(name.toLatin1().constData());
  // Checked before the file is opened, so an unknown encoding name leaves nothing on disk.
  if (!encoder_->isValid()) {
    *error = QStringLiteral("Bilinmeyen karakter kodlaması: ") + name;
    return false;
  }
  if (!file_.open(QIODevice::WriteOnly)) return ioError(error);
  if (bom && name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 && file_.write("\xEF\xBB\xBF") != 3)
    return ioError(error);
  return true;
}

bool GridFileWriter::put(const QString& text, QString* error) {
  const QByteArray bytes = encoder_->encode(text);
  // A short write counts as a failure too.
  if (file_.write(bytes) != bytes.size()) return ioError(error);
  return true;
}

bool GridFileWriter::commit(QString* error) {
  if (!file_.commit()) return ioError(error);
  return true;
}

bool GridFileWriter::ioError(QString* error) {
  *error = QStringLiteral("Dosya yazılamadı: ") + file_.fileName() + QStringLiteral(" (") + file_.errorString() +
           QLatin1Char(')');
  return false;
}

void GridFileWriter::abort() {
  if (file_.isOpen()) file_.cancelWriting();
  file_.commit();  // after a cancel this only drops the temporary file
}
