// Writing faces of a model as one body: the records are numbered kind by kind (body, lump, shell,
// faces, loops, coedges, edges, vertices, points, surfaces, curves), so every pointer is known before
// any record is written.
#include "brep/model_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#include "brep/acis_error.h"
#include "brep/detail/acis_writer.h"
#include "brep/edge_use.h"
#include "brep/sab_reader.h"

namespace ozk::brep {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr const char* kProduct = "OzkPro host";
constexpr const char* kDate = "Thu Jan 01 00:00:00 1970";
constexpr const char* kSatVersionText = "ACIS 32.0 NT";
constexpr const char* kSabVersionText = "ACIS 218.00 NT";
constexpr const char* kAsmVersion = "208.0.4.7009";
constexpr double kResabs = 1e-6;
constexpr double kResnor = 1e-10;

// Where each written record of a kind starts, and which model item is which record.
struct Numbering {
    int body = 0, lump = 0, shell = 0;
    std::vector<int> faces;                          // model face indices, in writing order
    std::vector<std::pair<int, int>> loops;          // (position in faces, loop index of the face)
    std::vector<std::pair<int, int>> coedges;        // (written loop, coedge index in its loop)
    std::vector<int> edges, vertices, surfaces, curves;  // model indices in first-use order
    std::map<int, int> edgeAt, vertexAt, surfaceAt, curveAt;
    std::vector<int> firstLoopOfFace, firstCoedgeOfLoop;
    std::vector<std::vector<int>> coedgesOfEdge;     // written coedges using each written edge
    std::vector<int> firstEdgeOfVertex;
    int faceBase = 0, loopBase = 0, coedgeBase = 0, edgeBase = 0, vertexBase = 0, pointBase = 0, surfaceBase = 0,
        curveBase = 0, total = 0;
};

int numberOf(std::map<int, int>& at, std::vector<int>& order, int item)
{
    const auto [it, inserted] = at.try_emplace(item, static_cast<int>(order.size()));
    if (inserted)
        order.push_back(item);
    return it->second;
}

Numbering number(const SolidModel& model, const std::vector<int>& faces, int firstRecord)
{
    Numbering n;
    n.body = firstRecord;
    n.lump = firstRecord + 1;
    n.shell = firstRecord + 2;
    n.faces = faces;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Face& face = model.faces[static_cast<std::size_t>(faces[f])];
        numberOf(n.surfaceAt, n.surfaces, face.surface);
        n.firstLoopOfFace.push_back(face.loops.empty() ? -1 : static_cast<int>(n.loops.size()));
        for (std::size_t l = 0; l < face.loops.size(); ++l) {
            const int written = static_cast<int>(n.loops.size());
            n.loops.emplace_back(static_cast<int>(f), static_cast<int>(l));
            const Loop& loop = face.loops[l];
            n.firstCoedgeOfLoop.push_back(loop.coedges.empty() ? -1 : static_cast<int>(n.coedges.size()));
            for (std::size_t c = 0; c < loop.coedges.size(); ++c) {
                const int coedge = static_cast<int>(n.coedges.size());
                n.coedges.emplace_back(written, static_cast<int>(c));
                const Edge& e = model.edgeOf(loop.coedges[c]);
                const int edge = numberOf(n.edgeAt, n.edges, loop.coedges[c].edge);
                if (static_cast<std::size_t>(edge) == n.coedgesOfEdge.size())
                    n.coedgesOfEdge.emplace_back();
                n.coedgesOfEdge[static_cast<std::size_t>(edge)].push_back(coedge);
                for (int v : {e.start, e.end})
                    if (v >= 0 && numberOf(n.vertexAt, n.vertices, v) == static_cast<int>(n.firstEdgeOfVertex.size()))
                        n.firstEdgeOfVertex.push_back(edge);
                if (e.curve >= 0)
                    numberOf(n.curveAt, n.curves, e.curve);
            }
        }
    }
    n.faceBase = firstRecord + 3;
    n.loopBase = n.faceBase + static_cast<int>(n.faces.size());
    n.coedgeBase = n.loopBase + static_cast<int>(n.loops.size());
    n.edgeBase = n.coedgeBase + static_cast<int>(n.coedges.size());
    n.vertexBase = n.edgeBase + static_cast<int>(n.edges.size());
    n.pointBase = n.vertexBase + static_cast<int>(n.vertices.size());
    n.surfaceBase = n.pointBase + static_cast<int>(n.vertices.size());
    n.curveBase = n.surfaceBase + static_cast<int>(n.surfaces.size());
    n.total = n.curveBase + static_cast<int>(n.curves.size());
    return n;
}

