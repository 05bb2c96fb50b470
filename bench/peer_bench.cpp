// The driver beside the peer library on the same seeded shapes: random
// lines, filled circles, small rectangles and 8 x 8 text, each timed in one
// run as the driver through the dispatch table (the host library's call
// included), the driver core called directly, and the peer. Counters:
// ns per pixel (or character) of each, and driver_vs_peer and core_vs_peer,
// the ratios of their medians.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "bench/bench_common.hpp"
#include "bench/peer.hpp"
#include "bench/shapes.hpp"
#include "bench/side_by_side.hpp"
#include "frame/operations.hpp"
#include "platform/native/native_context.hpp"

namespace {

using bench::Box;
using bench::Contender;
using bench::Disc;

// The driver opened with the screen as the window at factor 1, attached so
// that the core can be called directly as well.
struct ScreenDriver : bench::Driver {
  ScreenDriver() {
    const std::array<uint16_t, 4> window = {0, 0, 319, 199};
    h.callSlot(bench::slot::SetClipWindow, window);
    platform::native::attach(h.pc(), h.imageSegment());
  }
};

std::array<uint16_t, 4> Words(const Box& b) {
  return {static_cast<uint16_t>(b.x1), static_cast<uint16_t>(b.y1), static_cast<uint16_t>(b.x2),
          static_cast<uint16_t>(b.y2)};
}

void Compare(benchmark::State& state, const std::vector<Contender>& contenders, int64_t units,
             const char* unit) {
  if (!peer::Open()) {
    state.SkipWithError("the peer library does not start");
    return;
  }
  bench::SideBySide(state, contenders, units, unit, {{0, 2}, {1, 2}});
}

// Slot words for boxes, made once.
std::vector<std::array<uint16_t, 4>> AllWords(const std::vector<Box>& boxes) {
  std::vector<std::array<uint16_t, 4>> words;
  for (const Box& b : boxes) words.push_back(Words(b));
  return words;
}

void BM_Peer_RandomLines(benchmark::State& state) {
  ScreenDriver d;
  const auto lines = bench::RandomLines(1000);
  const auto words = AllWords(lines.shapes);
  Compare(state,
          {{"driver",
            [&] {
              for (const auto& w : words) d.h.callSlot(bench::slot::DrawLine, w);
            }},
           {"core",
            [&] {
              for (const Box& b : lines.shapes) cga::DrawLine(b.x1, b.y1, b.x2, b.y2);
            }},
           {"peer",
            [&] {
              for (const Box& b : lines.shapes) peer::Line(b.x1, b.y1, b.x2, b.y2);
            }}},
          lines.pixels, "pixel");
}
BENCHMARK(BM_Peer_RandomLines)->Iterations(1);

void BM_Peer_FilledCircles(benchmark::State& state) {
  ScreenDriver d;
  const auto discs = bench::RandomDiscs(200, 50);
  std::vector<std::array<uint16_t, 5>> words;
  for (const Disc& c : discs.shapes) {
    words.push_back({static_cast<uint16_t>(c.cx), static_cast<uint16_t>(c.cy),
                     static_cast<uint16_t>(c.r), static_cast<uint16_t>(c.r), 1});
  }
  Compare(state,
          {{"driver",
            [&] {
              for (const auto& w : words) d.h.callSlot(bench::slot::DrawEllipse, w);
            }},
           {"core",
            [&] {
              for (const Disc& c : discs.shapes) cga::DrawEllipse(c.cx, c.cy, c.r, c.r, 1);
            }},
           {"peer",
            [&] {
              for (const Disc& c : discs.shapes) peer::CircleFill(c.cx, c.cy, c.r);
            }}},
          discs.pixels, "pixel");
}
BENCHMARK(BM_Peer_FilledCircles)->Iterations(1);

// Arg: the largest side.
void BM_Peer_RandomRects(benchmark::State& state) {
  ScreenDriver d;
  const auto rects = bench::RandomRects(1000, static_cast<int>(state.range(0)));
  const auto words = AllWords(rects.shapes);
  Compare(state,
          {{"driver",
            [&] {
              for (const auto& w : words) d.h.callSlot(bench::slot::FillRect, w);
            }},
           {"core",
            [&] {
              for (const Box& b : rects.shapes) cga::FillRect(b.x1, b.y1, b.x2, b.y2);
            }},
           {"peer",
            [&] {
              for (const Box& b : rects.shapes) peer::RectFill(b.x1, b.y1, b.x2, b.y2);
            }}},
          rects.pixels, "pixel");
}
BENCHMARK(BM_Peer_RandomRects)->ArgName("maxside")->Arg(16)->Arg(320)->Iterations(1);

// The small rectangles of BM_Peer_RandomRects/maxside:16 in each colour and
// write mode (bench_common.hpp), beside the peer's fill (a plain store in
// every row) and the core's own store of the same rectangles (paint with
// fill byte 0xFF): core_vs_store is what the mode costs over a store.
void BM_Peer_SmallRects(benchmark::State& state, const bench::RectMode mode) {
  ScreenDriver d;
  const auto rects = bench::RandomRects(1000, 16);
  const auto words = AllWords(rects.shapes);
  const int slot = bench::RectSlot(mode);
  if (!peer::Open()) {
    state.SkipWithError("the peer library does not start");
    return;
  }
  bench::SideBySide(state,
                    {{"driver",
                      [&] {
                        bench::SetCoreMode(mode);
                        for (const auto& w : words) d.h.callSlot(slot, w);
                      }},
                     {"core",
                      [&] {
                        bench::SetCoreMode(mode);
                        for (const Box& b : rects.shapes)
                          bench::CoreRect(mode, b.x1, b.y1, b.x2, b.y2);
                      }},
                     {"peer",
                      [&] {
                        for (const Box& b : rects.shapes) peer::RectFill(b.x1, b.y1, b.x2, b.y2);
                      }},
                     {"store",
                      [&] {
                        bench::SetCoreMode(bench::rect_mode::kPaintFF);
                        for (const Box& b : rects.shapes) cga::FillRect(b.x1, b.y1, b.x2, b.y2);
                      }}},
                    rects.pixels, "pixel", {{0, 2}, {1, 2}, {1, 3}});
}
BENCHMARK_CAPTURE(BM_Peer_SmallRects, paint_55, bench::rect_mode::kPaint55)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer_SmallRects, paint_aa, bench::rect_mode::kPaintAA)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer_SmallRects, paint_ff, bench::rect_mode::kPaintFF)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer_SmallRects, xor_ff, bench::rect_mode::kXorFF)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer_SmallRects, erase, bench::rect_mode::kErase)->Iterations(1);
BENCHMARK_CAPTURE(BM_Peer_SmallRects, invert, bench::rect_mode::kInvert)->Iterations(1);

