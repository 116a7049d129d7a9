// The host's dynamic linker: loads and unloads modules and keeps their application flags.
#pragma once

#include <string>
#include <vector>

#include "rx/app_messages.h"

class AcRxDynamicLinker {
public:
    // appId: the value the host passed with kInitAppMsg.
    bool unlockApplication(void* appId);
    bool lockApplication(void* appId);
    bool isApplicationLocked(const std::string& moduleName) const;
    bool registerAppMDIAware(void* appId);
    bool registerAppNotMDIAware(void* appId);

    // Host side: loads a module file (dlopen), checks its API version, sends kInitAppMsg and then
    // kLoadDwgMsg for every open document (each current while its message is handled); documents
    // opened later get theirs when they open. False with a reason when it cannot.
    bool loadModule(const std::string& path, std::string& error);
    // Sends kUnloadDwgMsg for every document and kUnloadAppMsg, removes (with a warning) what the
    // module left registered, then dlclose. A locked module refuses. name: the file name, with or
    // without ".arx".
    bool unloadModule(const std::string& name, std::string& error);
    struct ModuleInfo {
        std::string name;  // file name without folder
        std::string path;
        const AcRxModuleVersion* version;  // null when the module exports none
        bool mdiAware;
        bool locked;
    };
    std::vector<ModuleInfo> loadedModules() const;
    // Sends a message to every loaded module (kLoadDwgMsg for a new document, ...).
    void broadcast(AcRx::AppMsgCode msg, void* data = nullptr);
    // Sends a message to one module by name; kRetError when it is not loaded.
    AcRx::AppRetCode sendToModule(const std::string& name, AcRx::AppMsgCode msg, void* data = nullptr);
    // Unloads every module, locked or not, last loaded first (the end of the session).
    void unloadAll();
};

AcRxDynamicLinker* acrxDynamicLinkerPtr();
#define acrxDynamicLinker acrxDynamicLinkerPtr()
