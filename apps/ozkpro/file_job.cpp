// Converting one drawing through a windowless host session.
#include "file_job.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "ap/document_manager.h"
#include "ap/drawing_files.h"
#include "db/block_table.h"
#include "db/entity.h"
#include "db/symbol_table.h"
#include "ed/editor_session.h"
#include "ed/transcript.h"
#include "host_session.h"
#include "job_input.h"
#include "render/qt/drawing_picture.h"
#include "render/qt/offscreen_application.h"

namespace fs = std::filesystem;

namespace {

// Controls of the axonometry dialog (template 200).
constexpr int kCreateButton = 1;
constexpr int kFirstKindButton = 200;  // the kinds 0..4 are the radio buttons 200..204
constexpr int kSegmentField = 206;
constexpr int kCustomAnglesButton = 211;
constexpr int kFirstAngleField = 212;  // the X, Y and Z angles, 212..214
constexpr int kSelectBox = 209;
constexpr int kMirrorBox = 210;

// The preview's size in pixels: a screen's worth, enough to see the picture's parts.
constexpr int kPreviewWidth = 1600;
constexpr int kPreviewHeight = 1200;

// Keeps what commands and modules print; prompts and answers go nowhere. While capturing, the
// output is also the file's messages.
class CaptureTranscript : public OzkTranscript {
public:
    bool capturing = false;
    std::string all;
    std::string captured;

protected:
    void emit(std::string_view) override {}
    void output(std::string_view text) override
    {
        all.append(text);
        if (capturing)
            captured.append(text);
    }
};

std::vector<std::string> nonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::vector<AcDbObjectId> modelSpaceEntities(AcDbDatabase& db)
{
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return ids;
    for (const AcDbObjectId& id : space->entityIds())
        if (!id.isErased())
            ids.push_back(id);
    space->close();
    return ids;
}

// Handles of the model-space entities on any of the layers (names compare as the host compares them).
std::vector<std::string> handlesOnLayers(AcDbDatabase& db, const std::vector<std::string>& layers)
{
    std::vector<std::string> folded;
    for (const std::string& name : layers)
        folded.push_back(ozkFoldSymbolName(name));
    std::vector<std::string> handles;
    for (const AcDbObjectId& id : modelSpaceEntities(db)) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const std::string layer = ozkFoldSymbolName(entity->layer());
        entity->close();
        for (const std::string& f : folded)
            if (f == layer) {
                handles.push_back(id.handle().toHex());
                break;
            }
    }
    return handles;
}

