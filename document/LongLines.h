#pragma once

// Wrapping at word boundaries searches the rest of a line for a boundary
// for each display line it makes: a line of a million characters without a
// space takes minutes to lay out. A line this long is wrapped anywhere,
// which lays it out in one pass.
constexpr int LongLineLength = 10'000;
