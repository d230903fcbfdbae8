// Linear sums (linear terms, non-linear items, constant) and quadratic
// expressions.
#include <memory>

#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/lin_term.h"
#include "modelling/expr/num_expr.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/operators.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

// What differs between the numeric and the integer sum.
struct NumSumKind {
  typedef QorNumLinTermI Sum;
  typedef QorNumQuadExprI Quad;
  static constexpr const char* const* Tag = &QorXmlTagDef::QorXmlNumLinTerm;
  static constexpr const char* const* ScalProdTag = &QorXmlTagDef::QorXmlNumScalProd;
  static constexpr const char* const* LinearVarTag = &QorXmlTagDef::QorXmlLinearNumVar;
  static constexpr const char* const* ItemTag = &QorXmlTagDef::QorXmlNumExpr;
  static constexpr const char* const* QuadTag = &QorXmlTagDef::QorXmlNumQuadExpr;
  static constexpr const char* const* QuadTermTag = &QorXmlTagDef::QorXmlNumQuadExprTerm;
  static constexpr const char* ItemCoef = "1.0";
  static std::string coefText(const QorXmlWriter& writer, double c) { return writer->num(c); }
  static std::string constantText(const QorXmlWriter& writer, const Sum* s) { return writer->num(s->getNumConstant()); }
  static void prepare(Sum* s) { s->normalize(); }
};

struct IntSumKind {
  typedef QorIntLinTermI Sum;
  typedef QorIntQuadExprI Quad;
  static constexpr const char* const* Tag = &QorXmlTagDef::QorXmlIntLinTerm;
  static constexpr const char* const* ScalProdTag = &QorXmlTagDef::QorXmlIntScalProd;
  static constexpr const char* const* LinearVarTag = &QorXmlTagDef::QorXmlLinearIntVar;
  static constexpr const char* const* ItemTag = &QorXmlTagDef::QorXmlIntExpr;
  static constexpr const char* const* QuadTag = &QorXmlTagDef::QorXmlIntQuadExpr;
  static constexpr const char* const* QuadTermTag = &QorXmlTagDef::QorXmlIntQuadExprTerm;
  static constexpr const char* ItemCoef = "1";
  static std::string coefText(const QorXmlWriter&, double c) { return QorXmlWriterI::integer(static_cast<long>(c)); }
  static std::string constantText(const QorXmlWriter&, const Sum* s) { return QorXmlWriterI::integer(s->getConstant()); }
  static void prepare(Sum*) {}
};

}  // namespace

template <class Kind>
class QorXmlLinTermInfo : public QorXmlInfo {
 public:
  typedef typename Kind::Sum Sum;
  static const char* getTagName() { return *Kind::Tag; }
  const char* getTag() const override { return *Kind::Tag; }
  explicit QorXmlLinTermInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}

  QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object) override {
    return getTagElement(writer, static_cast<const Sum*>(object));
  }
  virtual QorXmlElement* getTagElement(QorXmlWriter writer, const Sum* sum) {
    return writer->createElement(sum->hasExprs() ? *Kind::ScalProdTag : *Kind::Tag);
  }
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Sum*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Sum* constSum, QorXmlElement* element) {
    Sum* sum = const_cast<Sum*>(constSum);
    Kind::prepare(sum);
    std::unique_ptr<QorXmlElement> linear(writer->createElement(QorXmlTagDef::XmlLinearPart));
    for (QorNumLinExprTermI* t = sum->getFirstTerm(); t; t = t->getNext()) {
      std::unique_ptr<QorXmlElement> item(writer->createElement(*Kind::LinearVarTag));
      if (!writeRtti(writer, item.get(), t->getVar(), nullptr)) return false;
      writer->addAttribute(item.get(), QorXmlAttributeDef::Coef, Kind::coefText(writer, t->getCoef()));
      writer->addSubElement(linear.get(), item.release());
    }
    writer->addSubElement(element, linear.release());
    if (sum->hasExprs()) {
      std::unique_ptr<QorXmlElement> nonLinear(writer->createElement(QorXmlTagDef::XmlNonLinearPart));
      for (QorExprCellI* c = sum->getFirstExpr(); c; c = c->_next) {
        std::unique_ptr<QorXmlElement> item(writer->createElement(*Kind::ItemTag));
        writer->addAttribute(item.get(), QorXmlAttributeDef::Coef, Kind::ItemCoef);
        if (!writeRtti(writer, item.get(), c->_expr, nullptr)) return false;
        writer->addSubElement(nonLinear.get(), item.release());
      }
      writer->addSubElement(element, nonLinear.release());
    }
    QorXmlElement* constant = writer->createElement(QorXmlTagDef::XmlConstantPart);
    writer->addText(constant, Kind::constantText(writer, sum).c_str());
    writer->addSubElement(element, constant);
    return true;
  }

  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override;

  void getExprLinear(QorXmlReader reader, QorXmlElement* part, QorNumArray& coefs, QorNumVarArray& vars) {
    for (QorXmlElement* c = part->getElement(*Kind::LinearVarTag); c; c = part->getElement(*Kind::LinearVarTag, c)) {
      double coef;
      if (QorXmlReaderI::getNumAttribute(c, QorXmlAttributeDef::Coef, coef)) coefs.add(coef);
      long id;
      if (getRefInChild(reader, c, id) && reader->checkTypeOfObjectById(QorNumVarI::GetTypeInfo(), id))
        vars.add(QorNumVar(static_cast<QorNumVarI*>(reader->getRttiById(id))));
    }
    // Each term needs both its coefficient and its variable.
    if (coefs.getSize() != vars.getSize()) {
      coefs.end();
      vars.end();
      throw QorWrongUsage("Problem reading the xml");
    }
  }
};