std::string number(double v)
{
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// "не обработано AcDbHatch - 3 штук": the module's line for each class it does not draw.
std::vector<std::pair<std::string, long>> unhandledClasses(const std::vector<std::string>& messages)
{
    const std::string head = "не обработано ", tail = " штук";
    std::vector<std::pair<std::string, long>> out;
    for (const std::string& line : messages) {
        const std::size_t start = line.find(head);
        const std::size_t end = line.rfind(tail);
        if (start == std::string::npos || end == std::string::npos || end < start + head.size())
            continue;
        const std::string body = line.substr(start + head.size(), end - start - head.size());
        const std::size_t dash = body.rfind(" - ");
        if (dash == std::string::npos)
            continue;
        long count = 0;
        const std::string digits = body.substr(dash + 3);
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        if (ec == std::errc() && ptr == digits.data() + digits.size())
            out.emplace_back(body.substr(0, dash), count);
    }
    return out;
}

// "не обработано или обработано не полностью 3 элемента": the module's count of the entities it drew
// only in part (or, their explode failing, not at all); 0 without that line.
long convertedInPart(const std::vector<std::string>& messages)
{
    const std::string words = " не полностью ";
    for (const std::string& line : messages) {
        const std::size_t at = line.find(words);
        if (at == std::string::npos)
            continue;
        long count = 0;
        const char* digits = line.data() + at + words.size();
        const auto [ptr, ec] = std::from_chars(digits, line.data() + line.size(), count);
        if (ec == std::errc() && ptr != digits)
            return count;
    }
    return 0;
}

// "Аксонометрия не построена: не хватает памяти. Созданные элементы удалены": the module's line for a
// run it gave up, without its last sentence; empty when the run went to its end.
std::string abandonedRun(const std::vector<std::string>& messages)
{
    const std::string head = "Аксонометрия не построена: ", tail = ". Созданные элементы удалены";
    for (const std::string& line : messages) {
        const std::size_t at = line.find(head);
        if (at == std::string::npos)
            continue;
        std::string why = line.substr(at);
        if (why.size() >= tail.size() && why.compare(why.size() - tail.size(), tail.size(), tail) == 0)
            why.resize(why.size() - tail.size());
        return why;
    }
    return {};
}

// The host's error for a drawing it could not open, without its "ozkhost: " prefix.
std::string hostError(const std::string& output)
{
    for (const std::string& line : nonEmptyLines(output)) {
        const std::string prefix = "ozkhost: ";
        if (line.rfind(prefix, 0) == 0 && line.find("warning:") == std::string::npos)
            return line.substr(prefix.size());
    }
    const std::vector<std::string> lines = nonEmptyLines(output);
    return lines.empty() ? "the host stopped without saying why" : lines.back();
}

class Conversion {
public:
    Conversion(const FileJob& job, const RunSettings& settings, const ProgressCallback& progress)
        : m_job(job), m_settings(settings), m_progress(progress)
    {
    }

    FileResult run(const std::string& module)
    {
        const auto started = std::chrono::steady_clock::now();
        // Texts of the preview are laid out by Qt, which needs its GUI application; without a display
        // it runs on the offscreen platform.
        std::optional<ozk::render::OffscreenApplication> gui;
        if (!m_job.preview.empty())
            gui.emplace();
        auto transcript = std::make_shared<CaptureTranscript>();
        m_transcript = transcript.get();
        ozkEditor().setTranscript(transcript);
        OzkProgressMeter& meter = ozkEditor().progress();
        meter.setLive(false);
        // Both loops of the module end their range at the number of entities they walk.
        meter.setObserver([this](const OzkProgressMeter& m) {
            if (m.isActive() && m_progress)
                m_progress(m.pos(), m.upper());
        });

        auto input = std::make_shared<JobInput>();
        m_input = input.get();
        input->then([this] { begin(); });
        OzkHostOptions options;
        options.drawings = {m_job.input};
        options.defaultModule = module;
        options.input = input;
        // Any refusal (a dialog control, an unknown command, an object left open) fails the drawing
        // instead of letting the run go on with other settings than asked.
        options.strict = true;
        options.readOnlyProfile = true;
        options.undo = false;  // a conversion takes nothing back: what undo would keep is not kept
        const int status = OzkHostSession(std::move(options)).run();

        meter.setObserver(nullptr);
        if (status != 0 && m_result.ok)
            m_result.ok = false;
        if (!m_result.ok && m_result.reason.empty())
            m_result.reason = hostError(transcript->all);
        m_result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ozkEditor().setTranscript(std::make_shared<OzkStringTranscript>());
        return m_result;
    }

private:
    // At the first command prompt, with the drawing open and the module loaded.
    void begin()
    {
        m_source = acDocManager->curDocument();
        if (!m_source) {
            fail("the drawing did not open");
            return;
        }
        m_result.entitiesIn = static_cast<long>(modelSpaceEntities(*m_source->database()).size());
        const bool select = !m_settings.layers.empty();
        std::string picks;
        if (select) {
            const std::vector<std::string> handles = handlesOnLayers(*m_source->database(), m_settings.layers);
            if (handles.empty()) {
                fail("no entity of model space is on the layers given with --select-layer");
                return;
            }
            picks = "H";
            for (const std::string& h : handles)
                picks += " " + h;
        }
        planOptions();
        planDialogRun(select);
        if (select) {
            // The selection's own replies ("1 found") are the host's, not the module's.
            m_input->during([this] { m_transcript->capturing = false; });
            m_input->then(std::move(picks));
            m_input->during([this] { m_transcript->capturing = true; });
            m_input->then(std::string());
        }
        m_input->then([this] { finish(); });
        // The converter has written what it keeps; Y discards the rest, as a script answers QUIT.
        m_input->then("QUIT Y");
    }

    // Each module option given, through the module's LISP function, which answers with the value it
    // now has; any other answer (a refusal) fails the drawing.
    void planOptions()
    {
        for (const auto& [name, value] : m_settings.moduleOptions) {
            m_input->then([this] {
                m_transcript->captured.clear();
                m_transcript->capturing = true;
            });
            m_input->then("(ozkpro-option \"" + name + "\" \"" + value + "\")");
            m_input->then([this, name = name, value = value] {
                m_transcript->capturing = false;
                const std::vector<std::string> answer = nonEmptyLines(m_transcript->captured);
                m_transcript->captured.clear();
                if (answer.size() != 1 || answer.front() != "\"" + value + "\"")
                    fail("the module does not take --" + name + " " + value +
                         (answer.empty() ? std::string() : ": " + answer.front()));
            });
        }
    }

    // The dialog set as a user sets it: the kind (or the custom angles), the segment count (when
    // given), the mirror switch and "выбрать элементы", then "Создать".
    void planDialogRun(bool select)
    {
        m_input->then("OZKPRO");
        if (m_settings.angles) {
            m_input->then("DLG RADIO " + std::to_string(kCustomAnglesButton));
            for (int i = 0; i < 3; ++i)
                m_input->then("DLG TEXT " + std::to_string(kFirstAngleField + i) + " \"" +
                              number((*m_settings.angles)[static_cast<std::size_t>(i)]) + "\"");
        } else {
            m_input->then("DLG RADIO " + std::to_string(kFirstKindButton + m_settings.kind));
        }
        if (m_settings.segments)
            m_input->then("DLG TEXT " + std::to_string(kSegmentField) + " \"" + std::to_string(*m_settings.segments) + "\"");
        m_input->then("DLG CHECK " + std::to_string(kMirrorBox) + (m_settings.mirror ? " 1" : " 0"));
        m_input->then("DLG CHECK " + std::to_string(kSelectBox) + (select ? " 1" : " 0"));
        m_input->then([this] { m_transcript->capturing = true; });
        m_input->then("DLG CLICK " + std::to_string(kCreateButton));
    }

    // After the run and the zoom it queued.
    void finish()
    {
        m_transcript->capturing = false;
        m_result.messages = nonEmptyLines(m_transcript->captured);
        m_result.unhandled = unhandledClasses(m_result.messages);
        m_result.convertedInPart = convertedInPart(m_result.messages);
        if (std::string why = abandonedRun(m_result.messages); !why.empty()) {
            fail(std::move(why));
            return;
        }
        if (m_input->cancelledPrompts() > 0) {
            fail("the run asked for input that the batch converter cannot give, and was cancelled");
            return;
        }
        AcApDocument* target = acDocManager->curDocument();
        if (!target || target == m_source) {
            fail("the module made no new drawing");
            return;
        }
        m_result.entitiesOut = static_cast<long>(modelSpaceEntities(*target->database()).size());
        if (m_result.entitiesOut == 0) {
            fail("nothing was drawn");
            return;
        }
        std::error_code ec;
        if (fs::exists(m_job.output, ec) && fs::equivalent(m_job.output, m_job.input, ec)) {
            fail("the output " + m_job.output + " is the input; an input is never written over");
            return;
        }
        std::string error;
        if (!ozkWriteDrawing(*target->database(), m_job.output, m_settings.version, error)) {
            fail(error);
            return;
        }
        // The picture as the host's window draws it: model space zoomed to its extents.
        if (!m_job.preview.empty() &&
            !ozk::render::writeDrawingPicture(*target->database(), m_job.preview, kPreviewWidth, kPreviewHeight, error,
                                              {m_settings.lightPreview, false}, m_settings.previewPaper)) {
            fail("the drawing is saved in " + m_job.output + ", but not its preview: " + error);
            return;
        }
        m_result.ok = true;
    }

    void fail(std::string reason)
    {
        m_result.ok = false;
        m_result.reason = std::move(reason);
        m_input->stop();
        m_input->then("QUIT Y");
    }

    const FileJob& m_job;
    const RunSettings& m_settings;
    const ProgressCallback& m_progress;
    FileResult m_result;
    CaptureTranscript* m_transcript = nullptr;
    JobInput* m_input = nullptr;
    AcApDocument* m_source = nullptr;
};

}  // namespace

FileResult convertFile(const FileJob& job, const RunSettings& settings, const std::string& module,
                       const ProgressCallback& progress)
{
    return Conversion(job, settings, progress).run(module);
}
