// Placeholder translation unit so that the library exists before its first sources land.
namespace q7 {}
