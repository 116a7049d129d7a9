// Building the solid model from records: following the pointers from each body down to its points,
// reading each record by the layout of its kind and of the data's version.
#include <functional>
#include <utility>

#include "brep/acis_error.h"
#include "brep/detail/body_transform.h"
#include "brep/detail/intcurve_spline.h"
#include "brep/detail/record_cursor.h"
#include "brep/detail/spline_surface_data.h"
#include "brep/sab_reader.h"
#include "brep/sat_reader.h"
#include "brep/solid_model.h"

namespace ozk::brep {

namespace {

// Versions that changed the common head and the edge: from 7.0 every record carries an id after its
// attribute pointer, and topology and geometry one more pointer after that; from 5.0 edges carry
// their parameters and a convexity.
constexpr int kIdVersion = 700;
constexpr int kEdgeParamVersion = 500;

bool endsWith(std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail; }

// Derived kinds are spelt leaf first ("tedge-edge" is a tolerant edge): a record is of a kind when
// its name is the kind or ends with "-kind". Their own fields follow the base kind's, so reading the
// base layout and ignoring the rest reads them.
bool isKind(std::string_view type, std::string_view kind)
{
    return type == kind || (endsWith(type, kind) && type[type.size() - kind.size() - 1] == '-');
}

std::string_view leafOf(std::string_view type) { return type.substr(0, type.find('-')); }

class ModelBuilder {
public:
    explicit ModelBuilder(const AcisData& data)
        : m_data(data), m_version(data.header.version), m_edgeOf(data.records.size(), -1),
          m_vertexOf(data.records.size(), -1), m_surfaceOf(data.records.size(), -1),
          m_curveOf(data.records.size(), -1), m_inChain(data.records.size(), false)
    {
    }

    SolidModel build()
    {
        m_model.header = m_data.header;
        bool anyBody = false;
        for (std::size_t i = 0; i < m_data.records.size(); ++i)
            if (m_data.records[i].type == "body") {
                readBody(static_cast<int>(i));
                anyBody = true;
            }
        if (!anyBody)
            throw AcisError("the data hold no body record");
        return std::move(m_model);
    }

private:
    // Opens a record that a pointer names, checks its kind and reads the common head.
    RecordCursor open(int index, std::string_view kind, const RecordCursor* from, bool geometryHead = true)
    {
        const AcisRecord& rec = m_data.records[static_cast<std::size_t>(index)];
        if (!isKind(rec.type, kind)) {
            const std::string what = "a pointer to " + std::string(kind) + " names record " + std::to_string(index) +
                                     ", a " + std::string(rec.type);
            if (from)
                from->fail(what);
            throw AcisError(what);
        }
        RecordCursor c(m_data, static_cast<std::size_t>(index));
        c.pointer();  // attributes
        if (m_version >= kIdVersion) {
            if (c.nextIs(FieldKind::kInteger))
                c.integer();
            if (geometryHead)
                c.pointer();
        }
        return c;
    }

    // Walks a "next" chain from first, calling visit for each record. Every record belongs to one
    // chain at most, so meeting one again is damage (a chain that runs in a circle, or a record
    // that two owners claim), not a longer list.
    void walkChain(int first, std::string_view kind, const RecordCursor& from,
                   const std::function<int(RecordCursor&)>& visitReturningNext)
    {
        for (int index = first; index >= 0;) {
            if (m_inChain[static_cast<std::size_t>(index)])
                from.fail("the chain of " + std::string(kind) + " records meets record " + std::to_string(index) +
                          " a second time");
            m_inChain[static_cast<std::size_t>(index)] = true;
            RecordCursor c = open(index, kind, &from);
            index = visitReturningNext(c);
        }
    }

    void readBody(int index)
    {
        RecordCursor body = open(index, "body", nullptr);
        const int lump = body.pointer();
        body.pointer();  // wire
        const int transform = body.atEnd() ? -1 : body.pointer();
        const std::size_t firstNewFace = m_model.faces.size();
        const std::size_t firstNewVertex = m_model.vertices.size();
        const std::size_t firstNewSurface = m_model.surfaces.size();
        const std::size_t firstNewCurve = m_model.curves.size();
        walkChain(lump, "lump", body, [&](RecordCursor& c) {
            const int next = c.pointer();
            const int shell = c.pointer();
            readShells(shell, c);
            ++m_lump;
            return next;
        });
        if (transform >= 0) {
            RecordCursor t = open(transform, "transform", &body, false);
            const AcGeMatrix3d m = readBodyTransform(t);
            transformRange(m, firstNewFace, firstNewVertex, firstNewSurface, firstNewCurve);
        }
    }

