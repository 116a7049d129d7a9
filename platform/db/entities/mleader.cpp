// Multileaders: their nested groups read as leaders and content, mapped under similarities, and taken
// apart into the entities they show.
#include "db/entities/mleader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "db/database.h"
#include "db/detail/arrowhead.h"
#include "db/detail/grips.h"
#include "db/detail/plane.h"
#include "db/entities/block_reference.h"
#include "db/entities/line.h"
#include "db/entities/mtext.h"
#include "db/entities/spline.h"

OZK_RX_DEFINE(AcDbMLeader, AcDbEntity)

namespace {

// The nested blocks of a multileader's groups: its context data, a leader in it, and a leader line
// in that, each opened and closed by a group of its own.
enum class Level { kOuter, kContext, kLeader, kLeaderLine };

std::string_view trimmed(const std::string& s)
{
    std::string_view v(s);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    return v;
}

// Calls f(index, level, false) for every group that is no block bracket, in order, and f(index,
// level, true) for the group that opens a block of that level; f may move the index on (past a
// point's Y and Z).
template <class F> void walk(const OzkDataGroups& groups, F&& f)
{
    Level level = Level::kOuter;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const OzkDataGroup& g = groups[i];
        Level opened = level;
        if (g.code == 300 && level == Level::kOuter && trimmed(g.text()) == "CONTEXT_DATA{")
            opened = Level::kContext;
        else if (g.code == 302 && level == Level::kContext)
            opened = Level::kLeader;
        else if (g.code == 304 && level == Level::kLeader && trimmed(g.text()) == "LEADER_LINE{")
            opened = Level::kLeaderLine;
        if (opened != level) {
            level = opened;
            f(i, level, true);
        } else if (g.code == 301 && level == Level::kContext) {
            level = Level::kOuter;
        } else if (g.code == 303 && level == Level::kLeader) {
            level = Level::kContext;
        } else if (g.code == 305 && level == Level::kLeaderLine) {
            level = Level::kLeader;
        } else {
            f(i, level, false);
        }
    }
}

AcGeVector3d asVector(const AcGePoint3d& p)
{
    return {p.x, p.y, p.z};
}

bool isPointX(int code)
{
    return (code >= 10 && code <= 16) || (code >= 110 && code <= 112);
}

// What a group holds, by its block, for mapping.
enum class Role { kNone, kPoint, kDirection, kScaleVector, kLength, kMatrix };

Role roleOf(int code, Level level)
{
    switch (level) {
    case Level::kContext:
        switch (code) {
        case 10: case 12: case 15: case 110: return Role::kPoint;
        case 11: case 13: case 14: case 111: case 112: return Role::kDirection;
        case 16: return Role::kScaleVector;
        case 40: case 41: case 43: case 44: case 140: case 142: case 143: case 145: return Role::kLength;
        case 47: return Role::kMatrix;
        default: return Role::kNone;
        }
    case Level::kLeader:
        switch (code) {
        case 10: case 12: case 13: return Role::kPoint;
        case 11: return Role::kDirection;
        case 40: return Role::kLength;
        default: return Role::kNone;
        }
    case Level::kLeaderLine:
        return code == 10 || code == 11 || code == 12 ? Role::kPoint : Role::kNone;
    case Level::kOuter:
        switch (code) {
        case 10: return Role::kScaleVector;
        case 41: case 42: return Role::kLength;
        default: return Role::kNone;
        }
    }
    return Role::kNone;
}

// Writes p over the point whose X is at index i (Y and Z where they follow).
void setPointAt(OzkDataGroups& groups, std::size_t i, const AcGePoint3d& p)
{
    const int x = groups[i].code;
    groups[i].value = p.x;
    for (int axis = 1; axis <= 2 && i + axis < groups.size() && groups[i + axis].code == x + 10 * axis; ++axis)
        groups[i + axis].value = p[axis];
}

// The arrowhead at the start of a leader line, pointing along from its next point to its first.
void addArrow(const AcDbMLeader& leader, const AcGePoint3d& tip, const AcGePoint3d& next, double size,
              const AcGeVector3d& normal, AcDbVoidPtrArray& out)
{
    const AcGeVector3d back = next - tip;
    if (back.isZeroLength() || !(size > 0.0))
        return;
    if (!leader.arrowheadBlock().isNull()) {
        // An arrowhead block points along its X axis, its tip at its origin.
        auto ref = std::make_unique<AcDbBlockReference>(tip, leader.arrowheadBlock());
        ref->setNormal(normal);
        ref->setRotation(ozk::db::angleInPlane(-back, normal));
        ref->setScaleFactors({size, size, size});
        ref->copyPropertiesFrom(leader);
        out.push_back(ref.release());
    } else if (auto arrow = ozk::db::closedFilledArrow(tip, back, size, normal)) {
        arrow->copyPropertiesFrom(leader);
        out.push_back(arrow.release());
    }
}

}  // namespace

