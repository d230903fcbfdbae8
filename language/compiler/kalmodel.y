/* Grammar of the model language. Every action builds one piece of the syntax
   tree through the builder and locates it through the driver. */
%code requires {
#include "language/compiler/parser.h"
}

%code {
#include <cstdio>
#include <cstdarg>
#include <string>

#include "language/compiler/ast_builder.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
// Grown stacks come from the driver, which frees them when a parse is abandoned.
#define YYMALLOC(size) parser.stacks().alloc(size)
#define YYFREE(block) parser.stacks().free(block)

// The trace goes to standard output.
static int kalTracePrintf(FILE*, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vfprintf(stdout, format, args);
  va_end(args);
  return n;
}
#define YYFPRINTF kalTracePrintf
#define YYLOCATION_PRINT(File, Loc) \
  kalTracePrintf(File, "%d.%d-%d.%d", (Loc)->first_line, (Loc)->first_column, (Loc)->last_line, (Loc)->last_column)

static int QorKal_yylex(QorKalYYSTYPE* value, QorKalYYLTYPE* location, QorKalParser& parser) {
  return parser.lex(value, location);
}
static void QorKal_yyerror(QorKalYYLTYPE*, QorKalParser& parser, const char* text) { parser.error(text); }

#define B (parser.getBuilder())
#define ENV (parser.getEnv())
#define LOC(n, l) parser.update((n), (l))
#define EXPR(n) static_cast<QorKalExpressionNode*>(n)
#define COMP(n) static_cast<QorKalCompositeNode*>(n)
#define LIST(n) static_cast<QorKalDynamicCompositeNode*>(n)
#define CT(n) static_cast<QorKalConstraintNode*>(n)
#define TYPE(n) static_cast<QorKalTypeNode*>(n)
#define ID(n) static_cast<QorKalIdNode*>(n)

static QorKalDynamicCompositeNode* listOf(QorKalParser& parser, QorKalNode* a, QorKalNode* b = nullptr) {
  QorKalDynamicCompositeNode* l = B.newTopLevel();
  l->addNode(a);
  if (b) l->addNode(b);
  return l;
}
// Binary operator node; chained comparisons become range constraints.
static QorKalNode* binary(QorKalParser& parser, QorKalOpCode op, QorKalNode* l, QorKalNode* r) {
  QorKalExpressionNode* n = B.newBinary(op, EXPR(l), EXPR(r));
  if (op == QorKalOpCode::LE || op == QorKalOpCode::LT || op == QorKalOpCode::GE || op == QorKalOpCode::GT)
    n = B.rewriteRangeCt(n);
  return n;
}
}

%define api.prefix {QorKal_yy}
%define api.pure full
%define api.location.type {QorKalYYLTYPE}
%define api.value.type {union QorKalYYSTYPE}
%define parse.error custom
%define parse.trace
%define lr.type ielr
%locations
%parse-param {QorKalParser& parser}
%lex-param {QorKalParser& parser}
%initial-action {
  @$.first_line = @$.last_line = 1;
  @$.first_column = @$.last_column = 1;
}

%token <text> IDENTIFIER 258 "(identifier)"
%token <text> INTEGER_LITERAL 259 "(integer-literal)"
%token <text> FLOAT_LITERAL 260 "(float-literal)"
%token <text> BOOLEAN_LITERAL 261 "(boolean-literal)"
%token <text> STRING_LITERAL 262 "(string-literal)"
%token <text> VORAX 263 "VORAX"
%token <text> CP 264 "CP"
%token <text> IN 265 "in"
%token <text> NOT_IN 266 "not in"
%token <text> DOTDOT 267 ".."
%token <text> ELLIPSIS 268 "..."
%token <text> INCLUDE 269 "include"
%token <text> TEMPLATE 270 "template"
%token <text> CONSTRAINTS 271 "constraints"
%token <text> SUBJECT 272 "subject"
%token <text> TO 273 "to"
%token <text> DVAR 274 "dvar"
%token <text> DEXPR 275 "dexpr"
%token <text> INT 276 "int"
%token <text> FLOAT 277 "float"
%token <text> BOOLEAN 278 "boolean"
%token <text> FLOAT_PLUS 279 "float+"
%token <text> INT_PLUS 280 "int+"
%token <text> STRING_KW 281 "string"
%token <text> RANGE 282 "range"
%token <text> CONSTRAINT 283 "constraint"
%token <text> EQ 284 "=="
%token <text> NE 285 "!="
%token <text> LE 286 "<="
%token <text> GE 287 ">="
%token <text> LT 288 "<"
%token <text> GT 289 ">"
%token <text> PLUS 290 "+"
%token <text> MINUS 291 "-"
%token <text> MULT 292 "*"
%token <text> DIV 293 "/"
%token <text> DIVINT 294 "div"
%token <text> MOD 295 "%"
%token <text> MOD2 296 "mod"
%token <text> POW 297 "^"
%token <text> INFINITY_KW 298 "infinity"
%token <text> MAXINT 299 "maxint"
%token <text> AND 300 "&&"
%token <text> OR 301 "||"
%token <text> NOT 302 "!"
%token <text> IMPLY 303 "=>"
%token <text> ASSIGN 304 "="
%token <text> MINIMIZE 305 "minimize"
%token <text> MAXIMIZE 306 "maximize"
%token <text> SUM 307 "sum"
%token <text> MIN 308 "min"
%token <text> MAX 309 "max"
%token <text> PROD 310 "prod"
%token <text> ANDAGG 311 "and"
%token <text> ORAGG 312 "or"
%token <text> ALL 313 "all"
%token <text> FORALL 314 "forall"
%token <text> STRUCT 315 "struct"
%token <text> TUPLE 316 "tuple"
%token <text> EXECUTE 317 "execute"
%token <text> EXECUTE_BLOCK 318 "(execute-block)"
%token <text> MAIN 319 "main"
%token <text> USING 320 "using"
%token <text> SETOF 321 "setof"
%token <text> PIECEWISE 322 "piecewise"
%token <text> ARROW 323 "->"
%token <text> ORDERED 324 "ordered"
%token <text> ASSERT 325 "assert"
%token <text> INTER 326 "inter"
%token <text> UNION 327 "union"
%token <text> DIFF 328 "diff"
%token <text> SYMDIFF 329 "symdiff"
%token <text> IF 330 "if"
%token <text> ELSE 331 "else"
%token <text> KEY 332 "key"
%token <text> WITH 333 "with"
%token <text> SORTED 334 "sorted"
%token <text> REVERSED 335 "reversed"
%token <text> PWLFUNCTION 336 "pwlFunction"
%token <text> STEPFUNCTION 337 "stepFunction"
%token <text> STEPWISE 338 "stepwise"
%token <text> INTERVAL 339 "interval"
%token <text> SEQUENCE 340 "sequence"
%token <text> OPTIONAL 341 "optional"
%token <text> SIZE 342 "size"
%token <text> INTENSITY 343 "intensity"
%token <text> TYPES 344 "types"
%token <text> STATEFUNCTION 345 "stateFunction"
%token <text> CUMULFUNCTION 346 "cumulFunction"
%token <text> MARKER 347 "(marker token)"
%token PREC_MINIMAL 348 PREC_LOWEST 349 PREC_POINT 350 PREC_AGG_FORALL 351 PREC_CONDITIONAL 352
%token PREC_AGG_OR 353 PREC_AGG_AND 354 PREC_UNARY_OP 355 PREC_AGG_UNION 356 PREC_AGG_MAX 357
%token PREC_AGG_MIN 358 PREC_AGG_SUM 359 PREC_PIECEWISE 360 PREC_AGG_INTER 361 PREC_AGG_PROD 362
%token PREC_AGG_ALL 363 PREC_GROUP 364 PREC_IN 365 PREC_TUPLE 366 PREC_HIGHEST 367 PREC_MAXIMAL 368
%token '(' ')' ',' '.' ':' ';' '?' '@' '[' ']' '{' '|' '}'

