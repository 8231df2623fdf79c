/*
 * Turns a report design into XML and back. Writing walks the design from the report down to the
 * objects and mostly leaves out values equal to the defaults; reading fills the gaps with its own
 * defaults, so the two sides must agree on them. A file passes from load to read, where detect
 * looks at its beginning and turns away the Windows designs before the parser runs. A failed read
 * leaves the target report cleared and never half filled. Saving builds the whole text in memory
 * before SafeFile is asked to replace the file.
 */
#include "platform/report/ReportXml.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/os/SafeFile.h"
#include "platform/report/Line.h"
#include "platform/report/Picture.h"
#include "platform/report/Report.h"

namespace rpt {

namespace {

// Written by Writer and required by both Reader and detect; with another name here, designs
// already stored would no longer be recognised.
const QString kRoot = QStringLiteral("GisemoReport");

QString num(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
// Opaque colours take the short form, others carry their alpha in front: red with alpha 128
// becomes #80ff0000. QColor::fromString reads both forms.
QString color(const QColor& c) { return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb); }

// These words are part of the file format. Reader::textObject compares against the same literals,
// so a new or renamed value has to change in both places; the same holds for the three functions
// below.
const char* hAlignName(HAlign a) {
  switch (a) {
    case HAlign::Left: return "left";
    case HAlign::Center: return "center";
    case HAlign::Right: return "right";
    case HAlign::Justify: return "justify";
  }
  return "left";
}
const char* vAlignName(VAlign a) {
  switch (a) {
    case VAlign::Top: return "top";
    case VAlign::Center: return "center";
    case VAlign::Bottom: return "bottom";
  }
  return "top";
}
// The words are shorter than the enumerators: ToText is stored as "text" and MaxHeight as "max".
const char* stretchName(Text::Stretch s) {
  switch (s) {
    case Text::Stretch::None: return "none";
    case Text::Stretch::ToText: return "text";
    case Text::Stretch::MaxHeight: return "max";
  }
  return "none";
}
const char* formatKindName(DisplayFormat::Kind k) {
  switch (k) {
    case DisplayFormat::None: return "none";
    case DisplayFormat::Numeric: return "numeric";
    case DisplayFormat::DateTime: return "datetime";
    case DisplayFormat::Boolean: return "boolean";
  }
  return "none";
}

// ------------------------------------------------------------------ writing

class Writer {
 public:
  // Indentation is put only between elements, so text such as Sql and Content comes back without
  // added spaces. The buffer must outlive the writer.
  explicit Writer(QByteArray* out) : w(out) { w.setAutoFormatting(true); w.setAutoFormattingIndent(1); }

  // The writer can add attributes only while the start tag is still open. That is why, here and in
  // the methods below, all attributes of an element come before its first child.
  void report(const Report& r) {
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    w.writeAttribute(QStringLiteral("version"), QString::number(Report::FormatVersion));
    text(QStringLiteral("name"), r.name);
    text(QStringLiteral("description"), r.description);
    text(QStringLiteral("author"), r.author);
    flag(QStringLiteral("doublePass"), r.doublePass, false);
    for (const Style& s : r.styles) style(s);
    for (const QString& d : r.dataSets) {
      w.writeStartElement(QStringLiteral("DataSet"));
      w.writeAttribute(QStringLiteral("name"), d);
      w.writeEndElement();
    }
    for (const Variable& v : r.variables) {
      w.writeStartElement(QStringLiteral("Variable"));
      w.writeAttribute(QStringLiteral("name"), v.name);
      w.writeAttribute(QStringLiteral("value"), v.value);
      w.writeEndElement();
    }
    for (const Query& q : r.queries) {
      w.writeStartElement(QStringLiteral("Query"));
      w.writeAttribute(QStringLiteral("name"), q.name);
      // The name has to be written before this line, since the first child closes the Query start
      // tag.
      w.writeTextElement(QStringLiteral("Sql"), q.sql);
      for (const QueryParam& p : q.params) {
        w.writeStartElement(QStringLiteral("Param"));
        w.writeAttribute(QStringLiteral("name"), p.name);
        w.writeAttribute(QStringLiteral("value"), p.value);
        w.writeEndElement();
      }
      w.writeEndElement();
    }
    for (const auto& p : r.pages()) page(*p);
    w.writeEndElement();
    w.writeEndDocument();
  }

