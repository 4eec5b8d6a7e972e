/* The grammar of method code read as tokens: one LALR(1) table over the terminals that
   VQ7ParserConfig hands out, with an action per rule that builds the parse tree bottom
   up. Nodes of the input that a rule does not keep (ends of line, parentheses of calls,
   separators, closing keywords) are freed by that rule; on a syntax error or an
   exhausted stack the destructor frees whatever the stacks still hold. */

%code requires {
namespace q7 {
class VQ7ParseTreeNode;
class VQ7ParserConfig;
}
}

%code {
#include <cstdio>

#include "language/code/parsetree/VQ7ParseTreeNode.h"
#include "language/code/parsetree/VQ7ParserConfig.h"

using q7::VQ7ParseTreeNode;
using q7::yylex;
using q7::Binary;
using q7::Unary;
using q7::ListConcat;
using q7::Control;

namespace {

void yyerror(q7::VQ7ParserConfig*, const char* message) { std::fprintf(stderr, "Parse error: %s\n", message); }

// Frees a node that the rule does not keep.
void Drop(VQ7ParseTreeNode* node) { delete node; }

VQ7ParseTreeNode* NewNode(uint8_t kind) { return new VQ7ParseTreeNode(kind); }

// The result of the parse goes to the configuration; the stack keeps nothing of it, so
// that the cleanup after acceptance frees nothing.
VQ7ParseTreeNode* Accept(q7::VQ7ParserConfig* config, VQ7ParseTreeNode* tree) {
  config->fRoot = tree;
  return nullptr;
}

}  // namespace

/* The stacks are not grown: nesting past them fails with "memory exhausted". */
#define YYINITDEPTH 200
#define YYMAXDEPTH 200
}

%define api.pure full
%define api.value.type {q7::VQ7ParseTreeNode*}
%define api.token.prefix {Q7T_}
%define parse.trace
%define parse.error simple
%param {q7::VQ7ParserConfig* config}

%destructor { delete $$; } <>

%token CONSTANTE 258 XCRITERE 259 LOCALVAR 260 GLOBGLOBVAR 261 PARAMETRE 262 VARIAB 263
%token TOKENMEMBER 264 TOKENVARIABLE 265 XPROC 266 EXTERNQ7 267 FONCTION 268
%token POUR 269 FINPOUR 270 FOREACH 271 ENDFOREACH 272 REPETER 273 JUSQUA 274
%token TANTQUE 275 FINTANT 276 SI 277 SINON 278 FINSI 279 CASEOF 280 DEUXPOINT 281
%token ENDCASE 282 VIRGULE 283 ASSIGNE 284 POINTEUR 285 PARENG 286 PAREND 287
%token LEFTBRACKET 288 RIGHTBRACKET 289 LEFT_SUBSCRIPT 290 RIGHT_SUBSCRIPT 291
%token LEFTSTRING 292 RIGHTSTRING 293 ERRCHAR 294 XCONSTANT 295 BEGINSQL 296 ENDSQL 297
%token CODESQL 298 PLUS 299 MOINS 300 DIVISE 301 MULTIPLIE 302 PUISSANCE 303 DIVENT 304
%token XMODULO 305 HOMOTHORIZ 306 HOMOTVERTI 307 SHIFTRIGHTBOOL 308 SHIFTLEFTBOOL 309
%token BITSETBOOL 310 BITCLEARBOOL 311 BITTESTBOOL 312 INFBOOL 313 SUPBOOL 314
%token EGALBOOL 315 DIFBOOL 316 ETBOOL 317 OUBOOL 318 INFEGAL 319 SUPEGAL 320
%token XORBOOL 321 NOTBOOL 322 FOURCHBOOL 323 _TRUE 324 _FALSE 325 DOT 326 NONE 327
%token EOL 328 START_STATMENT 329 START_METHOD 330 START_LOOP_HEADER 331
%token START_LOOP_TRAILER 332 START_BRANCH_HEADER 333 START_BRANCH_TRAILER 334
%token START_LINE 335 UNARY 336

/* Comparisons rank below every other binary operator, which all share one level. */
%left INFBOOL SUPBOOL EGALBOOL DIFBOOL INFEGAL SUPEGAL
%left PLUS MOINS DIVISE MULTIPLIE PUISSANCE DIVENT XMODULO HOMOTHORIZ HOMOTVERTI
      SHIFTRIGHTBOOL SHIFTLEFTBOOL BITSETBOOL BITCLEARBOOL BITTESTBOOL ETBOOL OUBOOL XORBOOL
%precedence UNARY

%start start

%%

