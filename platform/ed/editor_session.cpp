// The editor session and the system variables that report the drawing's and the editor's state.
#include "ed/editor_session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "db/database.h"
#include "db/layer_table.h"
#include "ed/host_application_services.h"
#include "render/scene_cache.h"

namespace {

resbuf pointValue(const AcGePoint3d& p)
{
    resbuf rb;
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = p.x;
    rb.resval.rpoint[1] = p.y;
    rb.resval.rpoint[2] = p.z;
    return rb;
}

resbuf pointValue(const AcGeVector3d& v)
{
    return pointValue(AcGePoint3d(v.x, v.y, v.z));
}

resbuf stringValue(std::string s)
{
    resbuf rb;
    rb.restype = RTSTR;
    rb.resval.rstring = std::move(s);
    return rb;
}

resbuf realValue(double v)
{
    resbuf rb;
    rb.restype = RTREAL;
    rb.resval.rreal = v;
    return rb;
}

resbuf shortValue(short v)
{
    resbuf rb;
    rb.restype = RTSHORT;
    rb.resval.rint = v;
    return rb;
}

// Why a layer cannot be made current, or an empty string when it can.
std::string checkCurrentLayer(const AcDbDatabase* db, const std::string& name)
{
    if (!db)
        return "No drawing is open.";
    AcDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return "The drawing has no layer table.";
    AcDbLayerTableRecord* layer = nullptr;
    Acad::ErrorStatus es = table->getAt(name, layer, AcDb::kForRead);
    table->close();
    if (es != Acad::eOk)
        return "Layer \"" + name + "\" not found.";
    bool frozen = layer->isFrozen();
    layer->close();
    return frozen ? "Cannot set current layer to a frozen layer." : std::string();
}

}  // namespace

OzkEditor::OzkEditor()
{
    auto out = std::make_shared<OzkStreamTranscript>(stdout);
    out->setBeforeWrite([this] { m_progress.stepAside(); });
    m_transcript = std::move(out);
    defineDrawingVariables();
}

OzkEditor::~OzkEditor() = default;

void OzkEditor::setTranscriptLog(std::shared_ptr<OzkTranscriptLog> log)
{
    m_log = std::move(log);
    m_transcript->setLog(m_log);
}

void OzkEditor::setTranscript(std::shared_ptr<OzkTranscript> transcript)
{
    if (m_transcript)
        m_transcript->setLog(nullptr);
    m_transcript = std::move(transcript);
    m_transcript->setLog(m_log);
}

void OzkEditor::setInputSource(std::shared_ptr<OzkInputSource> source)
{
    m_input = std::move(source);
    m_inputEnded = false;
}

bool OzkEditor::getInput(const std::string& prompt, std::string& answer)
{
    answer.clear();
    if (m_inputEnded || !m_input) {
        m_inputEnded = true;
        return false;
    }
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } depth{++m_promptDepth};
    for (;;) {
        if (!m_input->nextInput(prompt, answer)) {
            m_inputEnded = true;
            return false;
        }
        const bool transparent = isCommandActive() && m_transparent && answer.size() > 1 && answer[0] == '\'' &&
                                 answer[1] != '(';
        if (!transparent || !m_transparent(answer))
            return true;
    }
}

bool OzkEditor::getCommandInput(const std::string& prompt, std::string& answer)
{
    const int outer = std::exchange(m_commandPromptDepth, m_promptDepth + 1);
    const bool got = getInput(prompt, answer);
    m_commandPromptDepth = outer;
    return got;
}

bool OzkEditor::answersLeftOnLine() const
{
    const auto* lines = dynamic_cast<const OzkLineInput*>(m_input.get());
    return lines && lines->hasPending();
}

void OzkEditor::discardLine()
{
    if (auto* lines = dynamic_cast<OzkLineInput*>(m_input.get()))
        lines->discardPending();
}

const OzkInputRequest& OzkEditor::inputRequest() const
{
    static const OzkInputRequest kText;
    return m_requests.empty() ? kText : m_requests.back();
}

double OzkEditor::pickAperture(const AcDbDatabase* db) const
{
    if (m_display)
        return m_display->pickAperture();
    if (!db)
        return 0.0;
    const ozk::render::Box2 extents = ozk::render::sceneOf(*db)->extents;
    if (extents.isEmpty())
        return 0.0;
    return std::max(extents.width(), extents.height()) / kOzkHeadlessViewPixels * kOzkPickBoxPixels;
}

void OzkEditor::setHighlighted(std::vector<AcDbObjectId> ids)
{
    if (ids == m_highlighted)
        return;
    m_highlighted = std::move(ids);
    ++m_highlightChanges;
    if (m_display)
        m_display->update();
}

OzkInputRequestScope::OzkInputRequestScope(OzkInputRequest request)
{
    ozkEditor().pushInputRequest(std::move(request));
}

OzkInputRequestScope::~OzkInputRequestScope()
{
    ozkEditor().popInputRequest();
}

AcDbDatabase* OzkEditor::workingDatabase() const
{
    return acdbHostApplicationServices()->workingDatabase();
}

std::string OzkEditor::currentLayer(const AcDbDatabase* db) const
{
    auto it = m_clayer.find(db);
    return it == m_clayer.end() ? std::string("0") : it->second;
}

