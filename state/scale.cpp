// The zoom factor, and the ScaleTable quotients behind it.
#include "frame/driver_data.hpp"
#include "frame/operations.hpp"
#include "state/mapping.hpp"
#include "state/scale_table.hpp"

namespace cga {

namespace {

// Whether the table block can take the quotients of this factor (>= 2).
bool TableFits(const GraphicsState& g, int16_t factor) {
  return g.tableSegment != 0 && ScaleTableSpan(factor, Data().device.xExtent) <= g.tableEntries;
}

// Writes entry i = i / F from entry 0 for the factor's whole span: for
// each of the span's distinct quotients, F words.
void WriteQuotients(uint16_t segment, uint16_t factor, uint16_t distinct) {
  const FarPtr table{0, segment};
  uint16_t offset = 0;
  for (uint16_t quotient = 0; quotient < distinct; ++quotient) {
    for (uint16_t k = 0; k < factor; ++k) {
      Platform::farWriteAligned16(table, offset, quotient);
      offset = static_cast<uint16_t>(offset + 2);
    }
  }
}

// The entries above the span keep what they held. By the platform's
// writer where it has one (P is this build's platform, a parameter so that
// only the form it has is compiled).
template <class P = Platform>
void BuildScaleTable(uint16_t segment, int16_t factor) {
  const auto f = static_cast<uint16_t>(factor);
  const auto distinct = static_cast<uint16_t>(ScaleTableSpan(factor, Data().device.xExtent) / f);
  if constexpr (platform::QuotientWriters<P>) {
    P::writeQuotients(segment, f, distinct);
  } else {
    WriteQuotients(segment, f, distinct);
  }
}

}  // namespace

uint16_t GetScale() {
  return static_cast<uint16_t>(Data().graphics.zoom);
}

// Factor 1 and the held factor cost nothing: the table stays as it is. A
// factor below 1, or one whose quotients the block cannot take (no table,
// or a larger factor than the block was sized for), is refused: the zoom
// factor and the table keep their values.
void SetScale(int16_t factor) {
  GraphicsState& g = Data().graphics;
  if (factor == 1) {
    g.zoom = 1;
    UpdateDrawableWindow();
    return;
  }
  if (factor < 1) return;
  if (factor != g.heldFactor) {
    if (!TableFits(g, factor)) return;
    BuildScaleTable(g.tableSegment, factor);
    g.heldFactor = factor;
  }
  g.zoom = factor;
  UpdateDrawableWindow();
}

}  // namespace cga