 private:
  // An empty string is not written. The reader gets an empty string for a missing attribute, so
  // nothing is lost.
  void text(const QString& n, const QString& v) {
    if (!v.isEmpty()) w.writeAttribute(n, v);
  }
  // Leaves out a value exactly equal to def. The reader must use the same default for this
  // attribute: a lineWidth of 1 is omitted and read back as 1.
  void number(const QString& n, double v, double def) {
    if (v != def) w.writeAttribute(n, num(v));
  }
  void flag(const QString& n, bool v, bool def) {
    if (v != def) w.writeAttribute(n, v ? QStringLiteral("1") : QStringLiteral("0"));
  }
  // An invalid colour means that none is set and is simply left out.
  void colorAttr(const QString& n, const QColor& c) {
    if (c.isValid()) w.writeAttribute(n, color(c));
  }

  // With always set, the element is written even for a font equal to the default, and family and
  // size are spelled out. Highlights need this because the reader takes the mere presence of Font
  // as setFont; without it a highlight with the default font would lose its setting.
  void font(const Font& f, bool always) {
    const Font d;
    if (!always && f == d) return;
    w.writeStartElement(QStringLiteral("Font"));
    if (f.family != d.family || always) w.writeAttribute(QStringLiteral("family"), f.family);
    if (f.size != d.size || always) w.writeAttribute(QStringLiteral("size"), num(f.size));
    flag(QStringLiteral("bold"), f.bold, false);
    flag(QStringLiteral("italic"), f.italic, false);
    flag(QStringLiteral("underline"), f.underline, false);
    flag(QStringLiteral("strikeOut"), f.strikeOut, false);
    if (f.color != d.color) colorAttr(QStringLiteral("color"), f.color);
    w.writeEndElement();
  }

  // When any() is false the whole element is dropped, and the width and colour go with it.
  void frame(const Frame& f) {
    if (!f.any()) return;
    w.writeStartElement(QStringLiteral("Frame"));
    flag(QStringLiteral("left"), f.left, false);
    flag(QStringLiteral("top"), f.top, false);
    flag(QStringLiteral("right"), f.right, false);
    flag(QStringLiteral("bottom"), f.bottom, false);
    number(QStringLiteral("width"), f.width, 1);
    if (f.color != QColor(Qt::black)) colorAttr(QStringLiteral("color"), f.color);
    w.writeEndElement();
  }

  void style(const Style& s) {
    w.writeStartElement(QStringLiteral("Style"));
    w.writeAttribute(QStringLiteral("name"), s.name);
    // Only a "0" is ever written here, since a style without this attribute is read as setting the
    // font.
    flag(QStringLiteral("setFont"), s.setFont, true);
    // There is no setFill attribute: the reader concludes it from the presence of fill, so the
    // colour of a style that does not set it must stay out.
    if (s.setFill) colorAttr(QStringLiteral("fill"), s.fill);
    flag(QStringLiteral("setFrame"), s.setFrame, false);
    if (s.setFont) font(s.font, true);
    if (s.setFrame) frame(s.frame);
    w.writeEndElement();
  }

  // Adds attributes to the element just opened, so it has to follow writeStartElement directly.
  // Position and size are written even when they are 0.
  void geometry(const Object& o) {
    w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("left"), num(o.left));
    w.writeAttribute(QStringLiteral("top"), num(o.top));
    w.writeAttribute(QStringLiteral("width"), num(o.width));
    w.writeAttribute(QStringLiteral("height"), num(o.height));
    flag(QStringLiteral("visible"), o.visible, true);
  }

  // The casts rely on kind() naming the real class of the object. A new kind needs a case here and
  // a branch in Reader::object, otherwise it is dropped on one of the two ways.
  void object(const Object& o) {
    switch (o.kind()) {
      case Object::Kind::Text: textObject(static_cast<const Text&>(o)); break;
      case Object::Kind::Picture: picture(static_cast<const Picture&>(o)); break;
      case Object::Kind::Line: line(static_cast<const Line&>(o)); break;
    }
  }

