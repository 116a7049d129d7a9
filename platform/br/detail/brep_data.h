// What every object of one traversal shares: the solid model, the faces the entity stands for, and
// the edges they use, each once.
#pragma once

#include <memory>
#include <vector>

#include "brep/solid_model.h"

namespace ozk::br {

struct BrepData {
    std::shared_ptr<const ozk::brep::SolidModel> model;
    std::vector<int> faces;  // model face indices, in the entity's order
    std::vector<int> edges;  // model edge indices, in order of first use by the faces' loops

    const ozk::brep::Face& face(int index) const { return model->faces[static_cast<std::size_t>(index)]; }
    const ozk::brep::Edge& edge(int index) const { return model->edges[static_cast<std::size_t>(index)]; }
};

// The edges of the faces, each once, in order of first use: linear in the number of coedges.
std::vector<int> edgesOfFaces(const ozk::brep::SolidModel& model, const std::vector<int>& faces);

}  // namespace ozk::br
