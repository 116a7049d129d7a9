// The headless editor as the module's tests use it: the transcript kept in memory, answers from lines.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "ed/editor_session.h"
#include "ed/transcript.h"

// Installs a memory transcript and (optionally) scripted answers for the scope's lifetime.
class EditorScope {
public:
    explicit EditorScope(const std::string& answers = "")
        : m_transcript(std::make_shared<OzkStringTranscript>()), m_answers(answers)
    {
        ozkEditor().setTranscript(m_transcript);
        ozkEditor().setInputSource(std::make_shared<OzkScriptInput>(m_answers));
    }
    ~EditorScope()
    {
        ozkEditor().setInputSource(nullptr);
        ozkEditor().setTranscript(std::make_shared<OzkStringTranscript>());
    }
    EditorScope(const EditorScope&) = delete;
    EditorScope& operator=(const EditorScope&) = delete;

    const std::string& text() const { return m_transcript->text(); }
    void clear() { m_transcript->clear(); }

private:
    std::shared_ptr<OzkStringTranscript> m_transcript;
    std::istringstream m_answers;
};
