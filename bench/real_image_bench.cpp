// What the real driver file costs: emulated instructions per pixel and per
// call for the driver's operations, each beside the native build's time for
// the same calls. An iteration is one pass of the calls in the emulator;
// the counts are exact, so one pass gives the figures. A rep-prefixed
// string instruction counts once per repetition.
//
// Counters: instructions (one pass), instr_per_call, instr_per_pixel (or
// per char, dot or table entry), native_ns_per_call and native_ns_per_pixel
// (and so on); and the pass's video traffic, the bytes the driver file read
// and wrote in video memory (a word counts two: the CGA is on the 8-bit
// bus), video_read and video_written, beside the least traffic the same
// calls need, as traffic_vs_min (LeastTraffic below).
//
// With CGA_BENCH_LIST_CALLS set, every measured call's operation and
// instructions go to standard error, one line a call: the profile of a
// workload such as BM_Real_Demo by call.
//
// The driver file is $CGA_DRIVER_FILE, or cgadrv.exe in the build
// directory that holds this program's directory (build the cgadrv_image
// target with cga_bench).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_common.hpp"
#include "bench/shapes.hpp"
#include "cgahost/script.hpp"
#include "frame/load_record.hpp"
#include "frame/operation_table.hpp"
#include "host/emulator_backend.hpp"
#include "host/host.hpp"