  void textObject(const Text& t) {
    // A fresh Text supplies the defaults to compare with. The reader uses literals for the flags
    // (wordWrap true, autoWidth false), so a changed default in Text must be repeated there: if
    // wordWrap became false by default, false would be omitted here and read as true.
    const Text d;
    w.writeStartElement(QStringLiteral("Text"));
    geometry(t);
    text(QStringLiteral("style"), t.style);
    if (t.hAlign != d.hAlign) w.writeAttribute(QStringLiteral("halign"), QLatin1String(hAlignName(t.hAlign)));
    if (t.vAlign != d.vAlign) w.writeAttribute(QStringLiteral("valign"), QLatin1String(vAlignName(t.vAlign)));
    flag(QStringLiteral("wordWrap"), t.wordWrap, d.wordWrap);
    flag(QStringLiteral("autoWidth"), t.autoWidth, d.autoWidth);
    if (t.stretch != d.stretch) w.writeAttribute(QStringLiteral("stretch"), QLatin1String(stretchName(t.stretch)));
    flag(QStringLiteral("hideZeros"), t.hideZeros, d.hideZeros);
    flag(QStringLiteral("expressions"), t.allowExpressions, d.allowExpressions);
    flag(QStringLiteral("suppressRepeated"), t.suppressRepeated, d.suppressRepeated);
    text(QStringLiteral("dataSet"), t.dataSet);
    text(QStringLiteral("dataField"), t.dataField);
    colorAttr(QStringLiteral("fill"), t.fill);
    // Left out entirely for a font equal to the default; the reader then keeps the font of a new
    // Text.
    font(t.font, false);
    frame(t.frame);
    if (t.format.isSet()) {
      w.writeStartElement(QStringLiteral("Format"));
      w.writeAttribute(QStringLiteral("kind"), QLatin1String(formatKindName(t.format.kind)));
      text(QStringLiteral("format"), t.format.format);
      text(QStringLiteral("decimal"), t.format.decimalSeparator);
      text(QStringLiteral("thousand"), t.format.thousandSeparator);
      w.writeEndElement();
    }
    for (const Highlight& h : t.highlights) {
      w.writeStartElement(QStringLiteral("Highlight"));
      w.writeAttribute(QStringLiteral("condition"), h.condition);
      colorAttr(QStringLiteral("fill"), h.fill);
      if (h.setFont) font(h.font, true);
      w.writeEndElement();
    }
    if (!t.text.isEmpty()) w.writeTextElement(QStringLiteral("Content"), t.text);
    w.writeEndElement();
  }

  void picture(const Picture& p) {
    // As with texts, the three flags are compared with a new Picture, while the reader has its own
    // literals for them.
    const Picture d;
    w.writeStartElement(QStringLiteral("Picture"));
    geometry(p);
    text(QStringLiteral("file"), p.file);
    flag(QStringLiteral("stretch"), p.stretch, d.stretch);
    flag(QStringLiteral("keepAspect"), p.keepAspect, d.keepAspect);
    flag(QStringLiteral("center"), p.center, d.center);
    frame(p.frame);
    // Raw image bytes cannot stand in XML text. Base64 turns each 3 bytes into 4 ASCII characters,
    // so the Latin-1 conversion loses nothing.
    if (!p.data.isEmpty()) w.writeTextElement(QStringLiteral("Data"), QString::fromLatin1(p.data.toBase64()));
    w.writeEndElement();
  }

  void line(const Line& l) {
    w.writeStartElement(QStringLiteral("Line"));
    geometry(l);
    number(QStringLiteral("lineWidth"), l.lineWidth, 1);
    if (l.color != QColor(Qt::black)) colorAttr(QStringLiteral("color"), l.color);
    w.writeEndElement();
  }

  void band(const Band& b) {
    // The band compared with has the same kind, so a default that depended on the kind would be
    // matched with its own. The flags left out here come back from the literals in Reader::band,
    // and the two must agree.
    const Band d(b.kind(), QString());
    w.writeStartElement(QStringLiteral("Band"));
    // Not optional: the reader refuses a design with a band whose kind it does not know or cannot
    // find.
    w.writeAttribute(QStringLiteral("kind"), bandKindName(b.kind()));
    w.writeAttribute(QStringLiteral("name"), b.name);
    w.writeAttribute(QStringLiteral("top"), num(b.top));
    w.writeAttribute(QStringLiteral("height"), num(b.height));
    flag(QStringLiteral("visible"), b.visible, d.visible);
    flag(QStringLiteral("stretch"), b.stretch, d.stretch);
    flag(QStringLiteral("allowSplit"), b.allowSplit, d.allowSplit);
    flag(QStringLiteral("startNewPage"), b.startNewPage, d.startNewPage);
    flag(QStringLiteral("printOnFirstPage"), b.printOnFirstPage, d.printOnFirstPage);
    flag(QStringLiteral("printOnLastPage"), b.printOnLastPage, d.printOnLastPage);
    flag(QStringLiteral("repeatOnEveryPage"), b.repeatOnEveryPage, d.repeatOnEveryPage);
    flag(QStringLiteral("printIfEmpty"), b.printIfEmpty, d.printIfEmpty);
    text(QStringLiteral("dataSet"), b.dataSet);
    // Zero is omitted because the reader's toInt gives 0 for a missing attribute.
    if (b.rowCount != 0) w.writeAttribute(QStringLiteral("rowCount"), QString::number(b.rowCount));
    text(QStringLiteral("condition"), b.condition);
    text(QStringLiteral("parent"), b.parentBand);
    text(QStringLiteral("group"), b.groupHeader);
    for (const auto& o : b.objects()) object(*o);
    w.writeEndElement();
  }

