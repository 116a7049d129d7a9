// The shape behind a solid, region or body, and the handles on its faces, loops, edges and vertices.
#include "br/brep_entities.h"

#include "br/detail/brep_data.h"
#include "br/detail/brep_geometry.h"
#include "db/entities/modeler_geometry.h"

namespace ozk::br {

std::vector<int> edgesOfFaces(const ozk::brep::SolidModel& model, const std::vector<int>& faces)
{
    std::vector<bool> seen(model.edges.size(), false);
    std::vector<int> edges;
    for (int f : faces)
        for (const ozk::brep::Loop& loop : model.faces[static_cast<std::size_t>(f)].loops)
            for (const ozk::brep::Coedge& c : loop.coedges)
                if (!seen[static_cast<std::size_t>(c.edge)]) {
                    seen[static_cast<std::size_t>(c.edge)] = true;
                    edges.push_back(c.edge);
                }
    return edges;
}

}  // namespace ozk::br

bool AcBrEntity::isEqualTo(const AcBrEntity& other) const
{
    return m_data && m_data == other.m_data && m_index == other.m_index && m_kind == other.m_kind &&
           m_face == other.m_face;
}

AcBr::ErrorStatus AcBrBrep::set(const AcDbEntity& entity)
{
    m_data.reset();
    m_reason.clear();
    const auto* geometry = OzkModelerGeometry::cast(&entity);
    if (!geometry)
        return AcBr::eNotApplicable;
    if (!geometry->hasModel())
        return AcBr::eMissingGeometry;
    auto model = geometry->solidModel(&m_reason);
    if (!model)
        return AcBr::eBrepChanged;
    auto data = std::make_shared<ozk::br::BrepData>();
    data->faces = geometry->faceIndices();
    data->edges = ozk::br::edgesOfFaces(*model, data->faces);
    data->model = std::move(model);
    m_data = std::move(data);
    m_index = 0;
    m_kind = kBrep;
    return AcBr::eOk;
}

bool AcBrBrep::isEmpty() const
{
    return !m_data || m_data->faces.empty();
}

AcBr::ErrorStatus AcBrVertex::getPoint(AcGePoint3d& point) const
{
    if (!m_data)
        return AcBr::eNullObject;
    point = m_data->model->pointOf(m_index);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrEdge::getCurve(std::unique_ptr<AcGeCurve3d>& curve) const
{
    if (!m_data)
        return AcBr::eNullObject;
    return ozk::br::geCurve(*m_data->model, m_data->edge(m_index), curve);
}

bool AcBrEdge::hasCurve() const
{
    return m_data && m_data->edge(m_index).curve >= 0;
}

AcBr::ErrorStatus AcBrEdge::getVertex1(AcBrVertex& vertex) const
{
    if (!m_data || m_data->edge(m_index).start < 0)
        return AcBr::eNullObject;
    vertex = AcBrVertex(m_data, m_data->edge(m_index).start);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrEdge::getVertex2(AcBrVertex& vertex) const
{
    if (!m_data || m_data->edge(m_index).end < 0)
        return AcBr::eNullObject;
    vertex = AcBrVertex(m_data, m_data->edge(m_index).end);
    return AcBr::eOk;
}

bool AcBrEdge::isClosed() const
{
    if (!m_data)
        return false;
    const ozk::brep::Edge& e = m_data->edge(m_index);
    return e.start >= 0 && e.end >= 0 && (e.start == e.end || m_data->model->pointOf(e.start) == m_data->model->pointOf(e.end));
}

AcBr::ErrorStatus AcBrFace::getSurface(std::unique_ptr<AcGeSurface>& surface) const
{
    if (!m_data)
        return AcBr::eNullObject;
    bool along = true;
    surface = ozk::br::geSurface(m_data->model->surfaceOf(m_data->face(m_index)), along);
    return surface ? AcBr::eOk : AcBr::eUnsuitableGeometry;
}

AcBr::ErrorStatus AcBrFace::getOrientToSurface(bool& along) const
{
    if (!m_data)
        return AcBr::eNullObject;
    const ozk::brep::Face& face = m_data->face(m_index);
    bool surfaceAlong = true;
    if (!ozk::br::geSurface(m_data->model->surfaceOf(face), surfaceAlong))
        return AcBr::eUnsuitableGeometry;
    along = surfaceAlong != face.reversed;
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrLoop::getFace(AcBrFace& face) const
{
    if (!m_data)
        return AcBr::eNullObject;
    face = AcBrFace(m_data, m_face);
    return AcBr::eOk;
}