    void transformRange(const AcGeMatrix3d& m, std::size_t, std::size_t firstVertex, std::size_t firstSurface,
                        std::size_t firstCurve)
    {
        for (std::size_t i = firstVertex; i < m_model.vertices.size(); ++i)
            m_model.vertices[i].point = m.apply(m_model.vertices[i].point);
        for (std::size_t i = firstSurface; i < m_model.surfaces.size(); ++i)
            transformSurface(m_model.surfaces[i], m);
        for (std::size_t i = firstCurve; i < m_model.curves.size(); ++i)
            transformCurve(m_model.curves[i], m);
    }

    void readShells(int first, const RecordCursor& from)
    {
        walkChain(first, "shell", from, [&](RecordCursor& c) {
            const int next = c.pointer();
            c.pointer();  // subshell: faces grouped for speed; every face of a solid is also in the face list
            const int face = c.pointer();
            readFaces(face, c);
            return next;
        });
    }

    void readFaces(int first, const RecordCursor& from)
    {
        walkChain(first, "face", from, [&](RecordCursor& c) {
            const int next = c.pointer();
            const int loop = c.pointer();
            c.pointer();  // shell
            c.pointer();  // subshell
            const int surface = c.pointer();
            Face face;
            face.reversed = c.flag("forward", "reversed");
            face.doubleSided = c.flag("single", "double");
            face.lump = m_lump;
            if (surface < 0)
                c.fail("the face has no surface");
            face.surface = surfaceAt(surface, c);
            readLoops(loop, c, face);
            m_model.faces.push_back(std::move(face));
            return next;
        });
    }

    void readLoops(int first, const RecordCursor& from, Face& face)
    {
        walkChain(first, "loop", from, [&](RecordCursor& c) {
            const int next = c.pointer();
            const int coedge = c.pointer();
            Loop loop;
            readCoedges(coedge, c, loop);
            face.loops.push_back(std::move(loop));
            return next;
        });
    }

    // The coedges of a loop form a ring through their "next" pointers.
    void readCoedges(int first, const RecordCursor& from, Loop& loop)
    {
        for (int index = first; index >= 0;) {
            if (m_inChain[static_cast<std::size_t>(index)])
                from.fail("the ring of coedges from record " + std::to_string(first) + " meets record " +
                          std::to_string(index) + " a second time without closing");
            m_inChain[static_cast<std::size_t>(index)] = true;
            RecordCursor c = open(index, "coedge", &from);
            const int next = c.pointer();
            c.pointer();  // previous
            c.pointer();  // partner: the same edge's use by the neighbouring face
            const int edge = c.pointer();
            Coedge coedge;
            coedge.reversed = c.flag("forward", "reversed");
            if (edge < 0)
                c.fail("the coedge has no edge");
            coedge.edge = edgeAt(edge, c);
            loop.coedges.push_back(coedge);
            if (next == first)
                return;
            index = next;  // -1 ends the open chain of a wire; faces close their rings
        }
    }

    int edgeAt(int index, const RecordCursor& from)
    {
        int& slot = m_edgeOf[static_cast<std::size_t>(index)];
        if (slot >= 0)
            return slot;
        RecordCursor c = open(index, "edge", &from);
        Edge edge;
        const int start = c.pointer();
        if (m_version >= kEdgeParamVersion)
            edge.startParam = c.number();
        const int end = c.pointer();
        if (m_version >= kEdgeParamVersion)
            edge.endParam = c.number();
        c.pointer();  // coedge
        const int curve = c.pointer();
        edge.reversed = c.flag("forward", "reversed");
        edge.start = start < 0 ? -1 : vertexAt(start, c);
        edge.end = end < 0 ? -1 : vertexAt(end, c);
        edge.curve = curve < 0 ? -1 : curveAt(curve, c);
        slot = static_cast<int>(m_model.edges.size());
        m_model.edges.push_back(edge);
        return slot;
    }

    int vertexAt(int index, const RecordCursor& from)
    {
        int& slot = m_vertexOf[static_cast<std::size_t>(index)];
        if (slot >= 0)
            return slot;
        RecordCursor c = open(index, "vertex", &from);
        c.pointer();  // an edge that uses it
        c.skipIntegers();  // a use count in later versions
        const int point = c.pointer();
        if (point < 0)
            c.fail("the vertex has no point");
        RecordCursor p = open(point, "point", &c);
        slot = static_cast<int>(m_model.vertices.size());
        m_model.vertices.push_back({p.point()});
        return slot;
    }

