// Every input the fuzzer has found wanting, kept in fuzz/cases, played
// again on the driver under test: none may write where it may not, break
// the calling convention or, on the driver file, run more instructions than
// its work allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/call_sequence.hpp"
#include "fuzz/hostile_files.hpp"
#include "fuzz/script_case.hpp"
#include "tests/driver_fixture.hpp"

namespace cgatest {
namespace {

std::vector<std::filesystem::path> FilesIn(const char* folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(CGA_SOURCE_DIR) / folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "README")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzCases, ReplayWithoutFinding) {
  std::unique_ptr<host::Backend> backend;
  host::EmulatorBackend* emulator = nullptr;
  if (UsingEmulator()) {
    auto e = fuzz::MakeCountingEmulator(CGA_DRIVER_FILE);
    emulator = e.get();
    backend = std::move(e);
  } else {
    backend = host::makeNativeBackend();
  }
  // The driver-file fuzzer counts exactly only the calls whose blocks' bytes
  // pass the bound, so those bytes must never be fewer than the instructions.
  auto check = [&](const fuzz::Call&) -> std::optional<std::string> {
    if (emulator == nullptr) return std::nullopt;
    if (emulator->lastCallBlockBytes() < emulator->lastCallInstructions()) {
      return "its blocks hold " + std::to_string(emulator->lastCallBlockBytes()) +
             " bytes, fewer than the " + std::to_string(emulator->lastCallInstructions()) +
             " instructions it ran";
    }
    return fuzz::CheckWork(emulator->lastCallInstructions());
  };
  // The fuzzer's findings as it left them, and scripts of the costliest
  // calls written by hand.
  std::vector<std::pair<std::filesystem::path, fuzz::Case>> cases;
  for (const std::filesystem::path& file : FilesIn("fuzz/cases")) {
    const std::string bytes = ReadFile(file);
    cases.emplace_back(file, fuzz::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    bytes.size())));
  }
  for (const std::filesystem::path& file : FilesIn("fuzz/work")) {
    cases.emplace_back(file, fuzz::ScriptCase(ReadFile(file)));
  }
  ASSERT_FALSE(cases.empty());
  for (const auto& [file, c] : cases) {
    const std::optional<fuzz::Finding> f = fuzz::Run(c, *backend, check);
    EXPECT_FALSE(f.has_value()) << file.filename() << ": call " << f->call << ": " << f->what
                                << "\n"
                                << fuzz::Describe(c);
  }
}

// Every case loads the driver, whatever memory it leaves free; a driver
// that does not load is reported, never passed over.
TEST(FuzzCases, ADriverThatCannotBeLoadedIsReportedAsSuch) {
  std::vector<uint8_t> tooLarge;
  for (const fuzz::HostileFile& f : fuzz::HostileFiles({})) {
    if (f.name == "image-larger-than-memory") tooLarge = f.bytes;
  }
  ASSERT_FALSE(tooLarge.empty());
  const auto backend = host::makeEmulatorBackend(tooLarge);
  for (const unsigned freeKb : {0u, 4u, 64u}) {
    const std::optional<fuzz::Finding> f = fuzz::Run({freeKb, {}}, *backend);
    ASSERT_TRUE(f.has_value()) << freeKb << " KB free";
    EXPECT_TRUE(f->notLoaded);
    EXPECT_NE(f->what.find("not enough memory"), std::string::npos) << f->what;
  }
}

// Every input decodes to a case that encodes back to an input of the same
// case, so cases written by hand reach the fuzzer and its replay unchanged.
TEST(FuzzCases, EncodingGivesTheSameCaseBack) {
  uint64_t state = 20261221;
  for (int n = 0; n < 2000; ++n) {
    std::vector<uint8_t> input(static_cast<size_t>(n % 300));
    for (uint8_t& b : input) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      b = static_cast<uint8_t>(state >> 56);
    }
    const fuzz::Case c = fuzz::Decode(input);
    EXPECT_EQ(fuzz::Decode(fuzz::Encode(c)), c) << n;
  }
}

}  // namespace
}  // namespace cgatest
