// Message maps: a class's table of the messages, commands and notifications it handles, searched
// before its base class's table.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "ui/window_messages.h"

class CWnd;

struct OzkMessageMapEntry {
    UINT message;  // WM_COMMAND, WM_NOTIFY or any other message
    UINT code;     // the notification code of WM_COMMAND and WM_NOTIFY entries
    int id;        // the control id of WM_COMMAND and WM_NOTIFY entries
    std::function<LRESULT(CWnd& target, WPARAM wParam, LPARAM lParam)> handler;
    int lastId = 0;  // a WM_COMMAND entry for the ids id..lastId when above id
};

class OzkMessageMap {
public:
    OzkMessageMap(const OzkMessageMap* base, std::initializer_list<OzkMessageMapEntry> entries)
        : m_base(base), m_entries(entries)
    {
    }
    // This class's entry first, then its bases'; null when none handles it.
    const OzkMessageMapEntry* find(UINT message, UINT code, int id) const
    {
        for (const OzkMessageMap* map = this; map; map = map->m_base)
            for (const OzkMessageMapEntry& e : map->m_entries) {
                if (e.message != message)
                    continue;
                const bool inRange = id == e.id || (e.lastId > e.id && id > e.id && id <= e.lastId);
                if ((message == WM_COMMAND || message == WM_NOTIFY) && (e.code != code || !inRange))
                    continue;
                return &e;
            }
        return nullptr;
    }

private:
    const OzkMessageMap* m_base;
    std::vector<OzkMessageMapEntry> m_entries;
};

namespace ozk_message_map {

template <class T> OzkMessageMapEntry command(WORD code, int id, void (T::*handler)())
{
    return {WM_COMMAND, code, id, [handler](CWnd& target, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T&>(target).*handler)();
                return 0;
            }};
}

// A notification from any control of an id range; the handler is told which.
template <class T> OzkMessageMapEntry commandRange(WORD code, int first, int last, void (T::*handler)(UINT id))
{
    return {WM_COMMAND, code, first,
            [handler](CWnd& target, WPARAM wParam, LPARAM) -> LRESULT {
                (static_cast<T&>(target).*handler)(LOWORD(wParam));
                return 0;
            },
            last};
}

template <class T> OzkMessageMapEntry notify(UINT code, int id, void (T::*handler)(NMHDR*, LRESULT*))
{
    return {WM_NOTIFY, code, id, [handler](CWnd& target, WPARAM, LPARAM lParam) -> LRESULT {
                LRESULT result = 0;
                (static_cast<T&>(target).*handler)(reinterpret_cast<NMHDR*>(lParam), &result);
                return result;
            }};
}

template <class T> OzkMessageMapEntry message(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return {message, 0, 0, [handler](CWnd& target, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return (static_cast<T&>(target).*handler)(wParam, lParam);
            }};
}

}  // namespace ozk_message_map

// In the class: DECLARE_MESSAGE_MAP(). In its source file:
//   BEGIN_MESSAGE_MAP(Derived, Base)
//       ON_BN_CLICKED(IDOK, OnOK)
//   END_MESSAGE_MAP()
#define DECLARE_MESSAGE_MAP()                                                              \
protected:                                                                                 \
    static const OzkMessageMap& messageMap();                                              \
    const OzkMessageMap* GetMessageMap() const override { return &messageMap(); }

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                 \
    const OzkMessageMap& theClass::messageMap()                \
    {                                                          \
        using ThisClass = theClass;                            \
        static const OzkMessageMap map(&baseClass::messageMap(), {

#define END_MESSAGE_MAP() \
    });                   \
    return map;           \
    }

#define ON_COMMAND(id, memberFxn) ozk_message_map::command<ThisClass>(BN_CLICKED, id, &ThisClass::memberFxn),
#define ON_BN_CLICKED(id, memberFxn) ozk_message_map::command<ThisClass>(BN_CLICKED, id, &ThisClass::memberFxn),
#define ON_EN_CHANGE(id, memberFxn) ozk_message_map::command<ThisClass>(EN_CHANGE, id, &ThisClass::memberFxn),
#define ON_CONTROL_RANGE(code, first, last, memberFxn) \
    ozk_message_map::commandRange<ThisClass>(code, first, last, &ThisClass::memberFxn),
#define ON_NOTIFY(code, id, memberFxn) ozk_message_map::notify<ThisClass>(code, id, &ThisClass::memberFxn),
#define ON_MESSAGE(msg, memberFxn) ozk_message_map::message<ThisClass>(msg, &ThisClass::memberFxn),