start
  : START_METHOD method                 { Drop($1); $$ = Accept(config, $2); }
  | START_STATMENT statment_line        { Drop($1); $$ = Accept(config, $2); }
  | START_LOOP_HEADER loop_header       { Drop($1); $$ = Accept(config, $2); }
  | START_LOOP_TRAILER loop_trailer     { Drop($1); $$ = Accept(config, $2); }
  | START_BRANCH_HEADER branch_header   { Drop($1); $$ = Accept(config, $2); }
  | START_BRANCH_TRAILER branch_trailer { Drop($1); $$ = Accept(config, $2); }
  | START_LINE line                     { Drop($1); $$ = Accept(config, $2); }
  ;

loop_header
  : tantque_header { $$ = $1; }
  | repeter_header { $$ = $1; }
  | pour_header    { $$ = $1; }
  ;

branch_header
  : si_header      { $$ = $1; }
  | sinon_header   { $$ = $1; }
  | case_of_header { $$ = $1; }
  | case_header    { $$ = $1; }
  ;

loop_trailer
  : tantque_trailer { $$ = $1; }
  | repeter_trailer { $$ = $1; }
  | pour_trailer    { $$ = $1; }
  ;

branch_trailer
  : si_trailer      { $$ = $1; }
  | case_of_trailer { $$ = $1; }
  ;

line
  : branch_trailer  { $$ = $1; }
  | loop_trailer    { $$ = $1; }
  | branch_header   { $$ = $1; }
  | loop_header     { $$ = $1; }
  | statment_line   { $$ = $1; }
  | sql_header      { $$ = $1; }
  | sql_trailer     { $$ = $1; }
  | sql_line        { $$ = $1; }
  | foreach_header  { $$ = $1; }
  | foreach_trailer { $$ = $1; }
  ;

method
  : block_list { $$ = $1; }
  | EOL        { Drop($1); $$ = NewNode(q7::unused); }
  ;

block_list
  : block_list block { $$ = ListConcat($1, $2); }
  | %empty           { $$ = NewNode(q7::unused); }
  ;

block
  : statment_line                      { $$ = $1; }
  | loop                               { $$ = $1; }
  | branch                             { $$ = $1; }
  | sql_header sql_stmts sql_trailer   { $$ = Unary($1, $2); Drop($3); }
  ;

sql_header  : BEGINSQL EOL { $$ = $1; Drop($2); } ;
sql_trailer : ENDSQL EOL   { $$ = $1; Drop($2); } ;
sql_line    : CODESQL EOL  { $$ = $1; Drop($2); } ;

sql_stmts
  : sql_stmts sql_line { $$ = ListConcat($1, $2); }
  | %empty             { $$ = NewNode(q7::unused); }
  ;

loop
  : tantque_header block_list tantque_trailer { $$ = Control($1, 1, $2); Drop($3); }
  | repeter_header block_list repeter_trailer { $$ = q7::ManageRepeterConditionOwnership(Control($1, 1, $2), $3); }
  | pour_header block_list pour_trailer       { $$ = Control($1, 1, $2); Drop($3); }
  | foreach_header block_list foreach_trailer { $$ = Control($1, 1, $2); Drop($3); }
  ;

tantque_header : TANTQUE expression EOL { $$ = Unary($1, $2); Drop($3); } ;
repeter_header : REPETER EOL            { $$ = $1; Drop($2); } ;

pour_header
  : POUR PARENG left_val VIRGULE expression VIRGULE expression PAREND EOL
      { $$ = Control($1, 3, $3, $5, $7); Drop($2); Drop($4); Drop($6); Drop($8); Drop($9); }
  | POUR PARENG left_val VIRGULE expression VIRGULE expression VIRGULE expression PAREND EOL
      { $$ = Control($1, 4, $3, $5, $7, $9); Drop($2); Drop($4); Drop($6); Drop($8); Drop($10); Drop($11); }
  ;

foreach_header
  : FOREACH PARENG left_val VIRGULE expression PAREND EOL
      { $$ = Control($1, 2, $3, $5); Drop($2); Drop($4); Drop($6); Drop($7); }
  | FOREACH PARENG left_val VIRGULE expression VIRGULE expression PAREND EOL
      { $$ = Control($1, 3, $3, $5, $7); Drop($2); Drop($4); Drop($6); Drop($8); Drop($9); }
  | FOREACH PARENG left_val VIRGULE expression VIRGULE expression VIRGULE expression PAREND EOL
      { $$ = Control($1, 4, $3, $5, $7, $9); Drop($2); Drop($4); Drop($6); Drop($8); Drop($10); Drop($11); }
  ;

