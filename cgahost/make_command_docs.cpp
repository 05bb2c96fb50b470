// Writes cgahost's man page or its bash completion (cgahost/command_docs.hpp)
// for the build to install: make_command_docs man|completion FILE.
#include <fstream>
#include <iostream>
#include <string>

#include "cgahost/command_docs.hpp"

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what != "man" && what != "completion") {
    std::cerr << "usage: make_command_docs man|completion FILE\n";
    return 2;
  }
  const cgahost::CgahostApp app = cgahost::makeApp();
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << (what == "man" ? cgahost::manPage(app) : cgahost::bashCompletion(app));
  out.close();
  if (!out) {
    std::cerr << "make_command_docs: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
