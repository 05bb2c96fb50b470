// Writes the hostile driver files, and those that a host must run, into a
// folder, one file each, for playing them by hand: cgahost run SCRIPT
// --driver FOLDER/NAME.
//
//   fuzz_hostile FOLDER [DRIVER_FILE]
//
// With DRIVER_FILE, the damaged copies of that driver file are written too.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/hostile_files.hpp"
#include "host/emulator_backend.hpp"
#include "host/host_error.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: fuzz_hostile FOLDER [DRIVER_FILE]\n");
    return 2;
  }
  try {
    const std::vector<uint8_t> driver =
        argc == 3 ? host::readDriverFile(argv[2]) : std::vector<uint8_t>{};
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<fuzz::HostileFile> files = fuzz::HostileFiles(driver);
    for (fuzz::HostileFile& f : fuzz::HostedFiles()) files.push_back(std::move(f));
    for (const fuzz::HostileFile& f : files) {
      std::ofstream out(folder / f.name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(f.bytes.data()),
                static_cast<std::streamsize>(f.bytes.size()));
      if (!out) {
        std::fprintf(stderr, "fuzz_hostile: cannot write %s\n", (folder / f.name).c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzz_hostile: %s\n", e.what());
    return 1;
  }
  return 0;
}