tantque_trailer : FINTANT EOL           { $$ = $1; Drop($2); } ;
repeter_trailer : JUSQUA expression EOL { $$ = Unary(NewNode(q7::jusqua), $2); Drop($1); Drop($3); } ;
pour_trailer    : FINPOUR EOL           { $$ = $1; Drop($2); } ;
foreach_trailer : ENDFOREACH EOL        { $$ = $1; Drop($2); } ;

branch
  : si_header block_list si_trailer                           { $$ = Unary($1, $2); Drop($3); }
  | si_header block_list sinon_header block_list si_trailer   { $$ = Control($1, 2, $2, $4); Drop($3); Drop($5); }
  | case_of                                                   { $$ = $1; }
  ;

si_header    : SI expression EOL { $$ = Unary($1, $2); Drop($3); } ;
si_trailer   : FINSI EOL         { $$ = $1; Drop($2); } ;
sinon_header : SINON EOL         { $$ = $1; Drop($2); } ;

case_of
  : case_of_header case_of_block_lst case_of_trailer
      { $$ = Unary($1, $2); Drop($3); }
  | case_of_header case_of_block_lst sinon_header block_list case_of_trailer
      { $$ = Control($1, 2, $2, $4); Drop($3); Drop($5); }
  | case_of_header case_of_trailer
      { $$ = $1; Drop($2); }
  ;

case_of_header  : CASEOF EOL  { $$ = $1; Drop($2); } ;
case_of_trailer : ENDCASE EOL { $$ = $1; Drop($2); } ;
case_of_block   : case_header block_list { $$ = Unary($1, $2); } ;
case_header     : DEUXPOINT expression EOL { $$ = Unary($1, $2); Drop($3); } ;

case_of_block_lst
  : case_of_block_lst case_of_block { $$ = ListConcat($1, $2); }
  | case_of_block                   { $$ = $1; }
  ;

statment_line
  : assignment _EOL { $$ = $1; $$->SetStatementEnd(true); Drop($2); }
  | expression _EOL { $$ = $1; $$->SetStatementEnd(true); Drop($2); }
  ;

_EOL
  : EOL         { $$ = $1; }
  | VIRGULE EOL { $$ = $1; Drop($2); }
  ;

assignment : left_val ASSIGNE expression { $$ = Binary($2, $1, $3); } ;

left_val
  : var                                                { $$ = $1; }
  | left_val ctx_open expression ctx_close             { $$ = Binary($2, $1, $3); Drop($4); }
  | left_val POINTEUR                                  { $$ = Binary($2, $1, NewNode(q7::unused)); }
  | PARENG left_val PAREND                             { $$ = Unary(NewNode(q7::pareng), $2); Drop($1); Drop($3); }
  | obj_expression                                     { $$ = $1; }
  | right_val_might_be_ref POINTEUR                    { $$ = Binary($2, $1, NewNode(q7::unused)); }
  | right_val_might_be_ref ctx_open expression ctx_close { $$ = Binary($2, $1, $3); Drop($4); }
  ;

obj_expression
  : left_val DOT TOKENMEMBER              { $$ = Binary(NewNode(q7::tokenMember), $1, $3); Drop($2); }
  | right_val_might_be_ref DOT TOKENMEMBER { $$ = Binary(NewNode(q7::tokenMember), $1, $3); Drop($2); }
  | left_val LEFT_SUBSCRIPT expression RIGHT_SUBSCRIPT
      { $$ = Binary(NewNode(q7::tokenLeftSubscript), $1, $3); Drop($2); Drop($4); }
  | right_val_might_be_ref LEFT_SUBSCRIPT expression RIGHT_SUBSCRIPT
      { $$ = Binary(NewNode(q7::tokenLeftSubscript), $1, $3); Drop($2); Drop($4); }
  | obj_expression PARENG expr_arg_list PAREND
      { $$ = Binary(NewNode(q7::kNodeObjectCall), $1, $3); Drop($2); Drop($4); }
  | obj_expression PARENG PAREND
      { $$ = Unary(NewNode(q7::kNodeObjectCall), $1); Drop($2); Drop($3); }
  ;

right_val_might_be_ref
  : call                                  { $$ = $1; }
  | POINTEUR _var_                        { $$ = Binary($1, NewNode(q7::unused), $2); }
  | PARENG right_val_might_be_ref PAREND  { $$ = $2; Drop($1); Drop($3); }
  ;

right_val_cst
  : CONSTANTE                    { $$ = $1; }
  | XCONSTANT                    { $$ = $1; }
  | _TRUE                        { $$ = $1; }
  | _FALSE                       { $$ = $1; }
  | PARENG right_val_cst PAREND  { $$ = $2; Drop($1); Drop($3); }
  ;

