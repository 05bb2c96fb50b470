// The random call sequences: a model of the driver's state that keeps
// every call within the host's side of the contract, and one generator per
// operation, weighted in a table.
#include "tests/random_calls.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "frame/operation_table.hpp"
#include "host/hex.hpp"

namespace cgatest {
namespace {

constexpr int kMaxX = 319;
constexpr int kMaxY = 199;
constexpr int kLargestFactors[] = {1, 2, 3, 4, 8};
// World coordinates stay modest so that every difference a line forms
// fits in 16 bits: windows start in this range, points lie around them.
constexpr int kWindowStartLow = -400;
constexpr int kWindowStartHigh = 600;
constexpr int kMargin = 200;
constexpr int kFar = 16000;

// splitmix64: a seed gives the same calls with any standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  int between(int low, int high) {
    const uint64_t span = static_cast<uint64_t>(high - low) + 1;
    return low + static_cast<int>(next() % span);
  }
  bool percent(int p) { return between(0, 99) < p; }
  template <typename T, size_t N>
  T pick(const T (&items)[N]) {
    return items[between(0, static_cast<int>(N) - 1)];
  }

 private:
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

struct Point {
  int x = 0;
  int y = 0;
};

struct Window {
  int xmin = 0;
  int ymin = 0;
  int xmax = 0;
  int ymax = 0;
};

// What the generator knows of the driver's state: enough to keep every
// call within the host's side of the contract.
struct Model {
  bool open = false;
  int tableFactor = 0;  // the largest factor the held ScaleTable was sized for; 0 for none
  int heldFactor = -1;
  int zoom = 1;
  bool saveBuffer = false;
  Window window;
  Point origin;
  // Unknown after the operations whose end point is not worth modelling
  // (arcs, ellipses); relative moves then start with a MoveTo.
  std::optional<Point> position = Point{};
  struct Saved {
    int zoom = 1;
    Window window;
    Point origin;
    std::optional<Point> position = Point{};
  } saved;
};

// One case's calls as they are made, with the model kept in step.
struct Script {
  explicit Script(uint64_t seed) : random(seed) {}
  void add(std::string_view name, std::vector<int32_t> numbers) {
    RandomCall call{std::string(name), {}};
    for (int32_t n : numbers) call.inputs.push_back(host::Value::of(n));
    calls.push_back(std::move(call));
  }
  void addValues(std::string_view name, std::vector<host::Value> inputs) {
    calls.push_back({std::string(name), std::move(inputs)});
  }

