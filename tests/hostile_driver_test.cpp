// Driver files made to hurt the host end with a clear error: in the host
// library, and through cgahost in a process of its own, in bounded time and
// memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/hostile_files.hpp"
#include "host/emulator_backend.hpp"
#include "host/host.hpp"

namespace cgatest {
namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t>& DriverFile() {
  static const std::vector<uint8_t> file = host::readDriverFile(CGA_DRIVER_FILE);
  return file;
}

// What the host reports for a driver file it loads and opens the display
// with: the error, the first write-guard fault, or "ran".
std::string Report(const std::vector<uint8_t>& file) {
  try {
    const std::unique_ptr<host::Backend> backend = host::makeEmulatorBackend(file);
    host::Host h(*backend);
    auto fault = [&]() -> std::string {
      const auto& faults = h.pc().guard().faults();
      return faults.empty() ? "" : faults.front().describe();
    };
    h.load();
    if (!fault().empty()) return fault();
    h.invoke("OpenDisplay", {1});
    if (!fault().empty()) return fault();
    return "ran";
  } catch (const host::HostError& e) {
    return e.what();
  }
}

TEST(HostileDriverFiles, EachEndsWithItsError) {
  for (const fuzz::HostileFile& f : fuzz::HostileFiles(DriverFile())) {
    const std::string report = Report(f.bytes);
    EXPECT_NE(report.find(f.report), std::string::npos)
        << f.name << ": expected \"" << f.report << "\" in\n  " << report;
  }
}

// The budget holds in both ways of counting, exactly, instruction by
// instruction, and a block at a time: a loop of long blocks is stopped at
// the same count as one of a single instruction.
TEST(HostileDriverFiles, RunawaysStopAtTheBudgetCountedEitherWay) {
  std::vector<uint8_t> longBlock(200, 0x90);              // l: 200 nops
  longBlock.insert(longBlock.end(), {0xE9, 0x35, 0xFF});  // jmp l (-203)
  struct Loop {
    const char* what;
    std::vector<uint8_t> code;
    uint64_t blockInstructions;
  };
  const Loop loops[] = {{"jmp $", {0xEB, 0xFE}, 1}, {"200 nops and a jump", longBlock, 201}};
  for (const Loop& loop : loops) {
    for (const bool counting : {false, true}) {
      SCOPED_TRACE(std::string(loop.what) + (counting ? ", counted exactly" : ", by blocks"));
      host::EmulatorOptions options;
      options.instructionBudget = 1000;
      options.countInstructions = counting;
      const auto backend = host::makeEmulatorBackend(fuzz::TinyDriverFile(loop.code), options);
      host::Host h(*backend);
      try {
        h.load();
        ADD_FAILURE() << "the load entry returned";
      } catch (const host::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("did not return within 1000 instructions"),
                  std::string::npos)
            << e.what();
      }
      EXPECT_FALSE(h.pc().guard().inCall());
      EXPECT_GT(backend->lastCallInstructions(), 1000u);
      EXPECT_LE(backend->lastCallInstructions(), 1000u + loop.blockInstructions);
      EXPECT_LE(backend->lastCallBlocks(), 1000u / loop.blockInstructions + 2);
    }
  }
}

const fuzz::HostileFile& Hostile(const std::string& name) {
  static const std::vector<fuzz::HostileFile> files = fuzz::HostileFiles({});
  for (const fuzz::HostileFile& f : files) {
    if (f.name == name) return f;
  }
  throw std::runtime_error("no hostile file " + name);
}

// What the calling convention lets a driver do, the host lets it do: data
// beside its code is no code, and the host's stack below the return
// address is the call's down to host::kCallStackBytes.
TEST(HostileDriverFiles, DriversWithinTheConventionAreHosted) {
  for (const fuzz::HostileFile& f : fuzz::HostedFiles()) {
    const auto backend = host::makeEmulatorBackend(f.bytes);
    host::Host h(*backend);
    try {
      h.load();
    } catch (const host::HostError& e) {
      ADD_FAILURE() << f.name << ": " << e.what();
      continue;
    }
    for (const sim::GuardFault& fault : h.pc().guard().faults()) {
      ADD_FAILURE() << f.name << ": " << fault.describe();
    }
  }
}

// Whatever DOS requests a driver makes, the host's block stays the host's.
TEST(HostileDriverFiles, TheHostsBlockStaysTheHostsWhateverTheDriverAsksOfDos) {
  for (const char* name :
       {"frees-the-hosts-block-then-takes-it", "shrinks-the-hosts-block-then-takes-the-rest"}) {
    const auto backend = host::makeEmulatorBackend(Hostile(name).bytes);
    host::Host h(*backend);
    h.load();
    const sim::MemoryBlock first = h.pc().dos().blocks().front();
    EXPECT_EQ(first.segment, host::kHostPsp) << name;
    EXPECT_EQ(first.owner, host::kHostPsp) << name;
    EXPECT_EQ(first.size, host::kHostParagraphs) << name;
    // The return stub, and the host memory the driver wrote to, as they were.
    EXPECT_EQ(h.pc().memory().read8(host::kHostPsp, 0), 0xCD) << name;
    EXPECT_EQ(h.pc().memory().read8(0x0200, 0), 0x00) << name;
    ASSERT_FALSE(h.pc().guard().faults().empty()) << name;
    const std::vector<sim::ServiceCall>& log = h.pc().log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_TRUE(log[0].out.carry()) << name;
    EXPECT_EQ(log[0].out.ax, sim::kDosErrorBadBlock) << name;
    EXPECT_FALSE(log[1].out.carry()) << name;  // the allocation: the driver's own block
  }
}

