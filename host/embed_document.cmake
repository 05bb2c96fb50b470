# Writes OUTPUT, a C++ source holding the text of INPUT as
# host::kHostInterfaceDocument, for the slot reference.
# Usage: cmake -DINPUT=FILE -DOUTPUT=FILE -P embed_document.cmake
file(READ "${INPUT}" text)
set(delimiter "cgadoc")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the text )${delimiter}\" that ends the raw string")
endif()
file(WRITE "${OUTPUT}.new"
  "// Made from ${INPUT} by embed_document.cmake; do not edit.\n"
  "#include <string_view>\n\n"
  "namespace host {\n"
  "extern const std::string_view kHostInterfaceDocument;\n"
  "const std::string_view kHostInterfaceDocument = R\"${delimiter}(${text})${delimiter}\";\n"
  "}  // namespace host\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
