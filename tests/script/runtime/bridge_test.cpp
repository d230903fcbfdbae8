// The host-object bridge: handles, proxy classes, host objects, methods,
// constructors and functions.
#include <sstream>

#include "script/runtime/config.h"
#include "script/runtime/hproxy.h"
#include "tests/script/runtime/script_fixture.h"

namespace {

struct Shape {
  virtual ~Shape() {}
  std::string name = "shape";
  virtual double area() const { return 0; }
  int locks = 0;
};
struct Square : Shape {
  double side = 2;
  double area() const override { return side * side; }
};

class ShapeClass : public QijCppProxyClass {
 public:
  const char* getName() override { return "geo.Shape"; }
  const char** getPropertyNames() override {
    static const char* n[] = {"name", nullptr};
    return n;
  }
  const char** getMethodNames() override {
    static const char* n[] = {"area", "scale", nullptr};
    return n;
  }
  QijStatus getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                             QijHValuePtr& result) override {
    return fromCppString(static_cast<Shape*>(object)->name.c_str(), result);
  }
  QijStatus setPropertyValue(const QijHSymbolPtr&, int, void* object,
                             const QijHValuePtr& value) override {
    char* s;
    if (toCppString(value, s)) return QIJ_STAT_ERROR;
    static_cast<Shape*>(object)->name = s;
    return QIJ_STAT_OK;
  }
  QijStatus callMethod(const QijHSymbolPtr& name, int index, void* object, int argc,
                       const QijHValuePtr* argv, QijHValuePtr& result) override {
    Shape* s = static_cast<Shape*>(object);
    if (index == 0) {
      if (checkArity(name, argc, 0, -1)) return QIJ_STAT_ERROR;
      return fromCppDouble(s->area(), result);
    }
    if (checkArity(name, argc, 1, -1)) return QIJ_STAT_ERROR;
    return returnError(name, "cannot scale");
  }
  void lock(void* o) override { static_cast<Shape*>(o)->locks++; }
  void unlock(void* o) override { static_cast<Shape*>(o)->locks--; }
};

class SquareClass : public QijCppProxyClass {
 public:
  explicit SquareClass(ShapeClass* super) : _super(super) {}
  const char* getName() override { return "geo.Square"; }
  QijCppProxyClass* getSuper() override { return _super; }
  const char** getPropertyNames() override {
    static const char* n[] = {"side", "name", nullptr};
    return n;
  }
  int hasConstructor() override { return 1; }
  int errorWhenNoProperty() override { return strict; }
  QijStatus getPropertyValue(const QijHSymbolPtr&, int index, void* object,
                             QijHValuePtr& result) override {
    Square* q = static_cast<Square*>(object);
    if (index == 0) return fromCppDouble(q->side, result);
    return fromCppString(("square " + q->name).c_str(), result);
  }
  QijStatus setPropertyValue(const QijHSymbolPtr& name, int, void*, const QijHValuePtr&) override {
    return returnReadOnlyError(name);
  }
  QijStatus construct(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                      void*& object) override {
    if (checkArity(name, argc, 0, 1)) return QIJ_STAT_ERROR;
    Square* q = new Square;
    if (argc == 1 && toCppDouble(argv[0], q->side)) {
      delete q;
      return QIJ_STAT_ERROR;
    }
    made.push_back(q);
    object = q;
    return QIJ_STAT_OK;
  }
  void lock(void* o) override { static_cast<Square*>(o)->locks++; }
  void unlock(void* o) override { static_cast<Square*>(o)->locks--; }
  void* castToSuper(void* o) override { return static_cast<Shape*>(static_cast<Square*>(o)); }
  void* castFromSuper(void* o) override { return static_cast<Square*>(static_cast<Shape*>(o)); }
  ~SquareClass() override {
    for (Square* q : made) delete q;
  }
  std::vector<Square*> made;
  int strict = 0;

 private:
  ShapeClass* _super;
};

class TwiceFunction : public QijCppProxyFunction {
 public:
  const char* getName() override { return "geo.util.twice"; }
  QijStatus funcall(const QijHSymbolPtr& name, int argc, const QijHValuePtr* argv,
                    QijHValuePtr& result) override {
    if (checkArity(name, argc, 1, -1)) return QIJ_STAT_ERROR;
    int i;
    if (toCppInt(argv[0], i)) return QIJ_STAT_ERROR;
    return fromCppInt(2 * i, result);
  }
};

}  // namespace

