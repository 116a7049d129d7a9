// The spline stored with an interpolated curve (intcurve): its subtype block "{ name ... full nubs
// degree closure count knots... points... }", with knots and multiplicities as ACIS writes them.
#pragma once

#include <optional>
#include <vector>

#include <string>

#include "brep/acis_error.h"
#include "brep/curves.h"
#include "brep/detail/record_cursor.h"

namespace ozk::brep {

// Subtype blocks are numbered in the order they are written; a later "{ ref n }" shares block n.
struct IntcurveSplineTable {
    std::vector<IntCurve> defined;
};

// Reads an intcurve record's fields after the common head. A block whose spline is absent (kinds
// that keep only the surfaces the curve lies on) or laid out in a way not known here gives an
// IntCurve without spline; a block that does not close, or a reference to a block not yet
// written, is an AcisError.
IntCurve readIntCurve(RecordCursor& c, IntcurveSplineTable& table);

// Skips the rest of a subtype block whose opening brace has been read, nested blocks included.
void skipToBlockEnd(RecordCursor& c);

// The subtype block of a record that carries a spline (an intcurve, a spline surface), its sense word
// first: "{ ref n }" shares block n of defined, any other block is read by readSpline, which finds its
// spline after the block's name, or none for a layout not known here (an AcisError it raises counts
// the same). The block is skipped to its end either way; a reference to a block not yet written is
// an AcisError.
template <class Geometry, class ReadSpline>
Geometry readSplineSubtype(RecordCursor& c, std::vector<Geometry>& defined, const char* what, ReadSpline readSpline)
{
    Geometry g;
    g.reversed = c.flag("forward", "reversed");
    if (!c.nextIs(FieldKind::kSubtypeStart))
        c.fail(std::string("the ") + what + " has no subtype block");
    c.skip();
    g.subtype = c.word();
    if (g.subtype == "ref") {
        const int n = c.integer();
        if (n < 0 || static_cast<std::size_t>(n) >= defined.size())
            c.fail(std::string("the ") + what + " refers to subtype " + std::to_string(n) +
                   ", which no record before it defines");
        const bool reversed = g.reversed;
        g = defined[static_cast<std::size_t>(n)];
        g.reversed = reversed;
        skipToBlockEnd(c);
        return g;
    }
    const std::uint32_t start = c.mark();
    try {
        g.spline = readSpline(c);
    } catch (const AcisError&) {
        g.spline.reset();  // a layout not known here; the block is skipped whole below
    }
    c.reset(start);
    skipToBlockEnd(c);
    defined.push_back(g);
    return g;
}

// After a subtype's name: the number some forms write, then "full" and the spline read by readBs3,
// or nothing for a block that keeps no spline.
template <class ReadBs3>
auto readFullSpline(RecordCursor& c, ReadBs3 readBs3) -> decltype(readBs3(c))
{
    c.skipIntegers();
    if (c.nextIs(FieldKind::kSubtypeStart) || c.nextIs(FieldKind::kSubtypeEnd))
        return std::nullopt;
    // The singularity word before the spline: "full" means the spline is written out in full. The
    // binary form writes the same choice as an enumeration, 0 for full.
    const std::string singularity = c.word();
    if (singularity != "full" && singularity != "0")
        return std::nullopt;
    return readBs3(c);
}

// A knot vector as ACIS writes it: each distinct knot with its multiplicity, and the count of control
// points that they call for.
struct AcisKnots {
    std::vector<double> values;
    std::vector<int> multiplicities;
    long long poleCount = 0;
};

// Reads count knots with their multiplicities for a spline of the given degree; false for a
// multiplicity outside 1..degree + 1, or knots that call for fewer than degree + 1 control points.
bool readAcisKnots(RecordCursor& c, int count, int degree, AcisKnots& knots);

// The whole knot vector: end knots that ACIS writes with multiplicity equal to the degree are
// repeated once more.
AcGeDoubleArray fullAcisKnots(int degree, const AcisKnots& knots);

}  // namespace ozk::brep