// A unit vector at right angles to v.
AcGeVector3d across(const AcGeVector3d& v) { return arbitraryXAxis(v); }

class ModelWriter {
public:
    ModelWriter(const SolidModel& model, const std::vector<int>& faces, AcisEncoding encoding, int version)
        : m_model(model), m_w(encoding), m_version(version),
          m_n(number(model, faces, encoding == AcisEncoding::kBinary ? 1 : 0))
    {
        check();
    }

    std::string records()
    {
        if (m_w.encoding() == AcisEncoding::kBinary) {
            m_w.begin("asmheader", m_version, false);
            m_w.text(kAsmVersion);
            m_w.end();
        }
        writeBody();
        for (std::size_t f = 0; f < m_n.faces.size(); ++f)
            writeFace(f);
        for (std::size_t l = 0; l < m_n.loops.size(); ++l)
            writeLoop(l);
        for (std::size_t c = 0; c < m_n.coedges.size(); ++c)
            writeCoedge(c);
        for (std::size_t e = 0; e < m_n.edges.size(); ++e)
            writeEdge(e);
        for (std::size_t v = 0; v < m_n.vertices.size(); ++v)
            writeVertex(v);
        for (int v : m_n.vertices) {
            m_w.begin("point", m_version, true);
            m_w.position(m_model.pointOf(v));
            m_w.end();
        }
        for (int s : m_n.surfaces)
            writeSurface(m_model.surfaces[static_cast<std::size_t>(s)]);
        for (int c : m_n.curves)
            writeCurve(m_model.curves[static_cast<std::size_t>(c)]);
        return m_w.take();
    }

private:
    void check() const
    {
        for (int s : m_n.surfaces)
            if (const auto* r = std::get_if<RecognisedSurface>(&m_model.surfaces[static_cast<std::size_t>(s)]))
                throw AcisError("a face on a " + r->type + " cannot be written from the model");
            else if (std::holds_alternative<SplineSurface>(m_model.surfaces[static_cast<std::size_t>(s)]))
                throw AcisError("a face on a spline-surface cannot be written from the model");
        for (int c : m_n.curves) {
            const Curve& curve = m_model.curves[static_cast<std::size_t>(c)];
            if (const auto* r = std::get_if<RecognisedCurve>(&curve))
                throw AcisError("an edge on a " + r->type + " cannot be written from the model");
            if (std::holds_alternative<IntCurve>(curve))
                throw AcisError("an edge on an intcurve-curve cannot be written from the model");
        }
    }

    const Loop& loopAt(std::size_t written) const
    {
        const auto [f, l] = m_n.loops[written];
        return m_model.faces[static_cast<std::size_t>(m_n.faces[static_cast<std::size_t>(f)])].loops[static_cast<std::size_t>(l)];
    }

    void writeBody()
    {
        m_w.begin("body", m_version, true);
        m_w.pointer(m_n.lump);
        m_w.pointer(-1);
        m_w.pointer(-1);
        m_w.end();
        m_w.begin("lump", m_version, true);
        m_w.pointer(-1);
        m_w.pointer(m_n.shell);
        m_w.pointer(m_n.body);
        m_w.end();
        m_w.begin("shell", m_version, true);
        m_w.pointer(-1);
        m_w.pointer(-1);
        m_w.pointer(m_n.faces.empty() ? -1 : m_n.faceBase);
        m_w.pointer(-1);
        m_w.pointer(m_n.lump);
        m_w.end();
    }

    void writeFace(std::size_t f)
    {
        const Face& face = m_model.faces[static_cast<std::size_t>(m_n.faces[f])];
        m_w.begin("face", m_version, true);
        m_w.pointer(f + 1 < m_n.faces.size() ? m_n.faceBase + static_cast<int>(f) + 1 : -1);
        const int loop = m_n.firstLoopOfFace[f];
        m_w.pointer(loop < 0 ? -1 : m_n.loopBase + loop);
        m_w.pointer(m_n.shell);
        m_w.pointer(-1);
        m_w.pointer(m_n.surfaceBase + m_n.surfaceAt.at(face.surface));
        m_w.flag(face.reversed, "forward", "reversed");
        m_w.flag(face.doubleSided, "single", "double");
        if (face.doubleSided)
            m_w.flag(false, "out", "in");
        m_w.end();
    }