OzkMLeaderGeometry AcDbMLeader::geometry() const
{
    OzkMLeaderGeometry geo;
    OzkMLeaderText text;
    OzkMLeaderBlock block;
    bool hasText = false, hasBlock = false;
    AcGeVector3d planeX = AcGeVector3d::kXAxis, planeY = AcGeVector3d::kYAxis;
    bool reversed = false;
    walk(m_groups, [&](std::size_t& i, Level level, bool opens) {
        const OzkDataGroup& g = m_groups[i];
        if (opens) {
            if (level == Level::kLeader)
                geo.branches.emplace_back();
            else if (level == Level::kLeaderLine && !geo.branches.empty())
                geo.branches.back().lines.emplace_back();
            return;
        }
        const auto point = [&] { return ozkPointAt(m_groups, i); };
        switch (level) {
        case Level::kOuter:
            if (g.code == 170) geo.lineType = static_cast<OzkMLeaderGeometry::LineType>(std::clamp<std::int64_t>(g.integer(), 0, 2));
            else if (g.code == 290) geo.landing = g.integer() != 0;
            else if (g.code == 291) geo.dogleg = g.integer() != 0;
            else if (g.code == 172) geo.contentType = static_cast<OzkMLeaderGeometry::ContentType>(std::clamp<std::int64_t>(g.integer(), 0, 3));
            break;
        case Level::kContext:
            switch (g.code) {
            case 40: geo.contentScale = g.real(); break;
            case 10: geo.contentBase = point(); break;
            case 41: text.height = g.real(); break;
            case 140: geo.arrowheadSize = g.real(); break;
            case 145: geo.landingGap = g.real(); break;
            case 290: hasText = g.integer() != 0; break;
            case 304: text.contents = g.text(); break;
            case 11: text.normal = asVector(point()); break;
            case 12: text.location = point(); break;
            case 13: text.direction = asVector(point()); break;
            case 42: text.rotation = g.real(); break;
            case 43: text.width = g.real(); break;
            case 45: text.lineSpacingFactor = g.real(); break;
            case 171: text.attachment = static_cast<int>(g.integer()); break;
            case 172: text.flowDirection = static_cast<int>(g.integer()); break;
            case 296: hasBlock = g.integer() != 0; break;
            case 14: block.normal = asVector(point()); break;
            case 15: block.position = point(); break;
            case 16: block.scale = asVector(point()); break;
            case 46: block.rotation = g.real(); break;
            case 111: planeX = asVector(point()); break;
            case 112: planeY = asVector(point()); break;
            case 297: reversed = g.integer() != 0; break;
            default: break;
            }
            break;
        case Level::kLeader:
            if (g.code == 10) geo.branches.back().lastPoint = point();
            else if (g.code == 11) geo.branches.back().doglegDirection = asVector(point());
            else if (g.code == 40) geo.branches.back().doglegLength = g.real();
            else if (g.code == 291) geo.branches.back().hasDogleg = g.integer() != 0;
            break;
        case Level::kLeaderLine:
            if (g.code == 10)
                geo.branches.back().lines.back().vertices.push_back(point());
            break;
        }
    });
    const AcGeVector3d n = planeX.crossProduct(planeY);
    geo.planeNormal = n.isZeroLength() ? AcGeVector3d::kZAxis : (reversed ? -n.normal() : n.normal());
    if (hasText && geo.contentType == OzkMLeaderGeometry::kText)
        geo.text = text;
    if (hasBlock && geo.contentType == OzkMLeaderGeometry::kBlock)
        geo.block = block;
    return geo;
}

void AcDbMLeader::bindHandles(const AcDbDatabase& db)
{
    AcDbObjectId arrow, content, style;
    const auto find = [&db](const OzkDataGroup& g, AcDbObjectId& id) {
        if (id.isNull())
            db.getAcDbObjectId(id, AcDbHandle::fromHex(g.text()));
    };
    walk(m_groups, [&](std::size_t& i, Level level, bool opens) {
        const OzkDataGroup& g = m_groups[i];
        if (opens)
            return;
        if (level == Level::kContext && g.code == 341)
            find(g, content);
        else if (level == Level::kContext && g.code == 340)
            find(g, style);
        else if (level == Level::kOuter && g.code == 342)
            find(g, arrow);
        else if (level == Level::kOuter && g.code == 344)
            find(g, content);
        else if (level == Level::kOuter && g.code == 343)
            find(g, style);
    });
    m_arrowBlock = arrow;
    m_contentBlock = content;
    m_textStyle = style;
}

