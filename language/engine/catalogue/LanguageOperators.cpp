#include "language/engine/catalogue/LanguageOperators.h"

#include "language/values/keys/SuperGlobal.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

OperatorString stseparateur, stfileleft, stfileright, stdate, stguill, stsousfile, stleftpar, strightpar, starrayleft,
    starrayright, stcomment, stlocalvar, sterror, starray, stassigne, stplus, stmoins, stmultiplie, stdivise, stpower,
    stinf, stsup, stegal, stfourche, stdif, stet, stou, stinfegal, stsupegal, sthomothoriz, sthomotverti, stpointeur,
    ststringleft, ststringright, stdivent, stmodulo, sttime, sttokenext, stglobglob, stxor, stnot, stshiftright,
    stshiftleft, stbitset, stbitclear, stbittest;

const KeywordEntry kKeywords[kKeywordCount] = {
    {"If", 16},   {"Else", 17},     {"End if", 18},   {"While", 14},  {"End while", 15}, {"Case of", 19},
    {":", 20},    {"End case", 21}, {"For", 29},      {"End for", 30}, {"Repeat", 31},   {"Until", 32},
};

void LoadOperators() {
  struct Entry {
    OperatorString* fTarget;
    const char* fText;  // UTF-8
  };
  static const Entry kEntries[] = {
      {&stseparateur, ";"}, {&stfileleft, "["},    {&stfileright, "]"},   {&stdate, "!"},        {&stguill, "\""},
      {&stsousfile, "'"},   {&stleftpar, "("},     {&strightpar, ")"},    {&starrayleft, "{"},   {&starrayright, "}"},
      {&stcomment, "//"},   {&stlocalvar, "$"},    {&sterror, "\u2022"},  {&starray, "\u00A7"},  {&stassigne, ":="},
      {&stplus, "+"},       {&stmoins, "-"},       {&stmultiplie, "*"},   {&stdivise, "/"},      {&stpower, "^"},
      {&stinf, "<"},        {&stsup, ">"},         {&stegal, "="},        {&stfourche, "\u00B1"}, {&stdif, "#"},
      {&stet, "&"},         {&stou, "|"},          {&stinfegal, "<="},    {&stsupegal, ">="},    {&sthomothoriz, "*+"},
      {&sthomotverti, "*/"}, {&stpointeur, "->"},  {&ststringleft, "[["}, {&ststringright, "]]"}, {&stdivent, "\\"},
      {&stmodulo, "%"},     {&sttime, "?"},        {&sttokenext, "\u2018"}, {&stglobglob, "<>"}, {&stxor, "^|"},
      {&stnot, "~"},        {&stshiftright, ">>"}, {&stshiftleft, "<<"},  {&stbitset, "?+"},     {&stbitclear, "?-"},
      {&stbittest, "??"},
  };
  for (const Entry& e : kEntries) VStringToMacPString(vkit::VString(e.fText), *e.fTarget, sizeof(OperatorString));
  InitSuperGlobalSymbol(stglobglob);
}

}  // namespace q7
