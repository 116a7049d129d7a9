// Multilines: element lines from the vertices' miters, under affine maps and taken apart.
#include "db/entities/mline.h"

#include <cmath>
#include <memory>

#include "db/detail/grips.h"
#include "db/detail/plane.h"
#include "db/entities/line.h"
#include "db/symbol_table.h"

OZK_RX_DEFINE(AcDbMline, AcDbEntity)

Acad::ErrorStatus AcDbMline::setNormal(const AcGeVector3d& n)
{
    if (n.isZeroLength())
        return Acad::eInvalidInput;
    return change([&] { m_normal = n.normal(); });
}

void AcDbMline::setStyle(std::vector<OzkMlineStyleElement> elements, int flags)
{
    // What the drawing's style says, not part of the multiline's own data: no change to save.
    m_styleElements = std::move(elements);
    m_styleFlags = flags;
}

AcGePoint3d AcDbMline::elementPoint(int vertex, int element) const
{
    const OzkMlineVertex& v = m_vertices.at(static_cast<std::size_t>(vertex));
    const auto k = static_cast<std::size_t>(element);
    const double along = k < v.elements.size() && !v.elements[k].params.empty() ? v.elements[k].params[0] : 0.0;
    return v.position + v.miter * along;
}

Acad::ErrorStatus AcDbMline::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        box.addPoint(m_vertices[i].position);
        for (std::size_t k = 0; k < m_vertices[i].elements.size(); ++k)
            box.addPoint(elementPoint(static_cast<int>(i), static_cast<int>(k)));
    }
    if (box.isEmpty())
        return Acad::eDegenerateGeometry;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular())
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    for (OzkMlineVertex& v : m_vertices) {
        v.position = m.apply(v.position);
        const AcGeVector3d direction = m.apply(v.direction), miter = m.apply(v.miter);
        const double alongDirection = direction.length(), alongMiter = miter.length();
        for (OzkMlineElementParams& e : v.elements) {
            for (std::size_t i = 0; i < e.params.size(); ++i)
                e.params[i] *= i == 0 ? alongMiter : alongDirection;
            for (double& f : e.fillParams)
                f *= alongDirection;
        }
        if (alongDirection > 0.0)
            v.direction = direction / alongDirection;
        if (alongMiter > 0.0)
            v.miter = miter / alongMiter;
    }
    m_normal = ozk::db::transformedNormal(m, m_normal);
    m_scale *= std::cbrt(std::abs(m.det()));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::explode(AcDbVoidPtrArray& entitySet) const
{
    const int n = numVertices();
    if (n < 2)
        return Acad::eNotApplicable;
    int elements = static_cast<int>(m_vertices.front().elements.size());
    for (const OzkMlineVertex& v : m_vertices)
        elements = std::min(elements, static_cast<int>(v.elements.size()));
    const auto line = [&](const AcGePoint3d& a, const AcGePoint3d& b, int element) {
        auto piece = std::make_unique<AcDbLine>(a, b);
        piece->copyPropertiesFrom(*this);
        if (element >= 0 && static_cast<std::size_t>(element) < m_styleElements.size()) {
            // An element by block takes the multiline's own colour and linetype.
            const OzkMlineStyleElement& style = m_styleElements[static_cast<std::size_t>(element)];
            if (style.colorIndex != 0)
                piece->setColorIndex(static_cast<std::uint16_t>(style.colorIndex));
            if (ozkFoldSymbolName(style.linetype) != "BYBLOCK")
                piece->setLinetype(style.linetype);
        }
        entitySet.push_back(piece.release());
    };
    const int segments = closedMline() ? n : n - 1;
    for (int i = 0; i < segments; ++i)
        for (int k = 0; k < elements; ++k)
            line(elementPoint(i, k), elementPoint((i + 1) % n, k), k);
    // Miters join the outermost elements across a vertex.
    const auto miterAt = [&](int i) {
        if (elements < 2)
            return;
        const auto offset = [&](int k) { return m_vertices[static_cast<std::size_t>(i)].elements[static_cast<std::size_t>(k)].params.empty() ? 0.0 : m_vertices[static_cast<std::size_t>(i)].elements[static_cast<std::size_t>(k)].params[0]; };
        int low = 0, high = 0;
        for (int k = 1; k < elements; ++k) {
            if (offset(k) < offset(low))
                low = k;
            if (offset(k) > offset(high))
                high = k;
        }
        line(elementPoint(i, low), elementPoint(i, high), -1);
    };
    if (m_styleFlags & kShowMiters)
        for (int i = closedMline() ? 0 : 1; i < (closedMline() ? n : n - 1); ++i)
            miterAt(i);
    if (!closedMline()) {
        if ((m_styleFlags & kStartSquareCap) && !(m_flags & kSuppressStartCaps))
            miterAt(0);
        if ((m_styleFlags & kEndSquareCap) && !(m_flags & kSuppressEndCaps))
            miterAt(n - 1);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                           AcDbIntArray& geomIds) const
{
    for (const OzkMlineVertex& v : m_vertices)
        ozk::db::addGrip(points, osnapModes, geomIds, v.position, AcDb::kOsModeEnd);
    return Acad::eOk;
}