// Arg: x of every row, 0 on a byte boundary, 1 within a byte.
void BM_Peer_BitmapText(benchmark::State& state) {
  ScreenDriver d;
  const bench::TextRows rows = bench::ScreenOfText(static_cast<int16_t>(state.range(0)));
  std::vector<uint8_t> record = {static_cast<uint8_t>(rows.text.size())};
  record.insert(record.end(), rows.text.begin(), rows.text.end());
  const host::FarAddress at = d.h.place(record);
  const cga::FarPtr text{at.offset, at.segment};
  Compare(state,
          {{"driver",
            [&] {
              for (const int16_t y : rows.baseline) {
                const std::array<uint16_t, 4> w = {
                    at.segment, at.offset, static_cast<uint16_t>(rows.x), static_cast<uint16_t>(y)};
                d.h.callSlot(bench::slot::DrawTextAt, w);
              }
            }},
           {"core",
            [&] {
              for (const int16_t y : rows.baseline) cga::DrawTextAt(text, rows.x, y);
            }},
           {"peer",
            [&] {
              for (const int16_t y : rows.baseline) peer::Text(rows.text, rows.x, y - 7);
            }}},
          rows.characters, "char");
}
BENCHMARK(BM_Peer_BitmapText)->ArgName("x")->Arg(0)->Arg(1)->Iterations(1);

}  // namespace
