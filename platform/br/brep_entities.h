// The B-rep traversal interface: a solid, region or body seen as its boundary, brep -> faces ->
// loops -> edges -> vertices, each face's surface and each edge's curve given as an object of the
// geometry library. Every object is a light handle on one shared, read-only shape; it stays valid
// while the entity is changed or closed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "br/br_status.h"
#include "ge/curve3d.h"
#include "ge/surface.h"

class AcDbEntity;

namespace ozk::br {
struct BrepData;
}

class AcBrEntity {
public:
    bool isNull() const { return !m_data; }
    // The same topological object of the same shape.
    bool isEqualTo(const AcBrEntity& other) const;
    // The object's number among the objects of its kind in its shape (a loop's among the loops of its
    // face), as the host's subentity ids number them: stable for as long as the shape is, and the key
    // of a table of seen objects.
    std::size_t subentIndex() const { return static_cast<std::size_t>(m_index); }

protected:
    // The kinds of object, so that a face and an edge of the same number are not equal.
    enum Kind { kNone, kBrep, kFace, kLoop, kEdge, kVertex };

    AcBrEntity() = default;
    AcBrEntity(std::shared_ptr<const ozk::br::BrepData> data, int index, Kind kind)
        : m_data(std::move(data)), m_index(index), m_kind(kind)
    {
    }

    std::shared_ptr<const ozk::br::BrepData> m_data;
    int m_index = -1;
    Kind m_kind = kNone;
    int m_face = -1;  // a loop's face, within which loops are numbered; -1 for the other kinds

    friend class AcBrBrepFaceTraverser;
    friend class AcBrBrepEdgeTraverser;
    friend class AcBrFaceLoopTraverser;
    friend class AcBrLoopEdgeTraverser;
};

class AcBrBrep : public AcBrEntity {
public:
    AcBrBrep() = default;
    // The shape of a 3D solid, region or body. eNotApplicable for any other entity, eMissingGeometry
    // for one without data, eBrepChanged for data that cannot be read (reason() says why).
    AcBr::ErrorStatus set(const AcDbEntity& entity);
    // Why the last set() failed, in one line.
    const std::string& reason() const { return m_reason; }
    // Whether the shape has no face at all.
    bool isEmpty() const;

private:
    std::string m_reason;
};

class AcBrVertex : public AcBrEntity {
public:
    AcBrVertex() = default;
    AcBr::ErrorStatus getPoint(AcGePoint3d& point) const;

private:
    AcBrVertex(std::shared_ptr<const ozk::br::BrepData> data, int index) : AcBrEntity(std::move(data), index, kVertex)
    {
    }
    friend class AcBrEdge;
};

class AcBrEdge : public AcBrEntity {
public:
    AcBrEdge() = default;
    // The edge's curve, bounded by its vertices and running from vertex 1 to vertex 2: a line segment
    // (AcGeLineSeg3d), a circular or elliptical arc (AcGeCircArc3d, AcGeEllipArc3d; a whole one for a
    // closed edge) or a spline (AcGeNurbCurve3d). eMissingGeometry for an edge without a curve (the
    // apex of a cone), eUnsuitableGeometry for a curve that cannot be evaluated.
    AcBr::ErrorStatus getCurve(std::unique_ptr<AcGeCurve3d>& curve) const;
    // False for an edge without a curve: a single point where a surface ends (a cone's apex).
    bool hasCurve() const;
    AcBr::ErrorStatus getVertex1(AcBrVertex& vertex) const;
    AcBr::ErrorStatus getVertex2(AcBrVertex& vertex) const;
    // True when the edge starts where it ends: a whole circle, ellipse or closed spline.
    bool isClosed() const;

private:
    AcBrEdge(std::shared_ptr<const ozk::br::BrepData> data, int index) : AcBrEntity(std::move(data), index, kEdge)
    {
    }
    friend class AcBrBrepEdgeTraverser;
    friend class AcBrLoopEdgeTraverser;
};

class AcBrFace : public AcBrEntity {
public:
    AcBrFace() = default;
    // The face's surface, unbounded: AcGePlane, AcGeCylinder, AcGeCone, AcGeSphere, AcGeTorus or
    // AcGeNurbSurface. eUnsuitableGeometry for a surface that cannot be evaluated.
    AcBr::ErrorStatus getSurface(std::unique_ptr<AcGeSurface>& surface) const;
    // True when the face's outward normal (away from the material of a solid) runs along the normal
    // du x dv of the surface getSurface gives. The loops of a face run with the face on their left,
    // seen against that outward normal.
    AcBr::ErrorStatus getOrientToSurface(bool& along) const;

private:
    AcBrFace(std::shared_ptr<const ozk::br::BrepData> data, int index) : AcBrEntity(std::move(data), index, kFace)
    {
    }
    friend class AcBrBrepFaceTraverser;
    friend class AcBrLoop;
};

class AcBrLoop : public AcBrEntity {
public:
    AcBrLoop() = default;
    AcBr::ErrorStatus getFace(AcBrFace& face) const;

private:
    AcBrLoop(std::shared_ptr<const ozk::br::BrepData> data, int face, int loop)
        : AcBrEntity(std::move(data), loop, kLoop)
    {
        m_face = face;
    }
    friend class AcBrFaceLoopTraverser;
    friend class AcBrLoopEdgeTraverser;
};