  void page(const Page& p) {
    const Page d;
    w.writeStartElement(QStringLiteral("Page"));
    w.writeAttribute(QStringLiteral("name"), p.name);
    // The two forms exclude each other. The reader recognises a custom size by the presence of
    // paperWidth and then does not look at paper.
    if (p.paper == QPageSize::Custom) {
      w.writeAttribute(QStringLiteral("paperWidth"), num(p.customSizeMm.width()));
      w.writeAttribute(QStringLiteral("paperHeight"), num(p.customSizeMm.height()));
    } else {
      w.writeAttribute(QStringLiteral("paper"), QPageSize::key(p.paper));
    }
    // Portrait is expressed by leaving the attribute out.
    if (p.orientation == QPageLayout::Landscape) w.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
    number(QStringLiteral("marginLeft"), p.marginLeft, d.marginLeft);
    number(QStringLiteral("marginTop"), p.marginTop, d.marginTop);
    number(QStringLiteral("marginRight"), p.marginRight, d.marginRight);
    number(QStringLiteral("marginBottom"), p.marginBottom, d.marginBottom);
    // Bands and loose objects are written as two groups, each in its own order; the reader tells
    // them apart by element name and would also accept them mixed.
    for (const auto& b : p.bands()) band(*b);
    for (const auto& o : p.objects()) object(*o);
    w.writeEndElement();
  }

  QXmlStreamWriter w;
};

// ------------------------------------------------------------------ reading

class Reader {
 public:
  // The file name serves only as a prefix of the error message and may be empty.
  Reader(const QByteArray& data, QString fileName) : r(data), file(std::move(fileName)) {}

  // Fills rep from the document. The report is cleared at the start and again on failure, so the
  // caller ends up with a whole design or an empty one.
  bool report(Report* rep, QString* error) {
    rep->clear();
    // The first call moves to the root element and fails for empty input or for text that is not
    // XML.
    if (!r.readNextStartElement() || r.name() != kRoot) {
      fail(QStringLiteral("tanınmayan rapor tasarımı biçimi"));
    } else {
      // A missing or unreadable version becomes 0 and is refused, just like one above
      // FormatVersion.
      const int version = r.attributes().value(QStringLiteral("version")).toInt();
      if (version < 1 || version > Report::FormatVersion) {
        fail(QStringLiteral("tasarım biçiminin sürümü (%1) bu programdan yeni").arg(version));
      } else {
        // The attributes belong to the element the reader stands on, so they must be taken before
        // the loop below moves it to the first child.
        rep->name = attr(QStringLiteral("name"));
        rep->description = attr(QStringLiteral("description"));
        rep->author = attr(QStringLiteral("author"));
        rep->doublePass = flag(QStringLiteral("doublePass"), false);
        // Each branch must read its element through to the end tag. If DataSet were not skipped,
        // the next readNextStartElement would meet its end tag and return false, and the loop
        // would stop with the rest of the design unread.
        while (ok() && r.readNextStartElement()) {
          const auto n = r.name();
          if (n == QLatin1String("Style")) rep->styles.push_back(style());
          else if (n == QLatin1String("DataSet")) {
            rep->dataSets << attr(QStringLiteral("name"));
            r.skipCurrentElement();
          } else if (n == QLatin1String("Variable")) {
            rep->variables.push_back({attr(QStringLiteral("name")), attr(QStringLiteral("value"))});
            r.skipCurrentElement();
          } else if (n == QLatin1String("Query")) rep->queries.push_back(query());
          else if (n == QLatin1String("Page")) page(rep->addPage(attr(QStringLiteral("name"))));
          else r.skipCurrentElement();
        }
      }
    }
    // A message of our own comes before the parser's error, which is put into words only when
    // there is none.
    if (!message.isEmpty() || r.hasError()) {
      if (message.isEmpty()) message = QStringLiteral("XML hatası satır %1: %2").arg(r.lineNumber()).arg(r.errorString());
      // With a file name the text becomes, for example, "fatura.xml: satır 12: ...".
      if (error) *error = (file.isEmpty() ? QString() : file + QStringLiteral(": ")) + message;
      rep->clear();
      return false;
    }
    return true;
  }