    // Geometry shared by several faces or edges is read once; slot remembers where it went.
    template <class T, class Read>
    int geometryAt(int index, std::string_view kind, const RecordCursor& from, std::vector<int>& slots,
                   std::vector<T>& list, Read read)
    {
        int& slot = slots[static_cast<std::size_t>(index)];
        if (slot < 0) {
            RecordCursor c = open(index, kind, &from);
            list.push_back(read(c));
            slot = static_cast<int>(list.size()) - 1;
        }
        return slot;
    }

    int surfaceAt(int index, const RecordCursor& from)
    {
        return geometryAt(index, "surface", from, m_surfaceOf, m_model.surfaces,
                          [this](RecordCursor& c) { return readSurface(c); });
    }

    Surface readSurface(RecordCursor& c)
    {
        const std::string_view leaf = leafOf(c.record().type);
        if (leaf == "plane") {
            PlaneSurface s;
            s.root = c.point();
            s.normal = unit(c.vector(), c, "normal");
            return s;
        }
        if (leaf == "cone") {
            ConeSurface s;
            s.center = c.point();
            s.axis = unit(c.vector(), c, "axis");
            s.majorAxis = c.vector();
            s.ratio = c.number();
            c.bound();
            c.bound();
            s.sine = c.number();
            s.cosine = c.number();
            if (s.majorAxis.isZeroLength() || !(s.ratio > 0.0))
                c.fail("the base ellipse has no size");
            if (s.sine == 0.0 && s.cosine == 0.0)
                c.fail("the half angle has neither sine nor cosine");
            return s;
        }
        if (leaf == "sphere") {
            SphereSurface s;
            s.center = c.point();
            const double radius = c.number();
            s.radius = std::abs(radius);
            s.inward = radius < 0.0;
            return s;
        }
        if (leaf == "torus") {
            TorusSurface s;
            s.center = c.point();
            s.normal = unit(c.vector(), c, "axis");
            s.majorRadius = c.number();
            const double minor = c.number();
            s.minorRadius = std::abs(minor);
            s.inward = minor < 0.0;
            return s;
        }
        if (leaf == "spline")
            return readSplineSurface(c, m_splineSurfaces);
        return RecognisedSurface{std::string(c.record().type)};
    }

    int curveAt(int index, const RecordCursor& from)
    {
        return geometryAt(index, "curve", from, m_curveOf, m_model.curves, [this](RecordCursor& c) { return readCurve(c); });
    }

    Curve readCurve(RecordCursor& c)
    {
        const std::string_view leaf = leafOf(c.record().type);
        if (leaf == "straight") {
            StraightCurve s;
            s.root = c.point();
            s.direction = unit(c.vector(), c, "direction");
            return s;
        }
        if (leaf == "ellipse") {
            EllipseCurve e;
            e.center = c.point();
            e.normal = unit(c.vector(), c, "normal");
            e.majorAxis = c.vector();
            e.ratio = c.number();
            if (e.majorAxis.isZeroLength() || !(e.ratio > 0.0))
                c.fail("the ellipse has no size");
            return e;
        }
        if (leaf == "intcurve")
            return readIntCurve(c, m_intcurveSplines);
        return RecognisedCurve{std::string(c.record().type)};
    }

    static AcGeVector3d unit(const AcGeVector3d& v, const RecordCursor& c, const char* what)
    {
        if (v.isZeroLength())
            c.fail(std::string("the ") + what + " is the zero vector");
        return v.normal();
    }

    const AcisData& m_data;
    int m_version;
    SolidModel m_model;
    int m_lump = 0;
    std::vector<int> m_edgeOf, m_vertexOf, m_surfaceOf, m_curveOf;
    std::vector<bool> m_inChain;
    IntcurveSplineTable m_intcurveSplines;
    SplineSurfaceTable m_splineSurfaces;
};

}  // namespace

SolidModel buildSolidModel(const AcisData& data)
{
    return ModelBuilder(data).build();
}

SolidModel readSatModel(const std::vector<std::string>& satLines)
{
    return buildSolidModel(readSat(satLines));
}

SolidModel readSabModel(std::string sabBytes)
{
    return buildSolidModel(readSab(std::move(sabBytes)));
}

}  // namespace ozk::brep
