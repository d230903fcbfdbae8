// Decision variables and their domains, semi-continuous variables, integer
// set variables and conversions; the solution entries of variables.
#include <cmath>
#include <memory>

#include "modelling/expr/conversion.h"
#include "modelling/expr/expr_arrays.h"
#include "modelling/expr/num_var.h"
#include "modelling/expr/semicont.h"
#include "modelling/collections/set.h"
#include "modelling/setvars/set_vars.h"
#include "modelling/xml/serial/serial_common.h"

namespace {

const char* varTag(const QorNumVarI* var) {
  switch (var->getType()) {
    case QORFLOAT: return var->isEnumerated() ? QorXmlTagDef::QorXmlNumEnumeratedVar : QorXmlTagDef::QorXmlNumVar;
    case QORBOOL: return QorXmlTagDef::QorXmlBoolVar;
    case QORINT: return var->isEnumerated() ? QorXmlTagDef::QorXmlIntEnumeratedVar : QorXmlTagDef::QorXmlIntVar;
    default: return nullptr;
  }
}

QorSavedNumVarI* savedVar(QorSolution solution, const QorNumVarI* var) {
  return solution.getImpl()->getSafeNumVar(var);
}

}  // namespace

// Numeric, integer and Boolean variables, with interval or enumerated domains.
class QorXmlInfo_NumVar : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlNumVar)
 public:
  explicit QorXmlInfo_NumVar(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}

  QorXmlElement* getTagElement(QorXmlWriter writer, const QorRtti* object) override {
    return getTagElement(writer, static_cast<const QorNumVarI*>(object));
  }
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorNumVarI*>(object), element);
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override { return readVar(reader, element); }
  bool readSolution(QorXmlReader reader, QorSolution solution, QorXmlElement* element) override {
    return readVarSolution(reader, solution, element);
  }
  void writeSolution(QorXmlWriter writer, QorSolution solution, QorExtractable x) override {
    writeSolution(writer, solution, static_cast<const QorNumVarI*>(x.getImpl()));
  }

  virtual bool write(QorXmlWriter writer, const QorNumVarI* var, QorXmlElement* element) {
    return var->isEnumerated() ? SETENUMBOUNDS(writer, element, var) : SETBOUNDS(writer, element, var);
  }
  virtual QorXmlElement* getTagElement(QorXmlWriter writer, const QorNumVarI* var) {
    const char* tag = varTag(var);
    return writer->createElement(tag ? tag : getTag());
  }
  virtual void writeSolution(QorXmlWriter writer, QorSolution solution, const QorNumVarI* var);

 protected:
  // The same read for the five tags; the tag decides the kind.
  QorRtti* readVar(QorXmlReader reader, QorXmlElement* element);
  bool readVarSolution(QorXmlReader reader, QorSolution solution, QorXmlElement* element);
};

QorRtti* QorXmlInfo_NumVar::readVar(QorXmlReader reader, QorXmlElement* element) {
  QorXmlElement* domain = QorXmlReaderI::getFirstSubElement(element);
  if (!domain) return nullptr;
  const char* name = readName(element);
  QorEnvI* env = reader.getEnvImpl();
  const char* tag = element->getTag();
  if (QorXmlSameTag(element, QorXmlTagDef::QorXmlNumVar)) {
    double lb = 0, ub = INFINITY;
    QorXmlReaderI::getNumAttribute(domain, QorXmlAttributeDef::LowerBound, lb);
    QorXmlReaderI::getNumAttribute(domain, QorXmlAttributeDef::UpperBound, ub);
    return new (env) QorNumVarI(env, lb, ub, QORFLOAT, name);
  }
  if (QorXmlSameTag(element, QorXmlTagDef::QorXmlIntVar) || QorXmlSameTag(element, QorXmlTagDef::QorXmlBoolVar)) {
    bool isBool = QorXmlSameTag(element, QorXmlTagDef::QorXmlBoolVar);
    long lb = 0, ub = isBool ? 1 : QorXmlIntInfinity;
    QorXmlReaderI::getIntAttribute(domain, QorXmlAttributeDef::LowerBound, lb);
    QorXmlReaderI::getIntAttribute(domain, QorXmlAttributeDef::UpperBound, ub);
    if (isBool) return QorBoolVar(QorEnv(env), lb, ub, name).getImpl();
    return new (env) QorNumVarI(env, static_cast<double>(lb), static_cast<double>(ub), QORINT, name);
  }
  const char* text = QorXmlReaderI::readData(domain);
  if (QorXmlSameTag(element, QorXmlTagDef::QorXmlNumEnumeratedVar))
    return new (env) QorNumVarI(env, reader->string2NumArray(text), QORFLOAT, name);
  if (QorXmlSameTag(element, QorXmlTagDef::QorXmlIntEnumeratedVar))
    return QorIntVar(QorEnv(env), reader->string2IntArray(text), name).getImpl();
  (void)tag;
  return nullptr;
}