  Random random;
  Model model;
  std::vector<RandomCall> calls;
};

// ---- Calls that change what the model tracks --------------------------------

void AllocateInModel(Model& m, int factor) {
  m.saveBuffer = true;
  if (m.tableFactor != 0) return;  // a held table stays as it is
  m.heldFactor = -1;
  if (factor > 1) m.tableFactor = factor;
}

void FreeInModel(Model& m) {
  m.tableFactor = 0;
  m.heldFactor = -1;
  m.saveBuffer = false;
}

void OpenDisplay(Script& s, int factor) {
  s.add("OpenDisplay", {factor});
  AllocateInModel(s.model, factor);
  s.model.open = true;
  s.model.zoom = 1;
}

void SetScale(Script& s, int factor) {
  s.add("SetScale", {factor});
  if (factor != 1) s.model.heldFactor = factor;
  s.model.zoom = factor;
}

void SetClipWindow(Script& s, const Window& w) {
  s.add("SetClipWindow", {w.xmin, w.ymin, w.xmax, w.ymax});
  s.model.window = w;
}

void SetOrigin(Script& s, const Point& p) {
  s.add("SetOrigin", {p.x, p.y});
  s.model.origin = p;
}

// ---- Choices within the contract ---------------------------------------------

// 1, or a factor the held table has room for.
int AnyFactor(Script& s) {
  if (s.model.tableFactor < 2 || s.random.percent(20)) return 1;
  return s.random.between(2, s.model.tableFactor);
}

// The widest world extent that maps to device columns from `from` to `last`.
int WidestExtent(int from, int last, int zoom) {
  return (last - from) * zoom + zoom - 1;
}

// A window whose mapped extent, from the current origin, lies on the screen.
Window FittingWindow(Script& s) {
  const Model& m = s.model;
  const int widest = WidestExtent(m.origin.x, kMaxX, m.zoom);
  const int tallest = WidestExtent(m.origin.y, kMaxY, m.zoom);
  const int width = s.random.percent(30) ? widest : s.random.between(0, widest);
  const int height = s.random.percent(30) ? tallest : s.random.between(0, tallest);
  const int xmin = s.random.between(kWindowStartLow, kWindowStartHigh);
  const int ymin = s.random.between(kWindowStartLow, kWindowStartHigh);
  return {xmin, ymin, xmin + width, ymin + height};
}

// An origin from which the current window's mapped extent lies on the
// screen, when there is one.
Point FittingOrigin(Script& s) {
  const Model& m = s.model;
  const int columns = (m.window.xmax - m.window.xmin) / m.zoom;
  const int rows = (m.window.ymax - m.window.ymin) / m.zoom;
  return {s.random.between(0, std::max(kMaxX - columns, 0)),
          s.random.between(0, std::max(kMaxY - rows, 0))};
}

bool WindowFits(const Model& m) {
  return m.window.xmax - m.window.xmin <= WidestExtent(m.origin.x, kMaxX, m.zoom) &&
         m.window.ymax - m.window.ymin <= WidestExtent(m.origin.y, kMaxY, m.zoom);
}

void AllocBuffers(Script& s, int factor) {
  s.add("AllocBuffers", {factor});
  AllocateInModel(s.model, factor);
}

// Before drawing: the display open, SaveBuffer held when the operation
// needs it, the table holding the quotients of the zoom factor, and the
// mapped window on the screen.
void MakeReadyToDraw(Script& s, bool needsSaveBuffer = false) {
  Model& m = s.model;
  if (!m.open) OpenDisplay(s, s.random.pick(kLargestFactors));
  if (needsSaveBuffer && !m.saveBuffer) AllocBuffers(s, s.random.pick(kLargestFactors));
  if (m.zoom != 1 && m.heldFactor != m.zoom) SetScale(s, m.zoom <= m.tableFactor ? m.zoom : 1);
  if (!WindowFits(m)) {
    Window w = m.window;
    w.xmax = std::min(w.xmax, w.xmin + WidestExtent(m.origin.x, kMaxX, m.zoom));
    w.ymax = std::min(w.ymax, w.ymin + WidestExtent(m.origin.y, kMaxY, m.zoom));
    SetClipWindow(s, w);
  }
}

// Mostly inside the window, sometimes around it, now and then far out;
// any two such points differ by less than 32,768 in each coordinate.
Point AnyPoint(Script& s) {
  const Window& w = s.model.window;
  Random& r = s.random;
  const int roll = r.between(0, 99);
  if (roll < 70) return {r.between(w.xmin, w.xmax), r.between(w.ymin, w.ymax)};
  if (roll < 95) {
    return {r.between(w.xmin - kMargin, w.xmax + kMargin),
            r.between(w.ymin - kMargin, w.ymax + kMargin)};
  }
  return {r.between(-kFar, kFar), r.between(-kFar, kFar)};
}

// Inside the window or around it, never far out: for shapes whose size
// adds to their coordinates.
Point NearPoint(Script& s) {
  const Window& w = s.model.window;
  Random& r = s.random;
  return {r.between(w.xmin - kMargin, w.xmax + kMargin),
          r.between(w.ymin - kMargin, w.ymax + kMargin)};
}

// The current position, first set near the window when it is unknown or
// far out.
Point NearPosition(Script& s) {
  const std::optional<Point>& p = s.model.position;
  const Window& w = s.model.window;
  if (!p || p->x < w.xmin - kMargin || p->x > w.xmax + kMargin || p->y < w.ymin - kMargin ||
      p->y > w.ymax + kMargin) {
    const Point q = NearPoint(s);
    s.add("MoveTo", {q.x, q.y});
    s.model.position = q;
  }
  return *s.model.position;
}

// The current position, first set when it is unknown.
Point KnownPosition(Script& s) {
  if (!s.model.position) {
    const Point q = AnyPoint(s);
    s.add("MoveTo", {q.x, q.y});
    s.model.position = q;
  }
  return *s.model.position;
}

// The far end of a line from `a`: often vertical, horizontal, diagonal or
// the same point, which take their own paths through the drivers.
Point LineEnd(Script& s, const Point& a) {
  const Point b = AnyPoint(s);
  const int roll = s.random.between(0, 99);
  if (roll < 15) return {a.x, b.y};
  if (roll < 30) return {b.x, a.y};
  if (roll < 40) {
    // At 45 degrees, cut where it would leave the range points lie in, so
    // that its end and every difference still fit 16 bits.
    const int d = b.x - a.x;
    const int y = std::clamp(s.random.percent(50) ? a.y + d : a.y - d, -kFar, kFar);
    const int run = std::abs(y - a.y);
    return {d < 0 ? a.x - run : a.x + run, y};
  }
  if (roll < 45) return a;
  return b;
}

// ---- Generators, one per operation -------------------------------------------

using Generator = void (*)(Script&, const cga::OperationDecl& op);

// The forms that start at the current position: their place is an offset
// from it.
bool Relative(const cga::OperationDecl& op) {
  for (const cga::ArgumentDecl& a : op) {
    if (a.unit == cga::Unit::FromPosition) return true;
  }
  return false;
}

bool TakesCString(const cga::OperationDecl& op) {
  for (const cga::ArgumentDecl& a : op) {
    if (a.kind == cga::ArgKind::CString) return true;
  }
  return false;
}

void NoArguments(Script& s, const cga::OperationDecl& op) {
  s.add(op.name, {});
}

void ColourCode(Script& s, const cga::OperationDecl& op) {
  int colour = s.random.between(0, 15);
  if (s.random.percent(20)) colour |= s.random.between(1, 255) << 8;  // only the low byte counts
  s.add(op.name, {colour});
}

void Open(Script& s, const cga::OperationDecl&) {
  OpenDisplay(s, s.random.pick(kLargestFactors));
}

void Allocate(Script& s, const cga::OperationDecl&) {
  AllocBuffers(s, s.random.pick(kLargestFactors));
}

void Close(Script& s, const cga::OperationDecl& op) {
  s.add(op.name, {});
  s.model.open = false;
  FreeInModel(s.model);
}

void Free(Script& s, const cga::OperationDecl& op) {
  s.add(op.name, {});
  FreeInModel(s.model);
}

void Scale(Script& s, const cga::OperationDecl&) {
  SetScale(s, AnyFactor(s));
}

void ClipWindow(Script& s, const cga::OperationDecl&) {
  SetClipWindow(s, FittingWindow(s));
}

void Origin(Script& s, const cga::OperationDecl&) {
  SetOrigin(s, FittingOrigin(s));
}

void Save(Script& s, const cga::OperationDecl& op) {
  s.add(op.name, {});
  const Model& m = s.model;
  s.model.saved = {m.zoom, m.window, m.origin, m.position};
}

void Restore(Script& s, const cga::OperationDecl& op) {
  s.add(op.name, {});
  Model& m = s.model;
  m.zoom = m.saved.zoom;
  m.window = m.saved.window;
  m.origin = m.saved.origin;
  m.position = m.saved.position;
}

void Move(Script& s, const cga::OperationDecl& op) {
  const Point p = AnyPoint(s);
  s.add(op.name, {p.x, p.y});
  s.model.position = p;
}

void MoveBy(Script& s, const cga::OperationDecl& op) {
  const Point from = KnownPosition(s);
  const Point p = AnyPoint(s);
  s.add(op.name, {p.x - from.x, p.y - from.y});
  s.model.position = p;
}

void Line(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  const Point a = AnyPoint(s);
  const Point b = LineEnd(s, a);
  s.add(op.name, {a.x, a.y, b.x, b.y});
  s.model.position = b;
}

void LineBy(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  const Point a = KnownPosition(s);
  const Point b = LineEnd(s, a);
  s.add(op.name, {b.x - a.x, b.y - a.y});
  s.model.position = b;
}

// Corners mostly in order; corners out of order draw nothing.
void Rectangle(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  const Point a = AnyPoint(s);
  const Point b = LineEnd(s, a);
  if (s.random.percent(10)) {
    s.add(op.name, {a.x, a.y, b.x, b.y});
  } else {
    s.add(op.name,
          {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
  }
}

// ---- Text --------------------------------------------------------------------

// Mostly printable characters, some with the bar bit, some without a
// glyph; stroke text draws the codes below 0x20 as symbols.
std::vector<uint8_t> AnyCharacters(Script& s, int longest) {
  std::vector<uint8_t> text(static_cast<size_t>(s.random.between(0, longest)));
  for (uint8_t& c : text) {
    const int roll = s.random.between(0, 99);
    if (roll < 75) {
      c = static_cast<uint8_t>(s.random.between(0x20, 0x7F));
    } else if (roll < 87) {
      c = static_cast<uint8_t>(s.random.between(0xA0, 0xFF));
    } else {
      c = static_cast<uint8_t>(s.random.between(0x01, 0x1F));
    }
  }
  return text;
}

host::Value LengthPrefixed(std::vector<uint8_t> text) {
  text.insert(text.begin(), static_cast<uint8_t>(text.size()));
  return host::Value::record(std::move(text));
}

// A NUL-terminated string and its maximum length, which may cut it.
std::vector<host::Value> NulTerminated(Script& s, int longest) {
  std::vector<uint8_t> text = AnyCharacters(s, longest);
  const int maxLength = s.random.percent(70)
                            ? static_cast<int>(text.size()) + s.random.between(0, 3)
                            : s.random.between(0, longest);
  text.push_back(0);
  return {host::Value::of(maxLength), host::Value::record(std::move(text))};
}

// Text stands at a point, or at a move from the current position, which
// it leaves there.
std::vector<int32_t> TextPlace(Script& s, const cga::OperationDecl& op) {
  const Point from = Relative(op) ? KnownPosition(s) : Point{};
  const Point at = AnyPoint(s);
  s.model.position = at;
  return {at.x - from.x, at.y - from.y};
}

void BitmapText(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  std::vector<host::Value> inputs;
  if (TakesCString(op)) {
    inputs = NulTerminated(s, 45);
  } else {
    inputs.push_back(LengthPrefixed(AnyCharacters(s, 45)));
  }
  for (int32_t n : TextPlace(s, op)) inputs.push_back(host::Value::of(n));
  s.addValues(op.name, std::move(inputs));
}

// Sizes from -6 to 6; the marker string selects the large symbols for the
// next stroke character.
void StrokeText(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  std::vector<host::Value> inputs;
  if (TakesCString(op)) {
    inputs = NulTerminated(s, 12);
  } else if (s.random.percent(10)) {
    inputs.push_back(host::Value::record({0x00, 0xFF}));
  } else {
    inputs.push_back(LengthPrefixed(AnyCharacters(s, 12)));
  }
  for (int32_t n : TextPlace(s, op)) inputs.push_back(host::Value::of(n));
  inputs.push_back(host::Value::of(s.random.between(-6, 6)));
  s.addValues(op.name, std::move(inputs));
}

// ---- Images, grids and screen buffers --------------------------------------

// The orientation a code acts as: codes above 7 act as 2, or as their low
// three bits when bit 2 is set.
int EffectiveOrientation(int code) {
  const int c = code & 0xFF;
  if (c <= 7) return c;
  return (c & 4) != 0 ? (c & 7) : 2;
}

// A source of up to 48 x 48 pixels, random bits, in any orientation; the
// rows and bytes per row describe the image as drawn.
void Bitmap(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s, true);
  const int width = s.random.between(1, 48);
  const int height = s.random.between(1, 48);
  const int code = s.random.percent(85) ? s.random.between(0, 7) : s.random.between(8, 255);
  const int sourceBytes = (width - 1) / 8 + 1;
  std::vector<uint8_t> image(static_cast<size_t>(sourceBytes * height));
  for (uint8_t& b : image) b = static_cast<uint8_t>(s.random.between(0, 255));
  const bool turned = EffectiveOrientation(code) % 2 == 1;
  const int rows = turned ? width : height;
  const int rowBytes = turned ? (height - 1) / 8 + 1 : sourceBytes;
  const Point from = KnownPosition(s);
  const Point at = NearPoint(s);
  s.model.position = at;
  s.addValues(op.name, {host::Value::record(std::move(image)), host::Value::of(rows),
                        host::Value::of(rowBytes), host::Value::of(at.x - from.x),
                        host::Value::of(at.y - from.y), host::Value::of(width - 1),
                        host::Value::of(height - 1), host::Value::of(code)});
}

// A spacing that keeps the grid to a few thousand dots.
int GridSpacing(Script& s) {
  const Window& w = s.model.window;
  const int low = std::max({1, (w.xmax - w.xmin) / 40, (w.ymax - w.ymin) / 40});
  return s.random.between(low, low + 60);
}

void Grid(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  s.add(op.name, {GridSpacing(s)});
}

void GridOffset(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  const Window& w = s.model.window;
  const int spacing = GridSpacing(s);
  s.add(op.name, {spacing, s.random.between(0, w.xmax - w.xmin + 10),
                  s.random.between(0, w.ymax - w.ymin + 10)});
}

// A base point and offsets from it, four bytes each; an offset (0, 0) may
// end the list early.
void DotList(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  const int count = s.random.between(0, 40);
  std::vector<uint8_t> points;
  const auto word = [&points](int v) {
    points.push_back(static_cast<uint8_t>(v & 0xFF));
    points.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  const Point base = NearPoint(s);
  word(base.x);
  word(base.y);
  for (int k = 1; k < count; ++k) {
    const bool end = s.random.percent(3);
    word(end ? 0 : s.random.between(-kMargin, kMargin));
    word(end ? 0 : s.random.between(-kMargin, kMargin));
  }
  s.addValues(op.name, {host::Value::of(count), host::Value::record(std::move(points))});
}

// Device corners on the screen, in order.
void ScreenRect(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s, true);
  const int x1 = s.random.between(0, kMaxX), x2 = s.random.between(x1, kMaxX);
  const int y1 = s.random.between(0, kMaxY), y2 = s.random.between(y1, kMaxY);
  s.add(op.name, {x1, y1, x2, y2});
}

void NeedsDisplay(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  s.add(op.name, {});
}

void NeedsSaveBuffer(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s, true);
  s.add(op.name, {});
}

// Bands from any screen row, mostly a printer's few rows, now and then
// up to the 409 that fit in SaveBuffer; rows past the screen stay 0.
void PrintBand(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s, true);
  const int rows = s.random.percent(90) ? s.random.between(1, 16) : s.random.between(17, 409);
  s.add(op.name, {s.random.between(0, kMaxY), rows});
}

