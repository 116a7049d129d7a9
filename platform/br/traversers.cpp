// The traversers: positions in the shape's lists of faces, edges, loops and coedges.
#include "br/traversers.h"

#include "br/detail/brep_data.h"

namespace {

enum Kind { kBrep = 1, kFace, kLoop, kEdge, kVertex };

}  // namespace

AcBr::ErrorStatus AcBrBrepFaceTraverser::setBrep(const AcBrBrep& brep)
{
    m_data = brep.m_data;
    m_at = 0;
    return m_data ? AcBr::eOk : AcBr::eNullObject;
}

bool AcBrBrepFaceTraverser::done() const
{
    return !m_data || m_at >= m_data->faces.size();
}

AcBr::ErrorStatus AcBrBrepFaceTraverser::next()
{
    if (done())
        return AcBr::eNullObject;
    ++m_at;
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrBrepFaceTraverser::getFace(AcBrFace& face) const
{
    if (done())
        return AcBr::eNullObject;
    face = AcBrFace(m_data, m_data->faces[m_at], kFace);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrBrepEdgeTraverser::setBrep(const AcBrBrep& brep)
{
    m_data = brep.m_data;
    m_at = 0;
    return m_data ? AcBr::eOk : AcBr::eNullObject;
}

bool AcBrBrepEdgeTraverser::done() const
{
    return !m_data || m_at >= m_data->edges.size();
}

AcBr::ErrorStatus AcBrBrepEdgeTraverser::next()
{
    if (done())
        return AcBr::eNullObject;
    ++m_at;
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrBrepEdgeTraverser::getEdge(AcBrEdge& edge) const
{
    if (done())
        return AcBr::eNullObject;
    edge = AcBrEdge(m_data, m_data->edges[m_at], kEdge);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrFaceLoopTraverser::setFace(const AcBrFace& face)
{
    m_data = face.m_data;
    m_face = face.m_index;
    m_at = 0;
    return m_data ? AcBr::eOk : AcBr::eNullObject;
}

bool AcBrFaceLoopTraverser::done() const
{
    return !m_data || m_at >= m_data->face(m_face).loops.size();
}

AcBr::ErrorStatus AcBrFaceLoopTraverser::next()
{
    if (done())
        return AcBr::eNullObject;
    ++m_at;
    return AcBr::eOk;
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
    m_data = loop.m_data;
    m_face = loop.m_face;
    m_loop = loop.m_index;
    m_at = 0;
    return m_data ? AcBr::eOk : AcBr::eNullObject;
}

const ozk::brep::Loop* AcBrLoopEdgeTraverser::loop() const
{
    return m_data ? &m_data->face(m_face).loops[static_cast<std::size_t>(m_loop)] : nullptr;
}

bool AcBrLoopEdgeTraverser::done() const
{
    return !m_data || m_at >= loop()->coedges.size();
}

AcBr::ErrorStatus AcBrLoopEdgeTraverser::next()
{
    if (done())
        return AcBr::eNullObject;
    ++m_at;
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrLoopEdgeTraverser::getEdge(AcBrEdge& edge) const
{
    if (done())
        return AcBr::eNullObject;
    edge = AcBrEdge(m_data, loop()->coedges[m_at].edge, kEdge);
    return AcBr::eOk;
}

AcBr::ErrorStatus AcBrLoopEdgeTraverser::getEdgeOrientToLoop(bool& along) const
{
    if (done())
        return AcBr::eNullObject;
    along = !loop()->coedges[m_at].reversed;
    return AcBr::eOk;
}
