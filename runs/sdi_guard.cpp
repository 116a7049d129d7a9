// Asking for leave to switch the host to several documents, and switching it back at unload.
#include "runs/sdi_guard.h"

#include <optional>

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "ui/message_box.h"

namespace ozkpro {

bool sdiChangedByApp = false;

namespace {

constexpr const char* kSdiVariable = "SDI";
constexpr short kMultiDocument = 0;
constexpr short kSingleDocument = 1;

bool askToSwitch()
{
    return MessageBoxA(nullptr,
                       "Для корректной работы всех функций приложения переменная SDI должна быть равна 0\n"
                       "То есть требуется возможность открывать несколько документов в одном окне\n"
                       "Изменить значение переменной?",
                       "OzkPro", MB_OKCANCEL) == IDOK;
}

// SDI as the host holds it: a 16-bit integer. A value the host does not give (no such variable, or one
// of another type) is none, and is not taken for 0.
std::optional<short> readSdi()
{
    resbuf value;
    if (acedGetVar(kSdiVariable, &value) != RTNORM || value.restype != RTSHORT)
        return std::nullopt;
    return value.resval.rint;
}

int writeSdi(short mode)
{
    resbuf value;
    value.restype = RTSHORT;
    value.resval.rint = mode;
    return acedSetVar(kSdiVariable, &value);
}

}  // namespace

bool ensureMultiDocumentMode()
{
    if (readSdi() == kMultiDocument)
        return true;
    acutPrintf("\nДля корректной работы всех функций приложения переменная SDI должна быть равна 0\n");
    if (!askToSwitch()) {
        acutPrintf("\nВ режиме SDI на данном этапе работает только функция (C:OZKSDI <ARGS>)\n");
        return false;
    }
    if (writeSdi(kMultiDocument) != RTNORM) {
        acutPrintf("Неудачно, попробуйте изменить значение SDI вручную\nПриложение OzkPro не загружено\n");
        return false;
    }
    sdiChangedByApp = true;
    return true;
}

void restoreSingleDocumentMode()
{
    if (!sdiChangedByApp)
        return;
    if (writeSdi(kSingleDocument) == RTNORM)
        return;
    // The host keeps several drawings open only while SDI is 0, and refuses 1 while more than one is.
    if (acDocManager->documentCount() > 1)
        acutPrintf("\nНе удалось вернуть переменной SDI значение 1: открыто несколько документов. "
                   "Закройте лишние документы и задайте SDI вручную\n");
    else
        acutPrintf("\nНе удалось вернуть переменной SDI значение 1. Задайте SDI вручную\n");
}

}  // namespace ozkpro