// ---- Curves and wide lines -------------------------------------------------

// A ring sector in one half of the circle, now and then across the
// vertical, which draws nothing.
void Arc(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s, true);
  const Point centre = NearPoint(s);
  const int side = s.random.percent(50) ? 1 : -1;
  const int endSide = s.random.percent(10) ? -side : side;
  const int sx = centre.x + side * s.random.between(0, 150);
  const int ex = centre.x + endSide * s.random.between(0, 150);
  s.add(op.name, {centre.x, centre.y, sx, centre.y + s.random.between(-150, 150), ex,
                  centre.y + s.random.between(-150, 150), s.random.between(1, 120),
                  s.random.between(0, 30)});
  s.model.position.reset();
}

// Circles and stadiums, outlined or filled; a zero radius draws nothing.
void Ellipse(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s, true);
  const bool relative = Relative(op);
  const Point from = relative ? NearPosition(s) : Point{};
  const Point centre = NearPoint(s);
  const int a = s.random.between(0, 100);
  const int b = s.random.percent(30) ? a : s.random.between(0, 100);
  const int fill = s.random.percent(50) ? 0 : s.random.between(1, 0x1FF);
  s.add(op.name, {centre.x - from.x, centre.y - from.y, a, b, fill});
  s.model.position.reset();
}

