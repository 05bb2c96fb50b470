// Writes a cgahost script, or a trace that the tracing driver file wrote
// (CGATRACE.BIN), as a fuzzer input: for seeds, and for regression cases
// written by hand or captured from a host in DOS.
//
//   fuzz_encode SCRIPT|TRACE OUTPUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "cgahost/trace_file.hpp"
#include "fuzz/script_case.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_encode SCRIPT|TRACE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fuzz_encode: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    const std::span file(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::vector<std::string> notes;
    const fuzz::Case c =
        cgahost::isTrace(file) ? fuzz::TraceCase(file, notes) : fuzz::ScriptCase(text);
    for (const std::string& note : notes) std::fprintf(stderr, "fuzz_encode: %s\n", note.c_str());
    const std::vector<uint8_t> bytes = fuzz::Encode(c);
    if (fuzz::Decode(bytes) != c) throw std::runtime_error("does not fit the input format");
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "fuzz_encode: %s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