void QorXmlInfo_NumVar::writeSolution(QorXmlWriter writer, QorSolution solution, const QorNumVarI* var) {
  QorXmlElement* entry = writer->createElement(QorXmlTagDef::QorXmlObject);
  if (const char* tag = varTag(var)) writer->addAttribute(entry, QorXmlAttributeDef::ObjectType, tag);
  setXml(writer, entry, var);
  std::unique_ptr<QorXmlElement> guard(entry);
  if (var->isEnumerated())
    SETENUMBOUNDS(writer, entry, var);
  else
    SETBOUNDS(writer, entry, var);
  QorSavedNumVarI* saved = savedVar(solution, var);
  QorNumVarType type = var->getType();
  if (type == QORINT) {
    writer->addAttribute(entry, QorXmlAttributeDef::SolutionLowerBound,
                         QorXmlWriterI::integer(static_cast<long>(saved->getMin())));
    writer->addAttribute(entry, QorXmlAttributeDef::SolutionUpperBound,
                         QorXmlWriterI::integer(static_cast<long>(saved->getMax())));
  } else if (type == QORFLOAT) {
    writer->addAttribute(entry, QorXmlAttributeDef::SolutionLowerBound, writer->num(saved->getMin()));
    writer->addAttribute(entry, QorXmlAttributeDef::SolutionUpperBound, writer->num(saved->getMax()));
  }
  double tolerance = solution.getImpl()->getTolerance();
  if (saved->isBound(tolerance)) {
    writer->addAttribute(entry, QorXmlAttributeDef::Partial, QorXmlAttributeValue::No);
    if (type == QORFLOAT) {
      writer->addAttribute(entry, QorXmlAttributeDef::SolutionValue, writer->num(saved->getValue(tolerance)));
    } else if (type == QORINT) {
      writer->addAttribute(entry, QorXmlAttributeDef::SolutionValue, QorXmlWriterI::integer(saved->getIntValue()));
    } else {
      if (!saved->isIntBound()) throw QorSolution::Exception("Boolean variable not bound in solution");
      writer->addAttribute(entry, QorXmlAttributeDef::SolutionValue, QorXmlWriterI::integer(saved->getIntValue()));
    }
  } else {
    writer->addAttribute(entry, QorXmlAttributeDef::Partial, QorXmlAttributeValue::Yes);
    if (type == QORINT) {
      long lo = static_cast<long>(saved->getMin()), hi = static_cast<long>(saved->getMax());
      if (saved->getNumberOfDomainElements() != hi - lo + 1) {
        QorIntSetI* domain = new (writer.getEnvImpl()) QorIntSetI(writer.getEnvImpl(), true);
        for (long v = lo; v <= hi; ++v)
          if (saved->isInIntDomain(v)) domain->addWithoutCheck(v);
        writer->addSubElement(entry, setIntSet(writer, domain));
        delete domain;
      }
    } else if (type == QORFLOAT) {
      QorNumSetI* domain = new (writer.getEnvImpl()) QorNumSetI(writer.getEnvImpl(), true);
      domain->addWithoutCheck(saved->getMin());
      if (saved->getMax() != saved->getMin()) domain->addWithoutCheck(saved->getMax());
      writer->addSubElement(entry, setNumSet(writer, domain));
      delete domain;
    }
  }
  writer->addElement(guard.release());
}

