// Asking for leave to switch the host to several documents, and switching it back at unload.
#include "host/sdi_guard.h"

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
                       "То есть трубуется возможность открывать несколько документов в одном окне\n"
                       "Изменить значение переменной?",
                       "OzkPro", MB_OKCANCEL) == IDOK;
}

}  // namespace

bool ensureMultiDocumentMode()
{
    resbuf sdi;
    acedGetVar(kSdiVariable, &sdi);
    if (sdi.resval.rint == kMultiDocument)
        return true;
    acutPrintf("\nДля корректной работы всех функций приложения переменная SDI должна быть равна 0\n");
    if (!askToSwitch()) {
        acutPrintf("\nВ режиме SDI на данном этапе работает только функция (C:OZKSDI <ARGS>)\n");
        return false;
    }
    sdi.resval.rint = kMultiDocument;
    if (acedSetVar(kSdiVariable, &sdi) != RTNORM) {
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
    resbuf sdi;
    acedGetVar(kSdiVariable, &sdi);
    sdi.resval.rint = kSingleDocument;
    acedSetVar(kSdiVariable, &sdi);
}

}  // namespace ozkpro
