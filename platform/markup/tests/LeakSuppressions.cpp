// Xerces-C 3.2 keeps a few bytes of every external DTD it loads for validation (allocated
// in IGXMLScanner::scanDocTypeDecl, never freed, whatever the document; without full
// unwinding the stack shows its caller, XMLScanner::scanProlog). The leak is the
// library's, not ours: the leak checker of the sanitizer builds is told to ignore that
// allocation site only.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:xercesc_3_2::IGXMLScanner::scanDocTypeDecl\n"
         "leak:xercesc_3_2::XMLScanner::scanProlog\n";
}