std::string OzkEditor::drawingName() const
{
    if (m_drawingName)
        return m_drawingName();
    const AcDbDatabase* db = workingDatabase();
    return db ? db->fileName() : std::string();
}

void OzkEditor::forgetDatabase(const AcDbDatabase* db)
{
    if (db)
        ozk::render::forgetScene(*db);
    m_selections.forgetDatabase(db);
    m_ucs.forget(db);
    m_clayer.erase(db);
}

void OzkEditor::defineDrawingVariables()
{
    namespace fs = std::filesystem;
    using Def = OzkSystemVariables::Definition;
    auto computed = [this](const char* name, short type, std::function<resbuf()> f) {
        Def d;
        d.name = name;
        d.type = type;
        d.readOnly = true;
        d.compute = std::move(f);
        m_vars.define(std::move(d));
    };

    computed("DWGNAME", RTSTR, [this] { return stringValue(fs::path(drawingName()).filename().string()); });
    computed("DWGPREFIX", RTSTR, [this] {
        std::error_code ec;
        fs::path full = fs::absolute(fs::path(drawingName()), ec);
        std::string dir = full.parent_path().string();
        return stringValue(dir.empty() || dir.back() == '/' ? dir : dir + "/");
    });
    computed("DWGCODEPAGE", RTSTR, [this] {
        const AcDbDatabase* db = workingDatabase();
        return stringValue(db ? db->codePage() : std::string("ANSI_1252"));
    });
    computed("DBMOD", RTSHORT, [this] {
        const AcDbDatabase* db = workingDatabase();
        return shortValue(db && db->isModifiedSinceRead() ? 1 : 0);
    });
    computed("EXTMIN", RT3DPOINT, [this] {
        const AcDbDatabase* db = workingDatabase();
        return pointValue(db ? db->extMin() : AcGePoint3d(1e20, 1e20, 1e20));
    });
    computed("EXTMAX", RT3DPOINT, [this] {
        const AcDbDatabase* db = workingDatabase();
        return pointValue(db ? db->extMax() : AcGePoint3d(-1e20, -1e20, -1e20));
    });
    computed("UCSORG", RT3DPOINT, [this] { return pointValue(currentUcs().origin); });
    computed("UCSXDIR", RT3DPOINT, [this] { return pointValue(currentUcs().xAxis); });
    computed("UCSYDIR", RT3DPOINT, [this] { return pointValue(currentUcs().yAxis); });
    computed("WORLDUCS", RTSHORT, [this] { return shortValue(currentUcs().isWorld() ? 1 : 0); });

    Def clayer;
    clayer.name = "CLAYER";
    clayer.type = RTSTR;
    clayer.compute = [this] { return stringValue(currentLayer(workingDatabase())); };
    clayer.check = [this](const resbuf& v) { return checkCurrentLayer(workingDatabase(), v.resval.rstring); };
    clayer.store = [this](const resbuf& v) { setCurrentLayer(workingDatabase(), v.resval.rstring); };
    m_vars.define(std::move(clayer));

    // The drawing's look, kept in the drawing: a change redraws its views.
    const auto look = [this](const char* name, short type, std::function<resbuf(const AcDbDatabase::LookVariables&)> get,
                             std::function<void(AcDbDatabase::LookVariables&, const resbuf&)> put,
                             std::function<std::string(const resbuf&)> check) {
        Def d;
        d.name = name;
        d.type = type;
        d.compute = [this, get] {
            const AcDbDatabase* db = workingDatabase();
            return get(db ? db->look() : AcDbDatabase::LookVariables{});
        };
        d.check = std::move(check);
        d.store = [this, put](const resbuf& v) {
            if (AcDbDatabase* db = workingDatabase()) {
                AcDbDatabase::LookVariables now = db->look();
                put(now, v);
                db->setLook(now);
            }
        };
        m_vars.define(std::move(d));
    };
    const auto flag = [](const resbuf& v) -> std::string {
        return v.resval.rint == 0 || v.resval.rint == 1 ? std::string() : "Value must be between 0 and 1.";
    };
    look("LTSCALE", RTREAL, [](const auto& l) { return realValue(l.ltscale); },
         [](auto& l, const resbuf& v) { l.ltscale = v.resval.rreal; },
         [](const resbuf& v) -> std::string { return v.resval.rreal > 0.0 ? std::string() : "Requires a positive value."; });
    look("PSLTSCALE", RTSHORT, [](const auto& l) { return shortValue(l.psltscale ? 1 : 0); },
         [](auto& l, const resbuf& v) { l.psltscale = v.resval.rint != 0; }, flag);
    look("LWDISPLAY", RTSHORT, [](const auto& l) { return shortValue(l.lineWeightDisplay ? 1 : 0); },
         [](auto& l, const resbuf& v) { l.lineWeightDisplay = v.resval.rint != 0; }, flag);

    Def lastpoint;
    lastpoint.name = "LASTPOINT";
    lastpoint.type = RT3DPOINT;
    lastpoint.compute = [this] { return pointValue(m_lastPoint); };
    lastpoint.store = [this](const resbuf& v) {
        m_lastPoint = AcGePoint3d(v.resval.rpoint[0], v.resval.rpoint[1], v.resval.rpoint[2]);
    };
    m_vars.define(std::move(lastpoint));
}

OzkEditor& ozkEditor()
{
    static OzkEditor editor;
    return editor;
}
