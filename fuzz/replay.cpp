// Plays fuzzer inputs again, outside the fuzzer: on the native driver, or
// with --driver FILE on that driver file in the emulator, counting the
// instructions of every call. Prints each finding and the costliest call,
// and with CGA_STACK_REPORT set the call that took the driver's own stack
// deepest.
//
//   fuzz_replay [--driver FILE] [--print] PATH...
//
// A PATH may be a file or a folder of inputs. Exits 1 on any finding, and
// on any input whose driver could not be loaded, which it counts apart.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/call_sequence.hpp"
#include "host/host_error.hpp"

namespace {

std::vector<uint8_t> ReadInput(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> Inputs(const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> files;
  for (const std::string& p : paths) {
    if (std::filesystem::is_directory(p)) {
      for (const auto& entry : std::filesystem::directory_iterator(p)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      files.emplace_back(p);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

int Usage() {
  std::fprintf(stderr, "usage: fuzz_replay [--driver FILE] [--print] PATH...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string driverFile;
  bool print = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--driver") == 0 && i + 1 < argc) {
      driverFile = argv[++i];
    } else if (std::strcmp(argv[i], "--print") == 0) {
      print = true;
    } else if (argv[i][0] == '-') {
      return Usage();
    } else {
      paths.emplace_back(argv[i]);
    }
  }
  if (paths.empty()) return Usage();

  try {
    std::unique_ptr<host::Backend> backend;
    host::EmulatorBackend* emulator = nullptr;
    if (driverFile.empty()) {
      backend = host::makeNativeBackend();
    } else {
      auto e = fuzz::MakeCountingEmulator(driverFile);
      emulator = e.get();
      backend = std::move(e);
    }
    uint64_t most = 0;
    uint64_t total = 0;  // the calls' instructions, load entries left out
    std::string costliest;
    uint32_t deepest = 0;  // of the driver's own stack, when it is watched (CGA_STACK_REPORT)
    std::string deepestCall;
    size_t findings = 0;
    size_t notLoaded = 0;
    const std::vector<std::filesystem::path> files = Inputs(paths);
    for (const std::filesystem::path& file : files) {
      const std::vector<uint8_t> bytes = ReadInput(file);
      const fuzz::Case c = fuzz::Decode(bytes);
      if (print) std::printf("%s\n%s", file.c_str(), fuzz::Describe(c).c_str());
      auto check = [&](const fuzz::Call& call) -> std::optional<std::string> {
        if (emulator == nullptr) return std::nullopt;
        const uint64_t n = emulator->lastCallInstructions();
        total += n;
        if (n > most) {
          most = n;
          costliest = file.filename().string() + ": " + fuzz::Describe(call);
        }
        if (emulator->lastCallStackBytes() > deepest) {
          deepest = emulator->lastCallStackBytes();
          deepestCall = file.filename().string() + ": " + fuzz::Describe(call);
        }
        return fuzz::CheckWork(n);
      };
      if (std::optional<fuzz::Finding> f = fuzz::Run(c, *backend, check)) {
        if (f->notLoaded) {
          ++notLoaded;
          std::printf("%s: the driver could not be loaded: %s\n", file.c_str(), f->what.c_str());
          continue;
        }
        ++findings;
        std::printf("%s: finding at call %zu: %s\n%s", file.c_str(), f->call, f->what.c_str(),
                    fuzz::Describe(c).c_str());
      }
    }
    std::printf("%zu inputs, %zu findings, %zu not loaded\n", files.size(), findings, notLoaded);
    if (emulator != nullptr) {
      std::printf("costliest call: %llu instructions (%s)\n", static_cast<unsigned long long>(most),
                  costliest.c_str());
      std::printf(
          "all calls: %llu instructions, %.0f an input\n", static_cast<unsigned long long>(total),
          files.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(files.size()));
      if (deepest > 0) {
        std::printf("deepest call on the driver's stack: %u bytes (%s)\n", deepest,
                    deepestCall.c_str());
      }
    }
    return findings == 0 && notLoaded == 0 ? 0 : 1;
  } catch (const host::HostError& e) {
    std::fprintf(stderr, "fuzz_replay: %s\n", e.what());
    return 2;
  }
}
