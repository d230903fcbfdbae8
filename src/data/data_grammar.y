/* Grammar of the data language (.dat files). */
%require "3.0"
%define api.pure full
%define api.prefix {kaldata_}
%define parse.error verbose
%define parse.trace
%locations
%param {QorKalDataParser* parser}

%code requires {
#include "src/data/data_location.h"
class QorKalDataParser;
#define KALDATA_LTYPE QorKalDataLocRecord
}

%code {
#include "src/data/data_parser.h"
static void kaldata_error(KALDATA_LTYPE* loc, QorKalDataParser* parser, char const* msg) {
  parser->syntaxError(msg, loc);
}
static int kaldata_lex(KALDATA_STYPE* value, KALDATA_LTYPE* loc, QorKalDataParser* parser) {
  return parser->lex(value, loc);
}
/* Every action runs through the parser, which records the location of a
   failing handler call before letting the exception go. */
#define ACT(call) parser->guarded([&]() { call; })
// Grown stacks come from the driver, which frees them when a parse is abandoned.
#define YYMALLOC(size) parser->stacks().alloc(size)
#define YYFREE(block) parser->stacks().free(block)
}

%union {
  long intValue;
  double numValue;
  char const* text;
}

%token YYEOF 0 "$end"
%token LBRACKET "["
%token RBRACKET "]"
%token HASH_LBRACKET "#["
%token RBRACKET_HASH "]#"
%token LT "<"
%token GT ">"
%token HASH_LT "#<"
%token GT_HASH ">#"
%token LBRACE "{"
%token RBRACE "}"
%token <text> IDENTIFIER "(identifier)"
%token <intValue> INT_LITERAL "(int-literal)"
%token <numValue> FLOAT_LITERAL "(float-literal)"
%token <text> STRING_LITERAL "(string-literal)"
%token FROM "from"
%token SHEET_CONNECTION "SheetConnection"
%token SHEET_READ "SheetRead"
%token TO "to"
%token SHEET_WRITE "SheetWrite"
%token <text> CUSTOM_CONNECTION "*Connection"
%token <text> CUSTOM_READ "*Read"
%token <text> CUSTOM_PUBLISH "*Publish"
%token MAXINT "maxint"
%token INFINITY_KW "infinity"
%token PREPARE "prepare"
%token <text> EXECUTE_BLOCK "(execute-block)"
%token INVOKE "invoke"
%token <text> IDENTIFIER_PATH "(identifier path)"
%token ';' '=' '(' ')' ':'

%type <text> Element String Id IdOrPath Read Publish CustomConnection CustomRead CustomPublish
%type <text> Invoke_opt Invoke

%start CompilationUnit

%%

CompilationUnit
  : %empty
  | Prepare
  | Prepare_opt Elements
  ;

Elements
  : Element Invoke_opt ';'          { if ($1 && $2) ACT(parser->handler().invoke($1, $2)); }
  | Elements Element Invoke_opt ';' { if ($2 && $3) ACT(parser->handler().invoke($2, $3)); }
  | error ';'                       { yyerrok; }
  ;

Element
  : Id { ACT(parser->handler().startElement($1, 0)); } '=' Item
      { ACT(parser->handler().endElement()); $$ = $1; }
  | Connection                      { $$ = nullptr; }
  | Read
  | Publish
  ;

String
  : STRING_LITERAL                  { $$ = parser->copyAsResolvedString($1); }
  | Id                              { $$ = parser->markUnresolved($1); }
  ;

Id
  : IDENTIFIER                      { $$ = parser->intern($1); }
  ;

IdOrPath
  : IDENTIFIER_PATH                 { $$ = parser->intern($1); }
  | Id
  ;

Connection
  : SHEET_CONNECTION Id '(' String ')'
      { parser->saveLoc(); ACT(parser->connectionHandler().sheetConnection($2, $4)); }
  | CustomConnection Id '(' String String ')'
      { parser->saveLoc(); ACT(parser->connectionHandler().customConnection($2, $4, $5, $1)); }
  ;

