// cgahost: loads the display driver into a simulated PC, runs a script of
// driver operations and writes the screen as a PNG or as raw video memory,
// and a print band as a one-bit PBM picture.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cgahost/png_writer.hpp"
#include "cgahost/runner.hpp"
#include "cgahost/script.hpp"
#include "host/backend.hpp"
#include "host/emulator_backend.hpp"
#include "host/host.hpp"
#include "host/slots.hpp"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
static_assert(sim::kCgaMemorySize == cgahost::kFrameBytes);

struct Options {
  bool help = false;
  std::string script;
  std::optional<std::string> png;
  std::optional<std::string> frame;
  std::optional<std::string> pbm;
  int scale = 1;
  uint16_t magic = 0xA55B;
  unsigned freeKb = 0;                // 0: all free memory
  std::optional<std::string> driver;  // a driver file to run in the emulator
};

// ---- Command line ---------------------------------------------------------

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole number, decimal or 0x hex; nullopt when it is anything else.
std::optional<long> parseWholeNumber(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

long numberOption(const std::string& option, const std::string& text, long low, long high,
                  const std::string& expected) {
  std::optional<long> value = parseWholeNumber(text);
  if (!value || *value < low || *value > high) {
    throw UsageError(option + " needs " + expected + ", got '" + text + "'");
  }
  return *value;
}

Options parseCommandLine(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    // --name VALUE or --name=VALUE
    std::string name = arg;
    std::optional<std::string> value;
    if (size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    bool known = name == "--png" || name == "--frame" || name == "--pbm" || name == "--scale" ||
                 name == "--magic" || name == "--free-kb" || name == "--driver";
    if (!known) throw UsageError("unknown option '" + arg + "'");
    if (!value) {
      if (i + 1 >= argc) throw UsageError(name + " needs a value");
      value = argv[++i];
    }
    if (name == "--png" || name == "--frame" || name == "--pbm" || name == "--driver") {
      if (value->empty()) throw UsageError(name + " needs a file name");
      (name == "--png"     ? options.png
       : name == "--frame" ? options.frame
       : name == "--pbm"   ? options.pbm
                           : options.driver) = *value;
    } else if (name == "--scale") {
      options.scale = static_cast<int>(
          numberOption(name, *value, 1, cgahost::kMaxScale, "a whole number from 1 to 16"));
    } else if (name == "--magic") {
      options.magic = static_cast<uint16_t>(
          numberOption(name, *value, 0, 0xFFFF, "a word from 0 to 0xFFFF (decimal or 0x hex)"));
    } else {
      options.freeKb =
          static_cast<unsigned>(numberOption(name, *value, 1, 640, "a number of KB from 1 to 640"));
    }
  }
  if (positional.empty()) throw UsageError("no command given");
  if (positional[0] != "run") throw UsageError("unknown command '" + positional[0] + "'");
  if (positional.size() < 2) throw UsageError("run needs a script file");
  if (positional.size() > 2) throw UsageError("unexpected argument '" + positional[2] + "'");
  options.script = positional[1];
  return options;
}

// ---- Help -----------------------------------------------------------------

// "maxlen text:"..." x y  (host: segment status)"
std::string argumentSummary(const host::SlotInfo& info) {
  std::string inputs;
  std::string outputs;
  for (const host::ArgSpec& arg : info.args) {
    std::string& list = arg.isOutput() ? outputs : inputs;
    if (!list.empty()) list += ' ';
    list += arg.name;
    if (arg.kind == host::ArgKind::PString || arg.kind == host::ArgKind::CString) {
      list += ":\"...\"";
    } else if (arg.kind == host::ArgKind::Bitmap) {
      list += ":x\"...\"";
    } else if (arg.kind == host::ArgKind::DotList) {
      list += ":[...]";
    }
  }
  if (!outputs.empty())
    inputs += (inputs.empty() ? "" : "  ") + std::string("(host: ") + outputs + ")";
  return inputs;
}

std::string helpText() {
  std::ostringstream text;
  text << R"(Usage: cgahost run SCRIPT [options]
       cgahost --help

Loads the CGA 320x200 four-colour display driver into a simulated PC, runs
the driver operations listed in SCRIPT, one per line, and writes what ends up
on the screen.

Options:
  --png FILE     write the screen as a PNG in palette 0's colours
                 (0 black, 1 green, 2 red, 3 brown)
  --scale N      draw each screen pixel of the PNG as an N x N block,
                 N from 1 to 16 (default 1: 320 x 200)
  --frame FILE   write the 16,384 bytes of video memory as they are
  --pbm FILE     write the print band of the last GetPrintBand as a
                 one-bit PBM picture (P4, 320 pixels wide, one row per band
                 row, ink black); fails when the script made no band
  --magic WORD   magic word of the load record (default 0xA55B: the driver
                 shrinks its memory block and prints its notice; 0xA55A
                 loads it silently)
  --free-kb N    conventional memory left free for the driver, in KB
                 (default: all of it)
  --driver FILE  run the script on this driver file (the 16-bit DOS
                 executable, such as build/release/cgadrv.exe) in the x86
                 emulator, instead of the native driver
  -h, --help     show this help
Options may also be written --name=VALUE.

Standard output gets the driver's console text (the load notice) and, for
every operation that returns something, a line "Name key=value ...". After
GetPrintBand come the band's rows that the driver left in SaveBuffer, one
line "band ROW HEX" each: the band row from 0, then its 40 bytes in hex
(bit 7 of the first byte is column 0; a bit is 1 where the pixel is not 0).
Output files are written only after the whole script ran cleanly.

Script language (full reference: README.md, "The script language"):
  # a comment; blank lines are fine
  OpenDisplay 1                     # numbers: decimal or 0x hex, -32768..65535
  SetColour 2
  FillRect 10 10 100 50
  DrawTextAt "Hello" 8 8            # strings: "..." with C escapes
  DrawDotList 2 [100 100 5 5]       # 16-bit words, little-endian
  DrawBitmapRel x"FF 81 81 FF" 4 1 0 0 7 3 0   # bytes exactly as written
  GetPrintBand 0 8                  # prints the band rows after its result
  Call 28 0 0 319 199               # raw call: slot number, then its words
Operation names are case-sensitive. Far pointers that receive results are
supplied by the host and are not written in the script. A bad line stops the
script before any call; a write by the driver outside the memory it may
write, or a host error, stops it at that line. Both are reported on standard
error as SCRIPT:LINE: reason.

Operations (slot, name, arguments; "host:" marks what the host supplies):
)";
  for (const host::SlotInfo& info : host::slots()) {
    std::ostringstream line;
    line << std::setw(4) << info.slot << ' ' << std::left << std::setw(18) << info.name
         << argumentSummary(info);
    std::string row = line.str();
    row.erase(row.find_last_not_of(' ') + 1);
    text << row << '\n';
  }
  text << R"(
Exit status: 0 when everything ran and was written, 1 when the script, the
driver or writing an output failed, 2 for a bad command line.
)";
  return text.str();
}

