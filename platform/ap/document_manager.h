// Documents: each open drawing is a document; one is current. Work that creates or switches
// documents runs in the application context, between commands.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error_status.h"
#include "db/database.h"
#include "ed/host_application_services.h"
#include "ui/win_types.h"

namespace AcAp {
enum DocLockMode { kNone = 0, kAutoWrite = 1, kNotLocked = 2, kWrite = 4, kProtectedAutoWrite = 8, kRead = 32, kXWrite = 64 };
}

class AcApDocument {
public:
    AcApDocument(std::unique_ptr<AcDbDatabase> db, std::string fileName);
    ~AcApDocument();
    AcDbDatabase* database() const { return m_db.get(); }
    // The drawing's file name (the path it was opened from or last saved to), or a generated
    // "DrawingN.dxf" for a new drawing.
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string name) { m_fileName = std::move(name); }
    // Whether the document has a file of its own (opened from one, or saved): a new drawing has not.
    bool hasFile() const { return m_hasFile; }
    // The document was saved to (or now stands for) the file of its name: it has a file, and is no
    // longer read-only.
    void setSavedAs(std::string path);
    // A second copy of a drawing open already is read-only: saving it over its own file would
    // overwrite the first copy's file. SAVEAS under another name makes it a drawing of its own.
    bool isReadOnly() const { return m_readOnly; }
    // Changed since it was opened or last saved (and not undone back to that state).
    bool isModified() const { return m_db->isModifiedSinceRead(); }
    // The version the drawing is saved in when none is asked for: the version of its file, or the one
    // it was last saved in under another version (a drawing's records are kept as read, in its
    // file's version, whatever the document is saved as).
    AcDb::DwgVersion saveVersion() const { return m_saveVersion.value_or(m_db->originalFileVersion()); }
    void setSaveVersion(AcDb::DwgVersion version) { m_saveVersion = version; }
    // The mode of the innermost lock (kNone when not locked), and how many locks are held.
    AcAp::DocLockMode lockMode() const { return m_locks.empty() ? AcAp::kNone : m_locks.back(); }
    int lockCount() const { return static_cast<int>(m_locks.size()); }
    // Whether a lock held on the document allows writing to its database.
    bool isLockedForWrite() const;

private:
    friend class AcApDocManager;
    std::unique_ptr<AcDbDatabase> m_db;
    std::string m_fileName;
    std::vector<AcAp::DocLockMode> m_locks;  // innermost last
    std::optional<AcDb::DwgVersion> m_saveVersion;
    bool m_hasFile = false;
    bool m_readOnly = false;
};

using AcApContextCallback = void (*)(void* data);

// Told about documents as they come and go; the module loader sends its drawing messages from here.
class AcApDocManagerReactor {
public:
    virtual ~AcApDocManagerReactor() = default;
    // A new or opened document, current while this runs.
    virtual void documentCreated(AcApDocument* doc) { (void)doc; }
    // A document about to close, current while this runs.
    virtual void documentToBeDestroyed(AcApDocument* doc) { (void)doc; }
    virtual void documentActivated(AcApDocument* doc) { (void)doc; }
};

// A command string queued to a document, split into its inputs.
struct OzkQueuedInput {
    std::vector<std::string> inputs;  // each "\n"-terminated piece of the text
    bool echo = true;
};

class AcApDocManager {
public:
    AcApDocument* curDocument() const;
    AcApDocument* mdiActiveDocument() const { return curDocument(); }
    int documentCount() const;
    AcApDocument* documentAt(int index) const;
    std::vector<AcApDocument*> documents() const;
    // Makes a document current: its database becomes the working database and its LISP namespace
    // the editor's.
    Acad::ErrorStatus setCurDocument(AcApDocument* doc);

