// Walking a shape: the faces of a brep, its edges (each once), the loops of a face, and the edges of
// a loop in the loop's order. A traverser starts at the first object when it is set, and done()
// tells when next() has passed the last.
#pragma once

#include <vector>

#include "br/brep_entities.h"

namespace ozk::brep {
struct Loop;
}

class AcBrBrepFaceTraverser {
public:
    AcBr::ErrorStatus setBrep(const AcBrBrep& brep);
    bool done() const;
    AcBr::ErrorStatus next();
    AcBr::ErrorStatus getFace(AcBrFace& face) const;

private:
    std::shared_ptr<const ozk::br::BrepData> m_data;
    std::size_t m_at = 0;
};

// Every edge of the brep once, whichever faces use it and in whichever sense, in the order the
// faces' loops first use them.
class AcBrBrepEdgeTraverser {
public:
    AcBr::ErrorStatus setBrep(const AcBrBrep& brep);
    bool done() const;
    AcBr::ErrorStatus next();
    AcBr::ErrorStatus getEdge(AcBrEdge& edge) const;

private:
    std::shared_ptr<const ozk::br::BrepData> m_data;
    std::size_t m_at = 0;
};

class AcBrFaceLoopTraverser {
public:
    AcBr::ErrorStatus setFace(const AcBrFace& face);
    bool done() const;
    AcBr::ErrorStatus next();
    AcBr::ErrorStatus getLoop(AcBrLoop& loop) const;

private:
    std::shared_ptr<const ozk::br::BrepData> m_data;
    int m_face = -1;
    std::size_t m_at = 0;
};

class AcBrLoopEdgeTraverser {
public:
    AcBr::ErrorStatus setLoop(const AcBrLoop& loop);
    bool done() const;
    AcBr::ErrorStatus next();
    AcBr::ErrorStatus getEdge(AcBrEdge& edge) const;
    // True when the loop runs the current edge from its vertex 1 to its vertex 2.
    AcBr::ErrorStatus getEdgeOrientToLoop(bool& along) const;

private:
    const ozk::brep::Loop* loop() const;

    std::shared_ptr<const ozk::br::BrepData> m_data;
    int m_face = -1, m_loop = -1;
    std::size_t m_at = 0;
};
