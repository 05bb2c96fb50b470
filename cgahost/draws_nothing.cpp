/*
 * Judges a single call from its arguments and the driver data as it stood before the call, and
 * puts into words why it would draw nothing. whyNothingIsDrawn handles SaveRect itself and passes
 * the other clipped calls to shapeOf, which answers in one of three ways: a finished reason, a box
 * in world coordinates, or an empty box for a call it cannot judge. A reason found in the
 * arguments wins; next comes a window of which no point can be drawn; last, the box is held
 * against the drawable window.
 */
#include "cgahost/draws_nothing.hpp"

#include <algorithm>
#include <cstdlib>

#include "cgahost/script_warnings.hpp"
#include "host/slots.hpp"
#include "state/mapping.hpp"
#include "text/stroke_font.hpp"

namespace cgahost {
namespace {

// The operations judged here, by slot.
constexpr int slotOf(const char* name) {
  const int slot = cga::SlotNamed(name);
  // The constants below are worked out while compiling, and a throw is not a constant expression,
  // so a name for which SlotNamed gives no slot below kSlotCount stops the build.
  return slot < cga::kSlotCount ? slot : throw "no such operation";
}
constexpr int kDrawArc = slotOf("DrawArc");
constexpr int kDrawBusLine = slotOf("DrawBusLine");
constexpr int kDrawBusLineRel = slotOf("DrawBusLineRel");
constexpr int kDrawEllipse = slotOf("DrawEllipse");
constexpr int kDrawEllipseRel = slotOf("DrawEllipseRel");
constexpr int kDrawDashedLine = slotOf("DrawDashedLine");
constexpr int kDrawDashedLineRel = slotOf("DrawDashedLineRel");
constexpr int kDrawGrid = slotOf("DrawGrid");
constexpr int kDrawGridOffset = slotOf("DrawGridOffset");
constexpr int kDrawDotList = slotOf("DrawDotList");
constexpr int kDrawLine = slotOf("DrawLine");
constexpr int kDrawLineRel = slotOf("DrawLineRel");
constexpr int kDrawBitmapRel = slotOf("DrawBitmapRel");
constexpr int kDrawCTextAt = slotOf("DrawCTextAt");
constexpr int kDrawCTextRel = slotOf("DrawCTextRel");
constexpr int kDrawCSizedTextAt = slotOf("DrawCSizedTextAt");
constexpr int kDrawCSizedTextRel = slotOf("DrawCSizedTextRel");
constexpr int kDrawTextAt = slotOf("DrawTextAt");
constexpr int kDrawTextRel = slotOf("DrawTextRel");
constexpr int kDrawSizedTextAt = slotOf("DrawSizedTextAt");
constexpr int kDrawSizedTextRel = slotOf("DrawSizedTextRel");
constexpr int kDrawWideLine = slotOf("DrawWideLine");
constexpr int kDrawWideLineRel = slotOf("DrawWideLineRel");
constexpr int kEraseRect = slotOf("EraseRect");
constexpr int kFillRect = slotOf("FillRect");
constexpr int kInvertRect = slotOf("InvertRect");
constexpr int kSaveRect = slotOf("SaveRect");

constexpr int32_t kCell = 8;         // bitmap text cells, and the stroke advance
constexpr int32_t kDotLimit = 8190;  // a dot list's count is cut to this
constexpr int32_t kStackPitch = 10;  // stroke text of negative size, downward
constexpr int32_t kMaxRows = 32767;
constexpr int32_t kMaxRowBytes = 255;
constexpr uint8_t kFirstPrintable = 0x20;

// World points and boxes in 32 bits, bounds included.
struct Point {
  int32_t x = 0, y = 0;
};
// Both corners belong to the box, so a single point gives x1 equal to x2 and still counts as
// filled. Emptiness is read from x alone, which works because add sets all four sides from the
// first point.
struct Box {
  int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // empty until a point is added
  bool empty() const { return x2 < x1; }
  void add(Point p) {
    if (empty()) {
      *this = {p.x, p.y, p.x, p.y};
      return;
    }
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
  }
  // Needs a box that holds a point: growing the empty 0, 0, -1, -1 by 1 gives -1, -1, 0, 0, which
  // no longer counts as empty.
  Box grown(int32_t by) const { return {x1 - by, y1 - by, x2 + by, y2 + by}; }
};

// Keeps the low 16 bits as a signed number: 32770 becomes -32766. Comparing a value with its own
// wrap tells whether it fits in 16 bits.
int16_t wrap(int32_t value) {
  return static_cast<int16_t>(value);
}

// Whether world coordinates are the screen's: zoom factor 1 and the
// window's corner drawn where it lies. Then a shape outside the window is
// most likely placed by mistake; in a view of a larger drawing (another
// origin or factor) what lies outside it is the drawing's other parts.
bool worldIsScreen(const cga::GraphicsState& g) {
  return g.zoom == 1 && g.originX == g.xmin && g.originY == g.ymin;
}

std::string span(int32_t low, int32_t high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

std::string describe(const Box& b) {
  return "(x " + span(b.x1, b.x2) + ", y " + span(b.y1, b.y2) + ")";
}

// The call's inputs by the names the table gives them.
class Inputs {
 public:
  Inputs(const Statement& statement, const host::SlotInfo& info)
      : statement_(statement), info_(info) {}

  // The index counts input arguments only, since it is used on the statement's inputs; an output
  // argument declared earlier must not shift it. An unknown name ends with the index equal to the
  // number of input arguments, and at throws if the statement holds no more than that.
  const host::Value& operator[](std::string_view name) const {
    size_t index = 0;
    for (const host::ArgumentDecl& arg : info_.args) {
      if (arg.isOutput()) continue;
      if (name == arg.name) break;
      ++index;
    }
    return statement_.inputs.at(index);
  }
  int16_t signedWord(std::string_view name) const { return wrap((*this)[name].number); }
  uint16_t word(std::string_view name) const { return static_cast<uint16_t>((*this)[name].number); }
  const std::vector<uint8_t>& bytes(std::string_view name) const { return (*this)[name].bytes; }

 private:
  const Statement& statement_;
  const host::SlotInfo& info_;
};

// What one call makes of its shape: a reason it draws nothing anywhere,
// or the world box it lies in (empty: it cannot be judged).
struct Shape {
  std::optional<NothingDrawn> nothing;
  Box box;
};

Shape nothing(Warning kind, std::string reason) {
  return {NothingDrawn{kind, std::move(reason)}, {}};
}

Shape boxOf(std::initializer_list<Point> points, int32_t margin = 0) {
  Shape shape;
  for (const Point p : points) shape.box.add(p);
  shape.box = shape.box.grown(margin);
  return shape;
}

// Both axes are checked before answering, so one message can name two wrong pairs. Equal corners
// pass: x1 = x2 = 5 is a box one column wide.
Shape rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  std::string wrong;
  if (x1 > x2) wrong = "x1 " + std::to_string(x1) + " lies right of x2 " + std::to_string(x2);
  if (y1 > y2) {
    wrong += (wrong.empty() ? "" : ", ") + std::string("y1 ") + std::to_string(y1) +
             " lies below y2 " + std::to_string(y2);
  }
  if (!wrong.empty()) {
    return nothing(Warning::ReversedCorners,
                   "its corners are in the wrong order (" + wrong +
                       "): the driver does not swap them, so give the left, top corner first");
  }
  return boxOf({{x1, y1}, {x2, y2}});
}

// The characters the driver takes of a string record.
std::vector<uint8_t> lengthPrefixed(const std::vector<uint8_t>& record) {
  if (record.empty()) return {};
  // The length byte may promise more than the record has, so it is cut to the number of bytes that
  // follow it: 5, 'A', 'B' gives two characters. The empty record is turned away first because
  // record[0] and size() - 1 need a byte.
  const size_t length = std::min<size_t>(record[0], record.size() - 1);
  return {record.begin() + 1, record.begin() + 1 + static_cast<std::ptrdiff_t>(length)};
}

std::vector<uint8_t> nulTerminated(const std::vector<uint8_t>& record, int16_t maxLength) {
  // Up to maxLength + 1 characters are taken, so a maxLength of 0 still gives one, and 255 is the
  // ceiling. The caller must have refused a negative maxLength, which the cast to size_t could
  // turn into a huge count.
  const size_t most = std::min<size_t>(static_cast<size_t>(maxLength) + 1, 255);
  std::vector<uint8_t> text;
  for (size_t i = 0; i < record.size() && i < most && record[i] != 0; ++i) {
    text.push_back(record[i]);
  }
  return text;
}

// Bitmap text at (x, y), as the driver places its cells in the window: the
// whole cell or nothing, rows y - 7 to y. Says why none is drawn.
std::optional<std::string> bitmapTextMisses(size_t count, int32_t x, int32_t y,
                                            const cga::WorldWindow& w) {
  // y is the bottom row of the cells, so in a window with rows 0 to 199 the text fits for y from 7
  // to 199.
  if (y > w.ymax || y - 7 < w.ymin) {
    return "its cells' rows (y " + span(y - 7, y) + ") do not lie within the window's rows (" +
           span(w.ymin, w.ymax) + ")";
  }
  // Index of the first cell that starts at or right of the window's left edge, the division
  // rounded up: with xmin 0 and x -3 it is (3 + 7) / 8 = 1, so the cell cut by the edge is passed
  // over.
  const int32_t first = x >= w.xmin ? 0 : (w.xmin - x + kCell - 1) / kCell;
  const int32_t room = w.xmax - x - kCell;
  const int32_t last =
      room < 0 ? 0 : std::min<int32_t>(room / kCell + 1, static_cast<int32_t>(count));
  if (first < last) return std::nullopt;
  return "none of its cells (x " + span(x, x + kCell * static_cast<int32_t>(count) - 1) +
         ") lies wholly within the window's columns (" + span(w.xmin, w.xmax) + ")";
}

// The box of the strokes a string draws from (x, y) at a size, walked as
// the driver walks them; empty when it draws no stroke or the walk leaves
// the 16-bit range (where the driver wraps).
Box strokeBox(const std::vector<uint8_t>& text, int32_t x, int32_t y, int16_t size,
              bool largeSymbol) {
  const int32_t m = std::abs(static_cast<int32_t>(size));
  const int32_t cell = kCell * m;
  // A negative size stacks the characters: after each one the pen goes 8 units back and 10 down,
  // times the magnitude, so size -2 steps by -16 and +20. A positive size adds no step, and the
  // next character starts where the glyph's own words leave the pen.
  const int32_t stepX = size < 0 ? -cell : 0;
  const int32_t stepY = size < 0 ? kStackPitch * m : 0;
  Box box;
  Point pen{x, y};
  bool wrapped = false;
  const auto line = [&](int32_t dx, int32_t dy) {
    const Point end{pen.x + dx, pen.y + dy};
    box.add(pen);
    box.add(end);
    pen = end;
  };
  for (const uint8_t c : text) {
    if ((c & cga::kBarBit) != 0) {
      // The bar is a stroke one cell long, drawn one cell above the pen from left to right; the
      // pen is then put back, so the glyph starts from the same place as without a bar.
      pen.y -= cell;
      line(cell, 0);
      pen = {pen.x - cell, pen.y + cell};
    }
    const auto glyph = static_cast<uint8_t>(c & ~cga::kBarBit);
    int entry = glyph;
    if (largeSymbol) {
      // The flag is used up by the first character whatever it is; it changes the glyph only if
      // that character, without its bar bit, is below 20h.
      largeSymbol = false;
      if (glyph < kFirstPrintable) entry = cga::kLargeSymbolIndex + glyph;
    }
    for (size_t at = cga::StrokeFont.index[static_cast<size_t>(entry)];
         cga::StrokeFont.words[at] != cga::kStrokeEnd; ++at) {
      // A stroke word holds dx in its low byte and dy in bits 8 to 14, both signed. The shift by 7
      // and the mask put dy's sign in the top bit of a byte, and the shift back by 1 extends it:
      // 7F05h gives dx 5 and dy -1, so 10 and -2 at size 2.
      const uint16_t word = cga::StrokeFont.words[at];
      const int32_t dx = static_cast<int8_t>(word & 0xFF) * m;
      const int32_t dy = (static_cast<int8_t>((word >> 7) & 0xFE) >> 1) * m;
      if ((word & cga::kPenDown) != 0) {
        line(dx, dy);
      } else {
        pen = {pen.x + dx, pen.y + dy};
      }
    }
    pen = {pen.x + stepX, pen.y + stepY};
    // Remembered per character, since the pen may leave the 16-bit range without drawing, or after
    // the last stroke, and the box would not show it.
    wrapped |= pen.x != wrap(pen.x) || pen.y != wrap(pen.y);
  }
  // Such text gets the empty box, so it counts as not judged: a box worked out in 32 bits would
  // lie somewhere else than the wrapped strokes.
  if (wrapped || box.x1 != wrap(box.x1) || box.x2 != wrap(box.x2) || box.y1 != wrap(box.y1) ||
      box.y2 != wrap(box.y2)) {
    return {};
  }
  return box;
}

struct Text {
  std::vector<uint8_t> characters;
  Point at;
};

// Stroke text: what DrawSizedTextAt and its kin draw at (x, y).
Shape strokeText(const Text& text, int16_t size, const cga::DriverData& before) {
  if (size == 0) return nothing(Warning::NegativeSize, "a size of 0 draws no stroke");
  const bool loneSymbol = text.characters.size() == 1 && text.characters[0] <= kFirstPrintable;
  if (size == 1 && before.graphics.zoom == 1 && !loneSymbol && !text.characters.empty()) {
    // Drawn as bitmap text.
    if (!before.drawable.any || !worldIsScreen(before.graphics)) return {};
    if (std::optional<std::string> miss = bitmapTextMisses(text.characters.size(), text.at.x,
                                                           text.at.y, before.drawable.window)) {
      return nothing(Warning::OutsideWindow,
                     "at size 1 it is drawn as bitmap text, which is never cut, and " + *miss);
    }
    // Text that does not miss goes back without a box, since a box from the stroke font would not
    // fit the cells of bitmap text.
    return {};
  }
  Shape shape;
  shape.box =
      strokeBox(text.characters, text.at.x, text.at.y, size, before.text.largeSymbolFlag != 0);
  return shape;
}

// The world box a named drawing call lies in, or why its arguments draw
// nothing anywhere.
Shape shapeOf(const Statement& statement, const host::SlotInfo& info,
              const cga::DriverData& before) {
  const Inputs in(statement, info);
  const cga::GraphicsState& g = before.graphics;
  const Point position{g.currentX, g.currentY};
  // Relative calls start from the current position, and the sum is wrapped to 16 bits: position
  // 32760 with dx 10 gives -32766.
  const auto moved = [&](std::string_view dx, std::string_view dy) {
    return Point{wrap(position.x + in.signedWord(dx)), wrap(position.y + in.signedWord(dy))};
  };
  const auto point = [&](std::string_view x, std::string_view y) {
    return Point{in.signedWord(x), in.signedWord(y)};
  };
  const int slot = statement.slot;
  if (slot == kFillRect || slot == kEraseRect || slot == kInvertRect) {
    return rectangle(in.signedWord("x1"), in.signedWord("y1"), in.signedWord("x2"),
                     in.signedWord("y2"));
  }
  if (slot == kDrawLine || slot == kDrawDashedLine) {
    return boxOf({point("x1", "y1"), point("x2", "y2")});
  }
  if (slot == kDrawLineRel || slot == kDrawDashedLineRel) {
    return boxOf({position, moved("dx", "dy")});
  }
  // The side strokes of a bus line lie up to 2 units from its centre line.
  if (slot == kDrawBusLine) return boxOf({point("x1", "y1"), point("x2", "y2")}, 2);
  if (slot == kDrawBusLineRel) return boxOf({position, moved("dx", "dy")}, 2);
  if (slot == kDrawWideLine || slot == kDrawWideLineRel) {
    const int16_t width = in.signedWord("width");
    if (width < 0) {
      return nothing(Warning::NegativeSize, "a negative width (" + std::to_string(width) + ")");
    }
    // An even width counts as the next odd one: widths 4 and 5 both give half 2, and width 0 gives
    // 0. The margin goes on all four sides, which may make the box larger than the line, so a near
    // miss can go unreported.
    const int32_t half = (width | 1) / 2;
    if (slot == kDrawWideLine) return boxOf({point("x1", "y1"), point("x2", "y2")}, half);
    return boxOf({position, moved("dx", "dy")}, half);
  }
  if (slot == kDrawEllipse || slot == kDrawEllipseRel) {
    const int16_t rx = in.signedWord("rx");
    const int16_t ry = in.signedWord("ry");
    for (const auto& [name, radius] : {std::pair{"rx", rx}, std::pair{"ry", ry}}) {
      if (radius < 1) {
        return nothing(Warning::NegativeSize, std::string("its radius ") + name + " " +
                                                  std::to_string(radius) + " is below 1");
      }
    }
    const Point c = slot == kDrawEllipse ? point("cx", "cy") : moved("dx", "dy");
    return boxOf({{c.x - rx, c.y - ry}, {c.x + rx, c.y + ry}});
  }
  if (slot == kDrawArc) {
    const int16_t inner = in.signedWord("inner");
    // The width is made odd here too: inner 10 and width 4 give 10 + 5 - 1 = 14. A negative width
    // can pull the result below 1 though inner is fine, which is why both radii are tested.
    const int32_t outer = inner + (in.signedWord("width") | 1) - 1;
    if (inner < 1) {
      return nothing(Warning::NegativeSize,
                     "its inner radius " + std::to_string(inner) + " is below 1");
    }
    if (outer < 1) {
      return nothing(Warning::NegativeSize,
                     "its outer radius, inner + width - 1, is " + std::to_string(outer));
    }
    const Point c = point("cx", "cy");
    // The whole circle stands for the arc, whatever part of it the call draws, so an arc can miss
    // the window while its box still touches it.
    return boxOf({c}, outer);
  }
  if (slot == kDrawGrid || slot == kDrawGridOffset) {
    if (in.word("spacing") == 0) return nothing(Warning::NegativeSize, "a spacing of 0");
    if (slot == kDrawGridOffset) {
      const int32_t x = in.signedWord("x"), y = in.signedWord("y");
      const int32_t width = g.xmax - g.xmin, height = g.ymax - g.ymin;
      // An offset equal to the width still lands on the window's last column: for columns 0 to 319
      // the width is 319 here, not 320. Negative offsets pass this test.
      if (x > width || y > height) {
        return nothing(Warning::OutsideWindow,
                       "its first dot lies beyond the clip window: the offset (" +
                           std::to_string(x) + ", " + std::to_string(y) +
                           ") from the window's corner is more than its width " +
                           std::to_string(width) + " or height " + std::to_string(height));
      }
    }
    return {};  // over the whole window
  }
  if (slot == kDrawDotList) {
    const std::vector<uint8_t>& list = in.bytes("points");
    const auto wordAt = [&list](size_t at) {
      return static_cast<int16_t>(list[at] | list[at + 1] << 8);
    };
    if (list.size() < 4) return {};
    const Point base{wordAt(0), wordAt(2)};
    Shape shape = boxOf({base});
    const int32_t count = std::min<int32_t>(in.word("count"), kDotLimit);
    // Each later pair is an offset from base, not from the dot before, and the pair 0, 0 ends the
    // list. The size test stops at the last complete pair: 12 bytes hold the base and two offsets,
    // so k goes no further than 2.
    for (int32_t k = 1; k < count && static_cast<size_t>(4 * k + 4) <= list.size(); ++k) {
      const int16_t dx = wordAt(static_cast<size_t>(4 * k));
      const int16_t dy = wordAt(static_cast<size_t>(4 * k + 2));
      if (dx == 0 && dy == 0) break;
      shape.box.add({wrap(base.x + dx), wrap(base.y + dy)});
    }
    return shape;
  }
  if (slot == kDrawBitmapRel) {
    const int32_t rows = in.word("rows");
    const int32_t rowBytes = in.word("rowbytes");
    if (rows < 1 || rows > kMaxRows) {
      return nothing(
          Warning::NegativeSize,
          "rows " + std::to_string(rows) + ", where it takes 1 to " + std::to_string(kMaxRows));
    }
    if (rowBytes < 1 || rowBytes > kMaxRowBytes) {
      return nothing(Warning::NegativeSize, "rowbytes " + std::to_string(rowBytes) +
                                                ", where it takes 1 to " +
                                                std::to_string(kMaxRowBytes));
    }
    const int orientation = orientationOf(static_cast<uint8_t>(in.word("orientation")));
    const int16_t lastColumn = in.signedWord("lastcol"), lastRow = in.signedWord("lastrow");
    if (orientation != 0 && (lastColumn < 0 || lastRow < 0)) {
      return nothing(Warning::NegativeSize,
                     "a turned image needs lastcol and lastrow of 0 or more, and they are " +
                         std::to_string(lastColumn) + " and " + std::to_string(lastRow));
    }
    // MappingFactor is used and not g.zoom because the two can differ, as undrawableWindow shows.
    // Each byte spans 8 columns, so rowbytes 2 at factor 1 reaches from corner.x to corner.x + 15.
    const int32_t factor = cga::MappingFactor(g);
    const Point corner = moved("dx", "dy");
    return boxOf({corner, {corner.x + 8 * rowBytes * factor - 1, corner.y + rows * factor - 1}});
  }
  const bool nulTerminatedText = slot == kDrawCTextAt || slot == kDrawCTextRel ||
                                 slot == kDrawCSizedTextAt || slot == kDrawCSizedTextRel;
  const bool bitmapText =
      slot == kDrawTextAt || slot == kDrawTextRel || slot == kDrawCTextAt || slot == kDrawCTextRel;
  const bool strokeText = slot == kDrawSizedTextAt || slot == kDrawSizedTextRel ||
                          slot == kDrawCSizedTextAt || slot == kDrawCSizedTextRel;
  // Other clipped calls get neither a reason nor a box, so for them whyNothingIsDrawn can only
  // report a window without a drawable point.
  if (!bitmapText && !strokeText) return {};
  const std::vector<uint8_t>& record = in.bytes("text");
  Text text;
  if (nulTerminatedText) {
    const int16_t maxLength = in.signedWord("maxlen");
    if (maxLength < 0) {
      return nothing(Warning::NegativeSize,
                     "a negative maxlen (" + std::to_string(maxLength) + ") takes no character");
    }
    text.characters = nulTerminated(record, maxLength);
  } else {
    // The large-symbol marker, a length of 0 and then FFh, draws nothing by design.
    if (slot == kDrawSizedTextAt && record.size() >= 2 && record[0] == 0 && record[1] == 0xFF) {
      return {};
    }
    text.characters = lengthPrefixed(record);
  }
  const bool relative = slot == kDrawTextRel || slot == kDrawCTextRel ||
                        slot == kDrawSizedTextRel || slot == kDrawCSizedTextRel;
  text.at = relative ? moved("dx", "dy") : point("x", "y");
  if (strokeText) return cgahost::strokeText(text, in.signedWord("size"), before);
  // Bitmap text: at a zoom factor other than 1 another warning tells.
  if (text.characters.empty() || !worldIsScreen(g) || !before.drawable.any) return {};
  if (std::optional<std::string> miss =
          bitmapTextMisses(text.characters.size(), text.at.x, text.at.y, before.drawable.window)) {
    return nothing(Warning::OutsideWindow, "bitmap text is never cut, and " + *miss);
  }
  return {};
}

// Why no point of the clip window can be drawn.
std::string undrawableWindow(const cga::GraphicsState& g) {
  const std::string window = std::to_string(g.xmin) + " " + std::to_string(g.ymin) + " " +
                             std::to_string(g.xmax) + " " + std::to_string(g.ymax);
  // The causes are tried in order, and the last text is what remains when the first two do not
  // hold, so a new cause must be put in before it.
  if (g.xmin > g.xmax || g.ymin > g.ymax) {
    return "the clip window " + window + " has its minimum beyond its maximum (SetClipWindow " +
           "takes xmin ymin xmax ymax)";
  }
  if (g.zoom != 1 && cga::MappingFactor(g) == 1) {
    return "the zoom factor is " + std::to_string(g.zoom) +
           ", and ScaleTable holds no quotients for it (SetScale " + std::to_string(g.zoom) +
           " builds them)";
  }
  return "the clip window " + window + " maps wholly off the screen (its corner (" +
         std::to_string(g.xmin) + ", " + std::to_string(g.ymin) + ") lands at device (" +
         std::to_string(g.originX) + ", " + std::to_string(g.originY) + "), SetOrigin)";
}

}  // namespace

std::optional<NothingDrawn> whyNothingIsDrawn(const Statement& statement,
                                              const cga::DriverData& before) {
  if (statement.raw) return std::nullopt;
  const host::SlotInfo& info = host::slots()[static_cast<size_t>(statement.slot)];
  // SaveRect is settled before the clip test because it is measured against the device's columns
  // and rows, not the clip window; zoom factor and origin play no part.
  if (statement.slot == kSaveRect) {
    const Inputs in(statement, info);
    Shape shape = rectangle(in.signedWord("x1"), in.signedWord("y1"), in.signedWord("x2"),
                            in.signedWord("y2"));
    if (shape.nothing) {
      shape.nothing->reason = "SaveRect saves nothing: " + shape.nothing->reason;
      return shape.nothing;
    }
    const Box& b = shape.box;
    if (b.x2 < 0 || b.y2 < 0 || b.x1 > before.device.maxX || b.y1 > before.device.maxY) {
      return NothingDrawn{Warning::OutsideWindow, "SaveRect saves nothing: the rectangle " +
                                                      describe(b) +
                                                      " lies wholly off the screen (device "
                                                      "columns 0 to 319, rows 0 to 199)"};
    }
    return std::nullopt;
  }
  if (info.clip == host::Clip::None) return std::nullopt;
  const std::string drawsNothing = info.name + " draws nothing: ";
  Shape shape = shapeOf(statement, info, before);
  if (shape.nothing) {
    shape.nothing->reason = drawsNothing + shape.nothing->reason;
    return shape.nothing;
  }
  if (!before.drawable.any) {
    return NothingDrawn{Warning::NothingDrawable, drawsNothing + "no point can be drawn, since " +
                                                      undrawableWindow(before.graphics)};
  }
  const Box& b = shape.box;
  const cga::WorldWindow& w = before.drawable.window;
  const cga::GraphicsState& g = before.graphics;
  // The empty test has to come before the overlap test: 0, 0, -1, -1 fails against a window that
  // starts at 0 and would be reported as outside it. Bounds are inclusive, so a box from 319 to
  // 400 still touches a window ending at 319.
  if (b.empty() || !worldIsScreen(g) ||
      (b.x2 >= w.xmin && b.x1 <= w.xmax && b.y2 >= w.ymin && b.y1 <= w.ymax)) {
    return std::nullopt;
  }
  const bool wholeWindow =
      w.xmin == g.xmin && w.ymin == g.ymin && w.xmax == g.xmax && w.ymax == g.ymax;
  const std::string window =
      wholeWindow ? "the clip window " + std::to_string(g.xmin) + " " + std::to_string(g.ymin) +
                        " " + std::to_string(g.xmax) + " " + std::to_string(g.ymax)
                  : "the part of the clip window that maps onto the screen " +
                        describe({w.xmin, w.ymin, w.xmax, w.ymax});
  return NothingDrawn{Warning::OutsideWindow,
                      drawsNothing + "its shape " + describe(b) + " lies wholly outside " + window};
}

}  // namespace cgahost