right_val
  : right_val_cst          { $$ = $1; }
  | right_val_might_be_ref { $$ = $1; }
  ;

operator_expression
  : expression PLUS expression           { $$ = Binary($2, $1, $3); }
  | expression MOINS expression          { $$ = Binary($2, $1, $3); }
  | expression DIVISE expression         { $$ = Binary($2, $1, $3); }
  | expression MULTIPLIE expression      { $$ = Binary($2, $1, $3); }
  | expression PUISSANCE expression      { $$ = Binary($2, $1, $3); }
  | expression DIVENT expression         { $$ = Binary($2, $1, $3); }
  | expression XMODULO expression        { $$ = Binary($2, $1, $3); }
  | expression HOMOTHORIZ expression     { $$ = Binary($2, $1, $3); }
  | expression HOMOTVERTI expression     { $$ = Binary($2, $1, $3); }
  | expression SHIFTRIGHTBOOL expression { $$ = Binary($2, $1, $3); }
  | expression SHIFTLEFTBOOL expression  { $$ = Binary($2, $1, $3); }
  | expression BITSETBOOL expression     { $$ = Binary($2, $1, $3); }
  | expression BITCLEARBOOL expression   { $$ = Binary($2, $1, $3); }
  | expression BITTESTBOOL expression    { $$ = Binary($2, $1, $3); }
  | MOINS expression %prec UNARY         { $$ = Unary($1, $2); }
  | PLUS expression %prec UNARY          { $$ = Unary($1, $2); }
  | expression INFBOOL expression        { $$ = Binary($2, $1, $3); }
  | expression SUPBOOL expression        { $$ = Binary($2, $1, $3); }
  | expression EGALBOOL expression       { $$ = Binary($2, $1, $3); }
  | expression DIFBOOL expression        { $$ = Binary($2, $1, $3); }
  | expression INFEGAL expression        { $$ = Binary($2, $1, $3); }
  | expression SUPEGAL expression        { $$ = Binary($2, $1, $3); }
  | expression ETBOOL expression         { $$ = Binary($2, $1, $3); }
  | expression OUBOOL expression         { $$ = Binary($2, $1, $3); }
  | expression XORBOOL expression        { $$ = Binary($2, $1, $3); }
  | NOTBOOL expression %prec UNARY       { $$ = q7::UnaryNot($1, $2); }
  ;

expression
  : right_val                           { $$ = $1; }
  | left_val                            { $$ = $1; }
  | operator_expression                 { $$ = $1; }
  | PARENG operator_expression PAREND   { $$ = Unary($1, $2); Drop($3); }
  ;

call
  : func PARENG expr_arg_list PAREND { $$ = Unary($1, $3); Drop($2); Drop($4); }
  | func                             { $$ = $1; }
  | command                          { $$ = $1; }
  ;

command
  : FONCTION PARENG extended_arg_list PAREND { $$ = Unary($1, $3); Drop($2); Drop($4); }
  | FONCTION                                 { $$ = $1; }
  | FONCTION PARENG PAREND                   { $$ = $1; Drop($2); Drop($3); }
  ;

extended_arg_list
  : argument                            { $$ = Unary(NewNode(q7::lastTokenConst), $1); }
  | extended_arg_list VIRGULE argument  { $$ = ListConcat($1, $3); Drop($2); }
  ;

argument
  : expression { $$ = $1; }
  | MULTIPLIE  { $$ = $1; }
  ;

expr_arg_list
  : expression                        { $$ = Unary(NewNode(q7::lastTokenConst), $1); }
  | expr_arg_list VIRGULE expression  { $$ = ListConcat($1, $3); Drop($2); }
  ;

func
  : XPROC    { $$ = $1; }
  | EXTERNQ7 { $$ = $1; }
  ;

var
  : GLOBGLOBVAR   { $$ = $1; }
  | PARAMETRE     { $$ = $1; }
  | VARIAB        { $$ = $1; }
  | XCRITERE      { $$ = $1; }
  | LOCALVAR      { $$ = $1; }
  | TOKENVARIABLE { $$ = $1; }
  ;

_var_
  : PARENG _var_ PAREND { $$ = $2; Drop($1); Drop($3); }
  | var                 { $$ = $1; }
  ;

ctx_open
  : LEFTBRACKET { $$ = $1; }
  | LEFTSTRING  { $$ = $1; }
  ;

ctx_close
  : RIGHTBRACKET { $$ = $1; }
  | RIGHTSTRING  { $$ = $1; }
  ;

%%