// ---- Files ----------------------------------------------------------------

std::optional<std::string> readFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "read error";
    return std::nullopt;
  }
  return text.str();
}

struct OutputFile {
  std::string target;
  std::vector<uint8_t> bytes;
  std::string temporary;  // set once written
};

// Writes the bytes to a new file beside the target; returns its name.
std::string writeTemporary(const std::string& target, const std::vector<uint8_t>& bytes) {
  std::string name = target + ".XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("cannot write " + target + ": " + std::strerror(errno));
  // mkstemp makes the file private; give it the usual permissions.
  mode_t mask = umask(0);
  umask(mask);
  (void)fchmod(fd, 0666 & ~mask);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      std::string reason = std::strerror(errno);
      close(fd);
      unlink(name.c_str());
      throw std::runtime_error("cannot write " + target + ": " + reason);
    }
    done += static_cast<size_t>(written);
  }
  if (close(fd) != 0) {
    std::string reason = std::strerror(errno);
    unlink(name.c_str());
    throw std::runtime_error("cannot write " + target + ": " + reason);
  }
  return name;
}

// Writes every file under a temporary name first and renames them only
// when all are written, so a failure leaves no half-written output.
void writeOutputs(std::vector<OutputFile>& files) {
  auto discard = [&files] {
    for (OutputFile& file : files) {
      if (!file.temporary.empty()) unlink(file.temporary.c_str());
      file.temporary.clear();
    }
  };
  try {
    for (OutputFile& file : files) file.temporary = writeTemporary(file.target, file.bytes);
  } catch (...) {
    discard();
    throw;
  }
  for (OutputFile& file : files) {
    if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      std::string reason = std::strerror(errno);
      discard();
      throw std::runtime_error("cannot write " + file.target + ": " + reason);
    }
    file.temporary.clear();
  }
}

// ---- Running --------------------------------------------------------------

int run(const Options& options) {
  std::string readError;
  std::optional<std::string> text = readFile(options.script, readError);
  if (!text) {
    std::cerr << options.script << ": cannot read the script: " << readError << '\n';
    return kExitFailure;
  }
  cgahost::ParsedScript script = cgahost::parseScript(*text);
  for (const cgahost::ScriptError& error : script.errors) {
    std::cerr << options.script << ':' << error.line << ": " << error.reason << '\n';
  }
  if (!script.ok()) return kExitFailure;

  std::unique_ptr<host::Backend> backend;
  try {
    backend = options.driver ? host::makeEmulatorBackendFromFile(*options.driver)
                             : host::makeNativeBackend();
  } catch (const host::HostError& error) {
    std::cerr << "cgahost: " << error.what() << '\n';
    return kExitFailure;
  }
  host::Host host(*backend, host::HostConfig{options.freeKb, true});
  cgahost::Runner runner(host, std::cout);
  host::LoadOptions load;
  load.magic = options.magic;
  try {
    host.load(load);
  } catch (const host::HostError& error) {
    std::cerr << "cgahost: cannot load the driver: " << error.what() << '\n';
    return kExitFailure;
  }
  runner.printNewConsoleOutput();
  if (std::optional<std::string> fault = cgahost::describeFaults(host, 0)) {
    std::cerr << "cgahost: loading the driver: " << *fault << '\n';
    return kExitFailure;
  }

  if (std::optional<cgahost::ScriptError> error = runner.run(script.statements)) {
    std::cerr << options.script << ':' << error->line << ": " << error->reason << '\n';
    return kExitFailure;
  }

  std::vector<OutputFile> outputs;
  if (options.pbm) {
    if (!runner.lastBand()) {
      throw std::runtime_error("--pbm: the script made no print band (GetPrintBand with rows)");
    }
    outputs.push_back({*options.pbm, cgahost::encodePbm(*runner.lastBand()), {}});
  }
  if (options.png || options.frame) {
    const std::array<uint8_t, sim::kCgaMemorySize> frame = host.frame();
    if (options.png)
      outputs.push_back({*options.png, cgahost::encodePng(frame, options.scale), {}});
    if (options.frame) outputs.push_back({*options.frame, {frame.begin(), frame.end()}, {}});
  }
  writeOutputs(outputs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parseCommandLine(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "cgahost: " << error.what() << " (see 'cgahost --help')\n";
    return kExitUsage;
  }
  if (options.help) {
    std::cout << helpText();
    return 0;
  }
  try {
    return run(options);
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "cgahost: " << error.what() << '\n';
    return kExitFailure;
  }
}
