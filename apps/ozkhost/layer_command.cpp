// -LAYER: the command-line form of the layer manager.
#include "layer_command.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ap/document_manager.h"
#include "db/layer_table.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "host_commands.h"
#include "host_session.h"
#include "rx/command_processor.h"

namespace {

// The code points of a name, folded as the host compares names (Latin and Cyrillic letters without
// regard to case). Bytes that are no UTF-8 stand for themselves.
std::u32string folded(std::string_view text)
{
    const std::string upper = ozkFoldSymbolName(std::string(text));
    std::u32string out;
    for (std::size_t i = 0; i < upper.size();) {
        const auto b = static_cast<unsigned char>(upper[i]);
        const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        bool whole = i + length <= upper.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(upper[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(whole ? c : b);
        i += whole ? length : 1;
    }
    return out;
}

bool matchesPattern(const std::u32string& name, const std::u32string& pattern)
{
    // Iterative with one backtrack point for the last '*', as in every glob matcher.
    std::size_t n = 0, p = 0;
    std::size_t star = std::u32string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool ozkLayerNameMatches(std::string_view name, std::string_view patterns)
{
    const std::u32string folded_name = folded(name);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = patterns.find(',', start);
        const std::string_view one = patterns.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!one.empty() && matchesPattern(folded_name, folded(one)))
            return true;
        if (comma == std::string_view::npos)
            return false;
        start = comma + 1;
    }
}

namespace {

// The standard colours' names, for numbers 1 to 7.
constexpr const char* kColorNames[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};

std::string colorText(int index)
{
    std::string text = std::to_string(index);
    if (index >= 1 && index <= 7)
        text += std::string(" (") + kColorNames[index - 1] + ")";
    return text;
}

// A colour answer: a number 1..255 or a standard colour's name.
std::optional<int> colorNamed(const std::string& answer)
{
    for (int i = 0; i < 7; ++i)
        if (ozkFoldSymbolName(answer) == ozkFoldSymbolName(kColorNames[i]))
            return i + 1;
    char* end = nullptr;
    const long n = std::strtol(answer.c_str(), &end, 10);
    if (!answer.empty() && *end == '\0' && n >= 1 && n <= 255)
        return static_cast<int>(n);
    return std::nullopt;
}

struct Layer {
    AcDbObjectId id;
    std::string name;
};

std::vector<Layer> layersOf(AcDbDatabase& db)
{
    std::vector<Layer> layers;
    AcDbLayerTable* table = nullptr;
    if (db.getLayerTable(table, AcDb::kForRead) != Acad::eOk)
        return layers;
    for (const AcDbObjectId& id : table->recordIds()) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk)
            continue;  // an erased one
        layers.push_back({id, layer->name()});
        layer->close();
    }
    table->close();
    return layers;
}

// The layers the answer names; says so when none.
std::vector<Layer> matching(AcDbDatabase& db, const std::string& patterns)
{
    std::vector<Layer> found;
    for (Layer& layer : layersOf(db))
        if (ozkLayerNameMatches(layer.name, patterns))
            found.push_back(std::move(layer));
    if (found.empty())
        acutPrintf("No matching layer names found.\n");
    return found;
}

template <class Change>
void changeEach(const std::vector<Layer>& layers, Change&& change)
{
    for (const Layer& layer : layers) {
        AcDbLayerTableRecord* record = nullptr;
        if (acdbOpenObject(record, layer.id, AcDb::kForWrite) != Acad::eOk) {
            acutPrintf("Layer \"%s\" cannot be changed now.\n", layer.name.c_str());
            continue;
        }
        change(*record);
        record->close();
    }
}

bool isCurrent(const Layer& layer, const std::string& current)
{
    return ozkFoldSymbolName(layer.name) == ozkFoldSymbolName(current);
}

void listLayers(AcDbDatabase& db, const std::string& patterns, const std::string& current)
{
    acutPrintf("Layer name                       State             Color       Linetype\n");
    for (const Layer& layer : matching(db, patterns)) {
        AcDbLayerTableRecord* record = nullptr;
        if (acdbOpenObject(record, layer.id, AcDb::kForRead) != Acad::eOk)
            continue;
        std::string state = record->isOff() ? "Off" : "On";
        state += record->isFrozen() ? " Frozen" : "";
        state += record->isLocked() ? " Locked" : "";
        const char* mark = isCurrent(layer, current) ? "  (current)" : "";
        acutPrintf("%-32s %-17s %-11s %s%s\n", layer.name.c_str(), state.c_str(),
                   colorText(record->color().colorIndex()).c_str(), record->linetypeName().c_str(), mark);
        record->close();
    }
}

void layerCommand()
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    AcDbDatabase& db = *doc->database();
    OzkEditor& ed = ozkEditor();
    for (;;) {
        const std::string current = ed.currentLayer(&db);
        acutPrintf("Current layer:  \"%s\"\n", current.c_str());
        std::string option;
        int rc = ozkGetKeyword("Enter an option [?/Set/ON/OFF/Color/Freeze/Thaw/LOck/Unlock]: ",
                               {"?", "Set", "ON", "OFF", "Color", "Freeze", "Thaw", "LOck", "Unlock"}, option);
        if (rc != RTNORM)
            return;  // Enter ends the command, ^C cancels it
        std::string names;
        if (option == "?") {
            if (ozkGetAnswer("Enter layer name(s) to list <*>: ", names) == RTCAN)
                return;
            listLayers(db, names.empty() ? "*" : names, current);
            continue;
        }
        if (option == "Set") {
            if ((rc = ozkGetAnswer("Enter layer name to make current: ", names)) == RTCAN)
                return;
            if (rc == RTNORM) {
                resbuf value;
                value.restype = RTSTR;
                value.resval.rstring = names;
                if (acedSetVar("CLAYER", &value) != RTNORM)
                    acutPrintf("Layer \"%s\" cannot be made current (it must exist and not be frozen).\n",
                               names.c_str());
            }
            continue;
        }
        if (option == "Color") {
            std::string answer;
            std::optional<int> color;
            for (int wrong = 0; !color;) {
                if (ozkGetAnswer("Enter color name or number (1-255): ", answer) != RTNORM)
                    return;
                color = colorNamed(answer);
                if (!color && !ozkAskAgain(wrong, "Requires a colour number from 1 to 255 or a standard colour's name."))
                    return;
            }
            rc = ozkGetAnswer("Enter name list of layer(s) for color " + colorText(*color) + " <" + current + ">: ", names);
            if (rc == RTCAN)
                return;
            changeEach(matching(db, rc == RTNONE ? current : names), [&](AcDbLayerTableRecord& layer) {
                AcCmColor c;
                c.setColorIndex(static_cast<std::uint16_t>(*color));
                layer.setColor(c);
            });
            continue;
        }
        static const std::pair<const char*, const char*> kPrompts[] = {
            {"ON", "Enter name list of layer(s) to turn On: "},  {"OFF", "Enter name list of layer(s) to turn off: "},
            {"Freeze", "Enter name list of layer(s) to freeze: "}, {"Thaw", "Enter name list of layer(s) to thaw: "},
            {"LOck", "Enter name list of layer(s) to lock: "},     {"Unlock", "Enter name list of layer(s) to unlock: "},
        };
        std::string prompt;
        for (const auto& [name, text] : kPrompts)
            if (option == name)
                prompt = text;
        if ((rc = ozkGetAnswer(prompt, names)) == RTCAN)
            return;
        if (rc == RTNONE)
            continue;
        std::vector<Layer> layers = matching(db, names);
        if (option == "Freeze") {
            // The current layer cannot be frozen: what is drawn next goes on it.
            std::erase_if(layers, [&](const Layer& layer) {
                if (!isCurrent(layer, current))
                    return false;
                acutPrintf("Cannot freeze layer \"%s\".  It is the CURRENT layer.\n", layer.name.c_str());
                return true;
            });
        }
        if (option == "OFF") {
            for (auto it = layers.begin(); it != layers.end(); ++it) {
                if (!isCurrent(*it, current))
                    continue;
                std::string yes;
                if (ozkGetKeyword("Really want layer \"" + it->name + "\" (the CURRENT layer) off? <N>: ", {"Yes", "No"},
                                  yes) == RTCAN)
                    return;
                if (yes != "Yes")
                    layers.erase(it);
                break;
            }
        }
        changeEach(layers, [&](AcDbLayerTableRecord& layer) {
            if (option == "ON" || option == "OFF")
                layer.setIsOff(option == "OFF");
            else if (option == "Freeze" || option == "Thaw")
                layer.setIsFrozen(option == "Freeze");
            else
                layer.setIsLocked(option == "LOck");
        });
    }
}

}  // namespace

void ozkAddLayerCommand(OzkHostSession& session)
{
    session.processor().addHostCommand("-LAYER", layerCommand);
    session.processor().addHostCommand("LAYER", layerCommand);
}