 private:
  // Asked before each step to the next element, so reading stops soon after the first problem,
  // whether it came from fail or from the parser.
  bool ok() const { return message.isEmpty() && !r.hasError(); }
  // Keeps the first message; later ones may merely follow from it.
  void fail(const QString& m) {
    if (message.isEmpty()) message = m;
  }
  // Gives an empty string both for a missing attribute and for an empty one; where the difference
  // matters, has() is asked first.
  QString attr(const QString& n) const { return r.attributes().value(n).toString(); }
  bool has(const QString& n) const { return r.attributes().hasAttribute(n); }
  // The default counts only when the attribute is missing. If it is present, "1" and "true" in any
  // case mean true, and everything else, "yes" included, means false.
  bool flag(const QString& n, bool def) const {
    if (!has(n)) return def;
    const auto v = r.attributes().value(n);
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }
  // A value that is not a number is recorded through fail and reading goes on to the next ok()
  // test, so callers need no check of their own. The decimal sign is a point: "12.5" is accepted,
  // "12,5" is not.
  double number(const QString& n, double def) {
    if (!has(n)) return def;
    bool good = false;
    const double v = r.attributes().value(n).toDouble(&good);
    if (!good) fail(QStringLiteral("satır %1: '%2' sayı değil").arg(r.lineNumber()).arg(attr(n)));
    return v;
  }
  // Works like number(): a bad colour is recorded through fail, and the invalid colour returned
  // goes no further because report() clears the design.
  QColor colorAttr(const QString& n, const QColor& def) {
    if (!has(n)) return def;
    QColor c = QColor::fromString(attr(n));
    if (!c.isValid()) fail(QStringLiteral("satır %1: '%2' renk değil").arg(r.lineNumber()).arg(attr(n)));
    return c;
  }

  Font font() {
    Font f;
    f.family = has(QStringLiteral("family")) ? attr(QStringLiteral("family")) : f.family;
    f.size = number(QStringLiteral("size"), f.size);
    f.bold = flag(QStringLiteral("bold"), false);
    f.italic = flag(QStringLiteral("italic"), false);
    f.underline = flag(QStringLiteral("underline"), false);
    f.strikeOut = flag(QStringLiteral("strikeOut"), false);
    f.color = colorAttr(QStringLiteral("color"), f.color);
    // All attributes are read by now. This moves past the end tag of Font, which the loop of the
    // calling method relies on.
    r.skipCurrentElement();
    return f;
  }

  Frame frame() {
    Frame f;
    f.left = flag(QStringLiteral("left"), false);
    f.top = flag(QStringLiteral("top"), false);
    f.right = flag(QStringLiteral("right"), false);
    f.bottom = flag(QStringLiteral("bottom"), false);
    f.width = number(QStringLiteral("width"), 1);
    f.color = colorAttr(QStringLiteral("color"), f.color);
    r.skipCurrentElement();
    return f;
  }

  Style style() {
    Style s;
    s.name = attr(QStringLiteral("name"));
    s.setFont = flag(QStringLiteral("setFont"), true);
    // The presence of the attribute is the setting itself, the counterpart of Writer::style.
    s.setFill = has(QStringLiteral("fill"));
    s.fill = colorAttr(QStringLiteral("fill"), QColor());
    s.setFrame = flag(QStringLiteral("setFrame"), false);
    // Ends at the end tag of Style, so the element is fully consumed and needs no
    // skipCurrentElement afterwards.
    while (ok() && r.readNextStartElement()) {
      if (r.name() == QLatin1String("Font")) s.font = font();
      else if (r.name() == QLatin1String("Frame")) s.frame = frame();
      else r.skipCurrentElement();
    }
    return s;
  }