class Bridge : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    vm->registerCppProxyDesc(&shapeClass);
    vm->registerCppProxyDesc(&squareClass);
    vm->registerCppProxyDesc(&twice);
  }
  void TearDown() override {
    global = nullptr;
    ScriptTest::TearDown();
  }
  // Stores a host object for the square in the global object as "sq".
  void publish(Shape* s, QijCppProxyClass* cls, const char* name) {
    QijHValuePtr v;
    shapeClass.fromCppObject(s, cls, v);
    vm->getGlobalObject()->putNamedProperty(vm->makeSymbol(name), v);
  }
  // The machine deletes the descriptors registered with it when it goes.
  ShapeClass& shapeClass = *new ShapeClass;
  SquareClass& squareClass = *new SquareClass(&shapeClass);
  TwiceFunction& twice = *new TwiceFunction;
  QijHValuePtr global;
  // Declared before the machine goes, so host objects never outlive it.
  Square sq;
};

TEST_F(Bridge, PropertiesMethodsAndSubclassCasts) {
  publish(&sq, &squareClass, "sq");
  EXPECT_EQ(sq.locks, 1);
  EXPECT_EQ(run("sq.side"), "2");
  EXPECT_EQ(run("sq.name"), "square shape");  // the subclass entry hides the super's
  EXPECT_EQ(run("sq.area()"), "4");            // a super-class method on a subclass object
  EXPECT_EQ(run("typeof sq"), "geo.Square");
  EXPECT_EQ(run("'x' + sq"), "x[a geo.Square]");
  EXPECT_EQ(run("sq + 'x'"), "[a geo.Square]x");
  EXPECT_EQ(run("sq.nothing"), "undefined");
  EXPECT_EQ(run("sq.nothing = 1"), "error: cannot add properties to this value: [a geo.Square]");
  EXPECT_EQ(run("sq.side = 3"), "error: cannot set the 'side' property");
  EXPECT_EQ(run("sq.area = 3"), "error: cannot set the 'area' property");
  EXPECT_EQ(run("delete sq.side"), "error: cannot delete the 'side' property: [a geo.Square]");
  EXPECT_EQ(run("sq.scale(2)"), "error: scale: cannot scale");
  EXPECT_EQ(run("sq.area(1)"), "error: area: too many arguments");
  EXPECT_EQ(run("var s = ''; for (var k in sq) s = s + k + ','; s"), "side,name,area,scale,");
  EXPECT_EQ(run("var f = sq.area; f()"), "error: area: method applied to the wrong object type");
  squareClass.strict = 1;
  EXPECT_EQ(run("sq.nothing"), "error: unknown property 'nothing'");
}

TEST_F(Bridge, SameNativePointerMeansEqualAndDeletionIsSeen) {
  publish(&sq, &squareClass, "a");
  publish(&sq, &squareClass, "b");
  EXPECT_EQ(run("a == b"), "true");
  vm->unregisterHandle(&sq);
  EXPECT_EQ(run("'' + a"), "[a deleted geo.Square]");
  EXPECT_EQ(run("a.side"), "error: reference to a deleted object: [a deleted geo.Square]");
  // No unlock reaches a deleted object.
  vm->getGlobalObject()->deleteNamedProperty(vm->makeSymbol("a"));
  vm->getGlobalObject()->deleteNamedProperty(vm->makeSymbol("b"));
  EXPECT_EQ(sq.locks, 2);
}

TEST_F(Bridge, ConstructorsAndFunctionsAtDottedNames) {
  EXPECT_EQ(run("q = new geo.Square(5); q.area()"), "25");
  EXPECT_EQ(run("geo.Square(5)"), "error: not a function: [primitive constructor geo.Square]");
  EXPECT_EQ(run("new geo.Square('x')"), "error: cannot convert to a number: x");
  EXPECT_EQ(run("geo.util.twice(21)"), "42");
  EXPECT_EQ(run("'' + geo.util.twice"), "[primitive function geo.util.twice]");
  EXPECT_EQ(run("'' + q.area"), "[primitive method geo.Shape.area]");
  EXPECT_EQ(vm->getCppProxyClass("geo.Square"), &squareClass);
  EXPECT_EQ(vm->getCppProxyClass("geo.util.twice"), nullptr);
  EXPECT_EQ(vm->getCppProxyClass("nothing"), nullptr);
}