namespace {

// The build's driver file, unless $CGA_DRIVER_FILE names another.
std::string DriverFilePath() {
  if (const char* path = std::getenv("CGA_DRIVER_FILE")) return path;
  return CGA_DRIVER_FILE;
}

// A call as raw words and the records it may write; or, for a script's
// statement, its inputs, which the host encodes and places at the call.
struct Step {
  int slot = 0;
  std::vector<uint16_t> words;
  std::vector<sim::AddressRange> records;
  std::optional<std::vector<host::Value>> inputs = std::nullopt;
};

// Calls to measure, made for one host (output records are its own).
struct Workload {
  std::vector<Step> setup;  // once, before measuring
  std::vector<Step> pass;   // measured
  std::vector<Step> reset;  // after each pass, not measured
  int64_t units = 0;        // pixels (or table entries) of one pass
  // Frame bytes the pass hands back to the host (saved, or turned into a
  // print band): each must be read once.
  int64_t bytesHandedBack = 0;
  // The pass sets the video mode, whose clearing of the frame is the
  // BIOS's work, not the driver's.
  bool setsVideoMode = false;
};

using WorkloadFor = Workload (*)(host::Host&);

void Call(host::Host& h, const Step& s) {
  if (s.inputs) {
    h.invoke(s.slot, *s.inputs);
  } else {
    h.callSlot(s.slot, s.words, s.records);
  }
}

void Run(host::Host& h, const std::vector<Step>& steps) {
  for (const Step& s : steps) Call(h, s);
}

// A host loaded quietly, opened with a table for the largest factor, the
// write guard off.
struct Loaded {
  Loaded(host::Backend& backend, int largestFactor) : h(backend, host::HostConfig{0, false}) {
    host::LoadOptions quiet;
    quiet.magic = cga::kMagicQuiet;
    h.load(quiet);
    h.invoke("OpenDisplay", {largestFactor});
  }
  host::Host h;
};

// Nanoseconds of one pass on the native driver: the median of several
// timed runs of enough passes to take a few milliseconds.
double NativePassNs(WorkloadFor make, int largestFactor) {
  const std::unique_ptr<host::Backend> backend = host::makeNativeBackend();
  Loaded driver(*backend, largestFactor);
  const Workload work = make(driver.h);
  Run(driver.h, work.setup);
  using Clock = std::chrono::steady_clock;
  std::vector<double> samples;
  for (int run = 0; run < 7; ++run) {
    Clock::duration spent{};
    int passes = 0;
    while (spent < std::chrono::milliseconds(5) || passes < 3) {
      const Clock::time_point start = Clock::now();
      Run(driver.h, work.pass);
      spent += Clock::now() - start;
      Run(driver.h, work.reset);
      driver.h.pc().clearLog();  // the log would grow without end
      ++passes;
    }
    samples.push_back(std::chrono::duration<double, std::nano>(spent).count() / passes);
  }
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// The least video traffic one call needs, from what it does to the frame:
// the native driver makes the call from the same state twice, into a frame
// of all bits clear and into one of all bits set. A byte that either
// drawing changes needs one write; it needs a read as well when the two
// leave it different, that is when its new value depends on the old one.
// Paint with FillByte FFh over whole bytes, erasing whole bytes and
// copies into the frame need no reads; XOR always does. Everything the
// call changed is put back afterwards.
host::VideoTraffic LeastTraffic(host::Host& h, const Step& step) {
  uint8_t* const memory = h.pc().memory().data();
  uint8_t* const frame = memory + sim::kCgaMemory;
  const std::vector<uint8_t> before(memory, memory + sim::kMemorySize);
  std::vector<uint8_t> drawn[2];
  const uint8_t blank[2] = {0x00, 0xFF};
  for (int k = 0; k < 2; ++k) {
    std::memset(frame, blank[k], sim::kCgaMemorySize);
    Call(h, step);
    drawn[k].assign(frame, frame + sim::kCgaMemorySize);
    std::memcpy(memory, before.data(), before.size());
  }
  host::VideoTraffic least;
  for (uint32_t i = 0; i < sim::kCgaMemorySize; ++i) {
    if (drawn[0][i] == blank[0] && drawn[1][i] == blank[1]) continue;
    ++least.written;
    if (drawn[0][i] != drawn[1][i]) ++least.read;
  }
  return least;
}

// The least traffic of a pass: its calls' least traffic, each from the
// state the calls before it left, as on the driver file.
host::VideoTraffic LeastPassTraffic(WorkloadFor make, int largestFactor) {
  const std::unique_ptr<host::Backend> backend = host::makeNativeBackend();
  Loaded driver(*backend, largestFactor);
  const Workload work = make(driver.h);
  Run(driver.h, work.setup);
  host::VideoTraffic least;
  if (!work.setsVideoMode) {
    for (const Step& s : work.pass) {
      least += LeastTraffic(driver.h, s);
      Call(driver.h, s);
      driver.h.pc().clearLog();
    }
  }
  least.read += static_cast<uint64_t>(work.bytesHandedBack);
  return least;
}

// Accesses over the least number needed; 1 for a pass that needs none and
// makes none.
double OverLeast(const host::VideoTraffic& made, const host::VideoTraffic& least) {
  if (least.total() == 0) {
    return made.total() == 0 ? 1.0 : std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(made.total()) / static_cast<double>(least.total());
}

// What one pass of the driver file costs.
struct PassCost {
  uint64_t instructions = 0;
  host::VideoTraffic traffic;
};

PassCost Measure(benchmark::State& state, WorkloadFor make, int largestFactor = 1,
                 const char* unit = "pixel") {
  host::EmulatorOptions counting;
  counting.countInstructions = true;
  counting.countVideoTraffic = true;
  const std::unique_ptr<host::EmulatorBackend> backend =
      host::makeEmulatorBackendFromFile(DriverFilePath(), counting);
  Loaded driver(*backend, largestFactor);
  const Workload work = make(driver.h);
  Run(driver.h, work.setup);
  // CGA_BENCH_LIST_CALLS set: each measured call's instructions on standard error.
  const bool callsListed = std::getenv("CGA_BENCH_LIST_CALLS") != nullptr;
  PassCost cost;
  for (auto _ : state) {
    cost = {};
    for (const Step& s : work.pass) {
      Call(driver.h, s);
      cost.instructions += backend->lastCallInstructions();
      cost.traffic += backend->lastCallVideoTraffic();
      if (callsListed) {
        std::fprintf(stderr, "%-18s %8lld\n", cga::kOperations[static_cast<size_t>(s.slot)].name,
                     static_cast<long long>(backend->lastCallInstructions()));
      }
    }
    Run(driver.h, work.reset);
    driver.h.pc().clearLog();
  }
  const double instructions = static_cast<double>(cost.instructions);
  const double calls = static_cast<double>(work.pass.size());
  const double nativeNs = NativePassNs(make, largestFactor);
  state.counters["instructions"] = instructions;
  state.counters["instr_per_call"] = instructions / calls;
  state.counters["native_ns_per_call"] = nativeNs / calls;
  if (work.units > 0) {
    const double units = static_cast<double>(work.units);
    state.counters[std::string("instr_per_") + unit] = instructions / units;
    state.counters[std::string("native_ns_per_") + unit] = nativeNs / units;
  }
  state.counters["video_read"] = static_cast<double>(cost.traffic.read);
  state.counters["video_written"] = static_cast<double>(cost.traffic.written);
  state.counters["traffic_vs_min"] = OverLeast(cost.traffic, LeastPassTraffic(make, largestFactor));
  return cost;
}

// ---- Workloads -------------------------------------------------------------

using Words = std::vector<uint16_t>;

Words Corners(int x1, int y1, int x2, int y2) {
  return {static_cast<uint16_t>(x1), static_cast<uint16_t>(y1), static_cast<uint16_t>(x2),
          static_cast<uint16_t>(y2)};
}

// The whole screen as the window, at factor 1 and origin (0, 0).
std::vector<Step> ScreenWindow() {
  return {{bench::slot::SetClipWindow, Corners(0, 0, 319, 199), {}}};
}

Workload FullScreen(int slot, bool xorMode) {
  Workload w{ScreenWindow(), {{slot, Corners(0, 0, 319, 199), {}}}, {}, 320 * 200};
  if (xorMode) w.setup.push_back({bench::slot::SetXorMode, {}, {}});
  return w;
}

Workload FillPaint(host::Host&) {
  return FullScreen(bench::slot::FillRect, false);
}
Workload FillXor(host::Host&) {
  return FullScreen(bench::slot::FillRect, true);
}
Workload Erase(host::Host&) {
  return FullScreen(bench::slot::EraseRect, false);
}
Workload Invert(host::Host&) {
  return FullScreen(bench::slot::InvertRect, false);
}

Words Corners(const bench::Box& b) {
  return Corners(b.x1, b.y1, b.x2, b.y2);
}

// Lines with both ends on the screen, the same every time.
Workload RandomLines(int slot, int count = 256) {
  Workload w{ScreenWindow(), {}, {}, 0};
  const auto lines = bench::RandomLines(count);
  for (const bench::Box& b : lines.shapes) w.pass.push_back({slot, Corners(b), {}});
  w.units = lines.pixels;
  return w;
}

Workload SolidLines(host::Host&) {
  return RandomLines(bench::slot::DrawLine);
}
// Pixels walked, of which half are drawn.
Workload DashedLines(host::Host&) {
  return RandomLines(bench::slot::DrawDashedLine);
}
// Pixels of the centre line; three strokes are drawn.
Workload BusLines(host::Host&) {
  return RandomLines(bench::slot::DrawBusLine);
}

// The same lines in XOR mode.
Workload InXorMode(Workload w) {
  w.setup.push_back({bench::slot::SetXorMode, {}, {}});
  return w;
}
Workload SolidLinesXor(host::Host& h) {
  return InXorMode(SolidLines(h));
}
Workload DashedLinesXor(host::Host& h) {
  return InXorMode(DashedLines(h));
}
Workload BusLinesXor(host::Host& h) {
  return InXorMode(BusLines(h));
}

Workload HorizontalLines(host::Host&) {
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int y = 0; y < 200; ++y) {
    w.pass.push_back({bench::slot::DrawLine, Corners(0, y, 319, y), {}});
    w.units += 320;
  }
  return w;
}

Workload VerticalLines(host::Host&) {
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int x = 0; x < 320; ++x) {
    w.pass.push_back({bench::slot::DrawLine, Corners(x, 0, x, 199), {}});
    w.units += 200;
  }
  return w;
}

Workload DiagonalLines(host::Host&) {
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int x = 0; x + 199 <= 319; ++x) {
    w.pass.push_back({bench::slot::DrawLine, Corners(x, 0, x + 199, 199), {}});
    w.units += 200;
  }
  return w;
}