  Query query() {
    Query q;
    q.name = attr(QStringLiteral("name"));
    while (ok() && r.readNextStartElement()) {
      // readElementText moves to the end tag by itself, so this branch must not skip as well. A
      // child element inside Sql is a parser error.
      if (r.name() == QLatin1String("Sql")) q.sql = r.readElementText();
      else if (r.name() == QLatin1String("Param")) {
        q.params.push_back({attr(QStringLiteral("name")), attr(QStringLiteral("value"))});
        r.skipCurrentElement();
      } else r.skipCurrentElement();
    }
    return q;
  }

  // Must run before the first child is read, while the start tag of the object is still current.
  // Missing measures become 0 and a missing visible means shown.
  void geometry(Object& o) {
    o.name = attr(QStringLiteral("name"));
    o.left = number(QStringLiteral("left"), 0);
    o.top = number(QStringLiteral("top"), 0);
    o.width = number(QStringLiteral("width"), 0);
    o.height = number(QStringLiteral("height"), 0);
    o.visible = flag(QStringLiteral("visible"), true);
  }

  // Builds the object for the current element. An unknown element is skipped and gives null
  // instead of an error, so callers have to test the result before adding it.
  std::unique_ptr<Object> object() {
    const auto n = r.name();
    if (n == QLatin1String("Text")) return textObject();
    if (n == QLatin1String("Picture")) return picture();
    if (n == QLatin1String("Line")) return line();
    r.skipCurrentElement();
    return nullptr;
  }

  std::unique_ptr<Object> textObject() {
    auto t = std::make_unique<Text>();
    geometry(*t);
    t->style = attr(QStringLiteral("style"));
    const QString ha = attr(QStringLiteral("halign")), va = attr(QStringLiteral("valign"));
    // A missing or unknown word is no error: the alignment keeps the value a new Text has. The
    // same goes for valign and stretch.
    if (ha == QLatin1String("center")) t->hAlign = HAlign::Center;
    else if (ha == QLatin1String("right")) t->hAlign = HAlign::Right;
    else if (ha == QLatin1String("justify")) t->hAlign = HAlign::Justify;
    if (va == QLatin1String("center")) t->vAlign = VAlign::Center;
    else if (va == QLatin1String("bottom")) t->vAlign = VAlign::Bottom;
    t->wordWrap = flag(QStringLiteral("wordWrap"), true);
    t->autoWidth = flag(QStringLiteral("autoWidth"), false);
    const QString st = attr(QStringLiteral("stretch"));
    if (st == QLatin1String("text")) t->stretch = Text::Stretch::ToText;
    else if (st == QLatin1String("max")) t->stretch = Text::Stretch::MaxHeight;
    t->hideZeros = flag(QStringLiteral("hideZeros"), false);
    t->allowExpressions = flag(QStringLiteral("expressions"), true);
    t->suppressRepeated = flag(QStringLiteral("suppressRepeated"), false);
    t->dataSet = attr(QStringLiteral("dataSet"));
    t->dataField = attr(QStringLiteral("dataField"));
    t->fill = colorAttr(QStringLiteral("fill"), QColor());
    while (ok() && r.readNextStartElement()) {
      // The name is a view into the reader's data. It is used only to choose the branch, before
      // that branch moves the reader on.
      const auto n = r.name();
      if (n == QLatin1String("Font")) t->font = font();
      else if (n == QLatin1String("Frame")) t->frame = frame();
      else if (n == QLatin1String("Format")) {
        const QString k = attr(QStringLiteral("kind"));
        // An unknown kind quietly becomes None, while the format texts beside it are still read.
        t->format.kind = k == QLatin1String("numeric")    ? DisplayFormat::Numeric
                         : k == QLatin1String("datetime") ? DisplayFormat::DateTime
                         : k == QLatin1String("boolean")  ? DisplayFormat::Boolean
                                                          : DisplayFormat::None;
        t->format.format = attr(QStringLiteral("format"));
        t->format.decimalSeparator = attr(QStringLiteral("decimal"));
        t->format.thousandSeparator = attr(QStringLiteral("thousand"));
        r.skipCurrentElement();
      } else if (n == QLatin1String("Highlight")) {
        Highlight h;
        h.condition = attr(QStringLiteral("condition"));
        h.fill = colorAttr(QStringLiteral("fill"), QColor());
        // Runs up to the end tag of Highlight, so no skip follows. Finding a Font here is what
        // turns setFont on.
        while (ok() && r.readNextStartElement()) {
          if (r.name() == QLatin1String("Font")) {
            h.setFont = true;
            h.font = font();
          } else r.skipCurrentElement();
        }
        t->highlights.push_back(h);
      } else if (n == QLatin1String("Content")) t->text = r.readElementText();
      else r.skipCurrentElement();
    }
    return t;
  }