TEST_F(Bridge, DescriptorConversions) {
  QijHSymbolPtr name = vm->makeSymbol("f");
  EXPECT_EQ(shapeClass.checkArity(name, 2, 2, -1), QIJ_STAT_OK);
  EXPECT_EQ(shapeClass.checkArity(name, 3, 2, -1), QIJ_STAT_ERROR);
  EXPECT_EQ(pendingText(), "f: too many arguments");
  EXPECT_EQ(shapeClass.checkArity(name, 0, 1, 5), QIJ_STAT_ERROR);
  EXPECT_EQ(pendingText(), "f: not enough arguments");
  EXPECT_EQ(shapeClass.checkArity(name, 5, 1, 5), QIJ_STAT_OK);
  QijHValuePtr v;
  shapeClass.fromCppString(nullptr, v);
  EXPECT_EQ(v, vm->_null);
  shapeClass.fromCppObject(nullptr, &squareClass, v);
  EXPECT_EQ(v, vm->_null);
  void* p = (void*)1;
  EXPECT_EQ(shapeClass.toCppObjectOrNull(vm->_null, &squareClass, p), QIJ_STAT_OK);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(shapeClass.toCppObjectOrNull(vm->_undefined, &squareClass, p), QIJ_STAT_ERROR);
  EXPECT_EQ(pendingText(), "not of type 'geo.Square': undefined");
  EXPECT_EQ(squareClass.isSubclassOf(nullptr), 1);
  EXPECT_EQ(shapeClass.isSubclassOf(&squareClass), 0);
  QijValueArray* names = squareClass.getAllPropertyNames();
  EXPECT_EQ(names->getCount(), 5);  // side, name, name, area, scale
  delete names;
  shapeClass.fromCppObject(static_cast<Shape*>(&sq), &shapeClass, v);
  EXPECT_EQ(squareClass.toCppObject(v, &squareClass, p), QIJ_STAT_ERROR);
  EXPECT_EQ(pendingText(), "not of type 'geo.Square': [a geo.Shape]");
  v = nullptr;
}

TEST_F(Bridge, HandleTableGrowsAndKeepsHandles) {
  QijCppHandleTable table(vm.get(), 4, 1);
  std::vector<QijHCppHandlePtr> held;
  char buf[64];
  for (int i = 0; i < 5; i++) held.emplace_back(table.makeHandleU(buf + i * 16));
  EXPECT_EQ(table.getSize(), 11);  // 4 -> 11 (9 is a multiple of 3)
  for (int i = 0; i < 5; i++) EXPECT_EQ(table.getHandleU(buf + i * 16), held[i].get());
  table.debugCheckConsistency();
  EXPECT_EQ(table.unregisterHandle(buf), held[0].get());
  EXPECT_EQ(held[0]->getAddress(), nullptr);
  EXPECT_EQ(table.unregisterHandle(buf), nullptr);
  EXPECT_EQ(table.getCount(), 4);
}

// A descriptor keeps the last text it converted; the machine's end must let
// it go while the machine still lives, or it reports a deleted machine.
TEST_F(Bridge, ConvertedTextGoesBeforeTheMachine) {
  std::ostringstream errors;
  QijConfig::SetErrorStream(&errors);
  {
    QijHValuePtr text(new QijHString(vm.get(), "sub.mod"));
    char* s = nullptr;
    ASSERT_EQ(squareClass.toCppString(text, s), QIJ_STAT_OK);
    EXPECT_STREQ(s, "sub.mod");
  }
  vm->cleanUpException();
  vm->setIde(nullptr);
  vm.reset();
  QijConfig::SetErrorStream(nullptr);
  EXPECT_EQ(errors.str().find("deleted virtual machine"), std::string::npos) << errors.str();
  vm = std::make_unique<QijVirtualMachine>();
  vm->setIde(&ide);
}