template <>
QorRtti* QorXmlLinTermInfo<NumSumKind>::read(QorXmlReader reader, QorXmlElement* element) {
  QorEnvI* env = reader.getEnvImpl();
  QorNumLinTermI* sum = new (env) QorNumLinTermI(env, 0.0);
  QorNumArray coefs(QorEnv(env), 0);
  QorNumVarArray vars(QorEnv(env), 0);
  for (const auto& node : element->getChildren()) {
    if (node->getType() != QorXmlNodeI::ELEMENT) continue;
    QorXmlElement* part = static_cast<QorXmlElement*>(node.get());
    if (QorXmlSameTag(part, QorXmlTagDef::XmlLinearPart)) {
      getExprLinear(reader, part, coefs, vars);
      // No array for the former coefficients: the sum would write one per variable.
      if (vars.getSize()) sum->setCoef(vars, coefs, QorNumArray());
    } else if (QorXmlSameTag(part, QorXmlTagDef::XmlNonLinearPart)) {
      QorNumExpr items(QorEnv(env), 0.0);
      for (QorXmlElement* c = part->getElement(QorXmlTagDef::QorXmlNumExpr); c;
           c = part->getElement(QorXmlTagDef::QorXmlNumExpr, c)) {
        double coef = 0;
        QorXmlReaderI::getNumAttribute(c, QorXmlAttributeDef::Coef, coef);
        long id;
        if (!getRefInChild(reader, c, id) || !reader->checkTypeOfObjectById(QorNumExprI::GetTypeInfo(), id)) continue;
        items += coef * QorNumExprArg(static_cast<QorNumExprI*>(reader->getRttiById(id)));
      }
      sum->append(items.getImpl());
    } else if (QorXmlSameTag(part, QorXmlTagDef::XmlConstantPart)) {
      if (const char* text = QorXmlReaderI::readText(part))
        sum->setConstant(sum->getConstant() + QorXmlReaderI::string2Num(text));
    }
  }
  coefs.end();
  vars.end();
  return sum;
}

