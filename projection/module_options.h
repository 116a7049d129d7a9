// The module's options: named choices beyond the kind, the segment count and the mirror, in one table
// that the LISP function, the dialog and the batch converter all read and write.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace ozkpro {

// The options in table order; each value list below starts with the default.
enum class OptionId { kHidden, kSmooth, kKinds, kCurves, kTexts, kBlocks };
inline constexpr std::size_t kOptionCount = 6;

// Hidden parts of solids' edges and contour lines.
enum class HiddenLines { kShow, kDashed, kHide };
// Edges where two faces meet tangentially.
enum class SmoothEdges { kHide, kShow };
// Which classes of entity are drawn.
enum class EntityKinds { kAll, kBasic };
// How circles, ellipses and their arcs come out.
enum class CurveForm { kSplines, kExact };
// Where texts lie in the picture.
enum class TextPlacement { kUpright, kPlane };
// How block references come out.
enum class BlockForm { kExplode, kSymbol };

struct OptionDescription {
    OptionId id;
    const char* name;                       // ASCII, as LISP and the batch converter spell it
    std::span<const char* const> values;   // ASCII, the default first, in the order of the option's enum
    // False while the module does not draw by the option yet: its value stays the default, and the
    // dialog shows its control disabled.
    bool available;
};

// Every option, in the order of OptionId.
std::span<const OptionDescription> optionDescriptions();
// The option of that name (ASCII letters in any case), or null.
const OptionDescription* findOption(std::string_view name);
const OptionDescription& describe(OptionId id);

// The position of the value (ASCII letters in any case) in the option's value list, or -1.
int findValue(const OptionDescription& option, std::string_view value);

// The position of the option's current value in its value list.
int optionValueIndex(OptionId id);
const char* optionValue(OptionId id);
// Sets the value (ASCII letters in any case); false, and nothing changed, when the option does not
// have it, or when the option is not available and the value is not its default.
bool setOptionValue(OptionId id, std::string_view value);
bool setOptionValueIndex(OptionId id, int index);
// Every option back to its default.
void resetOptions();
// Told after every change of the values (a set, a reset), so that what shows them can follow; null for
// none.
void setOptionsChangedHandler(void (*handler)());

// The current values as the conversion reads them.
inline HiddenLines hiddenLines() { return static_cast<HiddenLines>(optionValueIndex(OptionId::kHidden)); }
inline SmoothEdges smoothEdges() { return static_cast<SmoothEdges>(optionValueIndex(OptionId::kSmooth)); }
inline EntityKinds entityKinds() { return static_cast<EntityKinds>(optionValueIndex(OptionId::kKinds)); }
inline CurveForm curveForm() { return static_cast<CurveForm>(optionValueIndex(OptionId::kCurves)); }
inline TextPlacement textPlacement() { return static_cast<TextPlacement>(optionValueIndex(OptionId::kTexts)); }
inline BlockForm blockForm() { return static_cast<BlockForm>(optionValueIndex(OptionId::kBlocks)); }

// "show, dashed, hide": the option's values for a message.
std::string listedValues(const OptionDescription& option);
// "hidden, smooth, ...": every option's name for a message.
std::string listedNames();

}  // namespace ozkpro