bool QorXmlInfo_NumVar::readVarSolution(QorXmlReader reader, QorSolution solution, QorXmlElement* entry) {
  long id;
  if (!QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::Id, id)) return false;
  if (!reader->checkTypeOfObjectById(QorNumVarI::GetTypeInfo(), id)) return false;
  QorNumVarI* var = static_cast<QorNumVarI*>(reader->getRttiById(id));
  const char* type = QorXmlReaderI::readAttribute(entry, QorXmlAttributeDef::ObjectType);
  bool isNum = std::strcmp(type, QorXmlTagDef::QorXmlNumVar) == 0;
  bool isNumEnum = std::strcmp(type, QorXmlTagDef::QorXmlNumEnumeratedVar) == 0;
  bool isInt = std::strcmp(type, QorXmlTagDef::QorXmlIntVar) == 0;
  bool isIntEnum = std::strcmp(type, QorXmlTagDef::QorXmlIntEnumeratedVar) == 0;
  bool isBool = std::strcmp(type, QorXmlTagDef::QorXmlBoolVar) == 0;
  QorSolutionI* s = solution.getImpl();
  QorSavedNumVarI* saved = (isNum || isNumEnum) ? s->getAndAddNumVar(var) : s->getAndAddIntVar(var);
  QorNumVarType expected = (isNum || isNumEnum) ? QORFLOAT : isBool ? QORBOOL : QORINT;
  if (var->getType() != expected) return false;
  double lo, hi, value;
  bool hasLo = QorXmlReaderI::getNumAttribute(entry, QorXmlAttributeDef::SolutionLowerBound, lo);
  bool hasHi = QorXmlReaderI::getNumAttribute(entry, QorXmlAttributeDef::SolutionUpperBound, hi);
  const char* partial = QorXmlReaderI::readAttribute(entry, QorXmlAttributeDef::Partial);
  bool isPartial = partial && std::strcmp(partial, QorXmlAttributeValue::Yes) == 0;
  if (isBool) {
    long v;
    if (!QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::SolutionValue, v)) return true;
    if (v != 0 && v != 1) return false;
    saved->setValue(v);
    return true;
  }
  if (isNum || isNumEnum) {
    if (isNum) {
      if (hasHi) saved->setMax(hi);
      if (hasLo) saved->setMin(lo);
    } else if (hasLo && hasHi) {
      saved->setDomain(lo, hi);
    }
    if (isPartial) {
      // The saved domain of a float is its interval; the set narrows it.
      if (const char* data = QorXmlReaderI::readData(QorXmlReaderI::findElementByTag(entry, QorXmlTagDef::QorXmlNumSet))) {
        QorNumSetI* set = reader->string2NumSet(data);
        if (set->getSize() > 0) {
          double mn = set->getValue(0), mx = mn;
          for (long i = 1; i < set->getSize(); ++i) {
            mn = std::min(mn, set->getValue(i));
            mx = std::max(mx, set->getValue(i));
          }
          saved->setDomain(mn, mx);
        }
        delete set;
      }
      return true;
    }
    if (QorXmlReaderI::getNumAttribute(entry, QorXmlAttributeDef::SolutionValue, value)) saved->setValue(value);
    return true;
  }
  long ilo, ihi, iv;
  bool hasBoth = QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::SolutionLowerBound, ilo) &&
                 QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::SolutionUpperBound, ihi);
  if (isIntEnum) {
    if (hasBoth) saved->setDomain(static_cast<double>(ilo), static_cast<double>(ihi));
    if (QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::SolutionValue, iv)) saved->setValue(iv);
    return true;
  }
  if (hasBoth) {
    saved->setMin(static_cast<double>(ilo));
    saved->setMax(static_cast<double>(ihi));
  }
  if (isPartial) {
    if (const char* data = QorXmlReaderI::readData(QorXmlReaderI::findElementByTag(entry, QorXmlTagDef::QorXmlIntSet))) {
      QorIntSetI* set = reader->string2IntSet(data);
      QorIntArray values = set->getArray();
      saved->setDomain(values.getSize() ? &values[0] : nullptr, values.getSize());
      delete set;
    }
    return true;
  }
  if (QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::SolutionValue, iv)) saved->setValue(static_cast<double>(iv));
  return true;
}