%precedence PREC_MINIMAL PREC_LOWEST PREC_POINT PREC_AGG_FORALL
%right '?' ':' PREC_CONDITIONAL
%left "=>"
%left "||" PREC_AGG_OR
%left "&&" PREC_AGG_AND
%left "==" "!=" "<" "<=" ">" ">="
%left PREC_TUPLE
%left "in" "not in" PREC_IN
%left ".."
%left "+" "-" "union" "diff" "symdiff" PREC_UNARY_OP PREC_AGG_SUM PREC_AGG_MIN PREC_AGG_MAX PREC_AGG_UNION PREC_PIECEWISE
%left "*" "/" "div" "%" "mod" "inter" PREC_AGG_PROD PREC_AGG_INTER
%left "^"
%left PREC_AGG_ALL
%precedence PREC_GROUP PREC_HIGHEST PREC_MAXIMAL

%type <node> CompilationUnit TopLevelDeclarations_opt TopLevelDeclarations TopLevelDeclaration
%type <node> Scripting Model Id_opt Id InModelDeclarations_opt InModelDeclarations InModelDeclaration
%type <node> LocalVar DecisionVarRange_opt DecisionVarRange IntervalVarProps Optional_opt Range_opt
%type <node> SizeRange_opt Intensity_opt Types_opt VariableDeclarator VariableDeclaratorWithReferences
%type <node> Dimensions_opt Dimensions Dimension References_opt References Reference Ids TypeDeclaration
%type <node> TupleComponents TupleComponent Type NonArrayType LiteralType SetType
%type <node> Constraints_opt Constraints Constraint NonEmptyConstraint Objective
%type <node> PathExpression Expression FunctionExpression LiteralExpression ParenthesisExpression
%type <node> BinaryExpression UnaryExpression LocationExpression ArraySlotExpression Locations Expressions
%type <node> ManyExpressions Expressions_opt RangeExpression BooleanBlock BlockExpressions BlockExpression
%type <node> TupleExpression FunctionCall CallableExpression AggregateExpression AllExpression AllRange_opt
%type <node> AllRange Qualifiers Qualifier SimpleQualifier SimpleQualifiers Pattern Filter_opt Filter
%type <node> CollectionExpression Comprehension ArrayComprehensionQualifiers_opt Extension
%type <node> PiecewiseFunctionExpression PiecewiseExpression Offset_opt Pieces Piece
%type <node> StepwiseFunctionExpression StepwiseExpression Steps Step
%type <text> AlgorithmName
%type <modifier> SetTypeModifier

%destructor { delete $$; } <node>
%expect 20
%start CompilationUnit

%%

CompilationUnit
  : TopLevelDeclarations_opt {
      $$ = nullptr;
      if ($1) {
        auto* root = new QorKalRootNode(ENV, $1);
        B.getTree().setRoot(root);
        LOC(root, @$);
      }
      $$ = nullptr;  // the tree owns the root
    }
  ;

TopLevelDeclarations_opt
  : %empty { $$ = nullptr; }
  | TopLevelDeclarations { $$ = $1; LOC($$, @$); }
  ;