    // True while work runs in the application context (executeInApplicationContext, and the user's
    // input to modeless dialogs, which this manager runs there).
    bool isApplicationContext() const;
    // Runs the callback in the application context, now (the host is between commands when a LISP
    // function or command calls this, so it runs at once and returns when it is done).
    void executeInApplicationContext(AcApContextCallback callback, void* data);
    // Creates a new drawing from the template (found on the support path, read as DXF; a built-in
    // default drawing when it cannot be found or read, the reason printed) and makes it current. Only
    // in the application context (eInvalidContext otherwise); eNotApplicable while SDI allows one
    // drawing and one is open.
    Acad::ErrorStatus appContextNewDocument(const char* templateName);
    // Opens a drawing file as a new current document (same rules).
    Acad::ErrorStatus appContextOpenDocument(const char* fileName);
    // Closes a document (the last remaining one becomes current).
    Acad::ErrorStatus closeDocument(AcApDocument* doc);

    // Locks nest; each unlockDocument releases the innermost. A document's database can be changed
    // (opened for write, added to) only while it is locked for write, or while a command runs in it
    // as the current document, which locks it on its own; elsewhere, in the application context
    // above all, opening for write fails with eLockViolation. With SDI other than 0 the host checks
    // no locks.
    Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                   const char* globalCmdName = nullptr, const char* localCmdName = nullptr,
                                   bool prompt = true);
    Acad::ErrorStatus unlockDocument(AcApDocument* doc);
    // Queues a command string to a document; it runs after the current work ends, as if typed
    // (each "\n" ends one input). activate: the document becomes current when its turn comes.
    Acad::ErrorStatus sendStringToExecute(AcApDocument* doc, const char* text, bool activate = true,
                                          bool wrapUpInactiveDoc = false, bool echoString = true);

    // Resource handles: the module makes its own current while it creates its dialog. They are the
    // dialog framework's current resource handle (AfxGetResourceHandle).
    HINSTANCE curResourceHandle() const;
    void pushResourceHandle(HINSTANCE handle);
    void popResourceHandle();

    void addReactor(AcApDocManagerReactor* reactor);
    void removeReactor(AcApDocManagerReactor* reactor);

    // Host-side operations (not for modules).
    // A new document from the template, or one opened from a file, made current; null with the reason
    // (for a file that cannot be read: "FILE:LINE: reason") when it cannot be made.
    AcApDocument* newDocument(const std::string& templateName, std::string& error);
    AcApDocument* openDocument(const std::string& path, std::string& error);
    AcApDocument* addDocument(std::unique_ptr<AcDbDatabase> db, std::string fileName);
    // The document whose file the path names (symbolic links followed), other than except; null when
    // the path names no open drawing's file.
    AcApDocument* documentOfFile(const std::string& path, const AcApDocument* except = nullptr) const;
    // Why no further document may be opened now (SDI allows one and one is open), or an empty string.
    std::string openRefusal() const;
    // The queued command strings of a document, oldest first, taken off its queue.
    std::vector<OzkQueuedInput> takeQueuedInput(AcApDocument* doc);
    bool hasQueuedInput() const;
    // Whether the databases of documents record their changes for undo (on unless a program that
    // needs no undo turns it off before it opens its documents).
    void setUndoRecording(bool on) { m_undoRecording = on; }
    // Ends the open undo step of every document (after every command, and after the user's input to
    // a dialog): the label names the step.
    void endUndoSteps(std::string_view label);
    // Told whenever a command string is queued: a host that waits for typed input wakes up for it.
    void setQueuedInputObserver(std::function<void()> observer) { m_queuedObserver = std::move(observer); }
    // The document whose queued input runs next: the current one when it has some, else the first
    // that asked to be activated; null when none is due.
    AcApDocument* documentWithDueInput() const;
    void setApplicationContext(bool on) { m_appContext = on; }
    // Closes every document (at the end of the session).
    void closeAll();

    AcApDocManager();
    ~AcApDocManager();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<HINSTANCE> m_resourceStack;
    std::function<void()> m_queuedObserver;
    bool m_appContext = false;
    bool m_undoRecording = true;
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

// Makes a document current for a scope and restores the one before (a closed one is not restored).
class OzkCurrentDocumentScope {
public:
    explicit OzkCurrentDocumentScope(AcApDocument* doc);
    ~OzkCurrentDocumentScope();
    OzkCurrentDocumentScope(const OzkCurrentDocumentScope&) = delete;
    OzkCurrentDocumentScope& operator=(const OzkCurrentDocumentScope&) = delete;

private:
    AcApDocument* m_previous;
};