// The four other tags of numeric variables: read only.
#define QOR_XML_VAR_READER(Name, Tag)                                                       \
  class Name : public QorXmlInfo_NumVar {                                                   \
    QOR_XML_SERIALIZER_TAG(Tag)                                                             \
   public:                                                                                  \
    explicit Name(QorXmlContextI* context) : QorXmlInfo_NumVar(context) {}                  \
  };
QOR_XML_VAR_READER(QorXmlInfo_IntVar, QorXmlTagDef::QorXmlIntVar)
QOR_XML_VAR_READER(QorXmlInfo_BoolVar, QorXmlTagDef::QorXmlBoolVar)
QOR_XML_VAR_READER(QorXmlInfo_NumEnumeratedVar, QorXmlTagDef::QorXmlNumEnumeratedVar)
QOR_XML_VAR_READER(QorXmlInfo_IntEnumeratedVar, QorXmlTagDef::QorXmlIntEnumeratedVar)
#undef QOR_XML_VAR_READER

class QorXmlInfo_SemiContVar : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlSemiContVar)
 public:
  explicit QorXmlInfo_SemiContVar(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorSemiContVarI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorSemiContVarI* var, QorXmlElement* element) {
    QorNumVarType type = var->getType();
    if (type != QORINT && type != QORFLOAT) return false;
    writer->addAttribute(element, QorXmlAttributeDef::Type,
                         type == QORINT ? QorXmlAttributeValue::Int : QorXmlAttributeValue::Float);
    writer->addAttribute(element, QorXmlAttributeDef::Bd, writer->num(var->getSemiContinuousLb()));
    writer->addAttribute(element, QorXmlAttributeDef::ScLb, writer->num(var->getLB()));
    writer->addAttribute(element, QorXmlAttributeDef::UpperBound, writer->num(var->getUB()));
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    const char* bd = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::Bd);
    const char* sclb = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::ScLb);
    const char* ub = QorXmlReaderI::readAttribute(element, QorXmlAttributeDef::UpperBound);
    if (!bd || !sclb || !ub) return nullptr;
    long type = getVarType(reader, element);
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorSemiContVarI(env, QorXmlReaderI::string2Num(bd), QorXmlReaderI::string2Num(ub),
                                     static_cast<QorNumVarType>(type), readName(element));
  }
};

class QorXmlInfo_IntSetVar : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlIntSetVar)
 public:
  explicit QorXmlInfo_IntSetVar(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorIntSetVarI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorIntSetVarI* var, QorXmlElement* element) {
    return setSet(writer, element, var);
  }
  void writeSolution(QorXmlWriter writer, QorSolution, QorExtractable x) override {
    // Saved solutions hold no set values: the entry carries the variable's sets.
    const QorIntSetVarI* var = static_cast<const QorIntSetVarI*>(x.getImpl());
    QorXmlElement* entry = setCommonValueXml(writer, var);
    setSet(writer, entry, var);
    writer->addElement(entry);
  }
  bool readSolution(QorXmlReader reader, QorSolution, QorXmlElement* entry) override {
    long id;
    if (!QorXmlReaderI::getIntAttribute(entry, QorXmlAttributeDef::Id, id)) return false;
    return reader->checkTypeOfObjectById(QorIntSetVarI::GetTypeInfo(), id);
  }
  bool setSet(QorXmlWriter writer, QorXmlElement* element, const QorIntSetVarI* var) {
    QorXmlElement* possible = writer->createElement(QorXmlTagDef::PossibleSet);
    writer->addSubElement(possible, setIntSet(writer, var->getPossibleSet().getImpl()));
    writer->addSubElement(element, possible);
    const QorIntSet& required = var->getRequiredSet();
    if (required.getImpl() && required.getSize() > 0) {
      QorXmlElement* req = writer->createElement(QorXmlTagDef::RequiredSet);
      writer->addSubElement(req, setIntSet(writer, required.getImpl()));
      writer->addSubElement(element, req);
    }
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorEnvI* env = reader.getEnvImpl();
    QorIntArray possible = readSet(reader, QorXmlReaderI::findElementByTag(element, QorXmlTagDef::PossibleSet));
    QorXmlElement* requiredElement = QorXmlReaderI::findElementByTag(element, QorXmlTagDef::RequiredSet);
    if (!requiredElement) return new (env) QorIntSetVarI(env, possible, readName(element));
    QorIntArray required = readSet(reader, requiredElement);
    return new (env) QorIntSetVarI(env, possible, required, readName(element));
  }

 private:
  // The elements of the set text inside a wrapper, in their written order.
  static QorIntArray readSet(QorXmlReader reader, QorXmlElement* wrapper) {
    QorIntArray out(QorEnv(reader.getEnvImpl()), 0);
    const char* data = QorXmlReaderI::readData(QorXmlReaderI::getFirstSubElement(wrapper));
    if (!data) return out;
    QorIntSetI* set = reader->string2IntSet(data);
    for (long i = 0; i < set->getSize(); ++i) out.add(set->getValue(i));
    delete set;
    return out;
  }
};