// Slopes between the axes and the diagonal: one step across for every
// eight along.
Workload ShallowLines(host::Host&) {
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int y = 0; y + 39 <= 199; ++y) {
    w.pass.push_back({bench::slot::DrawLine, Corners(0, y, 319, y + 39), {}});
    w.units += 320;
  }
  return w;
}

Workload SteepLines(host::Host&) {
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int x = 0; x + 24 <= 319; ++x) {
    w.pass.push_back({bench::slot::DrawLine, Corners(x, 0, x + 24, 199), {}});
    w.units += 200;
  }
  return w;
}

// 256 rectangles on the screen whose sides run from 1 to maxSide pixels,
// filled (in the colour OpenDisplay leaves, FillByte FFh) or erased.
Workload RandomRects(int maxSide, int slot = bench::slot::FillRect) {
  Workload w{ScreenWindow(), {}, {}, 0};
  const auto rects = bench::RandomRects(256, maxSide);
  for (const bench::Box& b : rects.shapes) w.pass.push_back({slot, Corners(b), {}});
  w.units = rects.pixels;
  return w;
}

// 8 x 8 fills at each of the four pixel offsets within a byte.
Workload Rects8x8(host::Host&) {
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int i = 0; i < 64; ++i) {
    const int x = 37 * i % 300 + i % 4, y = 23 * i % 190;
    w.pass.push_back({bench::slot::FillRect, Corners(x, y, x + 7, y + 7), {}});
    w.units += 64;
  }
  return w;
}

