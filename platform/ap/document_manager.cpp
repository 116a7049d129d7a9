// The document manager: open documents, the current one, the application context and the queues of
// command strings.
#include "ap/document_manager.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <filesystem>
#include <map>
#include <system_error>

#include "ap/drawing_files.h"
#include "core/atomic_file.h"
#include "core/exception_text.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/user_break.h"
#include "ui/resources.h"
#include "ui/ui_backend.h"

AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> db, std::string fileName)
    : m_db(std::move(db)), m_fileName(std::move(fileName))
{
}

AcApDocument::~AcApDocument() = default;

void AcApDocument::setSavedAs(std::string path)
{
    m_fileName = std::move(path);
    m_db->setFileName(m_fileName);
    m_hasFile = true;
    m_readOnly = false;
}

bool AcApDocument::isLockedForWrite() const
{
    return std::any_of(m_locks.begin(), m_locks.end(), [](AcAp::DocLockMode m) {
        return m == AcAp::kWrite || m == AcAp::kAutoWrite || m == AcAp::kProtectedAutoWrite || m == AcAp::kXWrite;
    });
}

namespace {

// The lock rules of documents, asked by their databases before every change.
class DocumentLockGate : public OzkWriteGate {
public:
    explicit DocumentLockGate(const AcApDocManager& manager) : m_manager(manager) {}
    Acad::ErrorStatus checkWrite(const AcDbDatabase& db) const override
    {
        // Asked before every open for write: the documents are walked in place.
        const AcApDocument* doc = nullptr;
        for (int i = 0, n = m_manager.documentCount(); i < n; ++i)
            if (const AcApDocument* d = m_manager.documentAt(i); d->database() == &db)
                doc = d;
        if (!doc || doc->isLockedForWrite())
            return Acad::eOk;
        // A command locks the document it runs in; work in the application context runs in none.
        if (!m_manager.isApplicationContext() && ozkEditor().isCommandActive() && doc == m_manager.curDocument())
            return Acad::eOk;
        resbuf sdi;
        if (acedGetVar("SDI", &sdi) == RTNORM && sdi.resval.rint != 0)
            return Acad::eOk;
        return Acad::eLockViolation;
    }

private:
    const AcApDocManager& m_manager;
};

}  // namespace

struct AcApDocManager::Impl {
    struct Queue {
        std::deque<OzkQueuedInput> items;
        bool activate = false;
    };
    std::vector<std::unique_ptr<AcApDocument>> docs;
    AcApDocument* current = nullptr;
    std::map<const AcApDocument*, Queue> queues;
    std::vector<AcApDocManagerReactor*> reactors;
    int nextDrawingNumber = 1;
    std::unique_ptr<DocumentLockGate> lockGate;

    bool holds(const AcApDocument* doc) const
    {
        return std::any_of(docs.begin(), docs.end(), [doc](const auto& d) { return d.get() == doc; });
    }
};

AcApDocManager::AcApDocManager() : m_impl(std::make_unique<Impl>())
{
    m_impl->lockGate = std::make_unique<DocumentLockGate>(*this);
    // Made first, so they outlive the documents this manager closes at exit.
    acdbHostApplicationServices();
    OzkEditor& ed = ozkEditor();
    ed.variables().setDocumentCountProvider([this] { return documentCount(); });
    ed.setDrawingNameProvider([this] {
        AcApDocument* doc = curDocument();
        return doc ? doc->fileName() : std::string();
    });
    // The user's input to modeless dialogs runs in the application context, so a dialog's handler can
    // create documents; what escapes it is reported as a command's error would be.
    ozkSetUiInputContext([this](const std::function<void()>& input) {
        if (!ozkEditor().isCommandActive())
            ozkClearUserBreak();
        executeInApplicationContext(
            [](void* data) {
                try {
                    (*static_cast<const std::function<void()>*>(data))();
                } catch (const std::exception& e) {
                    acutPrintf("\n; error: %s\n", ozk::exceptionText(e).c_str());
                }
            },
            const_cast<std::function<void()>*>(&input));
        // What the input changed is one step of undo, unless a command it runs inside goes on.
        if (!ozkEditor().isCommandActive())
            endUndoSteps("dialog");
    });
}

AcApDocManager::~AcApDocManager()
{
    ozkSetUiInputContext(nullptr);
    closeAll();
}

AcApDocument* AcApDocManager::curDocument() const
{
    return m_impl->current;
}

int AcApDocManager::documentCount() const
{
    return static_cast<int>(m_impl->docs.size());
}

AcApDocument* AcApDocManager::documentAt(int index) const
{
    if (index < 0 || index >= documentCount())
        return nullptr;
    return m_impl->docs[static_cast<std::size_t>(index)].get();
}

