// The text commands.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_longueur(runtimeq7Link* link);
void do_chaine(runtimeq7Link* link);
void do_num(runtimeq7Link* link);
void do_sous_chaine(runtimeq7Link* link);
void do_majminus(runtimeq7Link* link);
void do_position(runtimeq7Link* link);
void do_carac(runtimeq7Link* link);
void do_ascii(runtimeq7Link* link);
void do_insertstring(runtimeq7Link* link);
void do_deletestring(runtimeq7Link* link);
void do_replacestring(runtimeq7Link* link);
void do_changechar(runtimeq7Link* link);
void do_convertcase(runtimeq7Link* link);
void do_ConcatString(runtimeq7Link* link);
void do_GetTextKeywords(runtimeq7Link* link);
void do_GetPictureKeywords(runtimeq7Link* link);

}  // namespace q7