Workload TableLines(host::Host&) {
  return RandomLines(bench::slot::DrawLine, 1000);
}

Workload SmallRects(host::Host&) {
  return RandomRects(16);
}
Workload SmallErasedRects(host::Host&) {
  return RandomRects(16, bench::slot::EraseRect);
}
Workload LargeRects(host::Host&) {
  return RandomRects(320);
}

Workload SetColours(host::Host&) {
  Workload w;
  for (int i = 0; i < 64; ++i)
    w.pass.push_back({bench::slot::SetColour, {static_cast<uint16_t>(i % 16)}, {}});
  return w;
}

// The call that does nothing: what the entry layer costs a call.
Workload EmptyCalls(host::Host&) {
  Workload w;
  for (int i = 0; i < 64; ++i) w.pass.push_back({bench::slot::Reserved, {0, 0, 0}, {}});
  return w;
}

// OpenDisplay on a closed display, then CloseDisplay unmeasured.
template <int kFactor>
Workload OpenDisplay(host::Host& h) {
  const host::FarAddress segment = h.reserve(2);
  const host::FarAddress status = h.reserve(1);
  const Step open{bench::slot::OpenDisplay,
                  {segment.segment, segment.offset, kFactor, status.segment, status.offset},
                  {{segment.linear(), 2}, {status.linear(), 1}}};
  Workload w{
      {{bench::slot::CloseDisplay, {}, {}}}, {open}, {{bench::slot::CloseDisplay, {}, {}}}, 0};
  w.setsVideoMode = true;
  return w;
}

