#pragma once
// The search for the depth of maximum discharge of a closed section, written
// once for every shape: each shape gives its section function and its rules
// (engine/closed_section.cpp).

#include <cstdint>
#include <functional>

#include "engine/formulas.h"
#include "engine/section.h"

// Why no depth of maximum discharge was found.
enum class PeakFault {
  None,
  SectionFailed,    // a section on the way failed
  NoRise,           // a pass in which no discharge rose above 0 (I <= 0, n <= 0)
  NeighbourLarger,  // 1 mm below or above the peak carries more at the precision
};

struct [[nodiscard]] PeakDepth {
  double h = 0;  // 0 unless the search succeeded
  PeakFault fault = PeakFault::None;
  // Over every section the search evaluated: arcsine and arccosine arguments
  // out of range, and checked neighbours whose section failed and counted as
  // no discharge (where the rules allow it).
  int arcsOutOfRange = 0;
  int neighboursFailed = 0;
  bool Valid() const { return fault == PeakFault::None; }
};

// How the shapes differ in the search.
struct PeakSearchRules {
  std::function<SectionResult(double h)> section;
  // The depth at ratio x of the search variable; the ratio runs up to 1, the
  // crown.
  std::function<double(double x)> depthAt;
  double start = 0.8;  // ratio where the refining passes start
  double bed = 0;      // ratio of the bed, where the whole-range scan starts
  // The neighbours checked 1 mm either side stay within 0..top.
  bool clampNeighbours = false;
  double top = 0;
  // A depth below the bed carries nothing instead of failing its section.
  bool dryBelowBed = false;
  // A checked neighbour whose section fails carries nothing (and is counted)
  // instead of failing the search.
  bool failedNeighbourIsDry = false;
};

// Q = A*GetV(A/P, I, n, formula) peaks over the ratio: eleven passes from
// `start` in steps of 1e-2 down to about 1e-12, each rescanning from one step
// below the best ratio with a step ten times smaller; then the discharges
// 1 mm below and above, compared at compKeta decimals, must not be larger.
// When the lower one is, the peak lies below the start (a rough crown), and
// the whole range from the bed is scanned in steps of 1e-2 (in ten thousand
// steps when it spans more than a hundred units) before refining and
// checking again.
PeakDepth SearchPeakDepth(const PeakSearchRules& rules, double I, FlowFormula formula, int16_t compKeta);
