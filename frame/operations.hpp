// Every operation of the dispatch table, declared from the slot list: its
// result and argument types come from the kinds there
// (frame/operation_table.hpp), its parameters carry the list's names. The
// load entry, with its one far pointer argument, comes first. The
// subsystem folders hold the definitions.
#pragma once

#include <cstdint>

#include "frame/far_ptr.hpp"
#include "frame/operation_table.hpp"

namespace cga {

uint16_t LoadEntry(FarPtr loadRecord);

// "ArgType<ArgKind::Signed> x1, ArgType<ArgKind::Signed> y1" from the
// arguments' ", type name" pieces: the first comma dropped.
#define CGA_AFTER_FIRST(first, ...) __VA_ARGS__
#define CGA_PARAMETERS(...) CGA_AFTER_FIRST(~__VA_ARGS__)
#define CGA_ARG(name, kind, unit, meaning) , ArgType<ArgKind::kind> name
#define CGA_SLOT(slot, name, words, result, clip, args) \
  ResultType<ResultKind::result> name(CGA_PARAMETERS(args));
#include "frame/slot_list.def"
#undef CGA_SLOT
#undef CGA_ARG
#undef CGA_PARAMETERS
#undef CGA_AFTER_FIRST

}  // namespace cga