  std::unique_ptr<Object> picture() {
    auto p = std::make_unique<Picture>();
    geometry(*p);
    p->file = attr(QStringLiteral("file"));
    p->stretch = flag(QStringLiteral("stretch"), true);
    p->keepAspect = flag(QStringLiteral("keepAspect"), true);
    p->center = flag(QStringLiteral("center"), false);
    // Both branches that read something also consume their element. The Base64 decoder passes over
    // characters outside its alphabet, so line breaks within Data do no harm.
    while (ok() && r.readNextStartElement()) {
      if (r.name() == QLatin1String("Frame")) p->frame = frame();
      else if (r.name() == QLatin1String("Data")) p->data = QByteArray::fromBase64(r.readElementText().toLatin1());
      else r.skipCurrentElement();
    }
    return p;
  }

  std::unique_ptr<Object> line() {
    auto l = std::make_unique<Line>();
    geometry(*l);
    l->lineWidth = number(QStringLiteral("lineWidth"), 1);
    l->color = colorAttr(QStringLiteral("color"), l->color);
    // A Line has no children of its own; anything found inside it is passed over.
    r.skipCurrentElement();
    return l;
  }

  void band(Page* p) {
    BandKind k;
    if (!bandKindFromName(attr(QStringLiteral("kind")), &k)) {
      fail(QStringLiteral("satır %1: bilinmeyen bant türü '%2'").arg(r.lineNumber()).arg(attr(QStringLiteral("kind"))));
      // Leaving without consuming the element is possible only because fail has been called: ok()
      // is false from here on, and the loops above stop.
      return;
    }
    // The page owns the band before its contents are read. If reading fails later, the clear() in
    // report() removes it with everything else.
    Band* b = p->addBand(std::make_unique<Band>(k, attr(QStringLiteral("name"))));
    b->top = number(QStringLiteral("top"), 0);
    // The fallback is the height the band was constructed with, not 0.
    b->height = number(QStringLiteral("height"), b->height);
    b->visible = flag(QStringLiteral("visible"), true);
    b->stretch = flag(QStringLiteral("stretch"), false);
    b->allowSplit = flag(QStringLiteral("allowSplit"), false);
    b->startNewPage = flag(QStringLiteral("startNewPage"), false);
    b->printOnFirstPage = flag(QStringLiteral("printOnFirstPage"), true);
    b->printOnLastPage = flag(QStringLiteral("printOnLastPage"), true);
    b->repeatOnEveryPage = flag(QStringLiteral("repeatOnEveryPage"), false);
    b->printIfEmpty = flag(QStringLiteral("printIfEmpty"), false);
    b->dataSet = attr(QStringLiteral("dataSet"));
    // Does not go through number(), so a value that is no whole number becomes 0 without an error.
    b->rowCount = attr(QStringLiteral("rowCount")).toInt();
    b->condition = attr(QStringLiteral("condition"));
    b->parentBand = attr(QStringLiteral("parent"));
    b->groupHeader = attr(QStringLiteral("group"));
    // Objects are added in file order; the null returned for an unknown element is passed over.
    while (ok() && r.readNextStartElement())
      if (auto o = object()) b->addObject(std::move(o));
  }

  void page(Page* p) {
    // A width without a height gets 297 for the height. With neither paperWidth nor paper, the
    // page keeps the paper it was created with.
    if (has(QStringLiteral("paperWidth"))) {
      p->paper = QPageSize::Custom;
      p->customSizeMm = QSizeF(number(QStringLiteral("paperWidth"), 210), number(QStringLiteral("paperHeight"), 297));
    } else if (has(QStringLiteral("paper"))) {
      const QString key = attr(QStringLiteral("paper"));
      QPageSize::PageSizeId id = QPageSize::A4;
      bool found = false;
      // Searches the Qt paper ids for the one with this key, the reverse of the QPageSize::key
      // call in the writer. Case is ignored, so "a4" finds A4.
      for (int i = 0; i <= QPageSize::LastPageSize && !found; ++i)
        if (QPageSize::key(static_cast<QPageSize::PageSizeId>(i)).compare(key, Qt::CaseInsensitive) == 0) {
          id = static_cast<QPageSize::PageSizeId>(i);
          found = true;
        }
      // The A4 set in id is not a fallback for unknown paper: the failure recorded here makes
      // report() discard the whole design.
      if (!found) fail(QStringLiteral("satır %1: bilinmeyen kağıt '%2'").arg(r.lineNumber()).arg(key));
      p->paper = id;
    }
    // Only the exact word "landscape" turns the page; any other value means portrait.
    p->orientation = attr(QStringLiteral("orientation")) == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                                       : QPageLayout::Portrait;
    // The writer leaves out margins equal to those of a new Page, so these four values have to
    // match that class's defaults.
    p->marginLeft = number(QStringLiteral("marginLeft"), 10);
    p->marginTop = number(QStringLiteral("marginTop"), 10);
    p->marginRight = number(QStringLiteral("marginRight"), 10);
    p->marginBottom = number(QStringLiteral("marginBottom"), 10);
    while (ok() && r.readNextStartElement()) {
      if (r.name() == QLatin1String("Band")) band(p);
      else if (auto o = object()) p->addObject(std::move(o));
    }
  }