// Outlines, square ends and rounded caps (the low byte of the flag).
void WideLine(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s, true);
  const bool relative = Relative(op);
  const Point a = relative ? NearPosition(s) : NearPoint(s);
  Point b = LineEnd(s, a);
  b = {std::clamp(b.x, a.x - 3000, a.x + 3000), std::clamp(b.y, a.y - 3000, a.y + 3000)};
  const int width = s.random.percent(85) ? s.random.between(0, 15) : s.random.between(16, 60);
  const int flags[] = {0, 1, 2, 2, 0x102, 0x37};
  const int flag = s.random.pick(flags);
  if (relative) {
    s.add(op.name, {b.x - a.x, b.y - a.y, width, flag});
  } else {
    s.add(op.name, {a.x, a.y, b.x, b.y, width, flag});
  }
  s.model.position = b;
}

// ---- Cursor --------------------------------------------------------------------

// Shown, moved and hidden; the point mostly inside the window, since the
// arrow maps its offsets through the table at a zoom factor other than 1.
void Cursor(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  const Window& w = s.model.window;
  const int reach = s.model.zoom == 1 ? 20 : 0;
  const int show = s.random.percent(25) ? 0 : s.random.between(1, 0x1FF);
  s.add(op.name,
        {show, s.random.between(w.xmin, w.xmax + reach), s.random.between(w.ymin, w.ymax + reach)});
}

