// The commands that declare variables (the typing commands): a declaration may name
// parameters that the method was not given, and the code tools list the variables they
// declare.
#pragma once

namespace q7 {

// Whether command number declares variables; firstOnly (when given) tells whether only its
// first argument is a variable (the array declarations).
bool IsDeclaration(int command, bool* firstOnly = nullptr);

}  // namespace q7