    void writeLoop(std::size_t l)
    {
        const int face = m_n.loops[l].first;
        const bool lastOfFace = l + 1 == m_n.loops.size() || m_n.loops[l + 1].first != face;
        m_w.begin("loop", m_version, true);
        m_w.pointer(lastOfFace ? -1 : m_n.loopBase + static_cast<int>(l) + 1);
        const int coedge = m_n.firstCoedgeOfLoop[l];
        m_w.pointer(coedge < 0 ? -1 : m_n.coedgeBase + coedge);
        m_w.pointer(m_n.faceBase + face);
        m_w.end();
    }

    void writeCoedge(std::size_t c)
    {
        const auto [loop, at] = m_n.coedges[c];
        const Loop& l = loopAt(static_cast<std::size_t>(loop));
        const int count = static_cast<int>(l.coedges.size());
        const int first = m_n.firstCoedgeOfLoop[static_cast<std::size_t>(loop)];
        const Coedge& coedge = l.coedges[static_cast<std::size_t>(at)];
        const int edge = m_n.edgeAt.at(coedge.edge);
        const std::vector<int>& users = m_n.coedgesOfEdge[static_cast<std::size_t>(edge)];
        int partner = -1;
        if (users.size() > 1) {
            const auto me = std::find(users.begin(), users.end(), static_cast<int>(c)) - users.begin();
            partner = m_n.coedgeBase + users[static_cast<std::size_t>(me + 1) % users.size()];
        }
        m_w.begin("coedge", m_version, true);
        m_w.pointer(m_n.coedgeBase + first + (at + 1) % count);
        m_w.pointer(m_n.coedgeBase + first + (at + count - 1) % count);
        m_w.pointer(partner);
        m_w.pointer(m_n.edgeBase + edge);
        m_w.flag(coedge.reversed, "forward", "reversed");
        m_w.pointer(m_n.loopBase + loop);
        if (m_w.encoding() == AcisEncoding::kBinary)
            m_w.integer(0);
        m_w.pointer(-1);
        m_w.end();
    }

    // The parameters of the edge's ends on the edge: the curve's, negated for an edge that runs
    // against its curve, the end above the start.
    std::pair<double, double> edgeParams(const Edge& e) const
    {
        const Curve* curve = m_model.curveOf(e);
        if (!curve || e.start < 0 || e.end < 0)
            return {0.0, 0.0};
        const AcGePoint3d& a = m_model.pointOf(e.start);
        const AcGePoint3d& b = m_model.pointOf(e.end);
        const double s = e.reversed ? -1.0 : 1.0;
        if (const auto* line = std::get_if<StraightCurve>(curve))
            return {s * (a - line->root).dotProduct(line->direction), s * (b - line->root).dotProduct(line->direction)};
        const auto& ellipse = std::get<EllipseCurve>(*curve);
        if (e.start == e.end)
            return {0.0, kTwoPi};
        double t0 = s * ellipse.paramOf(a), t1 = s * ellipse.paramOf(b);
        while (t1 <= t0)
            t1 += kTwoPi;
        return {t0, t1};
    }

    void writeEdge(std::size_t i)
    {
        const Edge& e = m_model.edges[static_cast<std::size_t>(m_n.edges[i])];
        const auto [t0, t1] = edgeParams(e);
        m_w.begin("edge", m_version, true);
        m_w.pointer(e.start < 0 ? -1 : m_n.vertexBase + m_n.vertexAt.at(e.start));
        m_w.real(t0);
        m_w.pointer(e.end < 0 ? -1 : m_n.vertexBase + m_n.vertexAt.at(e.end));
        m_w.real(t1);
        m_w.pointer(m_n.coedgeBase + m_n.coedgesOfEdge[i].front());
        m_w.pointer(e.curve < 0 ? -1 : m_n.curveBase + m_n.curveAt.at(e.curve));
        m_w.flag(e.reversed, "forward", "reversed");
        m_w.text("unknown");
        m_w.end();
    }

    void writeVertex(std::size_t v)
    {
        m_w.begin("vertex", m_version, true);
        m_w.pointer(m_n.edgeBase + m_n.firstEdgeOfVertex[v]);
        if (m_w.encoding() == AcisEncoding::kBinary)
            m_w.integer(0);
        m_w.pointer(m_n.pointBase + static_cast<int>(v));
        m_w.end();
    }

    void unboundedRange(int ends)
    {
        for (int i = 0; i < ends; ++i)
            m_w.unbounded();
    }