void CursorStyle(Script& s, const cga::OperationDecl& op) {
  MakeReadyToDraw(s);
  const int style = s.random.percent(50) ? 0 : s.random.between(1, 0x1FF);
  s.add(op.name, {style, s.random.between(-3, 40)});
}

// The slot of an operation named in the list below; a name that is no
// operation's stops the build.
consteval int Slot(const char* name) {
  const int slot = cga::SlotNamed(name);
  if (slot == cga::kSlotCount) throw "no operation of that name";
  return slot;
}

struct Operation {
  int slot;
  int weight;
  Generator generate;
};

// Every operation the random calls make, with how often: the table of
// operations is covered, as kLeftOut and EverySlotOnce check.
constexpr Operation kOperations[] = {
    {Slot("OpenDisplay"), 1, Open},
    {Slot("CloseDisplay"), 1, Close},
    {Slot("AllocBuffers"), 1, Allocate},
    {Slot("FreeBuffers"), 1, Free},
    {Slot("GetSaveBuffer"), 1, NoArguments},
    {Slot("GetScreenLimits"), 1, NoArguments},
    {Slot("GetColour"), 2, NoArguments},
    {Slot("SetColour"), 8, ColourCode},
    {Slot("GetScale"), 1, NoArguments},
    {Slot("SetScale"), 3, Scale},
    {Slot("SetClipWindow"), 3, ClipWindow},
    {Slot("SetOrigin"), 3, Origin},
    {Slot("SaveState"), 2, Save},
    {Slot("RestoreState"), 2, Restore},
    {Slot("SetPaintMode"), 3, NoArguments},
    {Slot("SetXorMode"), 3, NoArguments},
    {Slot("SetHighlightMode"), 2, NoArguments},
    {Slot("MoveTo"), 2, Move},
    {Slot("MoveRel"), 2, MoveBy},
    {Slot("DrawLine"), 8, Line},
    {Slot("DrawLineRel"), 6, LineBy},
    {Slot("DrawDashedLine"), 5, Line},
    {Slot("DrawDashedLineRel"), 4, LineBy},
    {Slot("DrawBusLine"), 5, Line},
    {Slot("DrawBusLineRel"), 4, LineBy},
    {Slot("EraseRect"), 4, Rectangle},
    {Slot("FillRect"), 6, Rectangle},
    {Slot("InvertRect"), 4, Rectangle},
    {Slot("ShowBanner"), 1, NeedsDisplay},
    {Slot("DrawTextAt"), 3, BitmapText},
    {Slot("DrawTextRel"), 2, BitmapText},
    {Slot("DrawCTextAt"), 2, BitmapText},
    {Slot("DrawCTextRel"), 2, BitmapText},
    {Slot("DrawSizedTextAt"), 3, StrokeText},
    {Slot("DrawSizedTextRel"), 2, StrokeText},
    {Slot("DrawCSizedTextAt"), 2, StrokeText},
    {Slot("DrawCSizedTextRel"), 2, StrokeText},
    {Slot("DrawBitmapRel"), 4, Bitmap},
    {Slot("DrawGrid"), 2, Grid},
    {Slot("DrawGridOffset"), 2, GridOffset},
    {Slot("DrawDotList"), 3, DotList},
    {Slot("SaveRect"), 2, ScreenRect},
    {Slot("RestoreRect"), 2, NeedsSaveBuffer},
    {Slot("GetPrintBand"), 1, PrintBand},
    {Slot("DrawArc"), 4, Arc},
    {Slot("DrawEllipse"), 3, Ellipse},
    {Slot("DrawEllipseRel"), 2, Ellipse},
    {Slot("DrawWideLine"), 2, WideLine},
    {Slot("DrawWideLineRel"), 2, WideLine},
    {Slot("SetCursor"), 3, Cursor},
    {Slot("SetCursorStyle"), 1, CursorStyle},
};

