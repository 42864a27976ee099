# cmake -DINPUT=<text file> -DOUTPUT=<source> -DSYMBOL=<name> -P embed_text.cmake
# Writes a C++ source that defines korvel::<SYMBOL>: the lines of the text
# file without their line ends (empty lines kept, so that line numbers in
# the parser's reports match the file), ended by a null entry.
file(READ "${INPUT}" text)
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\\" "\\\\" text "${text}")
string(REPLACE "\"" "\\\"" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" "\",\n    \"" text "${text}")
file(WRITE "${OUTPUT}.tmp"
  "// Made from ${INPUT} at build time; do not edit.\n"
  "namespace korvel {\n"
  "extern const char* const ${SYMBOL}[];\n"
  "const char* const ${SYMBOL}[] = {\n    \"${text}\",\n    nullptr};\n"
  "}  // namespace korvel\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
