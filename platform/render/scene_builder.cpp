// The scene builder: the walk over model space, the layer rules and the pieces of block references.
#include "render/scene_builder.h"

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "db/block_table.h"
#include "db/entities.h"
#include "db/layer_table.h"
#include "render/entity_outlines.h"

namespace ozk::render {
namespace {

struct LayerState {
    bool frozen = false;
    bool off = false;
    int color = 7;
    int lineweight = AcDb::kLnWtByLwDefault;
    std::string linetype = "Continuous";
};

// Layer states by name, read once. Entities share one copy of each layer name, so the name's address
// finds its state without comparing text.
class LayerRules {
public:
    explicit LayerRules(const AcDbDatabase& db)
    {
        AcDbLayerTable* table = nullptr;
        if (db.getLayerTable(table, AcDb::kForRead) != Acad::eOk)
            return;
        for (const AcDbObjectId& id : table->recordIds()) {
            AcDbLayerTableRecord* layer = nullptr;
            if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk)
                continue;
            LayerState s;
            s.frozen = layer->isFrozen();
            s.off = layer->isOff();
            const int c = layer->color().colorIndex();
            s.color = c >= 1 && c <= 255 ? c : 7;
            s.lineweight = layer->lineWeight();
            s.linetype = layer->linetypeName();
            m_byName.emplace(ozkFoldSymbolName(layer->name()), s);
            layer->close();
        }
        table->close();
    }

    const LayerState& of(const std::string& name)
    {
        auto hit = m_byAddress.find(&name);
        if (hit != m_byAddress.end())
            return *hit->second;
        auto it = m_byName.find(ozkFoldSymbolName(name));
        // A layer the table lacks shows as a new layer would: on, thawed, white.
        const LayerState* state = it != m_byName.end() ? &it->second : &m_missing;
        m_byAddress.emplace(&name, state);
        return *state;
    }

private:
    std::unordered_map<std::string, LayerState> m_byName;
    std::unordered_map<const std::string*, const LayerState*> m_byAddress;
    LayerState m_missing;
};

// The linetypes of the drawing, read once, and the patterns of the scene made of them at the
// scales entities ask for.
class LinetypeRules {
public:
    LinetypeRules(const AcDbDatabase& db, Scene& scene) : m_scene(scene), m_ltscale(db.look().ltscale)
    {
        AcDbLinetypeTable* table = nullptr;
        if (db.getLinetypeTable(table, AcDb::kForRead) != Acad::eOk)
            return;
        for (const AcDbObjectId& id : table->recordIds()) {
            AcDbLinetypeTableRecord* linetype = nullptr;
            if (acdbOpenObject(linetype, id, AcDb::kForRead) != Acad::eOk)
                continue;
            // Shapes and texts of complex linetypes are not drawn: their dashes stay gaps.
            LinePattern pattern;
            for (const AcDbLinetypeDash& d : linetype->dashes()) {
                pattern.elements.push_back(d.length);
                pattern.length += std::abs(d.length);
            }
            if (linetype->hasGaps() && pattern.length > 0.0 && std::isfinite(pattern.length))
                m_byName.emplace(ozkFoldSymbolName(linetype->name()), std::move(pattern));
            linetype->close();
        }
        table->close();
    }

