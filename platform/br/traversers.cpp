// The traversers: positions in the shape's lists of faces, edges, loops and coedges.
#include "br/traversers.h"

#include "br/detail/brep_data.h"

AcBr::ErrorStatus AcBrTraverser::start(std::shared_ptr<const ozk::br::BrepData> data, std::size_t count)
{
    m_data = std::move(data);
    m_at = 0;
    m_count = count;
    return m_data ? AcBr::eOk : AcBr::eNullObject;
}

AcBr::ErrorStatus AcBrTraverser::next()
{
    if (done())
        return AcBr::eNullObject;
    ++m_at;
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrBrepFaceTraverser::setBrep(const AcBrBrep& brep)
{
    return start(brep.m_data, brep.m_data ? brep.m_data->faces.size() : 0);
}

AcBr::ErrorStatus AcBrBrepFaceTraverser::getFace(AcBrFace& face) const
{
    if (done())
        return AcBr::eNullObject;
    face = AcBrFace(m_data, m_data->faces[m_at]);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrBrepEdgeTraverser::setBrep(const AcBrBrep& brep)
{
    return start(brep.m_data, brep.m_data ? brep.m_data->edges.size() : 0);
}

AcBr::ErrorStatus AcBrBrepEdgeTraverser::getEdge(AcBrEdge& edge) const
{
    if (done())
        return AcBr::eNullObject;
    edge = AcBrEdge(m_data, m_data->edges[m_at]);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrFaceLoopTraverser::setFace(const AcBrFace& face)
{
    m_face = face.m_index;
    return start(face.m_data, face.m_data ? face.m_data->face(m_face).loops.size() : 0);
}

AcBr::ErrorStatus AcBrFaceLoopTraverser::getLoop(AcBrLoop& loop) const
{
    if (done())
        return AcBr::eNullObject;
    loop = AcBrLoop(m_data, m_face, static_cast<int>(m_at));
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrLoopEdgeTraverser::setLoop(const AcBrLoop& loop)
{
    m_face = loop.m_face;
    m_loop = loop.m_index;
    const ozk::br::BrepData* data = loop.m_data.get();
    return start(loop.m_data, data ? data->face(m_face).loops[static_cast<std::size_t>(m_loop)].coedges.size() : 0);
}

const ozk::brep::Loop* AcBrLoopEdgeTraverser::loop() const
{
    return m_data ? &m_data->face(m_face).loops[static_cast<std::size_t>(m_loop)] : nullptr;
}

AcBr::ErrorStatus AcBrLoopEdgeTraverser::getEdge(AcBrEdge& edge) const
{
    if (done())
        return AcBr::eNullObject;
    edge = AcBrEdge(m_data, loop()->coedges[m_at].edge);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrLoopEdgeTraverser::getEdgeOrientToLoop(bool& along) const
{
    if (done())
        return AcBr::eNullObject;
    along = !loop()->coedges[m_at].reversed;
    return AcBr::eOk;
}
