// A 4x4 affine transformation acting on column vectors: p' = M * p.
#pragma once

#include "ge/point3d.h"
#include "ge/vector3d.h"

class AcGeMatrix3d {
public:
    double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    AcGeMatrix3d() = default;
    static const AcGeMatrix3d kIdentity;

    double operator()(int row, int col) const { return entry[row][col]; }
    double& operator()(int row, int col) { return entry[row][col]; }
    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    bool operator==(const AcGeMatrix3d&) const = default;
    bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    // Rotation by angle (radians, right-hand rule) about the axis through center; the axis need not be
    // unit, and the zero axis has no direction, so it gives the identity.
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Maps the world axes onto the given coordinate system: origin + x*xAxis + y*yAxis + z*zAxis.
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                 const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis, AcGeVector3d& zAxis) const;
    AcGeMatrix3d& preMultiplyBy(const AcGeMatrix3d& left) { return *this = left * *this; }
    AcGeMatrix3d& postMultiplyBy(const AcGeMatrix3d& right) { return *this = *this * right; }

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double scale, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    // Non-uniform scaling about the origin.
    static AcGeMatrix3d scaling(double sx, double sy, double sz);
    // The arbitrary-axis coordinate system of a normal (object coordinates to world coordinates):
    // columns arbitraryXAxis(N), N x that, N. A zero normal is taken as the world Z axis.
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);

    double det() const;
    AcGeMatrix3d inverse() const;  // the identity when singular
    // Singular relative to the matrix's own scale (see ozk::tol::kSingularRelative); for an affine
    // matrix only the linear part counts.
    bool isSingular() const;
    AcGeMatrix3d transpose() const;
    AcGeVector3d translationPart() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
    // True when the linear part is a rotation, possibly mirrored, times one scale factor.
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    // Length of the image of the X axis (the scale of a uniformly scaled matrix).
    double scale() const;

    // Points take the translation (and the homogeneous divide if someone set a projective last row);
    // vectors take the linear part only.
    AcGePoint3d apply(const AcGePoint3d& p) const;
    AcGeVector3d apply(const AcGeVector3d& v) const;
};

// The X axis of the arbitrary axis algorithm for a normal (the object coordinate system's X): Wy x N
// when N is within 1/64 of the world Z axis in x and y, else Wz x N, normalised.
AcGeVector3d arbitraryXAxis(const AcGeVector3d& normal);
