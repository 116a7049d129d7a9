// Walking a shape: the faces of a brep, its edges (each once), the loops of a face, and the edges of
// a loop in the loop's order. A traverser starts at the first object when it is set, and done()
// tells when next() has passed the last.
#pragma once

#include <vector>

#include "br/brep_entities.h"

namespace ozk::brep {
struct Loop;
}

// What every traverser shares: the shape it walks and its place in one of the shape's lists, which
// keeps its length while the shape lives.
class AcBrTraverser {
public:
    bool done() const { return !m_data || m_at >= m_count; }
    AcBr::ErrorStatus next();

protected:
    AcBrTraverser() = default;
    ~AcBrTraverser() = default;
    // At the first of count objects of the shape; eNullObject when there is no shape.
    AcBr::ErrorStatus start(std::shared_ptr<const ozk::br::BrepData> data, std::size_t count);

    std::shared_ptr<const ozk::br::BrepData> m_data;
    std::size_t m_at = 0;

private:
    std::size_t m_count = 0;
};

class AcBrBrepFaceTraverser : public AcBrTraverser {
public:
    AcBr::ErrorStatus setBrep(const AcBrBrep& brep);
    AcBr::ErrorStatus getFace(AcBrFace& face) const;
};

// Every edge of the brep once, whichever faces use it and in whichever sense, in the order the
// faces' loops first use them.
class AcBrBrepEdgeTraverser : public AcBrTraverser {
public:
    AcBr::ErrorStatus setBrep(const AcBrBrep& brep);
    AcBr::ErrorStatus getEdge(AcBrEdge& edge) const;
};

class AcBrFaceLoopTraverser : public AcBrTraverser {
public:
    AcBr::ErrorStatus setFace(const AcBrFace& face);
    AcBr::ErrorStatus getLoop(AcBrLoop& loop) const;

private:
    int m_face = -1;
};

class AcBrLoopEdgeTraverser : public AcBrTraverser {
public:
    AcBr::ErrorStatus setLoop(const AcBrLoop& loop);
    AcBr::ErrorStatus getEdge(AcBrEdge& edge) const;
    // True when the loop runs the current edge from its vertex 1 to its vertex 2.
    AcBr::ErrorStatus getEdgeOrientToLoop(bool& along) const;

private:
    const ozk::brep::Loop* loop() const;

    int m_face = -1, m_loop = -1;
};
