#pragma once
// One preparation of a design by the engine (internal): the compiled objects, the
// evaluation context and the page layout state.
#include <QHash>
#include <map>
#include <memory>
#include <vector>

#include "platform/report/Engine.h"
#include "platform/report/Evaluator.h"
#include "platform/report/detail/Expression.h"

namespace rpt {

struct Engine::Impl {
  QHash<QString, DataSource*> sources;  // by upper-case name
  QHash<QString, QVariant> variables;   // by upper-case name
};

class Picture;
struct TextMeasure;

class Run : public EvalContext {
 public:
  Run(Engine& e, const Report& r, PreparedReport* out);
  ~Run() override;

  // Compiles and lays out; false with *error.
  bool execute(QString* error);
  // Evaluates one expression on the sources as they stand and the variables.
  bool evaluateOnce(const QString& expression, QVariant* value, QString* error);

  // EvalContext
  QVariant field(const Node& n) override;
  QVariant ident(const Node& n) override;
  QVariant call(const Node& n, const QVariantList& args) override;
  QVariant aggregate(const Node& n) override;
  const TextSettings& settings() const override { return engine_.settings; }

 private:
  struct CompiledText {
    const Text* obj = nullptr;
    std::vector<TextPart> parts;
    std::unique_ptr<Node> fieldNode;  // objects bound to a data field
    std::vector<std::shared_ptr<Expression>> highlights;
    Font font;
    int fontIndex = -1;  // in the prepared report of this pass
    QColor fill;
    Frame frame;
    QString last;  // suppressRepeated
    TextMeasure* measure = nullptr;  // the metrics of font, found on first use
  };
  struct Accumulator {
    const Node* node = nullptr;
    const Band* target = nullptr;
    const Band* scope = nullptr;  // nullptr: page-level object
    Para sum;
    double dsum = 0;
    bool inexact = false;
    qint64 count = 0;
    QVariant min, max;
    void reset() {
      sum = Para();
      dsum = 0;
      inexact = false;
      count = 0;
      min = max = QVariant();
    }
  };
  struct Group {
    const Band* header = nullptr;
    const Band* footer = nullptr;
    std::shared_ptr<Expression> condition;
    QVariant value;
  };
  struct DataBand {
    const Band* band = nullptr;
    DataSource* source = nullptr;
    std::vector<const Band*> headers, footers;
    std::vector<Group> groups;
    std::vector<DataBand*> details;
    int line = 0;
    int rowCountLeft = 0;  // bands without a source
  };
  struct PageLayout {
    const Page* page = nullptr;
    std::vector<DataBand*> masters;
  };
  // A band evaluated for printing: its items relative to the band, and their text lines.
  struct RenderedItem {
    PreparedItem item;
    const Object* obj = nullptr;  // the design object it comes from
    QStringList lines;       // wrapped text
    double lineHeight = 0;
  };
  struct RenderedBand {
    std::vector<RenderedItem> items;
    double height = 0;
  };

  // ---- compile (RunCompile.cpp)
  void compile();
  void compileText(const Text* t);
  void compilePage(const Page& p);
  void bindAggregates();
  const Band* dataBandOf(const Band* b) const;
  CompiledText* compiled(const Object* o);
  std::shared_ptr<Expression> parseOrFail(const QString& text, const QString& where);
  void openQueries();
  void resetState();

  // ---- evaluation helpers (RunCompile.cpp)
  QString textOf(CompiledText& ct);
  QVariant variableValue(const QString& upper, bool* found);
  void accumulate(const Band* target);
  void resetScoped(const Band* scope);

  // ---- layout (RunLayout.cpp)
  void layoutPage(PageLayout& pl);
  void runData(DataBand& db);
  void startPage();
  void endPage(bool last);
  void newPage();
  bool pageEmpty() const;
  void showBand(const Band* b);
  void renderBand(const Band* b, RenderedBand* rb);
  void renderObject(const Object* o, RenderedBand* rb);
  void renderText(CompiledText& ct, RenderedItem* ri);
  void placeBand(RenderedBand rb, const Band* b);
  void place(RenderedBand& rb, double y);
  void split(const RenderedBand& rb, double avail, RenderedBand* first, RenderedBand* rest);
  void reprintHeaders();
  double footerHeight() const;
  QImage picture(const Picture* p);

  Engine& engine_;
  const Report& report_;
  PreparedReport* out_;

  std::vector<std::unique_ptr<CompiledText>> texts_;
  std::map<const Object*, CompiledText*> textOf_;
  std::vector<std::unique_ptr<DataBand>> dataBands_;
  std::map<const Band*, DataBand*> dataBandOf_;     // data bands
  std::map<const Band*, const Band*> parentData_;   // header/footer/group bands -> data band
  std::vector<PageLayout> pages_;
  std::vector<Accumulator> accumulators_;
  std::vector<std::unique_ptr<DataSource>> queries_;
  QHash<QString, DataSource*> querySources_;
  QHash<QString, std::shared_ptr<Expression>> variableExprs_;
  QStringList evaluatingVariables_;
  std::map<const Picture*, int> pictureCache_;
  bool needsTotalPages_ = false;

  // per pass
  int pass_ = 0;
  // The first of two passes only counts pages: bands that cannot stretch are not drawn.
  bool counting_ = false;
  int totalPages_ = 0;
  int pageNo_ = 0;
  bool firstPageOfReport_ = true;
  const Page* page_ = nullptr;
  PreparedPage* current_ = nullptr;
  double y_ = 0;            // from the printable top
  double bottom_ = 0;       // limit for body bands
  double bodyStart_ = 0;    // y after the fixed headers of the page
  bool inPageBreak_ = false;
  bool titlePending_ = false;
  bool firstOfDesignPage_ = false;
  std::vector<DataBand*> active_;   // data bands being printed, outermost first
  const Band* printing_ = nullptr;  // band being evaluated
  const Object* object_ = nullptr;  // object being evaluated (for messages)
  // Field values of a source's previous row while its group footers print.
  std::map<const DataSource*, std::vector<QVariant>> overlay_;
};

}  // namespace rpt