std::vector<AcApDocument*> AcApDocManager::documents() const
{
    std::vector<AcApDocument*> out;
    for (const auto& d : m_impl->docs)
        out.push_back(d.get());
    return out;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* doc)
{
    if (doc && !m_impl->holds(doc))
        return Acad::eInvalidInput;
    const bool changed = m_impl->current != doc;
    m_impl->current = doc;
    acdbHostApplicationServices()->setWorkingDatabase(doc ? doc->database() : nullptr);
    ozkEditor().lisp().setScope(doc);
    if (changed && doc)
        for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(m_impl->reactors))
            r->documentActivated(doc);
    return Acad::eOk;
}

bool AcApDocManager::isApplicationContext() const
{
    return m_appContext;
}

void AcApDocManager::executeInApplicationContext(AcApContextCallback callback, void* data)
{
    if (!callback)
        return;
    struct Restore {
        bool& flag;
        bool before;
        ~Restore() { flag = before; }
    } restore{m_appContext, m_appContext};
    m_appContext = true;
    callback(data);
}

namespace {

// Why no further document may be opened now, or an empty string.
std::string sdiRefusal(int openDocuments)
{
    resbuf sdi;
    if (openDocuments == 0 || acedGetVar("SDI", &sdi) != RTNORM || sdi.resval.rint == 0)
        return {};
    return "Only one drawing can be open while SDI is " + std::to_string(sdi.resval.rint) +
           ": close it first or set SDI to 0.";
}

}  // namespace

std::string AcApDocManager::openRefusal() const
{
    return sdiRefusal(documentCount());
}

AcApDocument* AcApDocManager::newDocument(const std::string& templateName, std::string& error)
{
    error = sdiRefusal(documentCount());
    if (!error.empty())
        return nullptr;
    std::unique_ptr<AcDbDatabase> db = ozkReadTemplate(templateName);
    std::string name = "Drawing" + std::to_string(m_impl->nextDrawingNumber++) + ".dxf";
    db->setFileName(name);
    return addDocument(std::move(db), std::move(name));
}

AcApDocument* AcApDocManager::openDocument(const std::string& path, std::string& error)
{
    error = sdiRefusal(documentCount());
    if (!error.empty())
        return nullptr;
    std::unique_ptr<AcDbDatabase> db = ozkReadDrawing(path, error);
    if (!db)
        return nullptr;
    std::error_code ec;
    std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
    const AcApDocument* first = documentOfFile(path);
    AcApDocument* doc = addDocument(std::move(db), full.empty() ? path : full);
    doc->m_hasFile = true;
    if (first) {
        doc->m_readOnly = true;
        acutPrintf("\n%s is open already; this copy is read-only: save it under another name to keep its "
                   "changes.\n",
                   std::filesystem::path(first->fileName()).filename().string().c_str());
    }
    return doc;
}

AcApDocument* AcApDocManager::documentOfFile(const std::string& path, const AcApDocument* except) const
{
    const std::optional<ozk::FileIdentity> wanted = ozk::fileIdentity(path);
    if (!wanted)
        return nullptr;
    for (const auto& d : m_impl->docs)
        if (d.get() != except && d->hasFile() && ozk::fileIdentity(d->fileName()) == wanted)
            return d.get();
    return nullptr;
}

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const char* templateName)
{
    if (!isApplicationContext())
        return Acad::eInvalidContext;
    std::string error;
    if (newDocument(templateName ? templateName : "", error))
        return Acad::eOk;
    acutPrintf("\n%s\n", error.c_str());
    return sdiRefusal(documentCount()).empty() ? Acad::eInvalidInput : Acad::eNotApplicable;
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const char* fileName)
{
    if (!isApplicationContext())
        return Acad::eInvalidContext;
    std::string error;
    if (openDocument(fileName ? fileName : "", error))
        return Acad::eOk;
    acutPrintf("\n%s\n", error.c_str());
    return sdiRefusal(documentCount()).empty() ? Acad::eInvalidInput : Acad::eNotApplicable;
}

AcApDocument* AcApDocManager::addDocument(std::unique_ptr<AcDbDatabase> db, std::string fileName)
{
    db->setUndoRecording(m_undoRecording);
    m_impl->docs.push_back(std::make_unique<AcApDocument>(std::move(db), std::move(fileName)));
    AcApDocument* doc = m_impl->docs.back().get();
    doc->database()->setWriteGate(m_impl->lockGate.get());
    setCurDocument(doc);
    for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(m_impl->reactors))
        r->documentCreated(doc);
    // A reactor may have switched documents while it ran; the new document is the current one.
    setCurDocument(doc);
    return doc;
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* doc)
{
    if (!doc || !m_impl->holds(doc))
        return Acad::eInvalidInput;
    {
        OzkCurrentDocumentScope closing(doc);
        for (AcApDocManagerReactor* r : std::vector<AcApDocManagerReactor*>(m_impl->reactors))
            r->documentToBeDestroyed(doc);
    }
    OzkEditor& ed = ozkEditor();
    ed.forgetDatabase(doc->database());
    ed.lisp().dropScope(doc);
    m_impl->queues.erase(doc);
    const bool wasCurrent = m_impl->current == doc;
    if (acdbHostApplicationServices()->workingDatabase() == doc->database())
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    auto& docs = m_impl->docs;
    std::unique_ptr<AcApDocument> gone;
    for (auto it = docs.begin(); it != docs.end(); ++it) {
        if (it->get() == doc) {
            gone = std::move(*it);
            docs.erase(it);
            break;
        }
    }
    if (wasCurrent) {
        m_impl->current = nullptr;
        setCurDocument(docs.empty() ? nullptr : docs.back().get());
    } else if (m_impl->current) {
        setCurDocument(m_impl->current);
    }
    return Acad::eOk;
}