template <>
QorRtti* QorXmlLinTermInfo<IntSumKind>::read(QorXmlReader reader, QorXmlElement* element) {
  QorEnvI* env = reader.getEnvImpl();
  QorIntLinTermI* sum = new (env) QorIntLinTermI(env, 0L);
  QorNumArray coefs(QorEnv(env), 0);
  QorNumVarArray vars(QorEnv(env), 0);
  for (const auto& node : element->getChildren()) {
    if (node->getType() != QorXmlNodeI::ELEMENT) continue;
    QorXmlElement* part = static_cast<QorXmlElement*>(node.get());
    if (QorXmlSameTag(part, QorXmlTagDef::XmlLinearPart)) {
      getExprLinear(reader, part, coefs, vars);
      for (long i = 0; i < vars.getSize(); ++i)
        sum->append(QorNewTerm(env, static_cast<QorNumVarI*>(vars[i]), coefs[i]));
    } else if (QorXmlSameTag(part, QorXmlTagDef::XmlNonLinearPart)) {
      QorIntExpr items(QorEnv(env), 0L);
      for (QorXmlElement* c = part->getElement(QorXmlTagDef::QorXmlIntExpr); c;
           c = part->getElement(QorXmlTagDef::QorXmlIntExpr, c)) {
        long coef = 1;
        QorXmlReaderI::getIntAttribute(c, QorXmlAttributeDef::Coef, coef);
        long id;
        if (!getRefInChild(reader, c, id) || !reader->checkTypeOfObjectById(QorIntExprI::GetTypeInfo(), id)) continue;
        items += coef * QorIntExprArg(static_cast<QorIntExprI*>(reader->getRttiById(id)));
      }
      sum->append(items.getImpl());
    } else if (QorXmlSameTag(part, QorXmlTagDef::XmlConstantPart)) {
      if (const char* text = QorXmlReaderI::readText(part))
        sum->setConstant(sum->getConstant() + static_cast<long>(QorXmlReaderI::string2Num(text)));
    }
  }
  coefs.end();
  vars.end();
  return sum;
}

typedef QorXmlLinTermInfo<NumSumKind> QorXmlInfo_NumLinTerm;
typedef QorXmlLinTermInfo<IntSumKind> QorXmlInfo_IntLinTerm;

template <class Kind>
class QorXmlQuadExprInfo : public QorXmlInfo {
 public:
  typedef typename Kind::Quad Quad;
  static const char* getTagName() { return *Kind::QuadTag; }
  const char* getTag() const override { return *Kind::QuadTag; }
  explicit QorXmlQuadExprInfo(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}

  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const Quad*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const Quad* quad, QorXmlElement* element) {
    for (QorNumQuadExprTermI* t = quad->getList().getFirst(); t; t = t->getNext()) {
      if (t->getCoef() == 0) continue;
      std::unique_ptr<QorXmlElement> term(writer->createElement(*Kind::QuadTermTag));
      std::unique_ptr<QorXmlElement> var1(writer->createElement(QorXmlTagDef::Var1));
      if (!writeRtti(writer, var1.get(), t->getVar1(), nullptr)) return false;
      std::unique_ptr<QorXmlElement> var2(writer->createElement(QorXmlTagDef::Var2));
      if (!writeRtti(writer, var2.get(), t->getVar2(), nullptr)) return false;
      writer->addAttribute(term.get(), QorXmlAttributeDef::Coef, Kind::coefText(writer, t->getCoef()));
      writer->addSubElement(term.get(), var1.release());
      writer->addSubElement(term.get(), var2.release());
      writer->addSubElement(element, term.release());
    }
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorEnvI* env = reader.getEnvImpl();
    Quad* quad = new (env) Quad(env);
    for (QorXmlElement* c = element->getElement(*Kind::QuadTermTag); c; c = element->getElement(*Kind::QuadTermTag, c)) {
      double coef = 0;
      QorXmlReaderI::getNumAttribute(c, QorXmlAttributeDef::Coef, coef);
      QorRtti* a = readChild(reader, c, QorXmlTagDef::Var1, QorNumVarI::GetTypeInfo());
      QorRtti* b = readChild(reader, c, QorXmlTagDef::Var2, QorNumVarI::GetTypeInfo());
      // A term without both variables is refused with its expression.
      if (!a || !b) {
        delete quad;
        return nullptr;
      }
      if (coef == 0) continue;
      quad->getList().append(QorNewTerm(env, static_cast<QorNumVarI*>(a), static_cast<QorNumVarI*>(b), coef));
    }
    return quad;
  }
};

typedef QorXmlQuadExprInfo<NumSumKind> QorXmlInfo_NumQuadExpr;
typedef QorXmlQuadExprInfo<IntSumKind> QorXmlInfo_IntQuadExpr;

void QorXmlRegisterLinear(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_IntQuadExpr, QorIntQuadExprI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntLinTerm, QorIntLinTermI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumQuadExpr, QorNumQuadExprI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumLinTerm, QorNumLinTermI>(context);
  QorXmlRegisterVariant<QorXmlInfo_NumLinTerm>(context, QorXmlTagDef::QorXmlNumScalProd);
  QorXmlRegisterVariant<QorXmlInfo_IntLinTerm>(context, QorXmlTagDef::QorXmlIntScalProd);
}