  QXmlStreamReader r;
  QString file;
  QString message;
};

// Names the file if there is one, otherwise speaks of the report design in general.
QString windowsFormatMessage(const QString& file) {
  return QStringLiteral("%1: bu tasarım Windows rapor kütüphanesinin kendi biçiminde; bu program onu açamaz. "
                        "Tasarımı bu programın tasarımcısında yeniden oluşturun.")
      .arg(file.isEmpty() ? QStringLiteral("Rapor tasarımı") : file);
}

}  // namespace

QByteArray ReportXml::write(const Report& r) {
  QByteArray out;
  Writer(&out).report(r);
  return out;
}

// Judges by the beginning of the data and does not check that the rest is well formed; Ours means
// only that the root element has our name.
ReportXml::Format ReportXml::detect(const QByteArray& head) {
  if (head.startsWith("\x1f\x8b")) return Format::WindowsDesign;  // a compressed design
  // For XML the first 4096 bytes are enough, because the search ends at the first start tag; that
  // the text breaks off later does not matter.
  QByteArray h = head.left(4096);
  // A UTF-8 byte order mark would hide the '<' from the test below.
  if (h.startsWith("\xef\xbb\xbf")) h = h.mid(3);
  h = h.trimmed();
  if (h.startsWith('<')) {
    QXmlStreamReader x(h);
    // Passes over the XML declaration and comments before the root. A parser error also makes
    // atEnd() true, so broken text, or a root tag not complete within the cut, leaves the loop as
    // Unknown.
    while (!x.atEnd()) {
      if (x.readNext() == QXmlStreamReader::StartElement) {
        if (x.name() == kRoot) return Format::Ours;
        if (x.name().startsWith(QLatin1String("Tfrx"))) return Format::WindowsDesign;
        return Format::Unknown;
      }
    }
    return Format::Unknown;
  }
  // The older binary designs begin with a version byte and carry the band class names.
  if (head.contains("TfrBandView") || head.contains("TfrMemoView")) return Format::OldWindowsDesign;
  return Format::Unknown;
}

bool ReportXml::read(const QByteArray& data, Report* r, QString* error, const QString& fileName) {
  // Only the two Windows formats are turned away here. Unknown goes on to Reader, whose message
  // can say what is wrong and, for broken XML, on which line.
  const Format f = detect(data);
  if (f == Format::WindowsDesign || f == Format::OldWindowsDesign) {
    // Reader does not run on this path, so the report has to be emptied here to keep the rule that
    // a failed read leaves nothing behind.
    r->clear();
    if (error) *error = windowsFormatMessage(fileName);
    return false;
  }
  return Reader(data, fileName).report(r, error);
}

bool ReportXml::load(const QString& path, Report* r, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    // The same rule for a file that cannot be opened: the caller's earlier design does not survive
    // a failed load.
    r->clear();
    if (error) *error = path + QStringLiteral(": tasarım dosyası açılamadı (") + f.errorString() + QLatin1Char(')');
    return false;
  }
  // The path goes along so that errors found while parsing name the file.
  return read(f.readAll(), r, error, path);
}

bool ReportXml::save(const Report& r, const QString& path, QString* error) {
  QString reason;
  // write(r) is finished before replace is called, so SafeFile receives the complete text. Its
  // reason is turned into the user's message only if the caller wants one.
  if (!SafeFile::replace(path, write(r), &reason)) {
    if (error) *error = SafeFile::message(path, reason);
    return false;
  }
  return true;
}

}  // namespace rpt