void AcApDocManager::closeAll()
{
    while (!m_impl->docs.empty())
        closeDocument(m_impl->docs.back().get());
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const char* globalCmdName,
                                               const char* localCmdName, bool prompt)
{
    (void)globalCmdName;
    (void)localCmdName;
    (void)prompt;
    if (!doc || !m_impl->holds(doc))
        return Acad::eNoDocument;
    doc->m_locks.push_back(mode);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc)
{
    if (!doc || !m_impl->holds(doc))
        return Acad::eNoDocument;
    if (doc->m_locks.empty())
        return Acad::eNotApplicable;
    doc->m_locks.pop_back();
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* doc, const char* text, bool activate,
                                                      bool wrapUpInactiveDoc, bool echoString)
{
    (void)wrapUpInactiveDoc;  // documents have no command of their own to wrap up while inactive
    if (!doc || !m_impl->holds(doc))
        return Acad::eNoDocument;
    if (!text)
        return Acad::eInvalidInput;
    OzkQueuedInput queued;
    queued.echo = echoString;
    std::string_view rest(text);
    while (!rest.empty()) {
        std::size_t eol = rest.find('\n');
        queued.inputs.emplace_back(rest.substr(0, eol));
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    }
    Impl::Queue& q = m_impl->queues[doc];
    q.items.push_back(std::move(queued));
    q.activate = q.activate || activate;
    if (m_queuedObserver)
        m_queuedObserver();
    return Acad::eOk;
}

void AcApDocManager::endUndoSteps(std::string_view label)
{
    for (const auto& d : m_impl->docs)
        d->database()->endUndoStep(label);
}

std::vector<OzkQueuedInput> AcApDocManager::takeQueuedInput(AcApDocument* doc)
{
    std::vector<OzkQueuedInput> out;
    auto it = m_impl->queues.find(doc);
    if (it == m_impl->queues.end())
        return out;
    for (OzkQueuedInput& q : it->second.items)
        out.push_back(std::move(q));
    m_impl->queues.erase(it);
    return out;
}

bool AcApDocManager::hasQueuedInput() const
{
    return std::any_of(m_impl->queues.begin(), m_impl->queues.end(),
                       [](const auto& kv) { return !kv.second.items.empty(); });
}

AcApDocument* AcApDocManager::documentWithDueInput() const
{
    auto due = [this](const AcApDocument* doc) {
        auto it = m_impl->queues.find(doc);
        return it != m_impl->queues.end() && !it->second.items.empty() ? &it->second : nullptr;
    };
    if (m_impl->current && due(m_impl->current))
        return m_impl->current;
    for (const auto& d : m_impl->docs)
        if (const Impl::Queue* q = due(d.get()); q && q->activate)
            return d.get();
    return nullptr;
}

HINSTANCE AcApDocManager::curResourceHandle() const
{
    return AfxGetResourceHandle();
}

void AcApDocManager::pushResourceHandle(HINSTANCE handle)
{
    m_resourceStack.push_back(AfxGetResourceHandle());
    AfxSetResourceHandle(handle);
}

void AcApDocManager::popResourceHandle()
{
    if (m_resourceStack.empty()) {
        AfxSetResourceHandle(nullptr);
        return;
    }
    AfxSetResourceHandle(m_resourceStack.back());
    m_resourceStack.pop_back();
}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor)
{
    if (reactor && std::find(m_impl->reactors.begin(), m_impl->reactors.end(), reactor) == m_impl->reactors.end())
        m_impl->reactors.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor)
{
    std::erase(m_impl->reactors, reactor);
}

AcApDocManager* acDocManagerPtr()
{
    static AcApDocManager manager;
    return &manager;
}

OzkCurrentDocumentScope::OzkCurrentDocumentScope(AcApDocument* doc) : m_previous(acDocManager->curDocument())
{
    acDocManager->setCurDocument(doc);
}

OzkCurrentDocumentScope::~OzkCurrentDocumentScope()
{
    AcApDocManager* dm = acDocManager;
    const std::vector<AcApDocument*> open = dm->documents();
    if (m_previous && std::find(open.begin(), open.end(), m_previous) != open.end())
        dm->setCurDocument(m_previous);
}
