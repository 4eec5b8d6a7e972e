// The syntax compiler: a command prototype to its SYNT form, the graph of argument nodes
// that the interpreter walks at every call of the command to parse, evaluate or pass its
// arguments. It also gives the command's name and theme number.
//
// SYNT form: 16-bit node count, 16-bit zero, then 12 bytes a node (from node 1): type
// code, 0, alternative link (16 bits), optional flag, repetition role, expression flag, 0,
// next link (16 bits), loop link (16 bits). Links are node numbers, 65535 for none; a
// loop link that does not apply is 0xAAAA. 16-bit fields in the machine's byte order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

namespace synt {
constexpr int kHeaderSize = 4;
constexpr int kNodeSize = 12;
constexpr uint16_t kNone = 65535;
constexpr uint16_t kNoLoop = 0xAAAA;
// Node fields (offsets in a node).
constexpr int kType = 0, kAlternative = 2, kOptional = 4, kRole = 5, kExpression = 6, kNext = 8, kLoop = 10;
// Type codes of nodes: values (1 to 13), references, operator symbols, formulas.
enum : uint8_t {
  kNoArgument = 0, kFirstValue = 1, kLastValue = 13, kVariable = 14, kField = 15, kVariableOrField = 16,
  kTableOfField = 17, kTable = 18, kParameter = 19, kFieldOrTable = 20, kVariableFieldOrParameter = 21,
  kVariableOrParameter = 22, kFirstOperator = 23, kLastOperator = 33, kFormula = 34, kModuloOperator = 35,
};
}  // namespace synt

class VMakeSYNT {
 public:
  // Fills syntax with the SYNT form of the prototype's argument part (the text between
  // the second and a third ":"); name: empty when it begins with "@"; theme: 0 when the
  // text after the first ":" does not begin with a digit.
  static void CompilePrototype(const vkit::VString& prototype, std::vector<uint8_t>& syntax, vkit::VString& name,
                               uint64_t* theme);
  // Only the name and theme, as CompilePrototype gives them.
  static void ReadNameAndTheme(const vkit::VString& prototype, vkit::VString& name, uint64_t* theme);
  // The SYNT code of a type character (second: the second character of a two-character
  // type, or 0).
  static uint8_t GetTypeCode(uint8_t c, uint8_t second);
};

}  // namespace q7