// The slots no random call makes, each for its reason.
constexpr int kLeftOut[] = {
    Slot("Reserved"),  // does nothing at all
};

// A slot added to the table without a case here, or with two, stops the
// build.
constexpr bool EverySlotOnce() {
  std::array<int, cga::kSlotCount> seen{};
  for (const Operation& op : kOperations) ++seen[static_cast<size_t>(op.slot)];
  for (int slot : kLeftOut) ++seen[static_cast<size_t>(slot)];
  for (int n : seen) {
    if (n != 1) return false;
  }
  return true;
}
static_assert(EverySlotOnce(), "each slot needs a random-call case, or a reason in kLeftOut");

const Operation& AnyOperation(Random& random) {
  int total = 0;
  for (const Operation& op : kOperations) total += op.weight;
  int roll = random.between(0, total - 1);
  for (const Operation& op : kOperations) {
    if (roll < op.weight) return op;
    roll -= op.weight;
  }
  return kOperations[0];
}

uint64_t CaseSeed(uint64_t seed, int index) {
  return seed * 0x100000001B3 + static_cast<uint64_t>(index);
}

}  // namespace

std::string RandomCall::text() const {
  std::string line = name;
  for (const host::Value& v : inputs) {
    if (!v.isRecord) {
      line += " " + std::to_string(v.number);
      continue;
    }
    line += " x\"";
    for (uint8_t b : v.bytes) line += host::hex(b, 2);
    line += "\"";
  }
  return line;
}

std::span<const int> SlotsLeftOut() {
  return kLeftOut;
}

std::vector<RandomCall> RandomCase(uint64_t seed, int index, int maxCalls) {
  Script s(CaseSeed(seed, index));
  const int length = s.random.between(4, maxCalls);
  OpenDisplay(s, s.random.pick(kLargestFactors));
  SetClipWindow(s, FittingWindow(s));
  SetOrigin(s, FittingOrigin(s));
  while (static_cast<int>(s.calls.size()) < length) {
    const Operation& op = AnyOperation(s.random);
    op.generate(s, cga::kOperations[static_cast<size_t>(op.slot)]);
  }
  s.calls.resize(static_cast<size_t>(length));
  return std::move(s.calls);
}

}  // namespace cgatest