// Two factors in turn, so that every SetScale rebuilds the table; units
// are the entries written.
template <int kFirst, int kSecond>
Workload ScaleRebuilds(host::Host&) {
  const auto entries = [](int f) { return (f * 320 <= 32767 ? 320 : 32767 / f) * f; };
  return {{},
          {{bench::slot::SetScale, {kFirst}, {}}, {bench::slot::SetScale, {kSecond}, {}}},
          {},
          entries(kFirst) + entries(kSecond)};
}

uint16_t Word(int v) {
  return static_cast<uint16_t>(v);
}

// 39 characters across the screen, 25 rows of them, from x = kX; units
// are characters.
template <int16_t kX>
Workload BitmapText(host::Host& h) {
  const bench::TextRows rows = bench::ScreenOfText(kX);
  std::vector<uint8_t> text = {static_cast<uint8_t>(rows.text.size())};
  text.insert(text.end(), rows.text.begin(), rows.text.end());
  const host::FarAddress at = h.place(text);
  Workload w{ScreenWindow(), {}, {}, rows.characters};
  for (const int16_t y : rows.baseline) {
    w.pass.push_back({bench::slot::DrawTextAt, {at.segment, at.offset, Word(rows.x), Word(y)}, {}});
  }
  return w;
}

// The same text in strokes at size 2; units are characters.
Workload StrokeText(host::Host& h) {
  std::vector<uint8_t> text = {19};
  for (int i = 0; i < 19; ++i) text.push_back(static_cast<uint8_t>('A' + i));
  const host::FarAddress at = h.place(text);
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int row = 0; row < 10; ++row) {
    w.pass.push_back(
        {bench::slot::DrawSizedTextAt, {at.segment, at.offset, 4, Word(16 + 18 * row), 2}, {}});
    w.units += 19;
  }
  return w;
}

Workload Banner(host::Host&) {
  return {{}, {{bench::slot::ShowBanner, {}, {}}}, {}, 0};
}

// Eight 64 x 64 images of stripes, each placed by a move from the last,
// in one orientation (0 as stored), in paint or XOR mode.
template <int kOrientation, bool kXor>
Workload Bitmap(host::Host& h) {
  std::vector<uint8_t> image(8 * 64);
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<uint8_t>(i % 3 == 0 ? 0xAA : 0x5F);
  const host::FarAddress at = h.place(image);
  Workload w{ScreenWindow(), {}, {}, 0};
  for (int i = 0; i < 8; ++i) {
    const uint16_t dx = Word(i % 2 == 0 ? 33 : -31);
    w.pass.push_back({bench::slot::DrawBitmapRel,
                      {at.segment, at.offset, 64, 8, dx, 10, 63, 63, kOrientation},
                      {}});
    w.units += 64 * 64;
  }
  if (kXor) w.setup.push_back({bench::slot::SetXorMode, {}, {}});
  w.reset.push_back({bench::slot::MoveTo, {0, 0}, {}});
  return w;
}

// Dots 4 pixels apart over the whole screen; units are dots.
Workload Grid(host::Host&) {
  return {ScreenWindow(), {{bench::slot::DrawGrid, {4}, {}}}, {}, 80 * 50};
}

// A circle of radius 80, outlined and filled.
template <int kFill>
Workload Circle(host::Host&) {
  return {ScreenWindow(), {{bench::slot::DrawEllipse, {160, 100, 80, 80, kFill}, {}}}, {}, 0};
}

// A stadium 200 wide and 60 high, filled: a wide line with round caps.
Workload Stadium(host::Host&) {
  return {ScreenWindow(), {{bench::slot::DrawEllipse, {160, 100, 100, 30, 1}, {}}}, {}, 0};
}

// A quarter ring 20 wide at radius 60.
Workload Arc(host::Host&) {
  return {
      ScreenWindow(), {{bench::slot::DrawArc, {160, 100, 160, 0, 260, 100, 60, 21}, {}}}, {}, 0};
}

// A sloping line 9 wide, filled with square ends.
Workload WideLine(host::Host&) {
  return {ScreenWindow(), {{bench::slot::DrawWideLine, {20, 30, 300, 170, 9, 1}, {}}}, {}, 0};
}

