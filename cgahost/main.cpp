// cgahost: loads the display driver into a simulated PC, runs a script of
// driver operations and writes the screen as a PNG, an animated GIF or raw
// video memory, and a print band as a one-bit PBM picture.
#include <string>
#include <vector>

#include "cgahost/app.hpp"

int main(int argc, char** argv) {
  return cgahost::runCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
