// LISP entry: argument rules (one projection kind, or three axis angles), settings, and the hand-off to a run.
#include "runs/lisp_entry.h"

#include <array>

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "ed/lisp.h"
#include "projection/projection_settings.h"
#include "runs/in_place_run.h"
#include "runs/new_drawing_run.h"
#include "runs/sdi_guard.h"
#include "runs/segment_count_check.h"

namespace ozkpro {

namespace {

// The GOST kinds a single integer may name; kCustomAngles is reached by giving three angles.
constexpr short kFirstGostKind = 0;
constexpr short kLastGostKind = 4;

bool isInteger(const resbuf* rb)
{
    return rb && rb->restype == RTSHORT;
}

bool isReal(const resbuf* rb)
{
    return rb && rb->restype == RTREAL;
}

bool isNumber(const resbuf* rb)
{
    return isInteger(rb) || isReal(rb);
}

double numberValue(const resbuf* rb)
{
    return isInteger(rb) ? static_cast<double>(rb->resval.rint) : rb->resval.rreal;
}

// Applies the first matching rule; false when the call is rejected (then nothing was changed).
bool applyRunArguments(const resbuf* args)
{
    if (!args)
        return false;
    if (isInteger(args) && !args->rbnext) {
        const short kind = args->resval.rint;
        if (kind < kFirstGostKind || kind > kLastGostKind)
            return false;
        projectionSettings.axonometryType = static_cast<AxonometryType>(kind);
        return true;
    }
    if (isNumber(args)) {
        const resbuf* angleY = args->rbnext;
        const resbuf* angleZ = angleY ? angleY->rbnext : nullptr;
        if (!isNumber(angleY) || !isNumber(angleZ))
            return false;
        projectionSettings.axisAngles = {numberValue(args), numberValue(angleY), numberValue(angleZ)};
        projectionSettings.axonometryType = AxonometryType::kCustomAngles;
        return true;
    }
    // Any other first argument (a string, nil, a list, a long integer): run with the settings as they stand.
    return true;
}

void printUsage()
{
    acutPrintf("\nАргументы должны быть следующими:\n");
    acutPrintf("\nлибо одно целое число - тип аксонометрии от 0 до 4 по порядку пунктов ГОСТ 2.317-69\n");
    acutPrintf("\nлибо три вещественных числа - углы для осей в градусах для X, Y, Z\n");
}

// The function's result to the host after an accepted or rejected call.
int finishLispCall(int runResult)
{
    if (runResult != 0)
        return RTERROR;
    acedPostCommandPrompt();
    acedRetVoid();
    return RSRSLT;
}

}  // namespace

int lispOzkpro()
{
    const resbuf* args = acedGetArgs();
    if (!ensureMultiDocumentMode())
        return RTERROR;
    projectionSettings.selectEntities = false;
    projectionSettings.inPlaceRun = false;
    return finishLispCall(runConversion(args, true));
}

int lispOzksel()
{
    const resbuf* args = acedGetArgs();
    if (!ensureMultiDocumentMode())
        return RTERROR;
    projectionSettings.selectEntities = true;
    projectionSettings.inPlaceRun = false;
    return finishLispCall(runConversion(args, true));
}

int lispOzksdi()
{
    const resbuf* args = acedGetArgs();
    projectionSettings.selectEntities = true;
    projectionSettings.inPlaceRun = true;
    return finishLispCall(runConversion(args, false));
}

int runConversion(const resbuf* args, bool newDrawing)
{
    if (!applyRunArguments(args)) {
        printUsage();
        return RTERROR;
    }
    if (!segmentCountAccepted())
        return RTERROR;
    if (newDrawing)
        handOffToNewDrawing();
    else
        convertSelectionInPlace();
    return 0;
}

}  // namespace ozkpro
