// Comparison helpers for geometry tests: points and vectors within a distance, with readable failures.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "ge/matrix3d.h"
#include "ge/point3d.h"

inline std::ostream& operator<<(std::ostream& os, const AcGeVector3d& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline std::ostream& operator<<(std::ostream& os, const AcGePoint3d& p)
{
    return os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline testing::AssertionResult near(const AcGePoint3d& a, const AcGePoint3d& b, double tol)
{
    if (a.distanceTo(b) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " and " << b << " are " << a.distanceTo(b) << " apart (tol " << tol
                                       << ")";
}

inline testing::AssertionResult near(const AcGeVector3d& a, const AcGeVector3d& b, double tol)
{
    if ((a - b).length() <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << a << " and " << b << " differ by " << (a - b).length() << " (tol " << tol
                                       << ")";
}

// Deterministic pseudo-random numbers in [lo, hi), so failures reproduce.
class TestRandom {
public:
    explicit TestRandom(unsigned long long seed) : m_state(seed) {}
    double uniform(double lo, double hi)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }
    AcGeVector3d vector(double lo, double hi) { return {uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)}; }
    AcGePoint3d point(double lo, double hi) { return AcGePoint3d::kOrigin + vector(lo, hi); }

private:
    unsigned long long m_state;
};