Acad::ErrorStatus AcDbMLeader::getGeomExtents(AcDbExtents& extents) const
{
    AcDbExtents box;
    AcDbVoidPtrArray pieces;
    if (explode(pieces) == Acad::eOk)
        for (AcDbEntity* piece : pieces) {
            AcDbExtents part;
            if (!AcDbBlockReference::cast(piece) && piece->getGeomExtents(part) == Acad::eOk)
                box.addExt(part);
            delete piece;
        }
    const OzkMLeaderGeometry geo = geometry();
    box.addPoint(geo.contentBase);
    if (geo.block)
        box.addPoint(geo.block->position);
    if (box.isEmpty())
        return Acad::eDegenerateGeometry;
    extents = box;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMLeader::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular() || !m.isUniScaledOrtho())
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    const double s = m.scale();
    OzkDataGroups& g = m_groups;
    std::size_t matrixStart = 0, matrixCount = 0;
    walk(m_groups, [&](std::size_t& i, Level level, bool opens) {
        const Role role = opens ? Role::kNone : roleOf(g[i].code, level);
        if (role == Role::kNone)
            return;
        if (role == Role::kLength) {
            g[i].value = g[i].real() * s;
            return;
        }
        if (role == Role::kMatrix) {
            if (matrixCount == 0 || matrixStart + matrixCount != i)
                matrixStart = i, matrixCount = 0;
            ++matrixCount;
            return;
        }
        if (!isPointX(g[i].code))
            return;
        std::size_t at = i;
        const AcGePoint3d p = ozkPointAt(g, i);
        if (role == Role::kPoint) {
            setPointAt(g, at, m.apply(p));
        } else if (role == Role::kScaleVector) {
            setPointAt(g, at, {p.x * s, p.y * s, p.z * s});
        } else {
            const AcGeVector3d v = m.apply(asVector(p));
            const AcGeVector3d u = v.isZeroLength() ? v : v.normal();
            setPointAt(g, at, {u.x, u.y, u.z});
        }
    });
    // A block's placement matrix, sixteen reals row by row, goes under the map.
    if (matrixCount == 16) {
        AcGeMatrix3d placement;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                placement(r, c) = g[matrixStart + static_cast<std::size_t>(4 * r + c)].real();
        const AcGeMatrix3d moved = m * placement;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                g[matrixStart + static_cast<std::size_t>(4 * r + c)].value = moved(r, c);
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMLeader::explode(AcDbVoidPtrArray& entitySet) const
{
    const OzkMLeaderGeometry geo = geometry();
    AcDbVoidPtrArray out;
    const auto keep = [&](std::unique_ptr<AcDbEntity> e) {
        e->copyPropertiesFrom(*this);
        out.push_back(e.release());
    };
    for (const OzkMLeaderBranch& branch : geo.branches) {
        for (const OzkMLeaderLine& line : branch.lines) {
            std::vector<AcGePoint3d> points = line.vertices;
            if (branch.lastPoint)
                points.push_back(*branch.lastPoint);
            if (points.size() < 2 || geo.lineType == OzkMLeaderGeometry::kInvisible)
                continue;
            if (geo.lineType == OzkMLeaderGeometry::kSpline && points.size() > 2) {
                keep(std::make_unique<AcDbSpline>(points));
            } else {
                for (std::size_t i = 0; i + 1 < points.size(); ++i)
                    keep(std::make_unique<AcDbLine>(points[i], points[i + 1]));
            }
            addArrow(*this, points[0], points[1], geo.arrowheadSize, geo.planeNormal, out);
        }
        if (branch.lastPoint && geo.landing && geo.dogleg && branch.hasDogleg && branch.doglegLength != 0.0 &&
            !branch.doglegDirection.isZeroLength())
            keep(std::make_unique<AcDbLine>(*branch.lastPoint,
                                            *branch.lastPoint + branch.doglegDirection.normal() * branch.doglegLength));
    }
    if (const auto& t = geo.text; t && !t->contents.empty()) {
        auto mtext = std::make_unique<AcDbMText>();
        mtext->setNormal(t->normal.isZeroLength() ? geo.planeNormal : t->normal);
        if (!t->direction.isZeroLength())
            mtext->setDirection(t->direction);
        mtext->setLocation(t->location);
        mtext->setContents(t->contents);
        mtext->setTextHeight(t->height);
        mtext->setWidth(t->width);
        mtext->setAttachment(std::clamp(t->attachment, 1, 9));
        mtext->setLineSpacingFactor(t->lineSpacingFactor);
        mtext->setTextStyle(m_textStyle);
        keep(std::move(mtext));
    }
    if (const auto& b = geo.block; b && !m_contentBlock.isNull()) {
        auto ref = std::make_unique<AcDbBlockReference>(b->position, m_contentBlock);
        ref->setNormal(b->normal.isZeroLength() ? geo.planeNormal : b->normal);
        ref->setRotation(b->rotation);
        ref->setScaleFactors(b->scale);
        keep(std::move(ref));
    }
    if (out.empty())
        return Acad::eNotApplicable;
    entitySet.insert(entitySet.end(), out.begin(), out.end());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMLeader::getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                             AcDbIntArray& geomIds) const
{
    const OzkMLeaderGeometry geo = geometry();
    for (const OzkMLeaderBranch& branch : geo.branches)
        for (const OzkMLeaderLine& line : branch.lines)
            if (!line.vertices.empty())
                ozk::db::addGrip(points, osnapModes, geomIds, line.vertices.front(), AcDb::kOsModeEnd);
    ozk::db::addGrip(points, osnapModes, geomIds, geo.contentBase, AcDb::kOsModeIns);
    return Acad::eOk;
}