    void writeSurface(const Surface& s)
    {
        if (const auto* p = std::get_if<PlaneSurface>(&s)) {
            m_w.begin("plane-surface", m_version, true);
            m_w.position(p->root);
            m_w.direction(p->normal);
            m_w.direction(across(p->normal));
            m_w.flag(false, "forward_v", "reverse_v");
            unboundedRange(4);
        } else if (const auto* c = std::get_if<ConeSurface>(&s)) {
            m_w.begin("cone-surface", m_version, true);
            m_w.position(c->center);
            m_w.direction(c->axis);
            m_w.direction(c->majorAxis);
            m_w.real(c->ratio);
            unboundedRange(2);
            m_w.real(c->sine);
            m_w.real(c->cosine);
            m_w.real(c->majorAxis.length());
            m_w.flag(false, "forward", "reversed");
            unboundedRange(4);
        } else if (const auto* sp = std::get_if<SphereSurface>(&s)) {
            m_w.begin("sphere-surface", m_version, true);
            m_w.position(sp->center);
            m_w.real(sp->inward ? -sp->radius : sp->radius);
            m_w.direction(AcGeVector3d::kXAxis);
            m_w.direction(AcGeVector3d::kZAxis);
            m_w.flag(false, "forward_v", "reverse_v");
            unboundedRange(4);
        } else if (const auto* t = std::get_if<TorusSurface>(&s)) {
            m_w.begin("torus-surface", m_version, true);
            m_w.position(t->center);
            m_w.direction(t->normal);
            m_w.real(t->majorRadius);
            m_w.real(t->inward ? -t->minorRadius : t->minorRadius);
            m_w.direction(across(t->normal));
            m_w.flag(false, "forward_v", "reverse_v");
            unboundedRange(4);
        }
        m_w.end();
    }

    void writeCurve(const Curve& c)
    {
        if (const auto* line = std::get_if<StraightCurve>(&c)) {
            m_w.begin("straight-curve", m_version, true);
            m_w.position(line->root);
            m_w.direction(line->direction);
        } else if (const auto* e = std::get_if<EllipseCurve>(&c)) {
            m_w.begin("ellipse-curve", m_version, true);
            m_w.position(e->center);
            m_w.direction(e->normal);
            m_w.direction(e->majorAxis);
            m_w.real(e->ratio);
        }
        unboundedRange(2);
        m_w.end();
    }

    const SolidModel& m_model;
    AcisWriter m_w;
    int m_version;
    Numbering m_n;
};

template <class T> void appendRaw(std::string& out, T v)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.append(bytes, sizeof(T));
}

void appendSabString(std::string& out, std::string_view s)
{
    out += '\x07';
    out += static_cast<char>(s.size());
    out += s;
}

void appendSabDouble(std::string& out, double v)
{
    out += '\x06';
    appendRaw(out, v);
}

}  // namespace

std::vector<std::string> satOfFaces(const SolidModel& model, const std::vector<int>& faces)
{
    ModelWriter writer(model, faces, AcisEncoding::kText, kWrittenSatVersion);
    const std::string product = kProduct;
    const std::string version = kSatVersionText;
    const std::string date = kDate;
    std::vector<std::string> lines{
        std::to_string(kWrittenSatVersion) + " 0 1 0",
        "@" + std::to_string(product.size()) + " " + product + " @" + std::to_string(version.size()) + " " + version +
            " @" + std::to_string(date.size()) + " " + date,
        "1 " + satNumber(kResabs) + " " + satNumber(kResnor)};
    const std::string text = writer.records();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    lines.push_back("End-of-ACIS-data");
    return lines;
}

std::string sabOfFaces(const SolidModel& model, const std::vector<int>& faces)
{
    ModelWriter writer(model, faces, AcisEncoding::kBinary, kWrittenSabVersion);
    std::string out(kSabAcisSignature);
    appendRaw<std::int32_t>(out, kWrittenSabVersion);
    appendRaw<std::int32_t>(out, 0);
    appendRaw<std::int32_t>(out, 2);  // the asm header and the body
    appendRaw<std::int32_t>(out, 12);
    appendSabString(out, kProduct);
    appendSabString(out, kSabVersionText);
    appendSabString(out, kDate);
    appendSabDouble(out, 1.0);
    appendSabDouble(out, kResabs);
    appendSabDouble(out, kResnor);
    out += writer.records();
    for (std::string_view part : {"End", "of", "ASM"}) {
        out += '\x0E';
        out += static_cast<char>(part.size());
        out += part;
    }
    out += "\x0D\x04" "data";
    return out;
}

}  // namespace ozk::brep
