// Primitive solids assembled face by face, each loop running counter-clockwise seen from outside.
#include "brep/primitives.h"

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "brep/model_assembly.h"

namespace ozk::brep {

SolidModel boxModel(double xLength, double yLength, double zLength)
{
    ModelAssembly a;
    int corner[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                corner[i][j][k] = a.vertex({(i - 0.5) * xLength, (j - 0.5) * yLength, (k - 0.5) * zLength});
    std::map<std::pair<int, int>, int> edges;
    const auto use = [&](int from, int to) {
        if (const auto it = edges.find({to, from}); it != edges.end())
            return ModelAssembly::use(it->second, true);
        return ModelAssembly::use(edges[{from, to}] = a.line(from, to));
    };
    const auto side = [&](const AcGeVector3d& normal, std::initializer_list<int> ring) {
        std::vector<int> v(ring);
        Loop loop;
        for (std::size_t i = 0; i < v.size(); ++i)
            loop.coedges.push_back(use(v[i], v[(i + 1) % v.size()]));
        a.face(PlaneSurface{a.model().pointOf(v[0]), normal}, {loop});
    };
    const auto& c = corner;
    side({0, 0, -1}, {c[0][0][0], c[0][1][0], c[1][1][0], c[1][0][0]});
    side({0, 0, 1}, {c[0][0][1], c[1][0][1], c[1][1][1], c[0][1][1]});
    side({0, -1, 0}, {c[0][0][0], c[1][0][0], c[1][0][1], c[0][0][1]});
    side({0, 1, 0}, {c[0][1][0], c[0][1][1], c[1][1][1], c[1][1][0]});
    side({-1, 0, 0}, {c[0][0][0], c[0][0][1], c[0][1][1], c[0][1][0]});
    side({1, 0, 0}, {c[1][0][0], c[1][1][0], c[1][1][1], c[1][0][1]});
    return a.take();
}

SolidModel frustumModel(double height, double xRadius, double yRadius, double topXRadius)
{
    ModelAssembly a;
    const AcGePoint3d base(0, 0, -height / 2), top(0, 0, height / 2);
    const bool alongX = xRadius >= yRadius;
    const AcGeVector3d major = alongX ? AcGeVector3d(xRadius, 0, 0) : AcGeVector3d(0, yRadius, 0);
    const double ratio = alongX ? yRadius / xRadius : xRadius / yRadius;
    const double topScale = topXRadius / xRadius;
    // The lateral surface grows by (top - base) radius over the height.
    const double grow = major.length() * (topScale - 1.0);
    const double slant = std::hypot(height, grow);
    const ConeSurface lateral{base, {0, 0, 1}, major, ratio, grow / slant, height / slant};

    const int baseEdge = a.ellipse(base, {0, 0, -1}, major, ratio);
    std::vector<Loop> lateralLoops{ModelAssembly::loop({ModelAssembly::use(baseEdge, true)})};
    int topEdge = -1;
    if (topXRadius > 0.0) {
        topEdge = a.ellipse(top, {0, 0, 1}, major * topScale, ratio);
        lateralLoops.push_back(ModelAssembly::loop({ModelAssembly::use(topEdge, true)}));
    } else {
        lateralLoops.push_back(ModelAssembly::loop({ModelAssembly::use(a.point(top))}));
    }
    a.face(lateral, std::move(lateralLoops));
    a.face(PlaneSurface{base, {0, 0, -1}}, {ModelAssembly::loop({ModelAssembly::use(baseEdge)})});
    if (topEdge >= 0)
        a.face(PlaneSurface{top, {0, 0, 1}}, {ModelAssembly::loop({ModelAssembly::use(topEdge)})});
    return a.take();
}

SolidModel prismModel(int sides, double radius, double height)
{
    ModelAssembly a;
    std::map<std::pair<int, int>, int> edges;
    const auto use = [&](int from, int to) {
        if (const auto it = edges.find({to, from}); it != edges.end())
            return ModelAssembly::use(it->second, true);
        return ModelAssembly::use(edges[{from, to}] = a.line(from, to));
    };
    const auto n = static_cast<std::size_t>(sides);
    std::vector<int> low(n), high(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double t = 2.0 * std::numbers::pi * static_cast<double>(k) / sides;
        low[k] = a.vertex({radius * std::cos(t), radius * std::sin(t), 0.0});
        high[k] = a.vertex({radius * std::cos(t), radius * std::sin(t), height});
    }
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t next = (k + 1) % n;
        const double t = 2.0 * std::numbers::pi * (static_cast<double>(k) + 0.5) / sides;
        a.face(PlaneSurface{a.model().pointOf(low[k]), {std::cos(t), std::sin(t), 0.0}},
               {ModelAssembly::loop({use(low[k], low[next]), use(low[next], high[next]), use(high[next], high[k]),
                                     use(high[k], low[k])})});
    }
    Loop bottom, top;
    for (std::size_t k = n; k-- > 0;)
        bottom.coedges.push_back(use(low[(k + 1) % n], low[k]));
    for (std::size_t k = 0; k < n; ++k)
        top.coedges.push_back(use(high[k], high[(k + 1) % n]));
    a.face(PlaneSurface{{0, 0, 0}, {0, 0, -1}}, {bottom});
    a.face(PlaneSurface{{0, 0, height}, {0, 0, 1}}, {top});
    return a.take();
}

SolidModel sphereModel(double radius)
{
    ModelAssembly a;
    a.face(SphereSurface{AcGePoint3d::kOrigin, radius}, {});
    return a.take();
}

SolidModel torusModel(double majorRadius, double minorRadius)
{
    ModelAssembly a;
    a.face(TorusSurface{AcGePoint3d::kOrigin, {0, 0, 1}, majorRadius, minorRadius}, {});
    return a.take();
}

}  // namespace ozk::brep
