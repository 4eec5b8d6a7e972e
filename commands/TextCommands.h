// The text commands.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_longueur(runtimeq7Link* link);
void do_chaine(runtimeq7Link* link);
void do_num(runtimeq7Link* link);

}  // namespace q7