class QorXmlInfo_Conversion : public QorXmlInfo {
  QOR_XML_SERIALIZER_TAG(QorXmlTagDef::QorXmlConversion)
 public:
  explicit QorXmlInfo_Conversion(QorXmlContextI* context) : QorXmlInfo(context, nullptr) {}
  bool write(QorXmlWriter writer, const QorRtti* object, QorXmlElement* element) override {
    return write(writer, static_cast<const QorConversionI*>(object), element);
  }
  virtual bool write(QorXmlWriter writer, const QorConversionI* conversion, QorXmlElement* element) {
    QorNumVarArray vars = conversion->getVars();
    if (vars.getImpl() && !writeVarArray(writer, element, vars, QorXmlTagDef::QorXmlNumVarArray)) return false;
    switch (conversion->getConversionType()) {
      case QORINT: writer->addAttribute(element, QorXmlAttributeDef::Type, QorXmlAttributeValue::Int); break;
      case QORFLOAT: writer->addAttribute(element, QorXmlAttributeDef::Type, QorXmlAttributeValue::Float); break;
      case QORBOOL: writer->addAttribute(element, QorXmlAttributeDef::Type, QorXmlAttributeValue::Boolean); break;
      default: break;
    }
    return true;
  }
  QorRtti* read(QorXmlReader reader, QorXmlElement* element) override {
    QorExtractableArray* vars = readArrayChild(reader, QorXmlReaderI::getFirstSubElement(element), nullptr);
    if (!vars) return nullptr;
    QorEnvI* env = reader.getEnvImpl();
    return new (env) QorConversionI(env, QorNumVarArray(vars->getImpl()),
                                    static_cast<QorNumVarType>(getVarType(reader, element)), readName(element));
  }
};

void QorXmlRegisterVariables(QorXmlContextI* context) {
  QorXmlRegisterSingle<QorXmlInfo_Conversion, QorConversionI>(context);
  QorXmlRegisterSingle<QorXmlInfo_IntSetVar, QorIntSetVarI>(context);
  QorXmlRegisterSingle<QorXmlInfo_NumVar, QorNumVarI>(context);
  QorXmlRegisterSingle<QorXmlInfo_SemiContVar, QorSemiContVarI>(context);
  QorXmlRegisterVariant<QorXmlInfo_NumEnumeratedVar>(context, QorXmlTagDef::QorXmlNumEnumeratedVar);
  QorXmlRegisterVariant<QorXmlInfo_IntVar>(context, QorXmlTagDef::QorXmlIntVar);
  QorXmlRegisterVariant<QorXmlInfo_BoolVar>(context, QorXmlTagDef::QorXmlBoolVar);
  QorXmlRegisterVariant<QorXmlInfo_IntEnumeratedVar>(context, QorXmlTagDef::QorXmlIntEnumeratedVar);
}