    // The scene's pattern of the linetype at the entity's scale (times the block's placement);
    // 0 (continuous) for a linetype without gaps or one the drawing lacks.
    std::uint16_t patternOf(const std::string& name, double scale)
    {
        if (m_byName.empty())
            return 0;
        auto it = m_byName.find(ozkFoldSymbolName(name));
        const double total = scale * m_ltscale;
        if (it == m_byName.end() || !(total > 0.0) || !std::isfinite(total))
            return 0;
        const auto key = std::make_pair(&it->second, total);
        if (auto found = m_made.find(key); found != m_made.end())
            return found->second;
        if (m_scene.patterns.size() >= 0xFFFF)
            return 0;
        LinePattern p;
        for (double e : it->second.elements)
            p.elements.push_back(e * total);
        p.length = it->second.length * total;
        const auto index = static_cast<std::uint16_t>(m_scene.patterns.size());
        m_scene.patterns.push_back(std::move(p));
        m_made.emplace(key, index);
        return index;
    }

private:
    Scene& m_scene;
    double m_ltscale;
    std::unordered_map<std::string, LinePattern> m_byName;  // at scale 1
    std::map<std::pair<const LinePattern*, double>, std::uint16_t> m_made;
};

// What a block reference hands down to its pieces.
struct Inherited {
    const LayerState* layer = nullptr;  // for pieces on layer "0"; none at the top level
    int color = 7;                      // for ByBlock pieces
    int lineweight = AcDb::kLnWtByLwDefault;
    std::string linetype = "Continuous";
    double scale = 1.0;                 // of the placement, for the pieces' dashes
    int depth = 0;
};

// Drawing units in a millimetre, by the drawing's units ($INSUNITS); unitless drawings count in
// millimetres.
double unitsPerMillimetre(int insUnits)
{
    switch (insUnits) {
    case 1: return 1.0 / 25.4;           // inches
    case 2: return 1.0 / 304.8;          // feet
    case 3: return 1.0 / 1609344.0;      // miles
    case 5: return 0.1;                  // centimetres
    case 6: return 0.001;                // metres
    case 7: return 1e-6;                 // kilometres
    case 8: return 1.0 / 25.4e-6;        // microinches
    case 9: return 1.0 / 0.0254;         // mils
    case 10: return 1.0 / 914.4;         // yards
    case 14: return 0.01;                // decimetres
    default: return 1.0;
    }
}

// How much a placement scales lengths in plan (the square root of its area scale).
double planScaleOf(const AcGeMatrix3d& m)
{
    const double det = m.entry[0][0] * m.entry[1][1] - m.entry[0][1] * m.entry[1][0];
    const double s = std::sqrt(std::abs(det));
    return s > 0.0 && std::isfinite(s) ? s : 1.0;
}

using Pieces = std::vector<std::unique_ptr<AcDbEntity>>;

Pieces explodeInto(const AcDbEntity& e)
{
    AcDbVoidPtrArray raw;
    const Acad::ErrorStatus es = e.explode(raw);
    Pieces pieces;
    pieces.reserve(raw.size());
    for (AcDbEntity* p : raw)
        pieces.emplace_back(p);
    if (es != Acad::eOk && es != Acad::eInvalidInput)
        pieces.clear();
    return pieces;
}

class Builder {
public:
    Builder(const AcDbDatabase& db, const SceneLimits& limits, Scene& scene)
        : m_db(db), m_limits(limits), m_scene(scene), m_out(scene), m_layers(db), m_linetypes(db, scene)
    {
        m_scene.unitsPerMillimetre = unitsPerMillimetre(db.insUnits());
    }