// A driver writing everywhere is stopped with its writes dropped, and the
// host keeps only the first of them; one printing without end leaves no
// more than the console holds.
TEST(HostileDriverFiles, WhatTheyLeaveStaysBounded) {
  {
    const auto backend = host::makeEmulatorBackend(Hostile("writes-everywhere").bytes);
    host::Host h(*backend);
    EXPECT_THROW(h.load(), host::HostError);
    EXPECT_EQ(h.pc().guard().faults().size(), sim::WriteGuard::kFaultsKeptPerCall);
    for (uint32_t a = 0x20000; a < 0x20100; ++a) ASSERT_EQ(h.pc().memory().read8(a), 0) << a;
  }
  {
    const auto backend = host::makeEmulatorBackend(Hostile("prints-without-end").bytes);
    host::Host h(*backend);
    EXPECT_THROW(h.load(), host::HostError);
    EXPECT_GE(h.console().size(), sim::Pc::kConsoleBytes);
    EXPECT_LT(h.console().size(), 2 * sim::Pc::kConsoleBytes);
  }
}

// Whatever the host's side throws inside the engine's callbacks ends the
// call with an error; it never passes through the engine.
TEST(HostileDriverFiles, AnErrorInsideTheEngineEndsTheCall) {
  host::EmulatorOptions options;
  options.onBlock = [](uint32_t) { throw std::runtime_error("the observer gave up"); };
  const auto backend = host::makeEmulatorBackend(host::readDriverFile(CGA_DRIVER_FILE), options);
  host::Host h(*backend);
  try {
    h.load();
    ADD_FAILURE() << "the load entry returned";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("the host failed: the observer gave up"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(h.pc().guard().inCall());
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ChildRun {
  int exitCode = -1;
  std::string err;
  long maxRssKb = 0;
  double seconds = 0;
};

// cgahost run SCRIPT --driver FILE, with standard output and error in the
// folder, stopped by the system if it spends more than a minute of
// processor time.
ChildRun Cgahost(const fs::path& dir, const fs::path& script, const fs::path& driver) {
  const fs::path out = dir / ".stdout";
  const fs::path err = dir / ".stderr";
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit cpu{60, 60};
    setrlimit(RLIMIT_CPU, &cpu);
    if (!freopen(script.c_str(), "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
        !freopen(err.c_str(), "w", stderr)) {
      _exit(126);
    }
    execl(CGAHOST_PATH, "cgahost", "run", script.c_str(), "--driver", driver.c_str(), nullptr);
    _exit(127);
  }
  ChildRun run;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxRssKb = usage.ru_maxrss;
  run.err = ReadText(err);
  return run;
}

// No hostile file may make cgahost take more memory than this.
constexpr long kMemoryBoundKb = 512 * 1024;

TEST(HostileDriverFiles, CgahostEndsEachWithExitStatusOneInBoundedMemory) {
  std::string pattern = (fs::temp_directory_path() / "cgahost-hostile-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path script = dir / "open.cgs";
  std::ofstream(script) << "OpenDisplay 1\nDrawLine 0 0 319 199\n";
  ChildRun largest;
  ChildRun longest;
  std::string largestName;
  std::string longestName;
  for (const fuzz::HostileFile& f : fuzz::HostileFiles(DriverFile())) {
    const fs::path file = dir / f.name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.bytes.data()),
               static_cast<std::streamsize>(f.bytes.size()));
    const ChildRun run = Cgahost(dir, script, file);
    EXPECT_EQ(run.exitCode, 1) << f.name << ":\n" << run.err;
    EXPECT_NE(run.err.find(f.report), std::string::npos)
        << f.name << ": expected \"" << f.report << "\" in\n  " << run.err;
    EXPECT_LT(run.maxRssKb, kMemoryBoundKb) << f.name;
    if (run.maxRssKb > largest.maxRssKb) {
      largest = run;
      largestName = f.name;
    }
    if (run.seconds > longest.seconds) {
      longest = run;
      longestName = f.name;
    }
  }
  std::printf("hostile files: most memory %ld KB (%s), longest %.2f s (%s)\n", largest.maxRssKb,
              largestName.c_str(), longest.seconds, longestName.c_str());
  fs::remove_all(dir);
}

// Where the process may not map the gigabyte the engine takes for its
// translated code (ulimit -v), the host says so instead of the engine
// ending the process. (A sanitizer's build cannot run under such a limit:
// the probe is asked here for more than any process may map.)
TEST(HostileDriverFiles, TooLittleAddressSpaceForTheEmulatorIsAnError) {
  EXPECT_NO_THROW(host::checkEmulatorAddressSpace());
  try {
    host::checkEmulatorAddressSpace(size_t{1} << 52);
    ADD_FAILURE() << "4 PiB of address space were there";
  } catch (const host::HostError& e) {
    EXPECT_NE(std::string(e.what()).find("needs 4294967296 MiB of address space"),
              std::string::npos)
        << e.what();
  }
}

TEST(HostileDriverFiles, PathsThatAreNoDriverFileAreNamedWithTheReason) {
  std::string pattern = (fs::temp_directory_path() / "cgahost-hostile-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path huge = dir / "huge.exe";
  std::ofstream(huge, std::ios::binary).put('M');
  fs::resize_file(huge, 3 * 1024 * 1024);
  struct Case {
    fs::path path;
    std::string message;
  };
  const Case cases[] = {
      {dir, "cannot read the driver file " + dir.string() + ": Is a directory"},
      {dir / "missing.exe",
       "cannot read the driver file " + (dir / "missing.exe").string() + ": No such file"},
      {huge, "the driver file " + huge.string() + " is larger than 2 MiB"},
  };
  for (const Case& c : cases) {
    try {
      host::makeEmulatorBackendFromFile(c.path);
      ADD_FAILURE() << c.path << " was taken for a driver file";
    } catch (const host::HostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace cgatest