// The arrow shown and hidden at an unaligned place, and the crosshair.
template <int kStyle>
Workload Cursor(host::Host&) {
  return {{{bench::slot::SetClipWindow, Corners(0, 0, 319, 199), {}},
           {bench::slot::SetCursorStyle, {kStyle, 10}, {}}},
          {{bench::slot::SetCursor, {1, 101, 50}, {}}, {bench::slot::SetCursor, {0, 0, 0}, {}}},
          {},
          0};
}

// The whole screen saved and put back; units are pixels.
Workload SaveRestore(host::Host&) {
  Workload w{
      {},
      {{bench::slot::SaveRect, Corners(0, 0, 319, 199), {}}, {bench::slot::RestoreRect, {}, {}}},
      {},
      320 * 200};
  w.bytesHandedBack = bench::kFrameBytes;
  return w;
}

// The whole screen as a print band; units are pixels.
Workload PrintBand(host::Host& h) {
  const host::FarAddress band = h.reserve(6);
  Workload w{
      {},
      {{bench::slot::GetPrintBand, {0, 200, band.segment, band.offset}, {{band.linear(), 6}}}},
      {},
      320 * 200};
  w.bytesHandedBack = bench::kFrameBytes;
  return w;
}

// The demo drawing (examples/demo.cgs) after its OpenDisplay, on a display
// closed first; units are the calls.
Workload Demo(host::Host&) {
  std::ifstream file(CGA_DEMO_SCRIPT, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const cgahost::ParsedScript script = cgahost::parseScript(text);
  if (text.empty() || !script.ok()) throw std::runtime_error("cannot read " CGA_DEMO_SCRIPT);
  Workload w{{{bench::slot::CloseDisplay, {}, {}}}, {}, {}, 0};
  bool opened = false;
  for (const cgahost::Statement& statement : script.statements) {
    Step step{statement.slot, statement.words, {}, std::nullopt};
    if (!statement.raw) step.inputs = statement.inputs;
    (opened ? w.pass : w.setup).push_back(std::move(step));
    opened = opened || statement.slot == bench::slot::OpenDisplay;
  }
  return w;
}

// ---- Benchmarks ------------------------------------------------------------

// Target: at most 0.5 instructions per pixel in paint mode.
void BM_Real_FillRectFullScreen(benchmark::State& state) {
  Measure(state, state.range(0) == 0 ? FillPaint : FillXor);
}
BENCHMARK(BM_Real_FillRectFullScreen)->ArgName("xor")->Arg(0)->Arg(1)->Iterations(1);

void BM_Real_EraseRectFullScreen(benchmark::State& state) {
  Measure(state, Erase);
}
BENCHMARK(BM_Real_EraseRectFullScreen)->Iterations(1);

void BM_Real_InvertRectFullScreen(benchmark::State& state) {
  Measure(state, Invert);
}
BENCHMARK(BM_Real_InvertRectFullScreen)->Iterations(1);

// Target for solid lines: at most 20 instructions per pixel.
void BM_Real_RandomLines(benchmark::State& state) {
  Measure(state, SolidLines);
}
BENCHMARK(BM_Real_RandomLines)->Iterations(1);

void BM_Real_HorizontalLines(benchmark::State& state) {
  Measure(state, HorizontalLines);
}
BENCHMARK(BM_Real_HorizontalLines)->Iterations(1);

void BM_Real_VerticalLines(benchmark::State& state) {
  Measure(state, VerticalLines);
}
BENCHMARK(BM_Real_VerticalLines)->Iterations(1);

void BM_Real_DiagonalLines(benchmark::State& state) {
  Measure(state, DiagonalLines);
}
BENCHMARK(BM_Real_DiagonalLines)->Iterations(1);

void BM_Real_ShallowLines(benchmark::State& state) {
  Measure(state, ShallowLines);
}
BENCHMARK(BM_Real_ShallowLines)->Iterations(1);

void BM_Real_SteepLines(benchmark::State& state) {
  Measure(state, SteepLines);
}
BENCHMARK(BM_Real_SteepLines)->Iterations(1);

void BM_Real_RandomDashedLines(benchmark::State& state) {
  Measure(state, DashedLines);
}
BENCHMARK(BM_Real_RandomDashedLines)->Iterations(1);

void BM_Real_RandomBusLines(benchmark::State& state) {
  Measure(state, BusLines);
}
BENCHMARK(BM_Real_RandomBusLines)->Iterations(1);

void BM_Real_RandomLinesXor(benchmark::State& state) {
  Measure(state, SolidLinesXor);
}
BENCHMARK(BM_Real_RandomLinesXor)->Iterations(1);

void BM_Real_RandomDashedLinesXor(benchmark::State& state) {
  Measure(state, DashedLinesXor);
}
BENCHMARK(BM_Real_RandomDashedLinesXor)->Iterations(1);

void BM_Real_RandomBusLinesXor(benchmark::State& state) {
  Measure(state, BusLinesXor);
}
BENCHMARK(BM_Real_RandomBusLinesXor)->Iterations(1);

void BM_Real_RandomRects(benchmark::State& state) {
  Measure(state, state.range(0) == 16 ? SmallRects : LargeRects);
}
BENCHMARK(BM_Real_RandomRects)->ArgName("maxside")->Arg(16)->Arg(320)->Iterations(1);

void BM_Real_RandomEraseRects(benchmark::State& state) {
  Measure(state, SmallErasedRects);
}
BENCHMARK(BM_Real_RandomEraseRects)->ArgName("maxside")->Arg(16)->Iterations(1);

// 1,000 random lines, the call and the clipping included.
void BM_Real_TableRandomLines(benchmark::State& state) {
  Measure(state, TableLines);
}
BENCHMARK(BM_Real_TableRandomLines)->Iterations(1);

void BM_Real_Rect8x8(benchmark::State& state) {
  Measure(state, Rects8x8);
}
BENCHMARK(BM_Real_Rect8x8)->Iterations(1);

void BM_Real_SetColour(benchmark::State& state) {
  Measure(state, SetColours);
}
BENCHMARK(BM_Real_SetColour)->Iterations(1);

void BM_Real_EmptyCall(benchmark::State& state) {
  Measure(state, EmptyCalls);
}
BENCHMARK(BM_Real_EmptyCall)->Iterations(1);

void BM_Real_OpenDisplay(benchmark::State& state) {
  switch (state.range(0)) {
    case 1:
      Measure(state, OpenDisplay<1>);
      break;
    case 4:
      Measure(state, OpenDisplay<4>);
      break;
    default:
      Measure(state, OpenDisplay<103>);
  }
}
BENCHMARK(BM_Real_OpenDisplay)->ArgName("factor")->Arg(1)->Arg(4)->Arg(103)->Iterations(1);

void BM_Real_SetScaleRebuild(benchmark::State& state) {
  if (state.range(0) == 2) {
    Measure(state, ScaleRebuilds<2, 3>, 3, "entry");
  } else {
    Measure(state, ScaleRebuilds<102, 103>, 103, "entry");
  }
}
BENCHMARK(BM_Real_SetScaleRebuild)->Args({2, 3})->Args({102, 103})->Iterations(1);

// x = 0: every cell on a byte; x = 1: every cell across three bytes.
void BM_Real_DrawTextAt(benchmark::State& state) {
  Measure(state, state.range(0) == 0 ? BitmapText<0> : BitmapText<1>, 1, "char");
}
BENCHMARK(BM_Real_DrawTextAt)->ArgName("x")->Arg(0)->Arg(1)->Iterations(1);

void BM_Real_DrawSizedTextAt(benchmark::State& state) {
  Measure(state, StrokeText, 1, "char");
}
BENCHMARK(BM_Real_DrawSizedTextAt)->Iterations(1);

void BM_Real_ShowBanner(benchmark::State& state) {
  Measure(state, Banner);
}
BENCHMARK(BM_Real_ShowBanner)->Iterations(1);

// Target: every orientation within 1.5 x the instructions of orientation 0.
void BM_Real_DrawBitmapRel(benchmark::State& state) {
  constexpr WorkloadFor kPaint[] = {Bitmap<0, false>, Bitmap<1, false>, Bitmap<2, false>,
                                    Bitmap<3, false>, Bitmap<4, false>, Bitmap<5, false>,
                                    Bitmap<6, false>, Bitmap<7, false>};
  constexpr WorkloadFor kXor[] = {Bitmap<0, true>, Bitmap<1, true>, Bitmap<2, true>,
                                  Bitmap<3, true>, Bitmap<4, true>, Bitmap<5, true>,
                                  Bitmap<6, true>, Bitmap<7, true>};
  Measure(state, (state.range(1) == 0 ? kPaint : kXor)[state.range(0)]);
}
BENCHMARK(BM_Real_DrawBitmapRel)
    ->ArgNames({"orientation", "xor"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->Iterations(1);

void BM_Real_DrawGrid(benchmark::State& state) {
  Measure(state, Grid, 1, "dot");
}
BENCHMARK(BM_Real_DrawGrid)->Iterations(1);

void BM_Real_DrawCircle(benchmark::State& state) {
  Measure(state, state.range(0) == 0 ? Circle<0> : Circle<1>);
}
BENCHMARK(BM_Real_DrawCircle)->ArgName("fill")->Arg(0)->Arg(1)->Iterations(1);

void BM_Real_DrawStadiumFilled(benchmark::State& state) {
  Measure(state, Stadium);
}
BENCHMARK(BM_Real_DrawStadiumFilled)->Iterations(1);

void BM_Real_DrawArc(benchmark::State& state) {
  Measure(state, Arc);
}
BENCHMARK(BM_Real_DrawArc)->Iterations(1);

void BM_Real_DrawWideLine(benchmark::State& state) {
  Measure(state, WideLine);
}
BENCHMARK(BM_Real_DrawWideLine)->Iterations(1);

void BM_Real_SetCursor(benchmark::State& state) {
  Measure(state, state.range(0) == 0 ? Cursor<0> : Cursor<1>);
}
BENCHMARK(BM_Real_SetCursor)->ArgName("crosshair")->Arg(0)->Arg(1)->Iterations(1);

void BM_Real_SaveRestoreRect(benchmark::State& state) {
  Measure(state, SaveRestore);
}
BENCHMARK(BM_Real_SaveRestoreRect)->Iterations(1);

void BM_Real_GetPrintBand(benchmark::State& state) {
  Measure(state, PrintBand);
}
BENCHMARK(BM_Real_GetPrintBand)->Iterations(1);

// A redraw of the demo on a 386SX-16 with an 8-bit CGA, estimated: about
// 4.5 clocks an instruction at 16 MHz, and a microsecond a video byte.
constexpr double kClocksPerInstruction = 4.5;
constexpr double kClocksPerMicrosecond = 16;
constexpr double kMicrosecondsPerVideoByte = 1;

void BM_Real_Demo(benchmark::State& state) {
  const PassCost cost = Measure(state, Demo, 2);
  const double instructionUs =
      static_cast<double>(cost.instructions) * kClocksPerInstruction / kClocksPerMicrosecond;
  const double videoUs = static_cast<double>(cost.traffic.total()) * kMicrosecondsPerVideoByte;
  state.counters["est_386sx16_ms"] = (instructionUs + videoUs) / 1000;
  state.counters["est_instr_share"] = instructionUs / (instructionUs + videoUs);
}
BENCHMARK(BM_Real_Demo)->Iterations(1);

}  // namespace