    void modelSpace()
    {
        AcDbBlockTableRecord* ms = nullptr;
        if (acdbOpenObject(ms, m_db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
            return;
        const std::vector<AcDbObjectId> ids = ms->entityIds();
        ms->close();
        for (const AcDbObjectId& id : ids) {
            AcDbEntity* e = nullptr;
            // An entity open for write now is being changed: its close starts a new build.
            if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
                continue;
            m_out.beginEntity(id);
            m_pieces = 0;
            m_warned = false;
            draw(*e, Inherited{});
            m_out.endEntity();
            e->close();
        }
    }

private:
    void draw(const AcDbEntity& e, const Inherited& from)
    {
        if (!e.isVisible())
            return;
        const LayerState& layer = from.layer && e.layer() == "0" ? *from.layer : m_layers.of(e.layer());
        if (layer.frozen)
            return;
        const auto* reference = AcDbBlockReference::cast(&e);
        // A reference on a layer that is off still shows its pieces that have layers of their own.
        if (layer.off && !reference)
            return;
        const int color = resolveColorIndex(e.colorIndex(), layer.color, from.color);
        const int lineweight = resolveLineweight(e.lineWeight(), layer.lineweight, from.lineweight);
        const std::string& linetype = resolveLinetype(e.linetype(), layer.linetype, from.linetype);
        const double ltScale = e.linetypeScale() * from.scale;
        StrokeStyle style;
        style.lineweight = static_cast<std::int16_t>(lineweight);
        style.pattern = m_linetypes.patternOf(linetype, ltScale);
        style.ink = color == 7;
        m_out.setStyle(style);

        // Inside a block only constant attribute definitions show, with their value.
        if (from.depth > 0) {
            if (const auto* attdef = AcDbAttributeDefinition::cast(&e)) {
                if ((attdef->attributeFlags() & 2) && !(attdef->attributeFlags() & 1)) {
                    AcDbText value(*attdef);
                    outlineEntity(value, aciColor(color), m_out);
                }
                return;
            }
        }
        switch (outlineEntity(e, aciColor(color), m_out)) {
        case Outline::kDrawn:
        case Outline::kNothing:
        case Outline::kUnknown:
            return;
        case Outline::kComposite:
            break;
        }
        if (reference)
            drawReference(*reference, layer, color, lineweight, linetype, from);
        else
            drawPieces(e, from);  // meshes, solids: the pieces keep the composite's own properties
    }

    // A resolved lineweight: hundredths of a millimetre, 0 and up.
    static int resolveLineweight(int own, int layer, int block)
    {
        int w = own == AcDb::kLnWtByLayer ? layer : own == AcDb::kLnWtByBlock ? block : own;
        if (w == AcDb::kLnWtByLayer || w == AcDb::kLnWtByBlock || w == AcDb::kLnWtByLwDefault || w < 0 || w > 211)
            w = StrokeStyle::kDefaultLineweight;
        return w;
    }

    static const std::string& resolveLinetype(const std::string& own, const std::string& layer, const std::string& block)
    {
        const std::string folded = ozkFoldSymbolName(own);
        if (folded == "BYLAYER")
            return layer;
        if (folded == "BYBLOCK")
            return block;
        return own;
    }

    void drawReference(const AcDbBlockReference& ref, const LayerState& layer, int color, int lineweight,
                       const std::string& linetype, const Inherited& from)
    {
        const AcDbObjectId block = ref.blockTableRecord();
        if (from.depth + 1 > m_limits.maxNesting) {
            warn("block references nested deeper than " + std::to_string(m_limits.maxNesting) +
                 " levels; the deeper ones are not drawn");
            return;
        }
        if (m_openBlocks.contains(block.stub()))
            return;  // a block that shows itself: drawn once, as the extents count it
        Inherited inner{&layer, color, lineweight, linetype, from.scale * planScaleOf(ref.blockTransform()),
                        from.depth + 1};
        m_openBlocks.insert(block.stub());
        Pieces pieces = explodeInto(ref);
        for (const std::unique_ptr<AcDbEntity>& piece : pieces) {
            if (!countPiece())
                break;
            draw(*piece, inner);
        }
        pieces.clear();
        const OzkSubObjectList& attributes = ref.subObjects();
        for (std::size_t i = 0; i < attributes.size(); ++i)
            if (const AcDbEntity* a = attributes.at(i); a && !a->isErased() && AcDbAttribute::cast(a))
                draw(*a, inner);
        m_openBlocks.erase(block.stub());
    }

    void drawPieces(const AcDbEntity& e, const Inherited& from)
    {
        if (dynamic_cast<const OzkRawEntity*>(&e))
            return;
        if (from.depth + 1 > m_limits.maxNesting)
            return;
        Inherited inner = from;
        inner.depth = from.depth + 1;
        for (const std::unique_ptr<AcDbEntity>& piece : explodeInto(e)) {
            if (!countPiece())
                break;
            draw(*piece, inner);
        }
    }

    bool countPiece()
    {
        if (++m_pieces <= m_limits.maxPiecesPerEntity)
            return true;
        warn("more than " + std::to_string(m_limits.maxPiecesPerEntity) + " pieces; the rest are not drawn");
        return false;
    }

    void warn(const std::string& what)
    {
        if (m_warned)
            return;
        m_warned = true;
        const AcDbObjectId id = m_scene.entities.back();
        m_scene.warnings.push_back("entity " + id.handle().toHex() + ": " + what);
    }

    const AcDbDatabase& m_db;
    const SceneLimits& m_limits;
    Scene& m_scene;
    SceneWriter m_out;
    LayerRules m_layers;
    LinetypeRules m_linetypes;
    std::unordered_set<const AcDbStub*> m_openBlocks;
    std::size_t m_pieces = 0;
    bool m_warned = false;
};

}  // namespace

Scene buildScene(const AcDbDatabase& db, const SceneLimits& limits)
{
    Scene scene;
    Builder(db, limits, scene).modelSpace();
    return scene;
}

std::vector<bool> markEntities(const Scene& scene, const std::vector<AcDbObjectId>& ids)
{
    std::vector<bool> marked(scene.entities.size(), false);
    if (ids.empty())
        return marked;
    std::unordered_set<const AcDbStub*> wanted;
    for (const AcDbObjectId& id : ids)
        wanted.insert(id.stub());
    for (std::size_t i = 0; i < scene.entities.size(); ++i)
        marked[i] = wanted.contains(scene.entities[i].stub());
    return marked;
}

}  // namespace ozk::render