Read
  : IdOrPath FROM SHEET_READ '(' Id String ')'
      { parser->saveLoc(); ACT(parser->connectionHandler().sheetReadElement($1, $5, $6)); $$ = $1; }
  | IdOrPath FROM CustomRead '(' Id String ')'
      { parser->saveLoc(); ACT(parser->connectionHandler().customReadElement($1, $5, $6, $3)); $$ = $1; }
  ;

Publish
  : IdOrPath TO SHEET_WRITE '(' Id String ')'
      { parser->publishingLocation();
        ACT(parser->connectionHandler().sheetWriteElement($1, $5, $6)); $$ = $1; }
  | IdOrPath TO CustomPublish '(' Id String ')'
      { parser->publishingLocation();
        ACT(parser->connectionHandler().customPublishElement($1, $5, $6, $3)); $$ = $1; }
  ;

CustomConnection : CUSTOM_CONNECTION  { $$ = parser->customKind($1, 10); } ;
CustomRead       : CUSTOM_READ        { $$ = parser->customKind($1, 4); } ;
CustomPublish    : CUSTOM_PUBLISH     { $$ = parser->customKind($1, 7); } ;

Items
  : Item
  | Items Item
  ;

Items_opt
  : %empty
  | Items
  ;

Item
  : Primitive
  | Array
  | Tuple
  | Set
  ;

Primitive
  : INT_LITERAL                     { ACT(parser->handler().addIntItem($1)); }
  | FLOAT_LITERAL                   { ACT(parser->handler().addNumItem($1)); }
  | STRING_LITERAL                  { ACT(parser->handler().addStringItem($1)); }
  | IDENTIFIER                      { ACT(parser->handler().addStringItem($1)); }
  ;

Array
  : "[" { ACT(parser->handler().startArray()); } Items_opt "]"
      { ACT(parser->handler().endArray()); }
  | "#[" { ACT(parser->handler().startIndexedArray()); } IndexedItems "]#"
      { ACT(parser->handler().endIndexedArray()); }
  | error "]"                       { yyerrok; }
  | error "]#"                      { yyerrok; }
  ;

IndexedItems
  : IndexedItem
  | IndexedItems IndexedItem
  ;

IndexedItem
  : Index ':' Item
  ;

Index
  : INT_LITERAL                     { ACT(parser->handler().setItemIntIndex($1)); }
  | FLOAT_LITERAL                   { ACT(parser->handler().setItemNumIndex($1)); }
  | STRING_LITERAL                  { ACT(parser->handler().setItemStringIndex($1)); }
  | Id                              { ACT(parser->handler().setItemStringIndex($1)); }
  | IndexTuple
  ;

IndexTuple
  : "<" { ACT(parser->handler().startItemTupleIndex()); } Items ">"
      { ACT(parser->handler().endItemTupleIndex()); }
  | error ">"                       { yyerrok; }
  ;

Tuple
  : "<" { ACT(parser->handler().startTuple()); } Items ">"
      { ACT(parser->handler().endTuple()); }
  | "#<" { ACT(parser->handler().startNamedTuple()); } NamedItems ">#"
      { ACT(parser->handler().endNamedTuple()); }
  | error ">"                       { yyerrok; }
  | error ">#"                      { yyerrok; }
  ;

NamedItems
  : NamedItem
  | NamedItems NamedItem
  ;

NamedItem
  : Name ':' Item
  ;

Name
  : Id                              { ACT(parser->handler().setItemName($1)); }
  ;

Set
  : "{" { ACT(parser->handler().startSet()); } Items_opt "}"
      { ACT(parser->handler().endSet()); }
  | error "}"                       { yyerrok; }
  ;

Prepare_opt
  : %empty
  | Prepare
  ;

Prepare
  : PREPARE EXECUTE_BLOCK           { ACT(parser->handler().executePrepare($2)); }
  ;

Invoke_opt
  : %empty                          { $$ = nullptr; }
  | Invoke
  ;

Invoke
  : INVOKE Id                       { $$ = $2; }
  ;

%%

char const* const* QorKalDataParserTokenNames() { return yytname; }
int QorKalDataParserRun(QorKalDataParser* parser) { return yyparse(parser); }
void QorKalDataParserSetTrace(int on) { kaldata_debug = on; }
