#pragma once
// The inputs of one section as the calculation sees them: numbers that may be
// missing, enums for every choice, booleans for the check boxes. The control
// names of the panels ("utxtO_Q", "optP_CalcType", "cboO_Fb_c", ...) are a
// file and widget format; ReadSectionInput and WriteSectionInput are the only
// places that translate between them and these types.

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "engine/formulas.h"
#include "engine/surveyed.h"
#include "runs/freeboard.h"
#include "runs/panel_model.h"

// One numeric box. A run reads the longest leading number of the text, so
// "1.5m" is 1.5 and a text without a number is 0; the text itself is kept
// because reports and drawings echo it as typed ("0.0150" stays "0.0150").
struct NumberInput {
  QString text;
  std::optional<double> value;  // none for an empty box: the input is incomplete

  static NumberInput FromText(const QString& text);
  bool Empty() const { return !value.has_value(); }
  // The number a run computes with: 0 for an empty box.
  double Number() const { return value.value_or(0.0); }
  // False for a text whose number overflows a double ("1e999").
  bool Readable() const;
};

// A slope is typed as the denominator N of 1/N or as a percentage.
enum class SlopeUnit { Fraction, Percent };

struct SlopeInput {
  NumberInput number;
  SlopeUnit unit = SlopeUnit::Fraction;
  QString echo;  // the grey label under the box, as shown

  bool InPercent() const { return unit == SlopeUnit::Percent; }
  // The slope as a ratio: N% is N/100, 1/N is 1/N. Not finite for 0 in the
  // "1/" unit.
  double Ratio() const;
};

// How the pipe's depth follows from its diameter, in the order of its list.
enum class PipeDepthMethod { Full, MaxDischarge, Percent90, Percent80, Minus06, Direct, None };

// The freeboard frame of the open channel: the formula and, for the first
// one, the texts of its constants a, b and c (c may be a range "0.05～0.10").
struct FreeboardChoice {
  bool wanted = false;
  FreeboardFormula formula = FreeboardFormula::Linear;
  QString a, b, c;
};

// Inputs every section shares.
struct QuantityInputs {
  CalcTarget target = CalcTarget::Depth;
  FlowFormula formula = FlowFormula::Manning;
  NumberInput Q, h;
  SlopeInput I;
  bool critical = true;  // show the critical flow as reference values
};

// The open channel: a trapezoid, optionally with haunches, and with a
// high-water berm on each side when compound.
struct OpenInput : QuantityInputs {
  NumberInput n1, n2, n3;  // roughness: left slope, bottom, right slope
  NumberInput m1, m2;      // side slopes 1:m, left and right
  NumberInput B;           // bottom width
  bool detailed = false;   // without it n2, n3 repeat n1 and m2 repeats m1
  bool haunch = false;
  NumberInput Hw, Hh;      // haunch width and height
  bool compound = false;
  NumberInput Sh;                  // berm level over the channel bottom
  NumberInput Nb1, Nb2, Nc1, Nc2;  // berm roughness: left slope and bottom, right slope and bottom
  NumberInput Mb, Mc;              // berm side slopes, left and right
  NumberInput Bb, Bc;              // berm widths, left and right
  FreeboardChoice freeboard;
};

struct PipeInput : QuantityInputs {
  NumberInput D, n;
  PipeDepthMethod method = PipeDepthMethod::None;
};

// The hood: a vault of radius r over side walls and a flat or arched invert.
struct HoodInput : QuantityInputs {
  NumberInput n1, n2, n3;  // roughness: bottom, side walls, vault
  NumberInput r, BH, H, B, K;
};

struct HorseshoeInput : QuantityInputs {
  NumberInput n1, n2, n3;  // roughness: bottom, side walls, top
  NumberInput r, K;
};

// The depth at which the egg's width is searched, in the order of its list:
// the full height, the depth of maximum discharge, 90 % and 80 % of the height.
enum class EggDepthRule { Full, MaxDischarge, Percent90, Percent80 };

// The standard egg: its width B gives its height 1.5 B; one material.
struct EggInput : QuantityInputs {
  NumberInput n, B;
  EggDepthRule rule = EggDepthRule::Full;  // for the width as target
};

// The closed box: inside width and height, a haunch in each upper corner
// (width and height both 0 for none).
struct ClosedBoxInput : QuantityInputs {
  NumberInput n1, n2, n3;  // roughness: bed, walls and haunch faces, top
  NumberInput B, H, Hw, Hh;
};

// One row of the surveyed section's table of points as typed: the station,
// the elevation and the roughness from this point to the next (unused for
// the last point).
struct SurveyRowInput {
  NumberInput station, elevation, n;
  // A row with no cell filled in: the table's empty rows, which are skipped.
  bool Blank() const { return station.Empty() && elevation.Empty() && n.Empty(); }
};

// A natural or existing channel from its survey points, left to right. Its
// h is the water level, an elevation, not a depth.
struct SurveyedInput : QuantityInputs {
  std::vector<SurveyRowInput> points;  // the table's rows, blank ones included
  NumberInput leftBank, rightBank;     // bank stations; empty for the end points
  CompositeMethod method = CompositeMethod::Divided;
};

// The input of the shown section.
using SectionInput =
    std::variant<OpenInput, PipeInput, HoodInput, HorseshoeInput, EggInput, ClosedBoxInput, SurveyedInput>;

SectionType SectionOf(const SectionInput& input);
const QuantityInputs& QuantitiesOf(const SectionInput& input);
QuantityInputs& QuantitiesOf(SectionInput& input);

// The typed input of a section from the values of its panel's controls and
// the window's formula list.
SectionInput ReadSectionInput(SectionType type, const PanelModel& panel);
// Writes the typed input back into the controls it was read from; controls
// it does not hold (enabled states, other panels) keep their values.
void WriteSectionInput(const SectionInput& input, PanelModel& panel);

// The input with another target, as the window's option button sets it: the
// pipe's depth method becomes "直接入力" for the targets Q and I, so that a
// depth typed into the box is used as it is.
SectionInput WithTarget(SectionInput input, CalcTarget target);

// The name of a formula as its list shows it ("マニング公式").
QString FormulaName(FlowFormula formula);

// The name of a composite method as its list shows it ("分割断面法").
QString CompositeMethodName(CompositeMethod method);

// The name of a pipe depth method as its list shows it ("管径×90%"), the
// placeholder for none.
QString PipeDepthMethodName(PipeDepthMethod method);
// The egg's depth rule by the name its list shows.
QString EggDepthRuleName(EggDepthRule rule);

// The control that shows a quantity of a section ("utxtP_D" for the pipe's
// diameter) and the echo label of the section's slope box: where a run
// writes what it solved.
QString QuantityBox(SectionType type, CalcTarget quantity);
QString SlopeEchoLabel(SectionType type);

// The name of the box or check box that holds a member of a section's input,
// from the same bindings the input is read with; empty for a member no box
// or check box holds by itself.
template <typename Input>
QString ControlOf(NumberInput Input::*member);
template <typename Input>
QString ControlOf(bool Input::*member);
template <typename Input>
QString ControlOf(SlopeInput Input::*member);
