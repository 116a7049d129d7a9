// Conversions between the file's object coordinates and degrees and memory's world coordinates and radians.
#include "dxf/detail/ocs.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <cmath>
#include <numbers>

namespace ozk::dxf::detail {

namespace {

bool isWorldZ(const AcGeVector3d& n) { return n.x == 0.0 && n.y == 0.0 && n.z == 1.0; }

std::size_t shortestLength(double v)
{
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return static_cast<std::size_t>(ptr - buf);
}

}  // namespace

AcGePoint3d ocsToWorld(const AcGeVector3d& normal, const AcGePoint3d& p)
{
    // The usual plane needs no arithmetic, which keeps its coordinates bit for bit.
    if (isWorldZ(normal))
        return p;
    return AcGeMatrix3d::planeToWorld(normal).apply(p);
}

AcGePoint3d worldToOcs(const AcGeVector3d& normal, const AcGePoint3d& p)
{
    if (isWorldZ(normal))
        return p;
    return AcGeMatrix3d::worldToPlane(normal).apply(p);
}

AcGeVector3d fileNormal(const AcGeVector3d& n)
{
    const double len = n.length();
    if (!(len > 1e-12))
        return AcGeVector3d::kZAxis;
    return len == 1.0 ? n : n / len;
}

double degreesToRadians(double degrees)
{
    return degrees * (std::numbers::pi / 180.0);
}

double radiansToDegrees(double radians)
{
    const double d = radians * (180.0 / std::numbers::pi);
    // Most angles in drawings are round numbers of degrees: when the product already reads back as
    // the same radians and is short, no neighbour can read better.
    constexpr std::size_t kShortEnough = 8;
    if (degreesToRadians(d) == radians && shortestLength(d) <= kShortEnough)
        return d;
    double best = d;
    std::size_t bestLen = degreesToRadians(d) == radians ? shortestLength(d) : SIZE_MAX;
    double up = d, down = d;
    for (int step = 0; step < 4; ++step) {
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
        for (double c : {up, down})
            if (degreesToRadians(c) == radians && shortestLength(c) < bestLen) {
                best = c;
                bestLen = shortestLength(c);
            }
    }
    return best;
}

}  // namespace ozk::dxf::detail