TopLevelDeclarations
  : TopLevelDeclaration { auto* l = B.newTopLevel(); if ($1) l->addNode($1); $$ = l; LOC($$, @$); }
  | TopLevelDeclarations TopLevelDeclaration { if ($2) LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

AlgorithmName
  : "VORAX" { $$ = "VORAX"; }
  | "CP" { $$ = "CP"; }
  ;

TopLevelDeclaration
  : "include" "(string-literal)" <node>{ $$ = new QorKalIncludeNode(ENV, $2); LOC($$, @$); } ';' {
      $$ = $3;
      parser.pushInclude(*static_cast<QorKalIncludeNode*>($3));
      LOC($$, @$);
    }
  | InModelDeclaration { $$ = $1; }
  | "using" AlgorithmName ';' { $$ = new QorKalUsingNode(ENV, $2); LOC($$, @$); }
  | Model { $$ = $1; }
  | error ';' { yyerrok; $$ = nullptr; }
  ;

Scripting
  : "execute" Id_opt "(execute-block)" {
      $$ = new QorKalExecuteNode(ENV, ID($2), $3, parser.nodeLoc(@3), false);
      LOC($$, @1);
    }
  | "main" "(execute-block)" {
      $$ = new QorKalExecuteNode(ENV, nullptr, $2, parser.nodeLoc(@2), true);
      LOC($$, @1);
    }
  ;

Model
  : "template" Id '{' InModelDeclarations_opt '}' {
      auto* t = $4 ? static_cast<QorKalTemplateNode*>($4) : new QorKalTemplateNode(ENV);
      t->setName(ID($2));
      $$ = t;
      LOC($$, @$);
    }
  ;

Id_opt
  : %empty { $$ = nullptr; }
  | Id { $$ = $1; }
  ;

Id
  : "(identifier)" { $$ = new QorKalIdNode(ENV, $1); LOC($$, @$); }
  ;

InModelDeclarations_opt
  : %empty { $$ = nullptr; }
  | InModelDeclarations { $$ = $1; LOC($$, @$); }
  ;

InModelDeclarations
  : InModelDeclaration { auto* t = new QorKalTemplateNode(ENV); if ($1) t->addNode($1); $$ = t; LOC($$, @$); }
  | InModelDeclarations InModelDeclaration { if ($2) LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

InModelDeclaration
  : LocalVar ';' { $$ = $1; LOC($$, @$); }
  | TypeDeclaration { $$ = $1; }
  | Objective ';' { $$ = $1; LOC($$, @$); }
  | "constraints" '{' Constraints_opt '}' { $$ = new QorKalConstraintsNode(ENV, $3); LOC($$, @$); }
  | "subject" "to" '{' Constraints_opt '}' { $$ = new QorKalConstraintsNode(ENV, $4); LOC($$, @$); }
  | ';' { $$ = nullptr; }
  | "assert" Constraint {
      $$ = nullptr;
      if ($2) { $$ = new QorKalAssertNode(ENV, B.replaceConstraintByExpression(CT($2))); LOC($$, @$); }
    }
  | Scripting { $$ = $1; }
  ;

LocalVar
  : Type VariableDeclaratorWithReferences { $$ = new QorKalUninitializedVarNode(ENV, $1, $2); LOC($$, @$); }
  | "dvar" Type VariableDeclarator DecisionVarRange_opt {
      $$ = new QorKalDecisionVarNode(ENV, $2, $3, $4, nullptr, nullptr, nullptr); LOC($$, @$);
    }
  | "dvar" "interval" VariableDeclarator IntervalVarProps {
      $$ = new QorKalDecisionVarNode(ENV, B.newType(QorKalTypeCode::INTERVAL), $3, nullptr, nullptr, $4, nullptr);
      LOC($$, @$);
    }
  | "dvar" "interval" VariableDeclarator "=" Expression {
      $$ = new QorKalDecisionVarNode(ENV, B.newType(QorKalTypeCode::INTERVAL), $3, nullptr, $5, nullptr, nullptr);
      LOC($$, @$);
    }
  | "dvar" "sequence" VariableDeclarator "in" Expression Types_opt {
      $$ = new QorKalDecisionVarNode(ENV, B.newType(QorKalTypeCode::SEQUENCE), $3, $5, nullptr, nullptr, $6);
      LOC($$, @$);
    }
  | "dvar" "sequence" VariableDeclarator "=" Expression {
      $$ = new QorKalDecisionVarNode(ENV, B.newType(QorKalTypeCode::SEQUENCE), $3, nullptr, $5, nullptr, nullptr);
      LOC($$, @$);
    }
  | "stateFunction" VariableDeclarator "with" Expression {
      $$ = B.newStateFunction(static_cast<QorKalVariableDeclaratorNode*>($2), EXPR($4)); LOC($$, @$);
    }
  | "stateFunction" VariableDeclarator {
      $$ = B.newStateFunction(static_cast<QorKalVariableDeclaratorNode*>($2), nullptr); LOC($$, @$);
    }
  | "dvar" Type VariableDeclarator "=" Expression {
      $$ = new QorKalDecisionVarNode(ENV, $2, $3, nullptr, $5, nullptr, nullptr); LOC($$, @$);
    }
  | "dexpr" Type VariableDeclarator "=" Expression {
      $$ = new QorKalDecisionExprNode(ENV, $2, $3, $5, nullptr, nullptr, nullptr); LOC($$, @$);
    }
  | Type VariableDeclaratorWithReferences "=" Expression {
      $$ = new QorKalInitializedVarNode(ENV, $1, $2, $4, nullptr, nullptr, nullptr); LOC($$, @$);
    }
  | Type VariableDeclaratorWithReferences "=" "..." { $$ = new QorKalParameterNode(ENV, $1, $2); LOC($$, @$); }
  ;

DecisionVarRange_opt
  : %empty { $$ = nullptr; }
  | DecisionVarRange { $$ = $1; }
  ;

DecisionVarRange
  : "in" Expression { $$ = $2; }
  ;

IntervalVarProps
  : Optional_opt Range_opt SizeRange_opt Intensity_opt {
      $$ = new QorKalIntervalPropsNode(ENV, $1, $2, $3, $4); LOC($$, @$);
    }
  ;

Optional_opt
  : %empty { $$ = nullptr; }
  | "optional" { $$ = B.newLiteral(QorKalTypeCode::BOOLEAN, "true"); LOC($$, @$); }
  | "optional" '(' Expression ')' { $$ = $3; LOC($$, @$); }
  ;

Range_opt
  : %empty { $$ = nullptr; }
  | "in" Expression { $$ = $2; LOC($$, @$); }
  ;

SizeRange_opt
  : %empty { $$ = nullptr; }
  | "size" Expression { $$ = $2; LOC($$, @$); }
  ;

Intensity_opt
  : %empty { $$ = nullptr; }
  | "intensity" Expression { $$ = $2; LOC($$, @$); }
  ;

Types_opt
  : %empty { $$ = nullptr; }
  | "types" Expression { $$ = $2; }
  ;

VariableDeclarator
  : Id Dimensions_opt {
      auto* d = new QorKalVariableDeclaratorNode(ENV, ID($1));
      if ($2) d->addNode($2);
      $$ = d; LOC($$, @$);
    }
  ;

VariableDeclaratorWithReferences
  : Id Dimensions_opt References_opt {
      auto* d = new QorKalVariableDeclaratorNode(ENV, ID($1));
      if ($2) d->addNode($2);
      if ($3) { if (d->getSize() < 2) d->addNode(nullptr); d->addNode($3); }
      $$ = d; LOC($$, @$);
    }
  ;

Dimensions_opt
  : %empty { $$ = nullptr; }
  | Dimensions { $$ = $1; }
  | '[' ManyExpressions ']' { $$ = B.newDimensionCompatList(COMP($2)); LOC($$, @$); }
  | '[' SimpleQualifiers ']' { $$ = B.newDimensionQualifierCompatList(COMP($2)); LOC($$, @$); }
  ;

Dimensions
  : Dimension { $$ = listOf(parser, $1); LOC($$, @$); }
  | Dimensions Dimension { LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

Dimension
  : '[' Expression ']' { $$ = new QorKalDimensionNode(ENV, $2, false, false); LOC($$, @$); }
  | '[' SimpleQualifier ']' { $$ = new QorKalDimensionNode(ENV, $2, true, false); LOC($$, @$); }
  ;

References_opt
  : %empty { $$ = nullptr; }
  | "with" References { $$ = $2; }
  ;

References
  : Reference { $$ = listOf(parser, $1); LOC($$, @$); }
  | References ',' Reference { LIST($1)->addNode($3); $$ = $1; LOC($$, @$); }
  ;

Reference
  : Ids "in" Id { $$ = new QorKalReferenceNode(ENV, $1, ID($3)); LOC($$, @$); }
  ;

Ids
  : Id { $$ = listOf(parser, $1); LOC($$, @$); }
  | Ids ',' Id { LIST($1)->addNode($3); $$ = $1; LOC($$, @$); }
  ;

TypeDeclaration
  : "tuple" Id '{' TupleComponents '}' { $$ = new QorKalTupleDeclarationNode(ENV, ID($2), $4); LOC($$, @$); }
  | "struct" Id '{' TupleComponents '}' {
      $$ = new QorKalTupleDeclarationNode(ENV, ID($2), $4);
      LOC($$, @$);
      parser.deprecated(*$$, "\"struct\"", "\"tuple\"");
    }
  ;

TupleComponents
  : TupleComponent { $$ = listOf(parser, $1); LOC($$, @$); }
  | TupleComponents TupleComponent { LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

TupleComponent
  : Type VariableDeclarator ';' { $$ = new QorKalTupleComponentNode(ENV, $1, $2, false); LOC($$, @$); }
  | "key" Type VariableDeclarator ';' { $$ = new QorKalTupleComponentNode(ENV, $2, $3, true); LOC($$, @$); }
  ;

Type
  : NonArrayType { $$ = $1; LOC($$, @$); }
  | Type '[' Type ']' { $$ = new QorKalArrayTypeNode(ENV, TYPE($1), TYPE($3)); LOC($$, @$); }
  | SetType { $$ = $1; }
  ;

NonArrayType
  : LiteralType { $$ = $1; }
  | Id { $$ = new QorKalTypeUsageNode(ENV, ID($1)); LOC($$, @$); }
  ;

LiteralType
  : "int" { $$ = B.newType(QorKalTypeCode::INT); LOC($$, @$); }
  | "float" { $$ = B.newType(QorKalTypeCode::FLOAT); LOC($$, @$); }
  | "boolean" { $$ = B.newType(QorKalTypeCode::BOOLEAN); LOC($$, @$); }
  | "int+" { $$ = B.newType(QorKalTypeCode::INT_PLUS); LOC($$, @$); }
  | "float+" { $$ = B.newType(QorKalTypeCode::FLOAT_PLUS); LOC($$, @$); }
  | "string" { $$ = B.newType(QorKalTypeCode::STRING); LOC($$, @$); }
  | "range" { $$ = B.newType(QorKalTypeCode::RANGE_INT); LOC($$, @$); }
  | "range" "float" { $$ = B.newType(QorKalTypeCode::RANGE_FLOAT); LOC($$, @$); }
  | "constraint" { $$ = B.newType(QorKalTypeCode::CONSTRAINT); LOC($$, @$); }
  | "pwlFunction" { $$ = B.newType(QorKalTypeCode::PWL_FUNCTION); LOC($$, @$); }
  | "stepFunction" { $$ = B.newType(QorKalTypeCode::STEP_FUNCTION); LOC($$, @$); }
  | "cumulFunction" { $$ = B.newType(QorKalTypeCode::CUMUL_FUNCTION); LOC($$, @$); }
  ;

SetType
  : "setof" '(' NonArrayType ')' { $$ = B.newSetType(TYPE($3), 0); LOC($$, @$); }
  | '{' NonArrayType '}' { $$ = B.newSetType(TYPE($2), 0); LOC($$, @$); }
  | SetTypeModifier "setof" '(' NonArrayType ')' { $$ = B.newSetType(TYPE($4), $1); LOC($$, @$); }
  | SetTypeModifier '{' NonArrayType '}' { $$ = B.newSetType(TYPE($3), $1); LOC($$, @$); }
  ;

SetTypeModifier
  : "ordered" { $$ = 1; }
  | "sorted" { $$ = 2; }
  | "reversed" { $$ = 3; }
  ;

Constraints_opt
  : %empty { $$ = nullptr; }
  | Constraints { $$ = $1; }
  ;

Constraints
  : Constraint { auto* l = B.newTopLevel(); if ($1) l->addNode($1); $$ = l; LOC($$, @$); }
  | Constraints Constraint { if ($2) LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

Constraint
  : NonEmptyConstraint { $$ = $1; }
  | ';' { $$ = nullptr; }
  | error ';' { yyerrok; $$ = nullptr; }
  | error '}' { yyerrok; $$ = nullptr; }
  ;

NonEmptyConstraint
  : Expression ';' { $$ = new QorKalConstraintNode(ENV, $1); LOC($$, @$); }
  | Id ':' NonEmptyConstraint {
      $$ = nullptr;
      if ($3) {
        QorKalExpressionNode* e = B.replaceConstraintByExpression(CT($3));
        auto* c = new QorKalConstraintNode(ENV, e, $1);
        if (e) e->setLabel(ID($1)->getId(), nullptr);
        $$ = c; LOC($$, @$);
      } else delete $1;
    }
  | ArraySlotExpression ':' NonEmptyConstraint {
      $$ = nullptr;
      if ($3) {
        QorKalExpressionNode* e = B.replaceConstraintByExpression(CT($3));
        auto* c = new QorKalConstraintNode(ENV, e, nullptr);
        if (e) e->setLabel(nullptr, EXPR($1));
        else delete $1;
        $$ = c; LOC($$, @$);
      } else delete $1;
    }
  | LocationExpression "=" NonEmptyConstraint {
      $$ = nullptr;
      if ($3) {
        QorKalExpressionNode* e = B.replaceConstraintByExpression(CT($3));
        $$ = new QorKalConstraintNode(ENV, e, $1); LOC($$, @$);
      } else delete $1;
    }
  | "if" '(' Expression ')' NonEmptyConstraint "else" NonEmptyConstraint {
      auto* c = B.newIfThenElse(EXPR($3), CT($5), CT($7));
      LOC(c, @$); LOC(c->getNodeInternal(0), @$);
      $$ = c;
    }
  | "if" '(' Expression ')' NonEmptyConstraint %prec PREC_LOWEST {
      auto* c = B.newIfThenElse(EXPR($3), CT($5), nullptr);
      LOC(c, @$); LOC(c->getNodeInternal(0), @$);
      $$ = c;
    }
  | "forall" '(' Qualifiers ')' NonEmptyConstraint {
      $$ = nullptr;
      if ($5) {
        QorKalExpressionNode* a = B.newAggregate(QorKalOpCode::FORALL, COMP($3), B.replaceConstraintByExpression(CT($5)));
        auto* c = new QorKalConstraintNode(ENV, a);
        LOC(c, @$); LOC(a, @$);
        $$ = c;
      } else delete $3;
    }
  | "forall" '(' Qualifiers ')' ArraySlotExpression "=" NonEmptyConstraint {
      $$ = nullptr;
      if ($7) {
        QorKalExpressionNode* a = B.wrap(new QorKalForallAssignExpression(ENV), $3,
                                         B.replaceConstraintByExpression(CT($7)), $5);
        auto* c = new QorKalConstraintNode(ENV, a);
        LOC(c, @$); LOC(a, @$);
        $$ = c;
      } else { delete $3; delete $5; }
    }
  | BooleanBlock { $$ = $1; }
  ;

Objective
  : "minimize" Expression { $$ = new QorKalObjectiveNode(ENV, EXPR($2), true); LOC($$, @$); }
  | "maximize" Expression { $$ = new QorKalObjectiveNode(ENV, EXPR($2), false); LOC($$, @$); }
  ;

PathExpression
  : LocationExpression { $$ = $1; }
  | ArraySlotExpression { $$ = $1; }
  | FunctionCall { $$ = $1; }
  ;

Expression
  : ParenthesisExpression { $$ = $1; }
  | PathExpression { $$ = $1; }
  | LiteralExpression { $$ = $1; }
  | BinaryExpression { $$ = $1; }
  | UnaryExpression { $$ = $1; }
  | RangeExpression { $$ = $1; }
  | AggregateExpression { $$ = $1; }
  | CollectionExpression { $$ = $1; }
  | TupleExpression { $$ = $1; }
  | FunctionExpression { $$ = $1; }
  | PiecewiseExpression { $$ = $1; }
  | StepwiseExpression { $$ = $1; }
  | Expression '?' Expression ':' Expression {
      $$ = B.wrap(new QorKalConditionalExpression(ENV), $1, $3, $5); LOC($$, @$);
    }
  ;

FunctionExpression
  : PiecewiseFunctionExpression { $$ = $1; }
  | StepwiseFunctionExpression { $$ = $1; }
  ;

LiteralExpression
  : "(integer-literal)" { $$ = B.newLiteral(QorKalTypeCode::INT, $1); LOC($$, @$); }
  | "(float-literal)" { $$ = B.newLiteral(QorKalTypeCode::FLOAT, $1); LOC($$, @$); }
  | "(boolean-literal)" { $$ = B.newLiteral(QorKalTypeCode::BOOLEAN, $1); LOC($$, @$); }
  | "(string-literal)" { $$ = B.newLiteral(QorKalTypeCode::STRING, $1); LOC($$, @$); }
  | "infinity" { $$ = B.newLiteral(QorKalTypeCode::FLOAT, "infinity"); LOC($$, @$); }
  | "maxint" { $$ = B.newLiteral(QorKalTypeCode::INT, "maxint"); LOC($$, @$); }
  ;

ParenthesisExpression
  : '(' Expression ')' { $$ = B.wrap(new QorKalParenthesisExpression(ENV), $2); LOC($$, @$); }
  ;

BinaryExpression
  : Expression "==" Expression { $$ = binary(parser, QorKalOpCode::EQ, $1, $3); LOC($$, @$); }
  | Expression "!=" Expression { $$ = binary(parser, QorKalOpCode::NE, $1, $3); LOC($$, @$); }
  | Expression "<=" Expression { $$ = binary(parser, QorKalOpCode::LE, $1, $3); LOC($$, @$); }
  | Expression "<" Expression { $$ = binary(parser, QorKalOpCode::LT, $1, $3); LOC($$, @$); }
  | Expression ">=" Expression { $$ = binary(parser, QorKalOpCode::GE, $1, $3); LOC($$, @$); }
  | Expression ">" Expression { $$ = binary(parser, QorKalOpCode::GT, $1, $3); LOC($$, @$); }
  | Expression "+" Expression { $$ = binary(parser, QorKalOpCode::PLUS, $1, $3); LOC($$, @$); }
  | Expression "-" Expression { $$ = binary(parser, QorKalOpCode::MINUS, $1, $3); LOC($$, @$); }
  | Expression "*" Expression { $$ = binary(parser, QorKalOpCode::MULT, $1, $3); LOC($$, @$); }
  | Expression "/" Expression { $$ = binary(parser, QorKalOpCode::DIV, $1, $3); LOC($$, @$); }
  | Expression "div" Expression { $$ = binary(parser, QorKalOpCode::DIVINT, $1, $3); LOC($$, @$); }
  | Expression "%" Expression { $$ = binary(parser, QorKalOpCode::MOD, $1, $3); LOC($$, @$); }
  | Expression "mod" Expression { $$ = binary(parser, QorKalOpCode::MOD2, $1, $3); LOC($$, @$); }
  | Expression "in" Expression { $$ = binary(parser, QorKalOpCode::IN_OPER, $1, $3); LOC($$, @$); }
  | Expression "not in" Expression { $$ = binary(parser, QorKalOpCode::NOTIN, $1, $3); LOC($$, @$); }
  | Expression "inter" Expression { $$ = binary(parser, QorKalOpCode::INTER, $1, $3); LOC($$, @$); }
  | Expression "union" Expression { $$ = binary(parser, QorKalOpCode::UNION, $1, $3); LOC($$, @$); }
  | Expression "diff" Expression { $$ = binary(parser, QorKalOpCode::DIFF, $1, $3); LOC($$, @$); }
  | Expression "symdiff" Expression { $$ = binary(parser, QorKalOpCode::SYMDIFF, $1, $3); LOC($$, @$); }
  | Expression "^" Expression { $$ = binary(parser, QorKalOpCode::POW, $1, $3); LOC($$, @$); }
  | Expression "&&" Expression { $$ = binary(parser, QorKalOpCode::AND, $1, $3); LOC($$, @$); }
  | Expression "||" Expression { $$ = binary(parser, QorKalOpCode::OR, $1, $3); LOC($$, @$); }
  | Expression "=>" Expression { $$ = binary(parser, QorKalOpCode::IMPLY, $1, $3); LOC($$, @$); }
  ;

UnaryExpression
  : "-" Expression %prec PREC_UNARY_OP { $$ = B.newUnary(QorKalOpCode::NEG, EXPR($2)); LOC($$, @$); }
  | "!" Expression %prec PREC_UNARY_OP { $$ = B.newUnary(QorKalOpCode::NOT, EXPR($2)); LOC($$, @$); }
  ;

LocationExpression
  : Id { $$ = B.wrap(new QorKalLocationExpression(ENV), $1); LOC($$, @$); }
  | PathExpression '.' Id { $$ = B.wrap(new QorKalTupleLocationExpression(ENV), $3, $1); LOC($$, @$); }
  | '(' AllExpression ')' { $$ = $2; }
  ;

ArraySlotExpression
  : PathExpression '[' Expression ']' { $$ = B.wrap(new QorKalArraySlotExpression(ENV, false), $1, $3); LOC($$, @$); }
  | PathExpression '[' ManyExpressions ']' { $$ = B.newArraySlotCompat(EXPR($1), COMP($3)); LOC($$, @$); }
  ;

Locations
  : LocationExpression ',' LocationExpression { $$ = listOf(parser, $1, $3); LOC($$, @$); }
  | Locations ',' LocationExpression { LIST($1)->addNode($3); $$ = $1; LOC($$, @$); }
  ;

Expressions
  : Expression %prec PREC_TUPLE { $$ = listOf(parser, $1); LOC($$, @$); }
  | Expressions ',' Expression %prec PREC_TUPLE { LIST($1)->addNode($3); $$ = $1; LOC($$, @$); }
  ;

ManyExpressions
  : Expression ',' Expression { $$ = listOf(parser, $1, $3); LOC($$, @$); }
  | ManyExpressions ',' Expression { LIST($1)->addNode($3); $$ = $1; LOC($$, @$); }
  ;

Expressions_opt
  : %empty { $$ = nullptr; }
  | Expressions { $$ = $1; }
  ;

RangeExpression
  : Expression ".." Expression { $$ = B.wrap(new QorKalRangeExpression(ENV), $1, $3); LOC($$, @$); }
  ;

BooleanBlock
  : '{' BlockExpressions '}' {
      bool any = false;
      auto* l = LIST($2);
      for (long i = 0; i < l->getSize(); ++i) any = any || l->getNodeInternal(i);
      QorKalExpressionNode* e;
      if (any) e = B.wrap(new QorKalNaryExpression(ENV, QorKalOpCode::AND), l);
      else { delete l; e = B.wrap(new QorKalNaryExpression(ENV, QorKalOpCode::AND)); }
      LOC(e, @$);
      $$ = new QorKalConstraintNode(ENV, e);
      LOC($$, @$);
    }
  ;

BlockExpressions
  : BlockExpression { $$ = listOf(parser, $1); LOC($$, @$); }
  | BlockExpressions BlockExpression { if ($2) LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

BlockExpression
  : Constraint { $$ = nullptr; if ($1) { $$ = B.replaceConstraintByExpression(CT($1)); LOC($$, @$); } }
  ;

TupleExpression
  : "<" Expressions ">" { $$ = B.wrap(new QorKalTupleExpression(ENV), $2); LOC($$, @$); }
  | "<" error ">" { yyerrok; $$ = nullptr; }
  ;

FunctionCall
  : Id '(' Expressions_opt ')' {
      $$ = $3 ? B.wrap(new QorKalFunctionCallExpression(ENV), $1, $3)
              : B.wrap(new QorKalFunctionCallExpression(ENV), $1);
      LOC($$, @$);
    }
  | CallableExpression '(' Expressions_opt ')' {
      $$ = $3 ? B.wrap(new QorKalFunctionCallExpression(ENV), nullptr, $3, $1)
              : B.wrap(new QorKalFunctionCallExpression(ENV), nullptr, $1);
      LOC($$, @$);
    }
  ;

CallableExpression
  : ArraySlotExpression { $$ = $1; }
  | ParenthesisExpression { $$ = $1; }
  ;

AggregateExpression
  : "sum" '(' Qualifiers ')' Expression %prec PREC_AGG_SUM { $$ = B.newAggregate(QorKalOpCode::SUM, COMP($3), EXPR($5)); LOC($$, @$); }
  | "min" '(' Qualifiers ')' Expression %prec PREC_AGG_MIN { $$ = B.newAggregate(QorKalOpCode::MINOP, COMP($3), EXPR($5)); LOC($$, @$); }
  | "max" '(' Qualifiers ')' Expression %prec PREC_AGG_MAX { $$ = B.newAggregate(QorKalOpCode::MAXOP, COMP($3), EXPR($5)); LOC($$, @$); }
  | "prod" '(' Qualifiers ')' Expression %prec PREC_AGG_PROD { $$ = B.newAggregate(QorKalOpCode::PROD, COMP($3), EXPR($5)); LOC($$, @$); }
  | "or" '(' Qualifiers ')' Expression %prec PREC_AGG_OR { $$ = B.newAggregate(QorKalOpCode::OROP, COMP($3), EXPR($5)); LOC($$, @$); }
  | "and" '(' Qualifiers ')' Expression %prec PREC_AGG_AND { $$ = B.newAggregate(QorKalOpCode::ANDOP, COMP($3), EXPR($5)); LOC($$, @$); }
  | "union" '(' Qualifiers ')' Expression %prec PREC_AGG_UNION { $$ = B.newAggregate(QorKalOpCode::UNION, COMP($3), EXPR($5)); LOC($$, @$); }
  | "inter" '(' Qualifiers ')' Expression %prec PREC_AGG_INTER { $$ = B.newAggregate(QorKalOpCode::INTER, COMP($3), EXPR($5)); LOC($$, @$); }
  | AllExpression { $$ = $1; }
  ;

AllExpression
  : "all" AllRange_opt '(' Qualifiers ')' Expression %prec PREC_AGG_ALL {
      $$ = B.wrap(new QorKalAllExpression(ENV), $4, $2, $6); LOC($$, @$);
    }
  ;

AllRange_opt
  : %empty { $$ = nullptr; }
  | AllRange { $$ = $1; }
  ;

AllRange
  : '[' RangeExpression ']' { $$ = $2; }
  | '[' LocationExpression ']' { $$ = $2; }
  | '[' Expression ".." "*" ']' { $$ = B.wrap(new QorKalRangeExpression(ENV), $2); LOC($$, @$); }
  ;

Qualifiers
  : Qualifier { $$ = listOf(parser, $1); LOC($$, @$); }
  | Qualifiers ',' Qualifier { LIST($1)->addNode($3); $$ = $1; LOC($$, @$); }
  ;

Qualifier
  : SimpleQualifier { $$ = $1; }
  | "ordered" Locations "in" Expression Filter_opt {
      $$ = new QorKalSequenceQualifierNode(ENV, $2, $4, $5, true); LOC($$, @$);
    }
  | Locations "in" Expression Filter_opt {
      $$ = new QorKalSequenceQualifierNode(ENV, $1, $3, $4, false); LOC($$, @$);
    }
  ;

SimpleQualifier
  : Pattern "in" Expression Filter_opt { $$ = new QorKalQualifierNode(ENV, $1, $3, $4, true); LOC($$, @$); }
  ;

SimpleQualifiers
  : SimpleQualifier ',' SimpleQualifier { $$ = listOf(parser, $1, $3); LOC($$, @$); }
  | SimpleQualifiers ',' SimpleQualifier { LIST($1)->addNode($3); $$ = $1; LOC($$, @$); }
  ;

Pattern
  : Expression %prec PREC_IN { $$ = new QorKalPatternNode(ENV, EXPR($1)); LOC($$, @$); }
  ;

Filter_opt
  : %empty { $$ = nullptr; }
  | Filter { $$ = $1; }
  ;

Filter
  : ':' Expression { $$ = $2; }
  ;

CollectionExpression
  : Comprehension { $$ = $1; }
  | Extension { $$ = $1; }
  ;

Comprehension
  : '{' Expression '|' Qualifiers '}' { $$ = B.wrap(new QorKalSetComprehensionExpression(ENV), $4, $2); LOC($$, @$); }
  | '[' Expression ':' Expression ArrayComprehensionQualifiers_opt ']' {
      $$ = B.wrap(new QorKalArrayComprehensionExpression(ENV), $2, $5, $4); LOC($$, @$);
    }
  ;

ArrayComprehensionQualifiers_opt
  : %empty { $$ = nullptr; }
  | '|' Qualifiers { $$ = $2; }
  ;

Extension
  : '{' Expressions_opt '}' { $$ = B.wrap(new QorKalSetExtensionExpression(ENV), $2); LOC($$, @$); }
  | '[' Expressions_opt ']' { $$ = B.wrap(new QorKalArrayExtensionExpression(ENV), $2); LOC($$, @$); }
  ;

PiecewiseFunctionExpression
  : "piecewise" '{' Pieces Expression '}' Offset_opt {
      $$ = B.newPiecewise(COMP($3), EXPR($4), nullptr, $6); LOC($$, @$);
    }
  | "piecewise" '(' Qualifiers ')' '{' Piece Expression '}' Offset_opt {
      $$ = B.newPiecewiseAggregate(COMP($3), $6, EXPR($7), nullptr, $9); LOC($$, @$);
    }
  ;

PiecewiseExpression
  : "piecewise" '{' Pieces Expression '}' Offset_opt Expression %prec PREC_PIECEWISE {
      $$ = B.newPiecewise(COMP($3), EXPR($4), EXPR($7), $6); LOC($$, @$);
    }
  | "piecewise" '(' Qualifiers ')' '{' Piece Expression '}' Offset_opt Expression %prec PREC_PIECEWISE {
      $$ = B.newPiecewiseAggregate(COMP($3), $6, EXPR($7), EXPR($10), $9); LOC($$, @$);
    }
  ;

Offset_opt
  : %empty { $$ = nullptr; }
  | '(' Expression ',' Expression ')' { $$ = new QorKalOffsetNode(ENV, $2, $4); LOC($$, @$); }
  ;

Pieces
  : Piece { $$ = listOf(parser, $1); LOC($$, @$); }
  | Pieces Piece { LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

Piece
  : Expression "->" Expression ';' { $$ = new QorKalPieceNode(ENV, $1, $3); LOC($$, @$); }
  | Expression ';' { $$ = new QorKalPieceNode(ENV, nullptr, $1); LOC($$, @$); }
  ;

StepwiseFunctionExpression
  : "stepwise" '{' Steps Expression '}' { $$ = B.newStepwise(COMP($3), EXPR($4), nullptr); LOC($$, @$); }
  | "stepwise" '(' Qualifiers ')' '{' Step Expression '}' {
      $$ = B.newStepwiseAggregate(COMP($3), $6, EXPR($7), nullptr); LOC($$, @$);
    }
  ;

StepwiseExpression
  : "stepwise" '{' Steps Expression '}' Expression %prec PREC_PIECEWISE {
      $$ = B.newStepwise(COMP($3), EXPR($4), EXPR($6)); LOC($$, @$);
    }
  | "stepwise" '(' Qualifiers ')' '{' Step Expression '}' Expression %prec PREC_PIECEWISE {
      $$ = B.newStepwiseAggregate(COMP($3), $6, EXPR($7), EXPR($9)); LOC($$, @$);
    }
  ;

Steps
  : Step { $$ = listOf(parser, $1); LOC($$, @$); }
  | Steps Step { LIST($1)->addNode($2); $$ = $1; LOC($$, @$); }
  ;

Step
  : Expression "->" Expression ';' { $$ = new QorKalStepNode(ENV, $3, $1); LOC($$, @$); }
  ;

%%

namespace {
// A terminal's name as messages print it.
const char* symbolName(int symbol) {
  if (symbol == YYSYMBOL_YYEOF) return "$end";
  if (symbol == YYSYMBOL_YYUNDEF) return "$undefined";
  return yysymbol_name(yysymbol_kind_t(symbol));
}

// The grammar's own spelling: string aliases within double quotes.
const char* grammarName(int symbol) {
  static std::string names[YYNTOKENS];
  static bool ready = false;
  if (!ready) {
    for (int k = 0; k < YYNTOKENS; ++k) {
      std::string n = symbolName(k);
      bool alias = k >= YYSYMBOL_IDENTIFIER && k <= YYSYMBOL_MARKER;
      names[k] = alias ? "\"" + n + "\"" : n;
    }
    ready = true;
  }
  return names[symbol].c_str();
}
}  // namespace

const char* QorKalParser::GetTokenName(int code) {
  if (code < 0 || code > 368) return "$undefined";
  return grammarName(YYTRANSLATE(code));
}

// "syntax error, unexpected X, expecting A or B": at most four expected
// tokens, else only the unexpected one.
static int yyreport_syntax_error(const yypcontext_t* context, QorKalParser& parser) {
  yysymbol_kind_t token = yypcontext_token(context);
  if (token == YYSYMBOL_YYEMPTY) {
    parser.error("syntax error");
    return 0;
  }
  std::string message = std::string("syntax error, unexpected ") + symbolName(token);
  yysymbol_kind_t expected[4];
  int n = yypcontext_expected_tokens(context, expected, 4);
  for (int i = 0; i < n; ++i) message += std::string(i == 0 ? ", expecting " : " or ") + symbolName(expected[i]);
  parser.error(message.c_str());
  return 0;
}
