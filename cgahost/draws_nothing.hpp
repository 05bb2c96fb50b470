// Why a call draws nothing, worked out from its arguments and the driver's
// state before it, by the rules of the host interface reference: corners
// in the wrong order, a radius, width or size that draws nothing, a shape
// wholly outside the part of the clip window that can be drawn, or no such
// part at all. A shape outside the window counts only while world
// coordinates are the screen's (factor 1, the window's corner drawn where
// it lies): in a view of a larger drawing, what lies outside the view is
// the drawing's other parts. For the warnings; a call it cannot judge gets
// no reason.
#pragma once

#include <optional>
#include <string>

#include "cgahost/diagnostics.hpp"
#include "cgahost/script.hpp"
#include "frame/driver_data.hpp"

namespace cgahost {

struct NothingDrawn {
  Warning kind;        // ReversedCorners, NegativeSize, OutsideWindow or NothingDrawable
  std::string reason;  // "FillRect draws nothing: ..."
};

// For a named call (raw calls carry no arguments to judge).
std::optional<NothingDrawn> whyNothingIsDrawn(const Statement& statement,
                                              const cga::DriverData& before);

}  // namespace cgahost
