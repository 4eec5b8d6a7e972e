// The grammar compiler: a command prototype to its GRAM form, the graph with a result-type
// header that the catalogue hands to the compiler library with the command's preemptive
// flag.
//
// GRAM form: 16-bit node count, 16-bit result type (2 without a result part; "L" gives 4;
// 13 for a fixed-length string "aN<=="), 16-bit fixed string length; then 8 bytes a node
// (from node 1): 16-bit type code, alternative link (1 byte), next link (1 byte), loop
// link (16 bits, 0xAAAA when it does not apply), flags, 0. Links are node numbers, 255
// for none. Flags: 0x80 optional, 0x40 expression (must end on ";" or ")"), 0x20 the list
// cannot end after this node, 0x10 first element of a repetition, bits 0-1 the role.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

namespace gram {
constexpr int kHeaderSize = 6;
constexpr int kNodeSize = 8;
constexpr uint8_t kNone = 255;
constexpr uint16_t kNoLoop = 0xAAAA;
constexpr uint16_t kNoResult = 2;
constexpr uint16_t kFixedString = 13;
// Node fields (offsets in a node) and flags.
constexpr int kType = 0, kAlternative = 2, kNext = 3, kLoop = 4, kFlags = 6;
constexpr uint8_t kOptional = 0x80, kExpression = 0x40, kCannotEnd = 0x20, kOpensRepetition = 0x10, kRoleMask = 3;
}  // namespace gram

class VMakeGRAM {
 public:
  // Fills grammar with the GRAM form: the argument part is the text after the last ":"
  // (none when it begins with a digit, the theme of a prototype without arguments, or
  // when there is no ":").
  static void CompilePrototype(const vkit::VString& prototype, std::vector<uint8_t>& grammar);
  // The GRAM code of a type character (second as in VMakeSYNT), 0 for those without one.
  static uint16_t GetTypeCode(uint8_t c, uint8_t second);

 private:
  static void _SetUpCanBeLast(uint8_t* nodes, int count);
  // Whether the argument list can end after node (first: after it matched; otherwise
  // from it on). known: answers kept per node for the second form.
  static bool _HasAWayOut(const uint8_t* nodes, int count, int node, bool first, int depth, int8_t* known);
  static bool _Search(const uint8_t* nodes, int count, int node, bool first, int depth, int8_t* known);
};

}  // namespace q7
